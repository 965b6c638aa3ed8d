// The debug settings panel in the complete interface scene: opened from the main menu, its
// switches reach the director, racers and themes through their debug hooks while it exists,
// and its texts, marketing-map choice and background cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "content/interface/DebugPanel.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "game/AILevels.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/PathTesters.h"
#include "game/RaceInterfaceHooks.h"
#include "race/FirebaseController.h"
#include "race/RacerHooks.h"
#include "ui/SettingsManager.h"
#include "ui/ThemeManager.h"
#include "ui/UniFPSCounter.h"

namespace interface_test {
namespace {

using engine::UiSystem;
using GameUI::SettingsManager;

struct DebugPanelTest : InterfaceScene {
  SettingsManager* settings = nullptr;
  engine::GameObject* panel = nullptr;

  // The panel as the menu command adds it, with this many marketing maps on the director.
  void AddPanel(int marketingMaps) {
    for (int i = 0; i < marketingMaps; ++i)
      director->marketingLevels.push_back(
          engine::MakePrefab("marketing" + std::to_string(i + 1),
                             [](engine::Scene& s) { return s.CreateGameObject(); }));
    settings = content::AddDebugPanel(*ui, &ui->canvas->GetGameObject());
    ASSERT_NE(settings, nullptr);
    panel = &settings->GetGameObject();
    scene->Step();
  }
  template <class T>
  T* Control(const std::string& name) {
    engine::GameObject* go = scene->Find("Canvas/Debug/" + name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  std::string TextOf(const std::string& name) { return Control<engine::Text>(name)->text(); }
  void Open() {
    engine::GameObject* button = scene->Find("Canvas/MainMenu/Debug");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(UiSystem::Press(button->GetComponent<engine::Button>()));
  }
  bool Toggle(const std::string& name, bool on) {
    return UiSystem::SetToggle(Control<engine::Toggle>(name), on);
  }
};

TEST_F(DebugPanelTest, HooksAreFilledWhileThePanelExistsAndClearedWhenItGoes) {
  EXPECT_FALSE(RaceInterfaceHooks::current->Debug());
  EXPECT_FALSE(RacerHooks::current->Debug());
  AddPanel(0);
  ASSERT_TRUE(RaceInterfaceHooks::current->Debug());
  ASSERT_TRUE(RacerHooks::current->Debug());
  EXPECT_FALSE(RaceInterfaceHooks::current->Debug()->isOnePlayer);
  EXPECT_TRUE(RacerHooks::current->Debug()->showIndicator);
  EXPECT_EQ(SettingsManager::instance.Get(), settings);
  EXPECT_NE(scene->FindObjectOfType<GameUI::UniFPSCounter>(), nullptr);

  // Hidden at first: shown texts leave it out and its controls take no taps.
  EXPECT_FALSE(UiSystem::IsShown(panel));
  EXPECT_FALSE(Toggle("OnePlayer", true));
  EXPECT_EQ(TextOf("AILevel"), "AI Level: 10");
  AILevels::Instance().SetCurrentAILevel(40);  // after some races
  Open();
  EXPECT_TRUE(UiSystem::IsShown(panel));
  EXPECT_EQ(TextOf("AILevel"), "AI Level: 40");

  // The switches reach the hooks as they change.
  EXPECT_TRUE(Toggle("OnePlayer", true));
  EXPECT_TRUE(Toggle("Indicator", false));
  EXPECT_TRUE(Toggle("EliminatePlayer", false));
  EXPECT_TRUE(Toggle("Props", true));
  EXPECT_TRUE(RaceInterfaceHooks::current->Debug()->isOnePlayer);
  EXPECT_TRUE(RaceInterfaceHooks::current->Debug()->useProps);
  EXPECT_FALSE(RacerHooks::current->Debug()->showIndicator);
  EXPECT_FALSE(RacerHooks::current->Debug()->showEliminatePlayer);
  EXPECT_EQ(director->activePlayerCount, 1);

  // Closed, its switches stay in force.
  ASSERT_TRUE(UiSystem::Press(Control<engine::Button>("Close")));
  EXPECT_FALSE(UiSystem::IsShown(panel));
  EXPECT_TRUE(RaceInterfaceHooks::current->Debug()->isOnePlayer);

  scene->Destroy(panel);
  scene->Step();
  EXPECT_FALSE(RaceInterfaceHooks::current->Debug());
  EXPECT_FALSE(RacerHooks::current->Debug());
  EXPECT_FALSE(SettingsManager::instance);
}

// Built with the scene, before it loads, as a command that builds the whole game scene does.
TEST_F(DebugPanelTest, BuiltBeforeTheSceneLoadsItStartsWithIt) {
  Build(false);
  settings = content::AddDebugPanel(*ui, &ui->canvas->GetGameObject());
  panel = &settings->GetGameObject();
  ASSERT_TRUE(content::StepThroughLoading(*scene));
  scene->Step();
  EXPECT_TRUE(RaceInterfaceHooks::current->Debug());
  EXPECT_EQ(TextOf("MarketingMap"), "Map 1");
  Open();
  EXPECT_TRUE(UiSystem::IsShown(panel));
  EXPECT_TRUE(Toggle("OnePlayer", true));
  director->StartSearching();
  EXPECT_EQ(director->GetActivePlayerCount(), 1);
}

TEST_F(DebugPanelTest, MarketingMapsJoinTheLevelsAndTheChosenOneIsRaced) {
  const int normalLevels = static_cast<int>(director->levels.size());
  AddPanel(3);
  EXPECT_EQ(settings->marketingLevelCount, 3);
  EXPECT_EQ(static_cast<int>(director->levels.size()), normalLevels + 3);
  EXPECT_TRUE(director->marketingLevels.empty());
  EXPECT_EQ(TextOf("MarketingMap"), "Map 1");

  Open();
  auto* next = Control<engine::Button>("NextMarketingMap");
  auto* prev = Control<engine::Button>("PrevMarketingMap");
  std::vector<std::string> shown;
  for (engine::Button* press : {next, next, next, prev, next, next, prev}) {
    ASSERT_TRUE(UiSystem::Press(press));
    shown.push_back(TextOf("MarketingMap"));
  }
  // Next wraps to the first; previous stops at it.
  EXPECT_EQ(shown, (std::vector<std::string>{"Map 2", "Map 3", "Map 1", "Map 1", "Map 2", "Map 3",
                                             "Map 2"}));

  // The chosen marketing map is the one the next race takes; the start request closes the panel.
  ASSERT_TRUE(Toggle("CustomBG", true));
  ASSERT_TRUE(Toggle("MarketingMaps", true));
  EXPECT_FALSE(settings->useCustomBG);  // a marketing map brings its own background
  EXPECT_FALSE(Control<engine::Toggle>("CustomBG")->IsOn());
  director->StartSearching();
  EXPECT_EQ(director->currentMapIndex, normalLevels + 1);
  EXPECT_FALSE(UiSystem::IsShown(panel)) << "the race shows without the panel";
}

TEST_F(DebugPanelTest, WithNoMarketingMapsNextIsRefusedWithAWarning) {
  AddPanel(0);
  Open();
  log.Clear();
  ASSERT_TRUE(UiSystem::Press(Control<engine::Button>("NextMarketingMap")));
  ASSERT_TRUE(UiSystem::Press(Control<engine::Button>("PrevMarketingMap")));
  EXPECT_EQ(settings->marketingMapID, 0);
  EXPECT_EQ(TextOf("MarketingMap"), "Map 1");
  EXPECT_TRUE(log.ContainsSubstring("no marketing maps"));
}

TEST_F(DebugPanelTest, GameModeAndOnePlayerSetTheDirectorsModeAndRacerCount) {
  FirebaseController::BattleRoyalePlayerCount = 7;  // apart from fixedLap's 5
  AddPanel(0);
  auto* mode = Control<engine::Slider>("GameMode");
  EXPECT_FLOAT_EQ(mode->Value(), 1);
  // Changed while the panel was closed (the command line's mode): it opens showing the mode in
  // force, and showing it changes nothing.
  director->gameMode = GameMode::fixedLap;
  FirebaseController::NewTheme = false;
  Open();
  EXPECT_FLOAT_EQ(mode->Value(), 0);
  EXPECT_TRUE(Control<engine::Toggle>("OldTheme")->IsOn());
  EXPECT_EQ(director->defaultGameMode, GameMode::battleRoyale);
  struct Case {
    float option;
    GameMode mode;
    int racersWithoutOnePlayer;
  };
  for (const Case& c : {Case{1, GameMode::battleRoyale, 7}, Case{0, GameMode::fixedLap, 5},
                        Case{1, GameMode::battleRoyale, 7}}) {
    SCOPED_TRACE(c.option);
    ASSERT_TRUE(UiSystem::SetSlider(mode, c.option));
    EXPECT_EQ(director->gameMode, c.mode);
    EXPECT_EQ(director->defaultGameMode, c.mode);
    ASSERT_TRUE(Toggle("OnePlayer", true));
    EXPECT_EQ(director->activePlayerCount, 1);
    ASSERT_TRUE(Toggle("OnePlayer", false));
    EXPECT_EQ(director->activePlayerCount, c.racersWithoutOnePlayer);
  }
  // Any option but 1 is fixedLap.
  settings->ChangeGameMode(1);
  settings->ChangeGameMode(4);
  EXPECT_EQ(director->gameMode, GameMode::fixedLap);
}

TEST_F(DebugPanelTest, BackgroundCameraAndShadowControls) {
  AddPanel(0);
  Open();
  GameUI::ThemeManager* themes = GameUI::ThemeManager::instance.Get();
  ASSERT_NE(themes, nullptr);
  const auto shownPlane = [themes] {
    std::string s;
    if (themes->bgPlaneTileTexture->ActiveSelf()) s += "tiled ";
    if (themes->bgPlaneOneColor->ActiveSelf()) s += "oneColour ";
    if (themes->bgPlaneGradinet->ActiveSelf()) s += "gradient ";
    return s;
  };
  std::vector<std::string> planes;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(UiSystem::Press(Control<engine::Button>("ChangeBG")));
    planes.push_back(shownPlane());
  }
  EXPECT_EQ(planes, (std::vector<std::string>{"tiled ", "oneColour ", "gradient ", "tiled "}));

  ASSERT_TRUE(UiSystem::SetSlider(Control<engine::Slider>("CameraDistance"), 12.5f));
  EXPECT_EQ(TextOf("CameraDistanceText"), "Camera distance: 12.5");
  EXPECT_FLOAT_EQ(race.camera->zDistance, 12.5f);

  ASSERT_TRUE(Toggle("Shadow", true));
  EXPECT_EQ(director->lightSource->shadows, engine::LightShadows::Soft);
  ASSERT_TRUE(Toggle("Shadow", false));
  EXPECT_EQ(director->lightSource->shadows, engine::LightShadows::None);
}

// A race with the panel up: the stopwatch runs from the race start, and the path tester finds the
// way from the player's runner to the level's finish.
TEST_F(DebugPanelTest, InARaceTheStopwatchRunsAndThePathTesterFindsTheFinish) {
  AddPanel(0);
  Open();
  ASSERT_TRUE(Toggle("OnePlayer", true));
  bool started = false;
  GameManager::GameStartedEvent.Add([&](Level*) { started = true; });
  director->StartSearching();
  ASSERT_TRUE(scene->StepUntil([&] { return started; }, 2000));
  EXPECT_EQ(director->GetActivePlayerOnGame(), 1);
  EXPECT_EQ(TextOf("Timer"), "00.00");
  scene->Step(static_cast<int>(2 / kFrame));
  EXPECT_NEAR(std::stof(TextOf("Timer")), 2.0f, 0.02f) << TextOf("Timer");

  auto* tester = scene->FindObjectOfType<test>();
  ASSERT_NE(tester, nullptr);
  ASSERT_NE(tester->finishPosition, nullptr);
  ASSERT_GE(tester->path.size(), 2u);
  const engine::Vector3 end = tester->path.back();
  const engine::Vector3 finish = tester->finishPosition->Position();
  EXPECT_LT(engine::Vector3::Distance({end.x, 0, end.z}, {finish.x, 0, finish.z}), 2.0f);
}

}  // namespace
}  // namespace interface_test
