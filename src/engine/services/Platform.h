// Where game code finds the platform's services, and the deployment settings they need.
// Each service has a logging default (a device without it); the app or a test installs another.
//
//   auto ads = std::make_shared<ScriptedAdNetwork>();
//   PlatformServices::Install(ads);  ...  PlatformServices::ResetToDefaults();
#pragma once

#include <memory>
#include <string>

#include "engine/services/AdNetwork.h"
#include "engine/services/Analytics.h"
#include "engine/services/Browser.h"
#include "engine/services/Haptics.h"
#include "engine/services/StoreReview.h"

namespace engine {

// The platform the game runs on; the app stores differ by it.
enum class RuntimePlatform {
  Other,  // desktop builds and tests
  Android,
  IPhone,
};

class PlatformServices {
 public:
  // Other unless a platform build (or a test) sets it; ResetToDefaults puts Other back.
  static RuntimePlatform Running();
  static void SetRunning(RuntimePlatform platform);

  // The device's language by its English name ("Turkish", "Chinese Traditional"): $RR_LANGUAGE
  // when set, else "English". A test sets another; ResetToDefaults goes back to the environment.
  static std::string SystemLanguage();
  static void SetSystemLanguage(std::string language);

  static IAdNetwork& Ads();
  static IStoreReview& StoreReview();
  static IAnalyticsService& Analytics();
  static ISocialNetwork& Social();
  static IHaptics& Haptics();
  static IBrowser& Browser();

  // Null puts the logging default back. Services are process-wide, not per scene.
  static void Install(std::shared_ptr<IAdNetwork> service);
  static void Install(std::shared_ptr<IStoreReview> service);
  static void Install(std::shared_ptr<IAnalyticsService> service);
  static void Install(std::shared_ptr<ISocialNetwork> service);
  static void Install(std::shared_ptr<IHaptics> service);
  static void Install(std::shared_ptr<IBrowser> service);
  static void ResetToDefaults();
};

// Deployment settings with no built-in values: they come from the environment of the build
// that ships (or a test sets them). Empty means unset.
struct PlatformSettings {
  std::string adGameId;          // $RR_AD_GAME_ID: the game's id at the ad network
  std::string adsStateUrl;       // $RR_ADS_STATE_URL: the remote switch that turns adverts on
  std::string privacyPolicyUrl;  // $RR_PRIVACY_POLICY_URL
  std::string androidStoreUrl;   // $RR_ANDROID_STORE_URL: the game's page in the Android store
  std::string iosStoreUrl;       // $RR_IOS_STORE_URL: the game's page in the iPhone store

  static PlatformSettings FromEnvironment();
};

}  // namespace engine
