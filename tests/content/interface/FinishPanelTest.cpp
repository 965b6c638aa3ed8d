// The finish panel on the race scene's interface: leaderboard rows in both modes and with more
// finishers than rows, the season bar's layout and fill, and the choices offered once the bar
// has filled, with the action the return button runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/interface/InterfaceFixture.h"
#include "engine/core/Format.h"
#include "game/GameManager.h"
#include "game/RecordKeeper.h"
#include "game/SeasonProgress.h"
#include "race/Controller.h"
#include "race/FirebaseController.h"
#include "ui/FinishUi.h"
#include "ui/MultiLanguageControl.h"
#include "ui/ProgressBarScript.h"
#include "ui/UiManagerNew.h"

namespace {

using GameUI::LeaderboardItem;
using GameUI::ProgressBarScript;
using interface_test::InterfaceScene;

// Fixture for the finish panel. The base scene must be set up first, because the racers it builds
// are named here and kept in start order. The helpers look the panel up through ui on each call
// and hold no copy, so they read whatever the last fill or frame left.
struct FinishScene : InterfaceScene {
  std::vector<Controller*> racers;  // the player's first, named "You", "A", "B", ...

  void SetUp() override {
    InterfaceScene::SetUp();
    const char* names[] = {"You", "A", "B", "C", "D"};
    // Stops at five, the number of names, however many racers the scene has.
    for (size_t i = 0; i < race.racers.size() && i < 5; ++i) {
      race.racers[i]->SetPlayer(names[i]);
      // Only the racer at index 0 counts as the human player, and the highlighted row colours
      // depend on that.
      race.racers[i]->isAIPlayer = i != 0;
      racers.push_back(race.racers[i]);
    }
  }

