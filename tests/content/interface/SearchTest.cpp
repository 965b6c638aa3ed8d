// The opponent search from a start request to the race: the player's slot, the bar at each
// naming, the names drawn, the hidden slots, the time it takes, runner counts it cannot show,
// and the nickname draw when every draw hits a used entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/interface/InterfaceFixture.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/TextMesh.h"

namespace {

using GameUI::PanelType;
using interface_test::InterfaceScene;
using interface_test::kFrame;

// Follows the opponent search from the request to the switch into the race, stepping the scene
// frame by frame and reading the slots, the bar and the simulated clock. A listener on the manager
// records every panel switch, and the tests take the second recorded switch as the end of a
// search. Some tests start through the director, which also names the racers; others set the
// runner count and call the search directly with a callback. The last one scripts the random
// source to test the name draw alone.
struct SearchScene : InterfaceScene {
  std::vector<PanelType> panels;  // every switch after the start request

  void SetUp() override {
    InterfaceScene::SetUp();
    // The manager exists only after the base SetUp, and adding the listener this late keeps the
    // switches made during loading out of the list.
    ui->manager->panelShown.Add([this](PanelType p) { panels.push_back(p); });
  }

  std::string SlotName(int i) const { return ui->slots[i]->playerName->text; }
};

TEST_F(SearchScene, AStartRequestFillsTheSlotsAndStartsTheRace) {
  struct Case {
    int runners;
    const char* nickname;
  };
  for (Case c : {Case{4, "Ann"}, Case{4, ""}, Case{5, "Bo"}}) {
    SCOPED_TRACE(std::to_string(c.runners) + " runners, nickname \"" + c.nickname + "\"");
    // Each case gets a new scene and with it a new manager, so the listener must be added again
    // and the list emptied.
    Build(true);
    ui->manager->panelShown.Add([this](PanelType p) { panels.push_back(p); });
    panels.clear();
    // A table without doubles: distinct draws give distinct names.
    ui->search->botNames = {"ada", "bea", "cy", "dot", "eve", "fay", "gus", "hal"};
    race.rules->racerCountOverride = c.runners;
    ui->nicknameField->SetText(c.nickname);

    const float asked = engine::Time::Now();
    director->StartSearching();
    EXPECT_EQ(panels, std::vector<PanelType>{PanelType::Search});
    EXPECT_EQ(SlotName(0), c.nickname) << "the field's text as it stands";
    EXPECT_EQ(race.Player()->GetPlayerName(), c.nickname);

    const float full = ui->search->fullBarWidth;
    ASSERT_GT(full, 0);
    // The player counts as found from the start: with four runners the bar begins at a quarter,
    // then reaches a half when slot 1 is named.
    EXPECT_FLOAT_EQ(Width(ui->search->loadingBar), full / c.runners);
    // Starts at 1 because slot 0 holds the player.
    int named = 1;
    float finished = -1;
    // At most 300 frames, or five simulated seconds, so a search that never ends fails the test
    // and does not hang it.
    for (int f = 0; f < 300 && finished < 0; ++f) {
      scene->Step();
      // Looks at one slot per frame, so two slots named in the same frame would show up as a wrong
      // bar width.
      if (named < c.runners && !SlotName(named).empty()) {
        EXPECT_NEAR(Width(ui->search->loadingBar), full * (named + 1) / c.runners, 0.01f)
            << "bar when slot " << named << " is named";
        ++named;
      }
      if (panels.size() > 1) finished = engine::Time::Now() - asked;
    }
    EXPECT_EQ(named, c.runners);
    ASSERT_GT(finished, 0);
    EXPECT_EQ(panels.back(), PanelType::GamePlay);
    const float draws = static_cast<float>(c.runners - 1);
    // One wait per opponent plus a closing second: four runners mean three waits, each between
    // kFindMin and kFindMax. The upper bound below allows three more frames, because waits end
    // only on frame boundaries.
    EXPECT_GE(finished, draws * GameUI::SearchUi::kFindMin + 1.0f);
    EXPECT_LE(finished, draws * GameUI::SearchUi::kFindMax + 1.0f + 3 * kFrame);

    std::set<std::string> names;
    for (int i = 1; i < c.runners; ++i) names.insert(SlotName(i));
    EXPECT_EQ(names.size(), static_cast<size_t>(c.runners - 1)) << "no name twice in one search";
    const std::vector<int>& used = ui->search->usedNameIndices;
    // Compares the list with its own set: equal sizes mean no table index was kept twice.
    EXPECT_EQ(std::set<int>(used.begin(), used.end()).size(), used.size());
    for (int i = c.runners; i < static_cast<int>(ui->slots.size()); ++i) {
      EXPECT_FALSE(ui->slots[i]->GetGameObject().ActiveSelf()) << "slot " << i;
      EXPECT_TRUE(SlotName(i).empty()) << "slot " << i;
    }
    for (int i = 0; i < c.runners; ++i)
      EXPECT_EQ(director->players[i]->GetPlayerName(), SlotName(i)) << "the racer takes the name";
  }
}

// The shown slots stand in a row along z, spaceBetweenCharacters apart in list order, centred
// on the stand's origin; x and y are theirs.
TEST_F(SearchScene, TheShownSlotsStandInARowCentredOnTheStand) {
  const float space = ui->search->spaceBetweenCharacters;
  ASSERT_GT(space, 0);
  for (int n : {1, 2, 4, 5}) {
    SCOPED_TRACE(std::to_string(n) + " runners");
    std::vector<engine::Vector3> before;
    for (GameUI::SearchingPlayer* slot : ui->slots)
      before.push_back(slot->GetTransform().LocalPosition());
    // Set by hand because no start request runs here to set it. The empty callback below means the
    // end of the search starts no race.
    director->activePlayerCount = n;
    ui->manager->ShowPanel(PanelType::Search);
    ui->search->StartForSearching([] {});
    for (int k = 0; k < n; ++k) {
      SCOPED_TRACE(k);
      const engine::Vector3 p = ui->slots[k]->GetTransform().LocalPosition();
      // For four runners the factors are -1.5, -0.5, 0.5 and 1.5 times the spacing, which add up
      // to zero; a single runner stands at 0.
      EXPECT_NEAR(p.z, space * (static_cast<float>(k) - static_cast<float>(n - 1) * 0.5f), 1e-4f);
      EXPECT_FLOAT_EQ(p.x, before[k].x);
      EXPECT_FLOAT_EQ(p.y, before[k].y);
    }
    scene->Step();
  }
}

TEST_F(SearchScene, OneRunnerDrawsNothingAndStartsAfterASecond) {
  race.rules->racerCountOverride = 1;
  const float asked = engine::Time::Now();
  director->StartSearching();
  EXPECT_FLOAT_EQ(Width(ui->search->loadingBar), ui->search->fullBarWidth) << "full at once";
  ASSERT_TRUE(scene->StepUntil([&] { return panels.size() > 1; }, 200));
  // One frame for the search to get going plus the closing second, with two frames of tolerance
  // either way.
  EXPECT_NEAR(engine::Time::Now() - asked, kFrame + 1.0f, 2 * kFrame);
  EXPECT_TRUE(ui->search->usedNameIndices.empty()) << "no name drawn";
}

TEST_F(SearchScene, RunnerCountsItCannotShowAreClampedWithAWarning) {
  struct Case {
    int asked;
    int shown;
  };
  const int slots = static_cast<int>(ui->slots.size());
  // Zero is raised to one runner, and three more than there are slots is cut to the number of
  // slots.
  for (Case c : {Case{0, 1}, Case{slots + 3, slots}}) {
    SCOPED_TRACE(c.asked);
    // Keeps the first case's warning from satisfying the check in the second.
    log.Clear();
    director->activePlayerCount = c.asked;
    bool called = false;
    ui->manager->ShowPanel(PanelType::Search);
    ui->search->StartForSearching([&] { called = true; });
    int active = 0;
    for (GameUI::SearchingPlayer* slot : ui->slots) active += slot->GetGameObject().ActiveSelf();
    EXPECT_EQ(active, c.shown);
    EXPECT_TRUE(log.ContainsSubstring("runners uses " + std::to_string(c.shown)));
    // A clamped search must still finish. Waiting for it also matters for lifetime: the callback
    // writes to a local of this round, so it should have run before the round ends.
    EXPECT_TRUE(scene->StepUntil([&] { return called; }, 300));
  }
}

TEST_F(SearchScene, TenDrawsOnUsedEntriesGiveTheLastOneBackAndKeepNothing) {
  GameUI::SearchUi& search = *ui->search;
  // The half added to k below aims at the middle of the entry's range, so float rounding cannot
  // tip the draw into a neighbour: 41.5 steps into the table is still index 41.
  const int k = 41;
  search.usedNameIndices = {k};
  // Each scripted value maps to index k of the table.
  const float v = (static_cast<float>(k) + 0.5f) / static_cast<float>(search.botNames.size());
  engine::Random::Script(std::vector<float>(GameUI::SearchUi::kNameDraws, v));
  // With every draw on a used entry the search gives up looking and repeats a name; the index is
  // not stored again, so the list stays free of doubles.
  EXPECT_EQ(search.PickBotName(), search.botNames[k]);
  EXPECT_EQ(search.usedNameIndices, std::vector<int>{k});
  // The script holds kNameDraws values, so an empty script here means all were read.
  EXPECT_FALSE(engine::Random::Source().Scripted()) << "exactly ten draws";

  // The first value lands on another entry and is accepted at once, which leaves the second one
  // unread.
  engine::Random::Script({0.9f, v});
  search.usedNameIndices = {k};
  const std::string fresh = search.PickBotName();
  EXPECT_NE(fresh, search.botNames[k]);
  EXPECT_EQ(search.usedNameIndices.size(), 2u) << "a fresh entry is kept";
  // The random source is static, so the unread value would otherwise feed a later draw.
  engine::Random::Source().ClearScript();
}

}  // namespace
