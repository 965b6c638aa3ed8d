/*
 * Provides an ad network that only logs requests, and one that acts out adverts from settings a
 * test makes. In the scripted one, Show starts an advert and keeps its placement in showing until
 * Finish ends it, at once through autoResult or later when the test calls it. Listeners are called
 * directly, before the reporting method returns, so they can call back into the network while it
 * is still working.
 */
#include "engine/services/AdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

const char* ToString(AdShowResult result) {
  switch (result) {
    case AdShowResult::Failed:
      return "Failed";
    case AdShowResult::Skipped:
      return "Skipped";
    case AdShowResult::Finished:
      return "Finished";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "?";
}

// --- LoggingAdNetwork ---

void LoggingAdNetwork::Initialize(const std::string& gameId, bool testMode) {
  Log::Info("[ads] initialise game id '" + gameId + "'" + (testMode ? " (test mode)" : ""));
}
bool LoggingAdNetwork::IsReady(const std::string& placement) {
  Log::Info("[ads] is ready '" + placement + "': no");
  return false;
}
bool LoggingAdNetwork::IsReady() {
  Log::Info("[ads] is ready (default placement): no");
  return false;
}
void LoggingAdNetwork::Load(const std::string& placement) {
  Log::Info("[ads] load '" + placement + "'");
}
void LoggingAdNetwork::Show(const std::string& placement) {
  Log::Info("[ads] show '" + placement + "': no network");
}
void LoggingAdNetwork::Show() {
  Log::Info("[ads] show (default placement): no network");
}
void LoggingAdNetwork::SetBannerPosition(BannerPosition position) {
  Log::Info(std::string("[ads] banner position ") +
            (position == BannerPosition::BottomCenter ? "bottom centre" : "top centre"));
}
void LoggingAdNetwork::ShowBanner(const std::string& placement) {
  Log::Info("[ads] show banner '" + placement + "': no network");
}

// --- ScriptedAdNetwork ---

bool ScriptedAdNetwork::Finish(AdShowResult result) {
  if (!showing) return false;
  const std::string placement = *showing;
  // Cleared before the listeners are told, so one that calls Show from OnAdsDidFinish starts a new
  // advert that this call does not wipe.
  showing.reset();
  // Copy: a listener may remove itself while being told.
  const auto listeners = listeners_;
  for (IAdListener* l : listeners) l->OnAdsDidFinish(placement, result);
  return true;
}

void ScriptedAdNetwork::ReportError(const std::string& message) {
  const auto listeners = listeners_;
  for (IAdListener* l : listeners) l->OnAdsDidError(message);
}

void ScriptedAdNetwork::MakeReady(const std::string& placement) {
  // Added before the reports go out, so a listener that asks IsReady from OnAdsReady gets true.
  ready.insert(placement);
  const auto listeners = listeners_;
  for (IAdListener* l : listeners) l->OnAdsReady(placement);
}

int ScriptedAdNetwork::ShowCount(std::string_view placement) const {
  return static_cast<int>(std::count(shown.begin(), shown.end(), placement));
}

void ScriptedAdNetwork::AddListener(IAdListener* listener) {
  // Adding a listener twice has no effect: it hears each report once, and one RemoveListener is
  // enough.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void ScriptedAdNetwork::RemoveListener(IAdListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void ScriptedAdNetwork::Initialize(const std::string& id, bool test) {
  gameId = id;
  testMode = test;
  ++initCount;
  calls.push_back("init " + id + (test ? " test" : " live"));
}

bool ScriptedAdNetwork::IsReady(const std::string& placement) {
  return ready.count(placement) > 0;
}

void ScriptedAdNetwork::Load(const std::string& placement) {
  calls.push_back("load " + placement);
  loads.push_back(placement);
  if (loadMakesReady) MakeReady(placement);
}

void ScriptedAdNetwork::Show(const std::string& placement) {
  calls.push_back("show " + placement);
  shown.push_back(placement);
  if (showConsumes) ready.erase(placement);
  // Set before OnAdsDidStart, so a listener may already call Finish from there. The autoResult
  // step below then finds nothing showing and reports no second end, unless another advert was
  // started meanwhile.
  showing = placement;
  const auto listeners = listeners_;
  for (IAdListener* l : listeners) l->OnAdsDidStart(placement);
  if (autoResult) Finish(*autoResult);
}

void ScriptedAdNetwork::SetBannerPosition(BannerPosition position) {
  bannerPosition = position;
}

void ScriptedAdNetwork::ShowBanner(const std::string& placement) {
  calls.push_back("banner " + placement);
  bannerShown = true;
}

}  // namespace engine
