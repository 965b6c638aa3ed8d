/*
 * Wraps the engine's casts and tests the hit record they fill. A record without an object fails
 * both the tag and the layer test, so callers may test it without checking the cast's result
 * first.
 */
#include "kit/common/KitProbes.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

namespace kit {

namespace {
constexpr float kDegreesPerRadian = 57.2958f;
}

float Steepness(engine::Vector3 normal) {
  // Rounding can leave a unit normal's y just above 1, where acos gives NaN; the clamp makes that
  // 0 degrees. A y of 0.5 gives about 60.
  return std::acos(std::clamp(normal.y, -1.0f, 1.0f)) * kDegreesPerRadian;
}

bool LineHit(engine::Vector3 start, engine::Vector3 end, uint32_t mask, engine::RaycastHit& hit) {
  return engine::Physics::Linecast(start, end, hit, mask);
}

bool RayHit(engine::Vector3 origin, engine::Vector3 direction, float length, uint32_t mask,
            engine::RaycastHit& hit) {
  return engine::Physics::Raycast(origin, direction, hit, length, mask);
}

bool HitTagIs(const engine::RaycastHit& hit, std::string_view tag) {
  return hit.gameObject != nullptr && hit.gameObject->CompareTag(tag);
}

bool HitLayerIs(const engine::RaycastHit& hit, int layer) {
  return hit.gameObject != nullptr && hit.gameObject->Layer() == layer;
}

}  // namespace kit
