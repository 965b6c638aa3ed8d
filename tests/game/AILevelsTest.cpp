// The adapting AI level: up after a win, down after a loss, down once per launch once a game
// has been played, always within its range; results reach it through the player's racer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RelaunchFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/AILevels.h"
#include "game/AIPlayerNew.h"
#include "game/GameManager.h"
#include "race/Controller.h"
#include "race/FirebaseController.h"
#include "race/PlayerStats.h"

namespace {

// One launch of the game: a fresh race scene over the saved preferences.
struct AILevelScene : RelaunchFixture {
  Controller* player = nullptr;
  Controller* aiRacer = nullptr;

  void BuildScene() override {
    director = scene->CreateGameObject("director")->AddComponent<GameManager>();
    player = AddRacer("Player", false);
    aiRacer = AddRacer("AIPlayer", true);
    director->players = {player, aiRacer};
  }
  void AfterLoad() override {
    player->SetActivePlayer();
    aiRacer->SetActivePlayer();
  }

  Controller* AddRacer(const std::string& name, bool ai) {
    engine::GameObject* go = scene->CreateGameObject(name);
    go->AddComponent<engine::Rigidbody>();
    go->AddComponent<engine::CapsuleCollider>();
    if (ai) go->AddComponent<AIPlayerNew>();
    return go->AddComponent<Controller>();
  }

  static int Level() { return AILevels::Instance().CurrentAILevel(); }
};

TEST_F(AILevelScene, WinsRaiseLossesLowerWithinTheRange) {
  struct Case {
    int stored, increase, decrease, maximum, place, expected;
  };
  const Case cases[] =
      {
          {50, 5, 5, 90, 1, 55},  {50, 5, 5, 90, 2, 45},  {85, 5, 5, 90, 1, 90},
          {88, 5, 5, 90, 1, 90},  {90, 5, 5, 90, 1, 90},  {12, 5, 5, 90, 2, 10},
          {10, 5, 5, 90, 4, 10},  {50, 10, 3, 90, 1, 60}, {50, 10, 3, 90, 3, 47},
          {100, 5, 5, 90, 2, 85},  // a stored 100 reads as the maximum before the step
          {40, 5, 5, 5, 1, 10},    // a maximum below the floor never inverts the range
      };
  AILevels& ai = AILevels::Instance();
  for (const Case& c : cases) {
    FirebaseController::AIMaxValue = c.maximum;
    engine::Prefs::SetInt("CurrentAILevel", c.stored);
    ai.SetIncreaseAmount(c.increase);
    ai.SetDecreaseAmount(c.decrease);
    ai.ApplyAIRaceResult(c.place);
    EXPECT_EQ(Level(), c.expected) << c.stored << " place " << c.place;
    EXPECT_TRUE(log->Contains("current ai level: " + std::to_string(c.expected)));
  }
  // Writes keep to 10..100 even above the tunable maximum; reads keep to 10..maximum.
  FirebaseController::AIMaxValue = 90;
  ai.SetCurrentAILevel(250);
  EXPECT_EQ(engine::Prefs::GetInt("CurrentAILevel"), 100);
  EXPECT_EQ(Level(), 90);
  ai.SetCurrentAILevel(-4);
  EXPECT_EQ(engine::Prefs::GetInt("CurrentAILevel"), 10);
}

TEST_F(AILevelScene, ThePlayersRaceResultMovesTheLevelButBonusAndRecordRunsDoNot) {
  AILevels::Instance().SetCurrentAILevel(50);
  GameManager::GameFinishedEvent.Raise(GameMode::battleRoyale, 1);
  EXPECT_EQ(Level(), 55);  // the AI racer's own handler does not count it twice
  GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 3);
  EXPECT_EQ(Level(), 50);

  director->bonusMode = true;
  GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 1);
  EXPECT_EQ(Level(), 50);
  director->bonusMode = false;
  director->recordMode = true;
  GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 1);
  EXPECT_EQ(Level(), 50);
}

TEST_F(AILevelScene, EachLaunchAfterTheFirstGameLowersTheLevelOnce) {
  // First launch, nothing played: the default level, no drop; the steps come from the tunables.
  FirebaseController::AIIncreaseValue = 7;
  director->LoadingFinished();
  EXPECT_EQ(Level(), 10);
  EXPECT_TRUE(log->Contains("AILevels.Instance().CurrentAILevel: 10"));
  EXPECT_EQ(engine::Prefs::GetInt("IncreaseAmount"), 7);
  EXPECT_EQ(engine::Prefs::GetInt("AIStartValueTaken"), 0);  // the start-value gate stays shut

  AILevels::Instance().SetCurrentAILevel(50);
  PlayerStats::SetGameCount(1);
  Launch();
  director->LoadingFinished();
  EXPECT_EQ(Level(), 40);
  EXPECT_TRUE(log->Contains("AILevels.Instance().CurrentAILevel: 40"));
  director->LoadingFinished();  // a second set-up in the same launch
  EXPECT_EQ(Level(), 40);

  for (int launch = 0; launch < 5; ++launch) {
    Launch();
    director->LoadingFinished();
  }
  EXPECT_EQ(Level(), 10);
}

TEST_F(AILevelScene, TheTunableStartValueIsTakenOnlyOnce) {
  FirebaseController::ValueTaken = true;
  director->LoadingFinished();
  EXPECT_EQ(Level(), FirebaseController::AIStartValue.Value());
  EXPECT_TRUE(AILevels::Instance().IsStartValueTaken());

  AILevels::Instance().SetCurrentAILevel(70);
  Launch();
  FirebaseController::ValueTaken = true;
  director->LoadingFinished();
  EXPECT_EQ(Level(), 70);  // no game played yet: no drop either
}

}  // namespace
