// Tunable values: defaults readable before the component exists, the start-up log dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "race/FirebaseController.h"

namespace {

// Checks FirebaseController's static values in three stages: as they stand with no component,
// after a component's start has run, and after the scene that changed them is gone. The values are
// static and so shared by the tests, which makes the return to defaults with a new scene, shown by
// the last test, what keeps the tests independent of their order.
TEST(FirebaseController, DefaultsAreReadableWithoutTheComponent) {
  engine::Scene scene;
  EXPECT_FALSE(FirebaseController::ClassicModeOn);
  EXPECT_EQ(FirebaseController::levelInfoJson.Value(), "");
  EXPECT_EQ(FirebaseController::levelWinPoints.Value(), "1,2,10000");
  EXPECT_EQ(FirebaseController::CameraDistance, 30.0f);
  EXPECT_EQ(FirebaseController::BattleRoyalePlayerCount, 4);
  EXPECT_EQ(FirebaseController::MapIDList.Value(), "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
  EXPECT_EQ(FirebaseController::BonusModeFrequency, 2);
  EXPECT_EQ(FirebaseController::LapCountOnBonus, 1);
  EXPECT_EQ(FirebaseController::AIMaxValue, 90);
  EXPECT_TRUE(FirebaseController::IndicatorOn);
  EXPECT_TRUE(FirebaseController::ShowLapOnBR);
}

TEST(FirebaseController, StartLogsReadyThenTheDumpAndClearsRecordOn) {
  engine::LogCapture log;
  engine::Scene scene;
  // Set after the scene is made, since a new scene begins with the defaults. Both start as true so
  // that the checks for false below prove they were cleared.
  FirebaseController::RecordOn = true;
  FirebaseController::ValueTaken = true;
  auto* config = scene.CreateGameObject("config")->AddComponent<FirebaseController>();
  // The component's start runs in this step and writes the log.
  scene.Step();

  std::vector<std::string> lines;
  for (const auto& l : log.Lines()) lines.push_back(l.text);
  const std::vector<std::string> expected = {
      "RemoteConfig configured and ready!",
      "ClassicModeOn: False",
      "LevelInfo: ",
      "LevelWinPoints: 1,2,10000",
      "ShadowOn: True",
      "Background Type: 0",
      "NewTheme: True",
      "level win points: 1,2,10000",
      "random map: False",
      "map id list: 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
      "InGameGold: False",
      "BonusModeFrequency: 2",
      "AISessionDecreaseValue: 10",
      "AIMaxValue: 90",
  };
  // Compares the whole list, so an extra line, a missing one or a changed order fails.
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(FirebaseController::RecordOn);
  EXPECT_FALSE(FirebaseController::ValueTaken);
  EXPECT_TRUE(config->configReady);
  // An assert, because the indexing below needs the entries. The list has 26 of them while the log
  // shows 13 value lines, so a listed value need not be logged.
  ASSERT_EQ(config->dictionarys.size(), 26u);
  EXPECT_EQ(config->dictionarys.front().first, "ClassicModeOn");
  EXPECT_EQ(config->dictionarys[13].first, "InterstitialCooldown");
  EXPECT_EQ(std::get<int>(config->dictionarys[13].second), 30);
  EXPECT_EQ(config->dictionarys.back().first, "RecordOn");
}

TEST(FirebaseController, ValuesChangedInOneSceneAreBackToDefaultsInTheNext) {
  {
    // The inner block ends this scene before the next one is made.
    engine::Scene scene;
    FirebaseController::MapIDList = std::string("3,1");
    FirebaseController::ClassicModeOn = true;
  }
  engine::Scene next;
  EXPECT_EQ(FirebaseController::MapIDList.Value(), "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
  EXPECT_FALSE(FirebaseController::ClassicModeOn);
}

}  // namespace
