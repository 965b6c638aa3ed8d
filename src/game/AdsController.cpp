#include "game/AdsController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Platform.h"

using engine::AdShowResult;
using engine::Log;
using engine::PlatformServices;
using engine::Prefs;

engine::Singleton<AdsController> AdsController::instance;
engine::Static<bool> AdsController::AdsEnabled{true};
engine::Static<float> AdsController::InterstitialCooldownSeconds{30.0f};
engine::Static<float> AdsController::LastInterstitialTime{0.0f};

namespace {

// Runs an action taken out of its slot first, so the action may itself ask for a new advert.
void Run(std::function<void()> action) {
  if (action) action();
}

}  // namespace

AdsController::AdsController() : gameId(engine::PlatformSettings::FromEnvironment().adGameId) {}

void AdsController::Awake() {
  if (testing) {
    Prefs::SetInt(PREF_HAS_CHECKED_ADS_STATE, 1);
    Prefs::Save();
  }
  if (instance && !(instance == this)) {
    engine::Destroy(&GetGameObject());
    return;
  }
  instance = this;
  if (Prefs::HasKey(PREF_HAS_CHECKED_ADS_STATE)) {
    InitAds();
  } else {
    AdsEnabled = false;
  }
}

void AdsController::OnDestroy() {
  if (listening_) PlatformServices::Ads().RemoveListener(this);
  listening_ = false;
}

void AdsController::InitAds() {
  if (initialized_) {
    AdsEnabled = true;
    return;
  }
  initialized_ = true;
  engine::IAdNetwork& ads = PlatformServices::Ads();
  ads.AddListener(this);
  listening_ = true;
  // Normal off a phone: the stand-in network shows nothing either way.
  if (gameId.empty()) Log::Info("ad network game id is not set (RR_AD_GAME_ID)");
  ads.Initialize(gameId, testing);
  StartRoutine(ShowBannerWhenReady());
  AdsEnabled = true;
}

engine::Routine AdsController::ShowBannerWhenReady() {
  while (!PlatformServices::Ads().IsReady(bannerPlacementId))
    co_await engine::wait::Seconds(kBannerRetrySeconds);
  engine::IAdNetwork& ads = PlatformServices::Ads();
  ads.SetBannerPosition(engine::BannerPosition::BottomCenter);
  ads.ShowBanner(bannerPlacementId);
}

void AdsController::ShowInterstitialsAds(std::function<void()> onDone) {
  AdsController* self = instance.Get();
  if (!AdsEnabled || !self) {
    Run(std::move(onDone));
    return;
  }
  self->RequestInterstitial(std::move(onDone));
}

void AdsController::RequestInterstitial(std::function<void()> onDone) {
  // A new request replaces whatever an earlier one left behind.
  pendingInterstitialDone = nullptr;
  engine::IAdNetwork& ads = PlatformServices::Ads();
  if (!ads.IsReady()) {
    Run(std::move(onDone));
    ads.Load(kInterstitialPlacement);
    return;
  }
  // The clock starts at launch at 0, so the first 30 s never show one either.
  const float now = engine::Time::RealtimeSinceStartup();
  if (now - LastInterstitialTime <= InterstitialCooldownSeconds) {
    Run(std::move(onDone));
    return;
  }
  if (!ads.IsReady()) {
    Run(std::move(onDone));
    return;
  }
  // Set before showing: the network may report the end from inside Show.
  pendingInterstitialDone = std::move(onDone);
  LastInterstitialTime = now;
  ads.Show();
}

void AdsController::ShowRewardedVideoForAReward(std::function<void()> onReward) {
  AdsController* self = instance.Get();
  if (!AdsEnabled || !self) {
    Log::Info("rewarded video requested while adverts are off");
    return;
  }
  self->RequestRewardedVideo(std::move(onReward));
}

void AdsController::RequestRewardedVideo(std::function<void()> onReward) {
  engine::IAdNetwork& ads = PlatformServices::Ads();
  pendingReward = nullptr;
  if (!ads.IsReady(kRewardedPlacement)) {
    ads.Load(kRewardedPlacement);
    return;
  }
  pendingReward = std::move(onReward);
  ads.Show(kRewardedPlacement);
}

bool AdsController::isRewardedVideoReady() {
  return PlatformServices::Ads().IsReady(kRewardedPlacement);
}

void AdsController::OnAdsReady(const std::string&) {}

void AdsController::OnAdsDidError(const std::string& message) {
  Log::Warning(message);
}

void AdsController::OnAdsDidStart(const std::string&) {}

void AdsController::OnAdsDidFinish(const std::string& placement, AdShowResult result) {
  engine::IAdNetwork& ads = PlatformServices::Ads();
  if (placement == kRewardedPlacement) {
    std::function<void()> reward = std::exchange(pendingReward, nullptr);
    if (result == AdShowResult::Finished) {
      Run(std::move(reward));
    } else {
      ads.Load(placement);
    }
    return;
  }
  // Anything else shown is the interstitial (the network's default placement). Its done action
  // runs whatever the result: the player must not be left on the finish panel.
  std::function<void()> done = std::exchange(pendingInterstitialDone, nullptr);
  if (result != AdShowResult::Finished) ads.Load(placement);
  Run(std::move(done));
}