  GameUI::LeaderboardPanel& Board() { return ui->finish->leaderBoardPanel; }
  LeaderboardItem* Row(int i) { return Board().leaderBoardItems[i]; }
  // "rank|name" as the row shows it; the rank reads "crown" when the crown replaces it.
  std::string RowText(int i) {
    // "both" is a deliberate mismatch: a crown shown while the rank text is still active equals
    // none of the expected strings, so the comparison fails.
    LeaderboardItem* row = Row(i);
    const std::string rank = row->crownImage->GetGameObject().ActiveSelf()
                                 ? (row->rankText->GetGameObject().ActiveSelf() ? "both" : "crown")
                                 : row->rankText->text();
    return rank + "|" + row->playerNameText->text();
  }
  // Compares with the colours stored on the row itself. Both must match, so one differing colour
  // is enough for false.
  bool PlayerColours(int i) {
    LeaderboardItem* row = Row(i);
    return row->background->color == row->firstPlayerBgColor &&
           row->playerNameText->color == row->firstPlayerNameColor;
  }
  ProgressBarScript& Bar() { return *ui->finish->progressBarScript; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Step();
  }
};

// The same list is read in two directions. From last place, entry 0 goes to the bottom row in use:
// with four racers, racers[0] lands in row 3 and racers[2] in row 2. From first place, entry 0
// goes to row 0. Rows nobody has claimed yet show "?" but keep their rank.
TEST_F(FinishScene, RowsFollowTheFinishedListInEitherMode) {
  director->activePlayerCount = 4;
  // battleRoyale: the player out first, then B.
  director->finishedPlayers = {racers[0], racers[2]};
  Board().FillFromLastPlace();
  EXPECT_EQ(Board().GetActiveRowCount(), 4);
  EXPECT_EQ(RowText(0), "crown|?");
  EXPECT_EQ(RowText(1), "2.|?");
  EXPECT_EQ(RowText(2), "3.|B");
  EXPECT_EQ(RowText(3), "4.|You");
  EXPECT_TRUE(PlayerColours(3));
  EXPECT_FALSE(PlayerColours(2));

  // fixedLap: A finished first.
  director->finishedPlayers = {racers[1]};
  // Nothing is cleared between the two fills, so the second must itself turn "B" and "You" back to
  // "?" and take the player's colours off row 3.
  Board().FillFromFirstPlace();
  EXPECT_EQ(RowText(0), "crown|A");
  EXPECT_EQ(RowText(1), "2.|?");
  EXPECT_EQ(RowText(2), "3.|?");
  EXPECT_EQ(RowText(3), "4.|?");
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(PlayerColours(i)) << i;
  EXPECT_FALSE(Row(4)->GetGameObject().ActiveSelf()) << "rows past the racers are hidden";
}

// The crown in place of "1." reads on either row colour: its gold stands on a rim far from the
// row's colour and its own, also on the winning player's yellow row.
TEST_F(FinishScene, TheCrownStandsOutOnTheWinnersRowWhoeverWon) {
  // Sum of the absolute channel differences, alpha left out: 0 for equal colours, 3 for black
  // against white. The threshold of 1 used below is a third of that range.
  const auto apart = [](engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
  };
  // Winner 0 puts the crown on the player's own row, winner 1 on a row in the ordinary colours.
  for (int winner : {0, 1}) {
    SCOPED_TRACE("winner " + std::to_string(winner));
    director->activePlayerCount = 4;
    director->finishedPlayers = {racers[winner]};
    Board().FillFromFirstPlace();
    // The panel has to be up and one frame stepped, since the rectangles read below come from the
    // layout pass.
    ui->manager->ShowPanel(GameUI::PanelType::Finish);
    Frames(1);
    const engine::Color row = Row(0)->background->color;
    const engine::Transform& crown = Row(0)->crownImage->GetTransform();
    // The crown's quads in drawing order: what it stands on, then its gold.
    std::vector<engine::DrawItem> quads;
    for (const engine::DrawItem& d : engine::UiSystem::BuildDrawList(*ui->canvas))
      if (d.kind == engine::DrawItem::Kind::Quad && d.source &&
          d.source->GetTransform().IsChildOf(crown))
        quads.push_back(d);
    // Guards back() on an empty list. A single quad gets past this line but still fails the test,
    // because the loop below then has nothing to examine and rimmed stays false.
    ASSERT_GE(quads.size(), 1u);
    const engine::DrawItem& gold = quads.back();
    EXPECT_EQ(gold.color, engine::Color::Yellow());
    bool rimmed = false;
    // Written as i + 1 < size so that the last quad, the gold, is not compared with itself.
    for (size_t i = 0; i + 1 < quads.size(); ++i) {
      const engine::Rect r = quads[i].rect, g = gold.rect;
      // Strict on all four sides: a quad flush with the gold on even one edge does not count as a
      // rim.
      const bool around = r.x < g.x && r.y < g.y && r.x + r.width > g.x + g.width &&
                          r.y + r.height > g.y + g.height;
      // The rim stands apart from the gold, and the row sees the one or the other far from it.
      rimmed = rimmed || (around && apart(quads[i].color, gold.color) > 1.0f &&
                          std::max(apart(quads[i].color, row), apart(gold.color, row)) > 1.0f);
    }
    EXPECT_TRUE(rimmed);
  }
}

TEST_F(FinishScene, TheBoardIsAsHighAsItsRowsWithPaddingAndGaps) {
  // Rows 60 high, top padding 10, spacing 5.
  for (const auto& [n, height] :
       {std::pair{3, 245.0f}, std::pair{1, 115.0f}, std::pair{8, 570.0f}}) {
    // Each row adds 65, its 60 plus a spacing of 5, on top of a constant 50: 3 rows give 195 + 50
    // = 245, 1 row gives 115 and 8 rows give 570.
    director->activePlayerCount = n;
    Board().ResizeRows();
    EXPECT_EQ(Board().leaderBoard->SizeDelta().y, height) << n;
    EXPECT_EQ(Board().GetActiveRowCount(), n);
  }
}

TEST_F(FinishScene, MoreFinishersThanRowsWriteOnlyTheRowsInUse) {
  director->activePlayerCount = 2;
  // A marker in the four rows below the two in use. Any fill that writes a rank there replaces it
  // and shows up in the check after each case.
  for (int i = 2; i < 6; ++i) Row(i)->rankText->SetText("untouched");
  // Seven entries from five racers, so entries 5 and 6 repeat racers 1 and 2.
  const std::vector<Controller*> seven = {racers[0], racers[1], racers[2], racers[3],
                                          racers[4], racers[1], racers[2]};
  struct Case {
    std::vector<Controller*> finished;
    bool lastPlace;
    bool warned;
  };
  // Three finishers already outnumber the two rows but stay below the warning's limit of five.
  // Seven exceed it, yet the warning is expected only from the last-place fill.
  const Case cases[] = {
      {{racers[1], racers[2], racers[3]}, true, false},
      {seven, true, true},
      {seven, false, false},  // a racer listed twice, from the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.finished.size() << (c.lastPlace ? " last" : " first"));
    // Cleared for each case, otherwise the warning from the second would be counted again in the
    // third.
    log.Clear();
    director->finishedPlayers = c.finished;
    if (c.lastPlace)
      Board().FillFromLastPlace();
    else
      Board().FillFromFirstPlace();
    for (int i = 2; i < 6; ++i) EXPECT_EQ(Row(i)->rankText->text(), "untouched") << i;
    EXPECT_EQ(log.Count("finished count more than 5! : 1"), c.warned ? 1 : 0);
  }
  // These rows come from the last case, filled from the top: entries 0 and 1 take the two rows and
  // the other five are dropped.
  EXPECT_EQ(RowText(0), "crown|You");
  EXPECT_EQ(RowText(1), "2.|A");
}

TEST_F(FinishScene, BarPartsAreCentredOnTheBarWidth) {
  ProgressBarScript& bar = Bar();
  ASSERT_EQ(bar.barWidth, 800);
  struct Case {
    int n;
    float part, spacing;
    int left;
  };
  // Parts and gaps together are centred on 800. Four parts take 4 * 170 + 3 * 30 = 770, leaving 15
  // on each side. Ten take 10 * 80 + 9 * 12 = 908, so the padding turns negative and the row
  // overhangs by 54 at both ends.
  for (const Case& c : {Case{4, 170, 30, 15}, Case{10, 80, 12, -54}}) {
    SCOPED_TRACE(c.n);
    bar.SetStageCountInSeason(c.n);
    EXPECT_NEAR(bar.partWidth, c.part, 1e-3f);
    EXPECT_NEAR(bar.partSpacing, c.spacing, 1e-3f);
    EXPECT_EQ(bar.emptyLayout->padding.left, c.left);
    EXPECT_EQ(bar.filledLayout->padding.left, c.left);
    EXPECT_EQ(bar.emptyLayout->spacing, bar.partSpacing);
    EXPECT_EQ(bar.emptyParts.size(), 0u) << "the new empty parts are not listed";
  }
  bar.SetStageCountInSeason(4);
  bar.SetCompletedStageCount(0);
  // With nothing completed the position is the left edge of the first part: -400 + 15 = -385
  // layout units, at 100 units to one world unit.
  EXPECT_NEAR(bar.GetCurrentBarPosition().x, -3.85f, 1e-5f);

  bar.SetCompletedStageCount(2);
  Frames(1);  // the layout pass places the parts
  ASSERT_EQ(bar.filledParts.size(), 2u);
  EXPECT_EQ(bar.filledParts[0]->GetGameObject().Name(), "ProgressBarPart0");
  const float rightEdge = bar.filledParts[1]->WorldCorners()[2].x;
  // 0.15 is half of the gap of 30, so the position lies midway between the last filled part and
  // the next. One part and one gap are 170 + 30 = 200 units, hence the 2.0 below.
  EXPECT_NEAR(bar.GetCurrentBarPosition().x, rightEdge + 0.15f, 1e-4f);
  // Parts line up: the second ends one part and one gap after the first.
  EXPECT_NEAR(rightEdge - bar.filledParts[0]->WorldCorners()[2].x, 2.0f, 1e-4f);
}

TEST_F(FinishScene, ACompletedStageFillsOnePartOnceAndAResetLeavesOnlyEmptyParts) {
  ProgressBarScript& bar = Bar();
  bar.SetStageCountInSeason(4);
  bar.SetCompletedStageCount(1);
  int completed = 0;
  bar.onFillAnimCompleted = [&] { ++completed; };
  // The fill is started through the season's event, so this also covers the bar's subscription to
  // it.
  SeasonProgress::GetInstance().StageCompleted.Raise(2);
  ASSERT_EQ(bar.filledParts.size(), 2u);
  // The newest part is last in the list, and it must start empty although it already has the
  // filled colour.
  auto* part = bar.filledParts.back()->GetComponent<engine::Image>();
  EXPECT_EQ(part->fillAmount, 0.0f);
  EXPECT_EQ(part->color, ProgressBarScript::kFilledColor);
  int running = 0;
  float last = 0;
  bool rising = true;
  // Runs twice the expected length instead of stopping at the end, so that a second completion
  // call or a part that drops back from full would be noticed.
  for (int i = 0; i < 120; ++i) {
    scene->Step();
    if (bar.FillAnimRunning()) ++running;
    // Equal values pass, since the part stays at 1 once it is full.
    rising = rising && part->fillAmount >= last;
    last = part->fillAmount;
  }
  EXPECT_NEAR(running, 60, 2) << "about one second at 1/60 s";
  EXPECT_TRUE(rising);
  EXPECT_EQ(part->fillAmount, 1.0f);
  EXPECT_EQ(completed, 1);

  SeasonProgress::GetInstance().StagesReset.Raise(1);
  Frames(1);  // destroyed parts go at the end of the frame
  EXPECT_EQ(bar.filledBarParent->GetTransform().ChildCount(), 0);
  // The four empty parts from SetStageCountInSeason(4) survive the reset, while both filled ones
  // go.
  ASSERT_EQ(bar.emptyBarParent->GetTransform().ChildCount(), 4);
  for (engine::Transform* child : bar.emptyBarParent->GetTransform().Children())
    EXPECT_EQ(child->GetGameObject().GetComponent<engine::Image>()->color,
              ProgressBarScript::kEmptyColor);
  EXPECT_EQ(bar.currentLevelText->text(), "1");
  EXPECT_EQ(bar.nextLevelText->text(), "2");
}

TEST_F(FinishScene, ChoicesFollowTheResultOnceTheBarHasFilled) {
  AddServices();
  scene->Step();
  GameUI::FinishUi& finish = *ui->finish;
  struct Case {
    const char* name;
    SeasonResult result;
    int stage;
    bool videoReady, rewarded;
    // Also decides the triangle: it is expected exactly when this is not null.
    engine::Button* shown;  // the one choice button shown; null: none
    FinishAction ret;       // what return runs then
    bool rewardedLogged;
  };
  // A failed race picks its button in steps. At stage 0, or with rewarded videos off, it is the
  // plain retry. Otherwise a ready video gives the video retry, and without one no button is
  // offered: stage 2, rewarded on and no video leaves return as the only way on.
  const Case cases[] = {
      {"season completed", SeasonResult::SeasonCompleted, 0, false, true,
       finish.seasonCompletedButton, FinishAction::CompleteSeason, false},
      {"level completed", SeasonResult::LevelCompleted, 1, false, true, finish.nextMatchButton,
       FinishAction::Exit, false},
      {"lost at stage 0", SeasonResult::Failed, 0, false, true, finish.tryAgainWithoutVideoButton,
       FinishAction::Exit, false},
      {"lost, rewarded off", SeasonResult::Failed, 2, false, false,
       finish.tryAgainWithoutVideoButton, FinishAction::Exit, false},
      {"lost, video ready", SeasonResult::Failed, 2, true, true, finish.tryAgainVideoButton,
       FinishAction::Exit, true},
      {"lost, no video", SeasonResult::Failed, 2, false, true, nullptr, FinishAction::Exit, false},
  };
  // All four are checked in every case, so a button left over from the case before counts as a
  // failure.
  engine::Button* choices[] = {finish.tryAgainWithoutVideoButton, finish.tryAgainVideoButton,
                               finish.seasonCompletedButton, finish.nextMatchButton};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui->manager->ShowPanel(GameUI::PanelType::Finish);
    log.Clear();
    SeasonProgress::GetInstance().result = c.result;
    SeasonProgress::GetInstance().SetCurrentStage(c.stage);
    FirebaseController::SeasonRewardedStatus = c.rewarded;
    // Without this the video made ready in the fifth case would still be there in the sixth, which
    // needs none.
    ads->ready.clear();
    if (c.videoReady) ads->MakeReady(AdsController::kRewardedPlacement);
    // Called last, after the result, stage and ad state it chooses by are in place.
    finish.UpdateFinishUi(GameMode::fixedLap, 1);
    Frames(2);
    for (engine::Button* b : choices)
      EXPECT_EQ(b->GetGameObject().ActiveSelf(), b == c.shown) << b->GetGameObject().Name();
    EXPECT_EQ(finish.triangle->GetGameObject().ActiveSelf(), c.shown != nullptr);
    if (c.shown) {
      EXPECT_NEAR(finish.triangle->GetTransform().Position().x, Bar().GetCurrentBarPosition().x,
                  1e-5f);
    }
    EXPECT_EQ(log.Count("Analytic RewardedButtonShown"), c.rewardedLogged ? 1 : 0);
    // Reset first, so that the action read after the press can only come from that press.
    director->UserActionOnFinish = FinishAction::Nothing;
    ASSERT_TRUE(engine::UiSystem::Press(finish.returnToMainMenuButton));
    EXPECT_EQ(director->UserActionOnFinish, c.ret);
    // Taken back before the next frame, so no action is left pending while the scene steps.
    director->UserActionOnFinish = FinishAction::Nothing;
    Frames(1);
  }
}

