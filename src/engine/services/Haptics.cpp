/*
 * Logs the requested vibration length in seconds and does nothing else.
 */
#include "engine/services/Haptics.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void LoggingHaptics::Vibrate(float seconds) {
  Log::Info("[haptics] vibrate " + std::to_string(seconds) + " s: ignored");
}

}  // namespace engine
