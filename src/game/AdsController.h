// Adverts: an interstitial between races, a rewarded video the player chooses for a reward, and
// a banner. Adverts stay off until the remote switch (AdsStateController) has once passed.
//
// Every interstitial request ends in its done action exactly once, whatever happens to the
// advert (off, not ready, in its cool-down, finished, skipped, failed); a rewarded video runs
// only its own reward, and only when watched to the end.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Static.h"
#include "engine/services/AdNetwork.h"

class AdsController : public engine::Behaviour, public engine::IAdListener {
  ENGINE_COMPONENT(AdsController)

 public:
  static engine::Singleton<AdsController> instance;
  static engine::Static<bool> AdsEnabled;                    // adverts may be shown
  static engine::Static<float> InterstitialCooldownSeconds;  // s of real time between two
  static engine::Static<float> LastInterstitialTime;         // real time of the last one, s
  static constexpr const char* PREF_HAS_CHECKED_ADS_STATE = "CHECKED_STs";

  static constexpr const char* kInterstitialPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";
  static constexpr const char* bannerPlacementId = "bannerPlacement";
  static constexpr float kBannerRetrySeconds = 0.5f;  // game time between banner readiness checks

  // Settings (scene). The game id comes from the deployment settings, never from code.
  std::string gameId;
  bool testing = false;  // the network's test mode; also counts as a passed remote switch

  // The action of the interstitial on screen, and the reward of the rewarded video on screen.
  std::function<void()> pendingInterstitialDone;
  std::function<void()> pendingReward;

  AdsController();

  void Awake() override;
  void OnDestroy() override;

  // Shows an interstitial when allowed; onDone (may be empty) runs once it is over, or at once
  // when none can be shown.
  static void ShowInterstitialsAds(std::function<void()> onDone);
  // Shows a rewarded video when one is ready; onReward runs only after it was watched.
  static void ShowRewardedVideoForAReward(std::function<void()> onReward);
  // Whether the network has a rewarded video ready (whatever AdsEnabled says).
  static bool isRewardedVideoReady();

  // Starts the network and turns adverts on; later calls do nothing.
  void InitAds();
  engine::Routine ShowBannerWhenReady();

  // Ad network reports.
  void OnAdsReady(const std::string& placement) override;
  void OnAdsDidError(const std::string& message) override;
  void OnAdsDidStart(const std::string& placement) override;
  void OnAdsDidFinish(const std::string& placement, engine::AdShowResult result) override;

 private:
  void RequestInterstitial(std::function<void()> onDone);
  void RequestRewardedVideo(std::function<void()> onReward);

  bool initialized_ = false;
  bool listening_ = false;
};

// A native advert view; touching it does nothing.
class NativeAdClickHandler : public engine::Behaviour {
  ENGINE_COMPONENT(NativeAdClickHandler)

 public:
  void OnPointerDown() {}
};
