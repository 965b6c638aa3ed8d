// The advert flow: start-up, banner, the interstitial cool-down in real time, and that every
// done action runs exactly once whatever the advert's result while rewards stay with their video.
#include "game/AdsController.h"

#include "ServicesFixture.h"
#include "engine/core/Time.h"

using engine::AdShowResult;
using engine::Prefs;

namespace {

constexpr float kPastCooldown = 31.0f;  // s of real time, past the 30 s cool-down

struct AdsTest : ServicesFixture {
  AdsController* controller = nullptr;
  int doneRuns = 0;
  int rewardRuns = 0;
  std::function<void()> Done() {
    return [this] { ++doneRuns; };
  }
  std::function<void()> Reward() {
    return [this] { ++rewardRuns; };
  }

  // Adverts on (switch passed earlier), an interstitial and a rewarded video ready.
  void StartWithAdsOn() {
    Prefs::SetInt(AdsController::PREF_HAS_CHECKED_ADS_STATE, 1);
    controller = AddAdsController();
    ads->showConsumes = false;
    ads->ready = {"video", "rewardedVideo"};
    scene->Step();
  }
  void PassCooldown() { scene->RunFor(kPastCooldown); }
};

TEST_F(AdsTest, FirstLaunchKeepsAdvertsOffAndRunsDoneActionsAtOnce) {
  controller = AddAdsController();
  ads->ready = {"video", "rewardedVideo", "bannerPlacement"};
  scene->RunFor(kPastCooldown);
  EXPECT_FALSE(AdsController::AdsEnabled.Value());
  EXPECT_EQ(ads->initCount, 0);
  AdsController::ShowInterstitialsAds(Done());
  AdsController::ShowRewardedVideoForAReward(Reward());
  EXPECT_EQ(doneRuns, 1);
  EXPECT_EQ(rewardRuns, 0);
  EXPECT_TRUE(ads->shown.empty());
  EXPECT_FALSE(ads->bannerShown);
  // Readiness is the network's answer, whether adverts are on or not.
  EXPECT_TRUE(AdsController::isRewardedVideoReady());
}

TEST_F(AdsTest, PassedSwitchStartsTheNetworkAndTheBannerWhenItIsReady) {
  StartWithAdsOn();
  EXPECT_TRUE(AdsController::AdsEnabled.Value());
  ASSERT_FALSE(ads->calls.empty());
  EXPECT_EQ(ads->calls.front(), "init 1234567 live");
  scene->RunFor(2.0f);
  EXPECT_FALSE(ads->bannerShown);
  ads->MakeReady("bannerPlacement");
  scene->RunFor(0.6f);  // the next readiness check, 0.5 s of game time later
  EXPECT_TRUE(ads->bannerShown);
  EXPECT_EQ(ads->bannerPosition, engine::BannerPosition::BottomCenter);
}

TEST_F(AdsTest, TestModeCountsAsAPassedSwitch) {
  controller = AddAdsController(/*testing=*/true);
  EXPECT_EQ(Prefs::GetInt(AdsController::PREF_HAS_CHECKED_ADS_STATE), 1);
  EXPECT_TRUE(AdsController::AdsEnabled.Value());
  ASSERT_FALSE(ads->calls.empty());
  EXPECT_EQ(ads->calls.front(), "init 1234567 test");
}

TEST_F(AdsTest, InterstitialCooldownIsThirtySecondsOfRealTime) {
  StartWithAdsOn();
  ads->autoResult = AdShowResult::Finished;

  AdsController::ShowInterstitialsAds(Done());  // within 30 s of launch
  EXPECT_EQ(ads->ShowCount("video"), 0);
  EXPECT_EQ(doneRuns, 1);

  // Paused game time does not hold the clock back.
  engine::Time::SetTimeScale(0.0f);
  PassCooldown();
  AdsController::ShowInterstitialsAds(Done());
  EXPECT_EQ(ads->ShowCount("video"), 1);
  EXPECT_EQ(doneRuns, 2);

  scene->RunFor(20.0f);
  AdsController::ShowInterstitialsAds(Done());  // 20 s after the last one
  EXPECT_EQ(ads->ShowCount("video"), 1);
  EXPECT_EQ(doneRuns, 3);

  scene->RunFor(11.0f);  // 31 s after the last one
  AdsController::ShowInterstitialsAds(Done());
  EXPECT_EQ(ads->ShowCount("video"), 2);
  EXPECT_EQ(doneRuns, 4);
}

TEST_F(AdsTest, InterstitialDoneActionRunsExactlyOnceWhateverTheAdvertDoes) {
  enum class Setup { AdsOff, NotReady, InCooldown, Shown };
  struct Case {
    const char* what;
    Setup setup;
    AdShowResult result;  // for a shown advert
    bool shows;
    bool reloads;
  };
  const Case cases[] = {
      {"adverts off", Setup::AdsOff, AdShowResult::Finished, false, false},
      {"not ready", Setup::NotReady, AdShowResult::Finished, false, true},
      {"in its cool-down", Setup::InCooldown, AdShowResult::Finished, false, false},
      {"finished", Setup::Shown, AdShowResult::Finished, true, false},
      {"skipped", Setup::Shown, AdShowResult::Skipped, true, true},
      {"failed", Setup::Shown, AdShowResult::Failed, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    Prefs::DeleteAll();
    ads = std::make_shared<engine::ScriptedAdNetwork>();
    engine::PlatformServices::Install(ads);
    doneRuns = rewardRuns = 0;
    StartWithAdsOn();
    if (c.setup != Setup::InCooldown) PassCooldown();
    if (c.setup == Setup::AdsOff) AdsController::AdsEnabled = false;
    if (c.setup == Setup::NotReady) ads->ready.erase("video");

    AdsController::ShowInterstitialsAds(Done());
    EXPECT_EQ(ads->ShowCount("video"), c.shows ? 1 : 0);
    if (c.shows) {
      EXPECT_EQ(doneRuns, 0) << "runs when the advert ends, not before";
      ads->Finish(c.result);
    }
    EXPECT_EQ(doneRuns, 1);
    EXPECT_EQ(std::count(ads->loads.begin(), ads->loads.end(), "video"), c.reloads ? 1 : 0);

    // Nothing is left behind for a later rewarded video or a later end report.
    AdsController::AdsEnabled = true;
    AdsController::ShowRewardedVideoForAReward(Reward());
    ads->Finish(AdShowResult::Finished);
    EXPECT_EQ(rewardRuns, 1);
    EXPECT_EQ(doneRuns, 1);
  }
}

TEST_F(AdsTest, RewardRunsOnlyAfterAWatchedVideo) {
  struct Case {
    const char* what;
    bool ready;
    AdShowResult result;
    int rewards;
  };
  const Case cases[] = {
      {"finished", true, AdShowResult::Finished, 1},
      {"skipped", true, AdShowResult::Skipped, 0},
      {"failed", true, AdShowResult::Failed, 0},
      {"not ready", false, AdShowResult::Finished, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    ads = std::make_shared<engine::ScriptedAdNetwork>();
    engine::PlatformServices::Install(ads);
    rewardRuns = 0;
    StartWithAdsOn();
    if (!c.ready) ads->ready.erase("rewardedVideo");
    AdsController::ShowRewardedVideoForAReward(Reward());
    ads->Finish(c.result);
    EXPECT_EQ(rewardRuns, c.rewards);
    // A skipped, failed or missing video is loaded again for the next offer.
    EXPECT_EQ(std::count(ads->loads.begin(), ads->loads.end(), "rewardedVideo"), c.rewards ? 0 : 1);
    // A later interstitial's end never grants the dropped reward.
    PassCooldown();
    AdsController::ShowInterstitialsAds(nullptr);
    ads->Finish(AdShowResult::Finished);
    EXPECT_EQ(rewardRuns, c.rewards);
  }
}

TEST_F(AdsTest, NewRequestReplacesALeftoverAction) {
  StartWithAdsOn();
  PassCooldown();
  int first = 0;
  int second = 0;
  AdsController::ShowInterstitialsAds([&] { ++first; });
  ASSERT_TRUE(ads->showing.has_value());
  // A second request while the first advert is still reported as on screen (cool-down: at once).
  AdsController::ShowInterstitialsAds([&] { ++second; });
  EXPECT_EQ(second, 1);
  ads->Finish(AdShowResult::Finished);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, EmptyDoneActionIsAcceptedAndNetworkErrorsAreWarnings) {
  StartWithAdsOn();
  PassCooldown();
  engine::LogCapture log;
  AdsController::ShowInterstitialsAds(nullptr);
  ads->Finish(AdShowResult::Finished);
  ads->ReportError("placement video: no fill");
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines().back().text, "placement video: no fill");
  EXPECT_EQ(log.Lines().back().level, engine::LogLevel::Warning);
}

TEST_F(AdsTest, ActionMayAskForTheNextAdvert) {
  StartWithAdsOn();
  PassCooldown();
  ads->autoResult = AdShowResult::Finished;
  int inner = 0;
  AdsController::ShowInterstitialsAds(
      [&] { AdsController::ShowInterstitialsAds([&] { ++inner; }); });
  EXPECT_EQ(inner, 1);  // the inner request falls in the cool-down and runs at once
  EXPECT_EQ(ads->ShowCount("video"), 1);
}

}  // namespace
