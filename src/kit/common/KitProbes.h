// Probe helpers shared by the kit's detectors: any-hit casts into a shared hit record, what a hit
// touched, and how steep its surface is.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

namespace kit {

// acos(clamp(n.y, -1, 1)) x 57.2958 degrees: 0 for a floor, 90 for a wall (and for the zero normal
// of a missed probe), 180 for a ceiling. The factor is the kit's own, not an exact 180 / pi.
float Steepness(engine::Vector3 normal);

// A line from start to end against mask; any hit counts. Writes hit either way (a miss zeroes it).
bool LineHit(engine::Vector3 start, engine::Vector3 end, uint32_t mask, engine::RaycastHit& hit);
// A ray from origin along direction (only its direction counts) up to length; any hit counts.
bool RayHit(engine::Vector3 origin, engine::Vector3 direction, float length, uint32_t mask,
            engine::RaycastHit& hit);

// The hit object's tag or layer (the body's object when the collider belongs to a body); a
// missed probe matches no tag and no layer.
bool HitTagIs(const engine::RaycastHit& hit, std::string_view tag);
bool HitLayerIs(const engine::RaycastHit& hit, int layer);

}  // namespace kit
