// Season progress: wins complete stages and seasons (with the season's map marked completed),
// the finish-panel choice confirms a season or costs the stages after a loss, bonus and record
// runs count for nothing, and the saved values outlive the scene.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "RelaunchFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "game/AnalyticsManager.h"
#include "game/GameManager.h"
#include "game/SeasonProgress.h"
#include "race/BasicCoroutineHandler.h"
#include "race/FirebaseController.h"
#include "race/PlayerStats.h"

namespace {

// A fresh race scene over the saved preferences, its director started and set up.
struct SeasonScene : RelaunchFixture {
  std::vector<int> seasonsChanged, stagesCompleted, stagesReset;
  int resultsApplied = 0;

  void BuildScene() override {
    scene->CreateGameObject("waits")->AddComponent<BasicCoroutineHandler>();
    scene->CreateGameObject("analytics")->AddComponent<AnalyticsManager>();
    director = scene->CreateGameObject("director")->AddComponent<GameManager>();
  }
  void AfterLoad() override {
    director->LoadingFinished();  // the set-up that reads the wins each season needs
    seasonsChanged.clear();
    stagesCompleted.clear();
    stagesReset.clear();
    resultsApplied = 0;
    SeasonProgress& p = Progress();
    p.SeasonChanged.Add([this](int s) { seasonsChanged.push_back(s); });
    p.StageCompleted.Add([this](int s) { stagesCompleted.push_back(s); });
    p.StagesReset.Add([this](int s) { stagesReset.push_back(s); });
    p.RaceResultApplied.Add([this](GameMode, int) { ++resultsApplied; });
  }

  static SeasonProgress& Progress() { return SeasonProgress::GetInstance(); }

  // The race ends with the player's place on the current map; a few frames pass.
  void FinishRace(int place, int mapIndex = 0) {
    director->currentMapIndex = mapIndex;
    GameManager::GameFinishedEvent.Raise(GameMode::battleRoyale, place);
    scene->Step(3);
  }
  // The player's choice on the finish panel, seen by the waiting progress in the next frame.
  void Choose(FinishAction action) {
    director->SetUserActionOnFinish(action);
    scene->Step(2);
  }
};

TEST_F(SeasonScene, WinsCompleteStagesAndTheSeasonWithItsLastStage) {
  // Season 1 needs one win.
  FinishRace(1, 4);
  EXPECT_EQ(Progress().result, SeasonResult::SeasonCompleted);
  EXPECT_EQ(stagesCompleted, std::vector<int>{1});
  EXPECT_EQ(Progress().GetCurrentSeason(), 2);
  EXPECT_EQ(Progress().GetCurrentStage(), 0);
  EXPECT_EQ(PlayerStats::GetCompletedMapIdsText(), "_4");
  EXPECT_EQ(engine::Prefs::GetInt("LastCompletedMapID", -1), 4);
  EXPECT_TRUE(log->Contains("Analytic CompletedLevel1"));
  EXPECT_EQ(resultsApplied, 1);
  EXPECT_TRUE(seasonsChanged.empty()) << "the season change waits for the player's choice";
  Choose(FinishAction::CompleteSeason);
  EXPECT_EQ(seasonsChanged, std::vector<int>{2});
  EXPECT_EQ(director->UserActionOnFinish, FinishAction::Nothing);

  // Season 2 needs two: the first win completes a stage only, and the choice changes nothing.
  FinishRace(1, 5);
  EXPECT_EQ(Progress().result, SeasonResult::LevelCompleted);
  EXPECT_EQ(Progress().GetCurrentStage(), 1);
  Choose(FinishAction::NextLevel);
  EXPECT_EQ(seasonsChanged, std::vector<int>{2});
  FinishRace(1, 5);
  EXPECT_EQ(Progress().result, SeasonResult::SeasonCompleted);
  EXPECT_EQ(Progress().GetCurrentSeason(), 3);
  EXPECT_EQ(PlayerStats::GetCompletedMapIdsText(), "_4_5");
  EXPECT_TRUE(log->Contains("Analytic CompletedLevel2"));
  Choose(FinishAction::Exit);  // exit confirms a completed season too
  EXPECT_EQ(seasonsChanged, (std::vector<int>{2, 3}));
  EXPECT_EQ(stagesCompleted, (std::vector<int>{1, 1, 2}));

  // Season 3 needs three; a completed season left by "next level" is not announced.
  for (int win = 1; win <= 3; ++win) FinishRace(1, 6);
  EXPECT_EQ(Progress().GetCurrentSeason(), 4);
  Choose(FinishAction::NextLevel);
  EXPECT_EQ(seasonsChanged, (std::vector<int>{2, 3}));
}

TEST_F(SeasonScene, ALossCostsTheStagesOnlyOnExitWithSeasonRewardsOn) {
  struct Case {
    bool rewardsOn;
    FinishAction choice;
    int stageAfter;
    bool resetRaised;
  };
  const Case cases[] = {
      {true, FinishAction::Exit, 0, true},
      {true, FinishAction::TryAgain, 2, false},
      {false, FinishAction::Exit, 2, false},
      {true, FinishAction::NextLevel, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.choice) + 10 * c.rewardsOn);
    Launch();
    FirebaseController::SeasonRewardedStatus = c.rewardsOn;
    Progress().SetCurrentSeason(3);
    Progress().SetCurrentStage(2);
    FinishRace(4);
    EXPECT_EQ(Progress().result, SeasonResult::Failed);
    EXPECT_EQ(Progress().GetCurrentStage(), 2);
    Choose(c.choice);
    EXPECT_EQ(Progress().GetCurrentStage(), c.stageAfter);
    EXPECT_EQ(stagesReset, c.resetRaised ? std::vector<int>{3} : std::vector<int>{});
    EXPECT_EQ(Progress().GetCurrentSeason(), 3);
  }
}

