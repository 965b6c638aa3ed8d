// Analytics events: exactly the log lines the reports are read from.
#include "game/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Platform.h"
#include "game/QuarnFBAnalyticsManager.h"

using engine::LogCapture;

namespace {

// Runs the analytics components against a captured log and, for start-up, scripted platform
// services. Most tests compare the whole list from Texts() in order, so an extra, missing or
// reordered line fails them. Creating and loading the manager must therefore write nothing to the
// log.
struct AnalyticsTest : ::testing::Test {
  engine::Scene scene;
  AnalyticsManager* analytics = nullptr;
  LogCapture log;
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    analytics = scene.CreateGameObject("analytics")->AddComponent<AnalyticsManager>();
    scene.Load();
  }
  // StartupTest inherits this clean-up. The installed services and the echo switch outlast a
  // single fixture, so leaving them changed would leak scripted doubles into later tests.
  void TearDown() override {
    engine::PlatformServices::ResetToDefaults();
    engine::Log::SetEchoToStderr(true);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& l : log.Lines()) out.push_back(l.text);
    return out;
  }
};

// The argument is a zero-based map index and the written number is one higher: 0 reads Map 1 and
// 14 reads Map 15.
TEST_F(AnalyticsTest, WonAndLostRacesNameTheMapCountedFromOne) {
  ASSERT_EQ(AnalyticsManager::instance.Get(), analytics);
  AnalyticsManager::instance->GameWinEvent(0);
  AnalyticsManager::instance->GameLoseEvent(0);
  AnalyticsManager::instance->GameWinEvent(14);
  AnalyticsManager::instance->GameLoseEvent(6);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Analytic Game Win Map 1",
                         "Analytic Game Lose Map 1",
                         "Analytic Game Win Map 15",
                         "Analytic Game Lose Map 7",
                     }));
}

// The cases sit on both sides of two limits: 15 is the last level with a key line, and 100 the
// last that is reported at all. The level is printed as passed, unlike the map index of the win
// and lose events.
TEST_F(AnalyticsTest, CompletedLevelWritesTheKeyLineOnlyForKeyedLevels) {
  struct Case {
    int level;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {3, {"Analytic CompletedLevel3", "Attribution event fired level: 3 key: "}},
      {15, {"Analytic CompletedLevel15", "Attribution event fired level: 15 key: "}},
      {16, {"Analytic CompletedLevel16"}},
      {100, {"Analytic CompletedLevel100"}},
      {101, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    log.Clear();
    analytics->CompletedLevel(c.level);
    EXPECT_EQ(Texts(), c.lines);
  }
  // Keys are stored from index 0 while levels count from 1, so level 1 reads levelKeys[0].
  analytics->levelKeys[0] = "k1";
  log.Clear();
  analytics->CompletedLevel(1);
  EXPECT_TRUE(log.Contains("Attribution event fired level: 1 key: k1"));
}

TEST_F(AnalyticsTest, ButtonEventsWriteTheirNames) {
  analytics->RewardedButtonShown();
  analytics->RewardedButtonClicked();
  analytics->RewardedButtonCompleted();
  analytics->BonusRewardedButtonClicked();
  analytics->BonusRewardedButtonCompleted();
  analytics->FreeGoldButtonClicked();
  analytics->FreeGoldButtonCompleted();
  analytics->WorldRecordButtonClicked();
  analytics->PlayMapForWorldRecord();
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Analytic RewardedButtonShown",
                         "Analytic RewardedButtonClicked",
                         "Analytic RewardedButtonCompleted",
                         "Analytic BonusRewardedButtonClicked",
                         "Analytic BonusRewardedButtonCompleted",
                         "Analytic FreeGoldButtonClicked",
                         "Analytic FreeGoldButtonCompleted",
                         "Analytic WorldRecordButtonClicked",
                         "Analytic PlayMapForWorldRecord",
                     }));
}

// Keeps its own handles to the installed doubles so that the tests can set them up beforehand and
// read their counters afterwards. They must be installed before Add(), because the component
// starts the services during that call.
struct StartupTest : AnalyticsTest {
  std::shared_ptr<engine::ScriptedAnalyticsService> service =
      std::make_shared<engine::ScriptedAnalyticsService>();
  std::shared_ptr<engine::ScriptedSocialNetwork> social =
      std::make_shared<engine::ScriptedSocialNetwork>();
  void SetUp() override {
    AnalyticsTest::SetUp();
    engine::PlatformServices::Install(service);
    engine::PlatformServices::Install(social);
  }
  // Steps one frame so that start-up has finished on return. Don't use the pointer from a second
  // call, since that component removes itself.
  QuarnFBAnalyticsManager* Add() {
    auto* m = scene.CreateGameObject("fb")->AddComponent<QuarnFBAnalyticsManager>();
    scene.Step();
    return m;
  }
};

TEST_F(StartupTest, StartsBothServicesAndReportsActivationOnce) {
  Add();
  Add();  // a second one removes itself and starts nothing
  EXPECT_EQ(service->initCount, 1);
  EXPECT_EQ(social->initCount, 1);
  EXPECT_EQ(social->activations, 1);
  EXPECT_EQ(
      social->events,
      (std::vector<std::string>{"fb_mobile_activate_app fb_content_id=App_Activated_Success"}));
  EXPECT_EQ(scene.FindObjectsOfType<QuarnFBAnalyticsManager>().size(), 1u);
}

// Being started already skips both the start and the success event, which belongs to a start made
// by this component. The activation is still reported.
TEST_F(StartupTest, AlreadyStartedNetworkOnlyHearsTheActivation) {
  social->initialized = true;
  Add();
  EXPECT_EQ(social->initCount, 0);
  EXPECT_EQ(social->activations, 1);
  EXPECT_TRUE(social->events.empty());
}

TEST_F(StartupTest, FailedStartIsLoggedAndTheGameGoesOn) {
  social->initSucceeds = false;
  Add();
  EXPECT_EQ(social->activations, 0);
  EXPECT_TRUE(log.Contains("Failed to Initialize the social network SDK"));
}

// Showing the game again writes 1 whatever the scale was meanwhile: here it goes from 0 to 0.5 to
// 1.
TEST_F(StartupTest, NetworkScreensPauseScaledTimeUntilTheGameShowsAgain) {
  Add();
  social->SetGameShown(false);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  engine::Time::SetTimeScale(0.5f);
  social->SetGameShown(true);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
