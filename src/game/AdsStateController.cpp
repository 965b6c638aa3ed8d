#include "game/AdsStateController.h"

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/services/Platform.h"
#include "game/AdsController.h"

using engine::HttpOutcome;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::Log;
using engine::Prefs;

engine::Singleton<AdsStateController> AdsStateController::instance;

namespace {
constexpr size_t kLoggedAnswerChars = 64;  // an unexpected answer may be a whole web page
}

AdsStateController::AdsStateController()
    : stateLink(engine::PlatformSettings::FromEnvironment().adsStateUrl) {}

void AdsStateController::Start() {
  if (instance && !(instance == this)) {
    engine::Destroy(&GetGameObject());
    return;
  }
  instance = this;
  if (Prefs::HasKey(AdsController::PREF_HAS_CHECKED_ADS_STATE)) return;
  fetch_ = StartRoutine(FetchAdsState());
}

engine::Routine AdsStateController::FetchAdsState() {
  if (stateLink.empty()) {
    // Adverts on as for an unreachable file, but an unset address is not an answer to remember.
    Log::Info("ads state link is not set (RR_ADS_STATE_URL): adverts on for this launch");
    if (AdsController* ads = AdsController::instance.Get()) ads->InitAds();
    co_return;
  }
  request_ = HttpRequest::Get(stateLink, {.timeoutSeconds = requestTimeoutSeconds});
  // The wait is a named local: g++ 12 destroys temporaries of a co_await operand twice, which
  // would drop a reference to the request while it is still in use.
  auto answered = engine::wait::Until([r = request_.get()] { return r->Done(); });
  co_await answered;
  Apply(request_->Response());
}

void AdsStateController::FinishFetch() {
  if (!fetch_.Running() || !request_) return;
  // The request ends by itself at its time-out at the latest.
  while (!request_->Done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  StopRoutine(fetch_);
  Apply(request_->Response());
}

bool AdsStateController::AnswerTurnsAdsOn(const HttpResponse& r) {
  if (r.Failed()) return true;
  return r.body == "true" || r.body == "True" || r.body == "TRUE";
}

void AdsStateController::Apply(const HttpResponse& r) {
  if (r.Failed()) {
    Log::Warning("ads state request failed (" + std::string(engine::ToString(r.outcome)) +
                 (r.status ? " " + std::to_string(r.status) : "") +
                 (r.error.empty() ? "" : ": " + r.error) + "): adverts on");
  }
  if (!AnswerTurnsAdsOn(r)) {
    Log::Info("ads state answer \"" + r.body.substr(0, kLoggedAnswerChars) +
              "\": adverts stay off this run");
    return;
  }
  if (AdsController* ads = AdsController::instance.Get()) {
    ads->InitAds();
  } else {
    Log::Warning("ads state passed with no AdsController in the scene");
  }
  Prefs::SetInt(AdsController::PREF_HAS_CHECKED_ADS_STATE, 1);
  Prefs::Save();
}