TEST_F(SeasonScene, OnlyTheLatestRaceWaitsForTheFinishChoice) {
  Progress().SetCurrentSeason(3);
  Progress().SetCurrentStage(1);
  FinishRace(2);
  FinishRace(3);  // no choice made in between
  Choose(FinishAction::Exit);
  EXPECT_EQ(stagesReset, std::vector<int>{3});
  EXPECT_EQ(director->UserActionOnFinish, FinishAction::Nothing);
  // The choice is consumed: a later one with no race before it changes nothing.
  Choose(FinishAction::Exit);
  EXPECT_EQ(stagesReset, std::vector<int>{3});
}

TEST_F(SeasonScene, BonusAndRecordRunsCountForNothing) {
  Progress().SetCurrentStage(0);
  for (bool bonus : {true, false}) {
    director->bonusMode = bonus;
    director->recordMode = !bonus;
    FinishRace(1, 3);
    FinishRace(2, 3);
  }
  director->recordMode = false;
  Choose(FinishAction::Exit);
  EXPECT_EQ(Progress().GetCurrentSeason(), 1);
  EXPECT_EQ(Progress().GetCurrentStage(), 0);
  EXPECT_EQ(PlayerStats::GetCompletedMapIdsText(), "");
  EXPECT_TRUE(stagesCompleted.empty());
  EXPECT_TRUE(seasonsChanged.empty());
  EXPECT_TRUE(stagesReset.empty());
  EXPECT_EQ(resultsApplied, 0);
}

TEST_F(SeasonScene, SavedProgressAndCountersSurviveANewScene) {
  FinishRace(1, 0);
  Choose(FinishAction::CompleteSeason);
  FinishRace(1, 7);  // one stage into season 2
  PlayerStats::SetGameCount(PlayerStats::GetGameCount() + 2);

  Launch();
  EXPECT_EQ(Progress().SeasonChanged.Count(), 1) << "the old scene's listeners are gone";
  EXPECT_EQ(Progress().GetCurrentSeason(), 2);
  EXPECT_EQ(Progress().GetCurrentStage(), 1);
  EXPECT_EQ(Progress().GetWinsNeeded(), 2);
  EXPECT_EQ(PlayerStats::GetCompletedMapIds(), std::vector<int>{0});
  EXPECT_EQ(PlayerStats::GetGameCount(), 2);

  // The next win completes season 2 in the new scene.
  FinishRace(1, 1);
  EXPECT_EQ(Progress().result, SeasonResult::SeasonCompleted);
  EXPECT_EQ(PlayerStats::GetCompletedMapIds(), (std::vector<int>{0, 1}));
  Choose(FinishAction::CompleteSeason);
  EXPECT_EQ(seasonsChanged, std::vector<int>{3});
}

TEST_F(SeasonScene, StoredProgressIsCaughtUpArithmeticallyAndNeverOverflows) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int season, stage;              // stored
    int caughtSeason, caughtStage;  // after the set-up (wins needed 1, 2, then 3)
  };
  const Case cases[] = {
      {2, 3, 3, 1},
      {1, 10, 5, 1},
      {1, kMax, 715827884, 1},   // seasons 3 on need 3 wins: one division, not 700 million turns
      {kMax, kMax, kMax, kMax},  // no season after the last
      {-5, -7, 1, 0},            // out of range: read as the first season, no stage
      {std::numeric_limits<int>::min(), 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.season) + " " + std::to_string(c.stage));
    engine::Prefs::SetInt("CurrentSeason", c.season);
    engine::Prefs::SetInt("CurrentStage", c.stage);
    Launch();
    EXPECT_EQ(Progress().GetCurrentSeason(), c.caughtSeason);
    EXPECT_EQ(Progress().GetCurrentStage(), c.caughtStage);
  }

  // A win from there moves on from the first season; at the last season and stage a win
  // completes the season without wrapping either number.
  FinishRace(1);
  EXPECT_EQ(Progress().result, SeasonResult::SeasonCompleted);
  EXPECT_EQ(Progress().GetCurrentSeason(), 2);  // from season 1, as the stored one read
  engine::Prefs::SetInt("CurrentSeason", kMax);
  engine::Prefs::SetInt("CurrentStage", kMax);
  FinishRace(1);
  EXPECT_EQ(Progress().result, SeasonResult::SeasonCompleted);
  EXPECT_EQ(Progress().GetCurrentSeason(), kMax);
  EXPECT_EQ(Progress().GetCurrentStage(), 0);
  EXPECT_EQ(stagesCompleted.back(), kMax);
}

TEST(PlayerStatsTest, CompletedMapsSkipEmptyAndNonNumericParts) {
  engine::Prefs::UseMemoryOnly();
  struct Case {
    std::string text;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {"", {}},
      {"_0_3", {0, 3}},
      {"_0__x_3", {0, 3}},
      {"_2_2_12", {2, 2, 12}},  // duplicates remain
      {"7_1a_-1_", {7, -1}},
      {"_99999999999", {}},  // too large for an index
  };
  for (const Case& c : cases) {
    PlayerStats::SetCompletedMapIdsText(c.text);
    EXPECT_EQ(PlayerStats::GetCompletedMapIds(), c.ids) << c.text;
  }
  EXPECT_FALSE(PlayerStats::IsOldUserMigrationDone());
  PlayerStats::SetOldUserMigrationDone();
  EXPECT_TRUE(PlayerStats::IsOldUserMigrationDone());
  EXPECT_EQ(engine::Prefs::GetInt("OldUserCompletedMapIDsOperationFinished"), 1);
}

}  // namespace
