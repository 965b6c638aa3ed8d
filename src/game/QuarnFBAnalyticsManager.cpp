#include "game/QuarnFBAnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Platform.h"

using engine::Log;
using engine::PlatformServices;

engine::Singleton<QuarnFBAnalyticsManager> QuarnFBAnalyticsManager::instance;

void QuarnFBAnalyticsManager::Awake() {
  if (instance && !IsInstance()) {
    engine::Destroy(&GetGameObject());
    return;
  }
  instance = this;
}

void QuarnFBAnalyticsManager::OnEnable() {
  // A duplicate waiting for its removal must not start the service a second time.
  if (IsInstance()) PlatformServices::Analytics().Initialize();
}

void QuarnFBAnalyticsManager::Start() {
  if (!IsInstance()) return;
  engine::ISocialNetwork& social = PlatformServices::Social();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  social.Initialize(
      [] {
        engine::ISocialNetwork& s = PlatformServices::Social();
        if (s.IsInitialized()) {
          s.ActivateApp();
          s.LogAppEvent("fb_mobile_activate_app", "fb_content_id", "App_Activated_Success");
        } else {
          Log::Info("Failed to Initialize the social network SDK");
        }
      },
      // The network's own screens cover the game: hold all scaled-time motion meanwhile.
      [](bool shown) { engine::Time::SetTimeScale(shown ? 1.0f : 0.0f); });
}