TEST_F(FinishScene, ChoicesWaitForTheFillAndReturnLeavesUntilTheyCome) {
  GameUI::FinishUi& finish = *ui->finish;
  ProgressBarScript& bar = Bar();
  bar.SetStageCountInSeason(3);
  bar.SetCompletedStageCount(2);
  // A season-completing win: the last part fills, then the choices come.
  SeasonProgress::GetInstance().result = SeasonResult::SeasonCompleted;
  ui->manager->ShowPanel(GameUI::PanelType::Finish);
  // Starts the third of three parts filling. The update on the next line therefore arrives while
  // the animation runs and has to hold the choices back.
  bar.IncreaseCompletedStageCount();
  finish.UpdateFinishUi(GameMode::fixedLap, 1);
  int frames = 0;
  // The limit of 200 ends the loop if the fill never finishes; a normal one takes about 60 frames.
  while (bar.FillAnimRunning() && frames < 200) {
    EXPECT_FALSE(finish.seasonCompletedButton->GetGameObject().ActiveSelf()) << frames;
    scene->Step();
    ++frames;
  }
  // Shows that the loop really ran. With no fill under way it would be skipped, and the waiting
  // would go unchecked.
  EXPECT_GT(frames, 50);
  // No extra frame is stepped, so the choices must appear in the same frame in which the fill
  // ends.
  EXPECT_TRUE(finish.seasonCompletedButton->GetGameObject().ActiveSelf()) << "once it has filled";
  EXPECT_NEAR(finish.triangle->GetTransform().Position().x, bar.GetCurrentBarPosition().x, 1e-5f);
  ASSERT_TRUE(engine::UiSystem::Press(finish.returnToMainMenuButton));
  EXPECT_EQ(director->UserActionOnFinish, FinishAction::CompleteSeason);
  director->UserActionOnFinish = FinishAction::Nothing;

  // The next race: before its choices come, return only leaves.
  ui->manager->ShowPanel(GameUI::PanelType::Finish);
  SeasonProgress::GetInstance().result = SeasonResult::LevelCompleted;
  bar.IncreaseCompletedStageCount();
  finish.UpdateFinishUi(GameMode::fixedLap, 1);
  // Pressed without stepping a frame. CompleteSeason from the race before must not linger, so
  // return has to be back at Exit already.
  ASSERT_TRUE(engine::UiSystem::Press(finish.returnToMainMenuButton));
  EXPECT_EQ(director->UserActionOnFinish, FinishAction::Exit);
}

