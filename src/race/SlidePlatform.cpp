#include "race/SlidePlatform.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

float SlidePlatform::GetSlidePower(engine::Vector3 position) const {
  if (!useDistancePower) return slideSpeedPower;
  if (!distanceStartTransform || !distanceFinishTransform) return slideSpeedPower;
  const engine::Vector3 finish = distanceFinishTransform->GetTransform().Position();
  const float total =
      engine::Vector3::Distance(distanceStartTransform->GetTransform().Position(), finish);
  // A stretch of no length has no ratio: give the full power rather than divide by zero.
  if (total <= 0) return slideSpeedPower * distancePower;
  const float left = std::clamp(engine::Vector3::Distance(position, finish), 0.0f, total);
  const float ratio = left / total;
  engine::Log::Info(engine::ToText(ratio));
  return ratio * slideSpeedPower * distancePower;
}
