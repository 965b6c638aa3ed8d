// The logging defaults answer as a device without the service; installed services replace them.
#include "engine/services/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Checks the services reached through the static PlatformServices accessors, first with their
// defaults and then with replacements. Installed services and a language that was set outlive the
// test that made them, so TearDown resets them and turns the log's echo back on. The environment
// is changed with setenv and unsetenv, and the tests clear the variables they set.
struct PlatformServicesTest : ::testing::Test {
  void SetUp() override { Log::SetEchoToStderr(false); }
  void TearDown() override {
    PlatformServices::ResetToDefaults();
    Log::SetEchoToStderr(true);
  }
};

TEST_F(PlatformServicesTest, DefaultsLogEachCallAndAnswerAsAMissingService) {
  LogCapture log;
  IAdNetwork& ads = PlatformServices::Ads();
  ads.Initialize("1234567", false);
  EXPECT_FALSE(ads.IsReady("rewardedVideo"));
  EXPECT_FALSE(ads.IsReady());
  ads.Show("video");
  EXPECT_TRUE(PlatformServices::StoreReview().CanRequestReview());
  PlatformServices::StoreReview().RequestReview();
  PlatformServices::Haptics().Vibrate(0.1f);
  PlatformServices::Browser().OpenUrl("https://example.invalid/pp");

  bool done = false;
  PlatformServices::Social().Initialize([&] { done = true; }, nullptr);
  // The callback has run by the time Initialize returns, although the service still reports that
  // it is not initialised; code waiting for the callback is not left hanging.
  EXPECT_TRUE(done);
  EXPECT_FALSE(PlatformServices::Social().IsInitialized());

  EXPECT_TRUE(log.Contains("[ads] initialise game id '1234567'"));
  EXPECT_TRUE(log.Contains("[ads] is ready 'rewardedVideo': no"));
  EXPECT_TRUE(log.Contains("[review] rating prompt requested"));
  EXPECT_TRUE(log.ContainsSubstring("[haptics] vibrate"));
  EXPECT_TRUE(log.Contains("[browser] open https://example.invalid/pp"));
}

TEST_F(PlatformServicesTest, InstalledServiceIsUsedUntilReset) {
  auto review = std::make_shared<ScriptedStoreReview>();
  review->allowed = false;
  PlatformServices::Install(review);
  EXPECT_FALSE(PlatformServices::StoreReview().CanRequestReview());
  PlatformServices::StoreReview().RequestReview();
  // The test keeps its own pointer to the service, so it can read the counters even after the
  // reset below has replaced it.
  EXPECT_EQ(review->requests, 1);
  PlatformServices::ResetToDefaults();
  EXPECT_TRUE(PlatformServices::StoreReview().CanRequestReview());
  // Still 1 from the check before the reset: the later call went to the default service.
  EXPECT_EQ(review->checks, 1);
}

TEST_F(PlatformServicesTest, SettingsComeFromTheEnvironmentWithNoBuiltInValues) {
  ::unsetenv("RR_ADS_STATE_URL");
  ::setenv("RR_AD_GAME_ID", "7654321", 1);
  PlatformSettings s = PlatformSettings::FromEnvironment();
  EXPECT_EQ(s.adGameId, "7654321");
  // The variable was unset above, so an empty address shows that no default is filled in.
  EXPECT_TRUE(s.adsStateUrl.empty());
  ::unsetenv("RR_AD_GAME_ID");
}

TEST_F(PlatformServicesTest, SystemLanguageFromTheEnvironmentElseEnglish) {
  ::unsetenv("RR_LANGUAGE");
  EXPECT_EQ(PlatformServices::SystemLanguage(), "English");
  ::setenv("RR_LANGUAGE", "Turkish", 1);
  EXPECT_EQ(PlatformServices::SystemLanguage(), "Turkish");
  PlatformServices::SetSystemLanguage("Chinese Traditional");
  // A language set by code wins over the environment; the reset drops it, and the variable, still
  // set, counts again.
  EXPECT_EQ(PlatformServices::SystemLanguage(), "Chinese Traditional");
  PlatformServices::ResetToDefaults();
  EXPECT_EQ(PlatformServices::SystemLanguage(), "Turkish");
  ::unsetenv("RR_LANGUAGE");
}

}  // namespace
}  // namespace engine