TEST_F(FinishScene, TheRecordLineShowsTheBestTimeAndTheScoreSentence) {
  GameUI::FinishUi& finish = *ui->finish;
  director->currentMapIndex = 0;
  const float wr = director->worldRecord->GetWorldRecord(0);
  // A record of 0 would make every best time derived from it 0 as well, which this test treats as
  // having none.
  ASSERT_GT(wr, 0);
  const std::string wrText = engine::FormatNumber(wr, "###.##");
  struct Case {
    const char* name;
    float best;  // 0: none
    std::string personal, sentence;
  };
  // The expected scores fit 100 * (record / best) to the power 1.65: 100 at the record, 31.86 at
  // twice its time and 144.51 at 0.8 of it.
  const Case cases[] = {
      {"no best", 0, "-", "-"},
      {"at the record", wr, engine::FormatNumber(wr, "00.00"),
       "Your Score is Better Than 100% of Racers"},
      {"twice the record", 2 * wr, engine::FormatNumber(2 * wr, "00.00"),
       "Your Score is Better Than 31.86% of Racers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the time stored by the previous case, so each one starts with no best on map 0.
    RecordKeeper::Instance().SaveRecords({});
    if (c.best > 0) RecordKeeper::Instance().GetRecords().StoreBestTime(0, c.best);
    finish.FillRecordLine(0);
    EXPECT_EQ(finish.worldRecordSec->text(), wrText);
    EXPECT_EQ(finish.personalRecordSec->text(), c.personal);
    EXPECT_EQ(finish.percentageText->text(), c.sentence);
  }
  // Faster than the record: more than 100 in English (see the closing note on the score).
  RecordKeeper::Instance().GetRecords().mapData = {{0, wr * 0.8f}};
  finish.FillRecordLine(0);
  EXPECT_EQ(finish.percentageText->text(), "Your Score is Better Than 144.51% of Racers");

  // Another language fills its own sentence: "*" the score, "#" the best time; a score of 0
  // is an empty text.
  race.language->ChangeLanguage(GameUI::Language::TR);
  // This sentence takes the share from the other side, 100 - 31.86 = 68.14. At the record that is
  // 0, which leaves nothing between the percent sign and the suffix.
  for (const auto& [best, score] :
       {std::pair{2 * wr, std::string("68.14")}, std::pair{wr, std::string()}}) {
    RecordKeeper::Instance().GetRecords().mapData = {{0, best}};
    finish.FillRecordLine(0);
    EXPECT_EQ(finish.percentageText->text(), engine::FormatNumber(best, "00.00") +
                                                 " sürenle yarışçıların en iyi %" + score +
                                                 "'lik dilimindesin");
  }

  // Set before the update, which is where the panel's visibility is decided.
  FirebaseController::ShowRecordOnFinishUi = false;
  finish.UpdateFinishUi(GameMode::fixedLap, 1);
  EXPECT_FALSE(finish.recordPanel->ActiveSelf());
}

}  // namespace
