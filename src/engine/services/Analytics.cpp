/*
 * Logs analytics and social calls in place of a real service, and lets a test decide when and how
 * a social network's start ends.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Log.h"

namespace engine {

void LoggingAnalyticsService::Initialize() {
  Log::Info("[analytics] initialise");
}

void LoggingSocialNetwork::Initialize(std::function<void()> onDone,
                                      std::function<void(bool shown)>) {
  Log::Info("[social] initialise: not available on this device");
  if (onDone) onDone();
}

void LoggingSocialNetwork::ActivateApp() {
  Log::Info("[social] activate app");
}

void LoggingSocialNetwork::LogAppEvent(const std::string& name, const std::string& parameter,
                                       const std::string& value) {
  Log::Info("[social] app event " + name + " " + parameter + "=" + value);
}

void ScriptedSocialNetwork::Initialize(std::function<void()> done,
                                       std::function<void(bool shown)> visibility) {
  ++initCount;
  // Both callbacks are stored before CompleteInit, which reads onDone.
  onDone = std::move(done);
  onVisibility = std::move(visibility);
  if (completeAtOnce) CompleteInit();
}

void ScriptedSocialNetwork::CompleteInit() {
  initialized = initSucceeds;
  // Calls a copy, so the callback may start Initialize again and replace onDone while it runs;
  // initialized is already set for it to read.
  if (auto done = onDone) done();
}

}  // namespace engine
