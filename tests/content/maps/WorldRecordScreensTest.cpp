// The world-record screens on the race scene's interface: the cards built after loading and at a
// new season, the list's height, the result view's badge and score, and a card starting a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/interface/InterfaceFixture.h"
#include "engine/core/Format.h"
#include "game/GameManager.h"
#include "game/RecordKeeper.h"
#include "game/SeasonProgress.h"
#include "race/PlayerStats.h"
#include "ui/WorldRecordUi.h"

namespace {

using GameUI::RecordMapItem;
using interface_test::InterfaceScene;

// Drives the world-record panel through the real race scene. A test first writes the completed
// maps as text, then runs loading, at whose end the panel builds its cards; from there it raises a
// season change, opens the result view or presses a card, and reads the texts, sprites and sizes
// back. Records go through the shared RecordKeeper, and must be saved before the view that shows
// them is opened or refreshed. Map ids count from 0 while titles count from 1, so id 0 is "Map 1".
struct RecordScreens : InterfaceScene {
  // Not through loading: the cards are built when it ends.
  void SetUp() override { Build(false); }

  // The completed ids are joined by underscores, as in "0_1" for maps 1 and 2. They must be set
  // before loading, because the cards are made from them when it ends.
  void Load(const std::string& completed) {
    PlayerStats::SetCompletedMapIdsText(completed);
    ASSERT_TRUE(content::StepThroughLoading(*scene));
    scene->Step();
  }
  GameUI::WorldRecordUi& Panel() { return *ui->worldRecord; }
  std::vector<std::string> Titles() {
    std::vector<std::string> out;
    for (RecordMapItem* card : Panel().mapItems) out.push_back(card->mapTitle->text());
    return out;
  }
  std::vector<int> MapIds() {
    std::vector<int> out;
    for (RecordMapItem* card : Panel().mapItems) out.push_back(card->mapID);
    return out;
  }
  float ListHeight() { return Panel().gridParent->SizeDelta().y; }
};

TEST_F(RecordScreens, ANewPlayerSeesOneCardForTheFirstMap) {
  Load("");
  EXPECT_EQ(Titles(), std::vector<std::string>{"Map 1"});
  EXPECT_EQ(MapIds(), std::vector<int>{0});
  // Each card takes 430 + 10 = 440 of height on top of a fixed 580, so one card gives 1020.
  EXPECT_EQ(ListHeight(), 430 + 10 + 580);
  RecordMapItem& card = *Panel().mapItems[0];
  EXPECT_EQ(card.worldRecordSecond->text(),
            engine::FormatNumber(director->worldRecord->GetWorldRecord(0), "00.00"));
  // With no saved time there is nothing to compare, so both the personal record and the percentage
  // show a dash.
  EXPECT_EQ(card.personalRecordSecond->text(), "-");
  EXPECT_EQ(card.percentage->text(), "-");
  EXPECT_FALSE(card.lockImage->ActiveSelf());
  EXPECT_EQ(card.mapImage->sprite, Panel().mapSprites[0]);
  EXPECT_EQ(card.worldRecordTitle->text(), "World Record");
  EXPECT_EQ(Panel().passSeasonItem->GetSiblingIndex(), 1) << "the pass-season card closes the list";
}

TEST_F(RecordScreens, CompletedMapsEachHaveACardAndANewSeasonAddsOnlyAMissingOne) {
  // Maps 1 and 2 completed: their cards and the card of map 3, the one now to be played.
  Load("0_1");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Map 1", "Map 2", "Map 3"}));
  EXPECT_EQ(MapIds(), (std::vector<int>{0, 1, 2}));
  // Three cards: 3 * 440 + 580 = 1900.
  EXPECT_EQ(ListHeight(), 1900);
  // The season value 2 matches map id 2. Raising it again must not add a second card or make the
  // list taller.
  SeasonProgress::GetInstance().SeasonChanged.Raise(2);  // map 3 has its card already
  scene->Step();
  EXPECT_EQ(Panel().mapItems.size(), 3u);
  EXPECT_EQ(ListHeight(), 1900);

  // Map 1 completed; a new season after map 2 brings the card of map 3.
  Build(false);
  Load("0");
  EXPECT_EQ(MapIds(), (std::vector<int>{0, 1}));
  EXPECT_EQ(ListHeight(), 2 * 440 + 580);
  // The completed maps are brought up to date before the event is raised, so the panel's handler
  // finds map 2 done.
  PlayerStats::SetCompletedMapIdsText("0_1");
  SeasonProgress::GetInstance().SeasonChanged.Raise(2);
  scene->Step();
  EXPECT_EQ(MapIds(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Titles().back(), "Map 3");
  EXPECT_EQ(Panel().mapItems.back()->mapImage->sprite, Panel().mapSprites[2]);
  EXPECT_EQ(ListHeight(), 1900);
  // Index 3 comes after cards 0 to 2: the new card went in before the closing card, not behind it.
  EXPECT_EQ(Panel().passSeasonItem->GetSiblingIndex(), 3);
}

TEST_F(RecordScreens, TheResultViewShowsTheBadgeOfAnEqualOrFasterRun) {
  Load("");
  const float wr = director->worldRecord->GetWorldRecord(0);
  struct Case {
    const char* name;
    float best, time;
    const char* badge;  // null: no badge
    std::string score;
  };
  // The saved best and the time just run are set apart from each other. The second case equals the
  // personal best as well, yet must show the world badge, so that one takes precedence. In the
  // last, the run is 4 seconds behind the saved best and earns none.
  const Case cases[] = {
      {"equal to the best", wr + 5, wr + 5, "New Personal Record!", ""},
      {"under the world record", wr - 10, wr - 10, "New World Record!", ""},
      {"slower", wr + 5, wr + 9, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordKeeper::Instance().SaveRecords({{{0, c.best}}});
    RecordKeeper::Instance().elapsedTime = c.time;
    Panel().SetNewMapID(0);
    Panel().SetEndPanel();
    EXPECT_TRUE(Panel().endPanel->ActiveSelf());
    EXPECT_FALSE(Panel().scrollPanel->ActiveSelf());
    EXPECT_FALSE(Panel().searchPanel->ActiveSelf());
    EXPECT_EQ(Panel().newBestGameobject->ActiveSelf(), c.badge != nullptr);
    if (c.badge) {
      EXPECT_EQ(Panel().newBestText->text(), c.badge);
    }
    EXPECT_EQ(Panel().finishTime->text(), engine::FormatNumber(c.time, "00.00"));
    EXPECT_EQ(Panel().endPersonalRecord->text(), engine::FormatNumber(c.best, "00.00"));
    EXPECT_EQ(Panel().endWorldRecord->text(), engine::FormatNumber(wr, "00.00"));
    // The score is worked out from the saved best, not from the run just finished: in the slower
    // case it uses wr + 5, not wr + 9. It is below zero exactly when the best beats the world
    // record.
    const float score = director->worldRecord->GetRecordGapScore(0, c.best);
    EXPECT_EQ(Panel().endPercentile->text(), "%" + engine::FormatNumber(score, "##.##"));
    EXPECT_EQ(c.best < wr, score < 0);
  }
}

TEST_F(RecordScreens, ACardStartsARunOnItsMapAndHidingThePanelRefreshesTheCards) {
  Load("0");
  ui->manager->ShowPanel(GameUI::PanelType::WorldRecord);
  // With map 1 completed the list holds ids 0 and 1, so the second card is the one for map id 1.
  RecordMapItem& second = *Panel().mapItems[1];
  ASSERT_EQ(second.mapID, 1);
  ASSERT_TRUE(engine::UiSystem::Press(second.breakButton));
  EXPECT_TRUE(director->IsInRecordMode());
  EXPECT_EQ(Panel().selectedMapIndex, 1);
  EXPECT_TRUE(log.Contains("start map: 1 to break record"));
  EXPECT_TRUE(log.Contains("Analytic PlayMapForWorldRecord"));

  // The new time is saved while the panel is still open; moving to the game panel hides it, and
  // that is what refreshes the cards. The same card object is read afterwards, so the refresh has
  // to update it in place.
  RecordKeeper::Instance().SaveRecords({{{1, 99}}});
  ui->manager->ShowPanel(GameUI::PanelType::GamePlay);
  EXPECT_EQ(second.personalRecordSecond->text(), "99.00");

  // The detail view, with a map index past the pictures: no picture.
  Panel().SetSearchPanel(9);
  EXPECT_TRUE(Panel().searchPanel->ActiveSelf());
  EXPECT_EQ(Panel().searchMapImage->sprite, nullptr);
  EXPECT_EQ(Panel().searchPersonalRecord->text(), "-");
  // Cleared so that the line looked for below can only come from this start.
  log.Clear();
  Panel().StartSelectedMap();
  EXPECT_TRUE(log.Contains("map id: 9"));
}

}  // namespace
