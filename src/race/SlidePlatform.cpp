/*
 * Gives a landing racer its slide power and, at design time, produces the slide's jump path. Both
 * use the two stretch markers, and either marker may be missing. The path side runs through
 * simulationEnabled: GetJumpStartPosition sets it only on success, and CalculateJumpPath checks it
 * before simulating.
 */
#include "race/SlidePlatform.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "race/PhysicsSimulation.h"

namespace {
// Length of the measured stretch; 0 when an end is missing.
float StretchLength(const SlidePlatform& slide) {
  if (!slide.distanceStartTransform || !slide.distanceFinishTransform) return 0;
  return engine::Vector3::Distance(slide.distanceStartTransform->GetTransform().Position(),
                                   slide.distanceFinishTransform->GetTransform().Position());
}
}  // namespace

void SlidePlatform::Start() {
  // Reported once here, because GetSlidePower falls back without a message.
  if (useDistancePower && StretchLength(*this) <= 0)
    engine::Log::Warning("slide '" + GetGameObject().Name() +
                         "' measures distance over a stretch of no length; it gives its plain "
                         "power");
}

float SlidePlatform::GetSlidePower(engine::Vector3 position) const {
  if (!useDistancePower) return slideSpeedPower;
  const float total = StretchLength(*this);
  // A stretch of no length has no ratio: give the plain power rather than divide by zero.
  if (total <= 0) return slideSpeedPower;
  // A positive length means both markers exist, so the finish is read without another check.
  const engine::Vector3 finish = distanceFinishTransform->GetTransform().Position();
  // Over a stretch of 10, landing 4 from the finish gives ratio 0.4; with power 2 and distance
  // factor 1.5 the result is 1.2. Landing 12 away is held at 10, the full power.
  const float left = std::clamp(engine::Vector3::Distance(position, finish), 0.0f, total);
  const float ratio = left / total;
  engine::Log::Info(engine::ToText(ratio));
  return ratio * slideSpeedPower * distancePower;
}

engine::Vector3 SlidePlatform::GetJumpStartPosition() {
  // Cleared first so that each early return leaves it false; the zero vector alone could not be
  // told from a real point at the origin.
  simulationEnabled = false;
  if (!distanceStartTransform || !distanceFinishTransform) return engine::Vector3::Zero();
  const engine::Vector3 start = distanceStartTransform->GetTransform().Position();
  const engine::Vector3 finish = distanceFinishTransform->GetTransform().Position();
  const engine::Vector3 entry = start + (finish - start) * enterRange;
  engine::RaycastHit hit;
  // The ray starts 1 above the entry point and reaches 3 down, so it finds a surface up to 2 below
  // that point. The nearest hit must itself be a slide.
  if (!engine::Physics::Raycast(entry + engine::Vector3{0, kStartRayHeight, 0},
                                engine::Vector3::Down(), hit, kStartRayReach,
                                engine::Physics::kDefaultRaycastLayers,
                                engine::QueryTriggerInteraction::Ignore) ||
      !hit.collider || !hit.collider->GetComponent<SlidePlatform>())
    return engine::Vector3::Zero();
  simulationEnabled = true;
  return hit.point;
}

void SlidePlatform::CalculateJumpPath() {
  // Dropped before the checks, so a failed run leaves no outdated path behind.
  jumpPath.clear();
  PhysicsSimulation* tool = PhysicsSimulation::Instance();
  if (!tool) {
    engine::Log::Warning("slide '" + GetGameObject().Name() + "': no jump-path tool in the scene");
    return;
  }
  const engine::Vector3 start = GetJumpStartPosition();
  // A slide from the origin would be a path of somewhere else.
  if (!simulationEnabled) {
    engine::Log::Warning("slide '" + GetGameObject().Name() +
                         "' has no start point; no jump path simulated");
    return;
  }
  jumpPath = tool->SliderSimulation(start, *this);
  tool->ResetPlayer();
}
