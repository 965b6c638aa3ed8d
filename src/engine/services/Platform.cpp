/*
 * Keeps one process-wide slot for each platform service and hands out whatever sits in it. An
 * accessor such as Ads asks its slot, which builds the logging default on first use when nothing
 * is installed; an Install overload swaps the slot's pointer, and ResetToDefaults empties the
 * slots so that the defaults come back lazily. The running platform and the language override are
 * plain globals beside the slots. Deployment settings share none of this state: FromEnvironment
 * reads them afresh on each call.
 */
#include "engine/services/Platform.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {

template <class I, class D>
struct Slot {
  std::shared_ptr<I> installed;
  I& Get() {
    if (!installed) installed = std::make_shared<D>();
    return *installed;
  }
};

Slot<IAdNetwork, LoggingAdNetwork> gAds;
Slot<IStoreReview, LoggingStoreReview> gReview;
Slot<IAnalyticsService, LoggingAnalyticsService> gAnalytics;
Slot<ISocialNetwork, LoggingSocialNetwork> gSocial;
Slot<IHaptics, LoggingHaptics> gHaptics;
Slot<IBrowser, LoggingBrowser> gBrowser;
RuntimePlatform gRunning = RuntimePlatform::Other;
std::string gLanguage;  // empty: from the environment

std::string Env(const char* name) {
  // getenv gives null for an unset variable, and a std::string must not be built from null. Unset
  // and empty both come out as empty.
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

void LoggingBrowser::OpenUrl(const std::string& url) {
  Log::Info("[browser] open " + url);
}

RuntimePlatform PlatformServices::Running() {
  return gRunning;
}
void PlatformServices::SetRunning(RuntimePlatform platform) {
  gRunning = platform;
}

std::string PlatformServices::SystemLanguage() {
  if (!gLanguage.empty()) return gLanguage;
  const std::string env = Env("RR_LANGUAGE");
  return env.empty() ? std::string("English") : env;
}
void PlatformServices::SetSystemLanguage(std::string language) {
  // An empty string removes the override, as the getter tests for that.
  gLanguage = std::move(language);
}

IAdNetwork& PlatformServices::Ads() {
  return gAds.Get();
}
IStoreReview& PlatformServices::StoreReview() {
  return gReview.Get();
}
IAnalyticsService& PlatformServices::Analytics() {
  return gAnalytics.Get();
}
ISocialNetwork& PlatformServices::Social() {
  return gSocial.Get();
}
IHaptics& PlatformServices::Haptics() {
  return gHaptics.Get();
}
IBrowser& PlatformServices::Browser() {
  return gBrowser.Get();
}

void PlatformServices::Install(std::shared_ptr<IAdNetwork> s) {
  gAds.installed = std::move(s);
}
void PlatformServices::Install(std::shared_ptr<IStoreReview> s) {
  gReview.installed = std::move(s);
}
void PlatformServices::Install(std::shared_ptr<IAnalyticsService> s) {
  gAnalytics.installed = std::move(s);
}
void PlatformServices::Install(std::shared_ptr<ISocialNetwork> s) {
  gSocial.installed = std::move(s);
}
void PlatformServices::Install(std::shared_ptr<IHaptics> s) {
  gHaptics.installed = std::move(s);
}
void PlatformServices::Install(std::shared_ptr<IBrowser> s) {
  gBrowser.installed = std::move(s);
}

void PlatformServices::ResetToDefaults() {
  gAds.installed.reset();
  gReview.installed.reset();
  gAnalytics.installed.reset();
  gSocial.installed.reset();
  gHaptics.installed.reset();
  gBrowser.installed.reset();
  gRunning = RuntimePlatform::Other;
  gLanguage.clear();
}

PlatformSettings PlatformSettings::FromEnvironment() {
  PlatformSettings s;
  s.adGameId = Env("RR_AD_GAME_ID");
  s.adsStateUrl = Env("RR_ADS_STATE_URL");
  s.privacyPolicyUrl = Env("RR_PRIVACY_POLICY_URL");
  s.androidStoreUrl = Env("RR_ANDROID_STORE_URL");
  s.iosStoreUrl = Env("RR_IOS_STORE_URL");
  return s;
}

}  // namespace engine
