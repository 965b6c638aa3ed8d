// Collider queries shared by the root-motion watch and the jump-path tool: a capsule collider's
// world shape, and every collider overlapping it.
#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

struct CapsulePoints {
  engine::Vector3 point1;  // centre of one end sphere, world space
  engine::Vector3 point2;  // centre of the other
  float radius = 0;        // world radius
};

class ColliderQueries {
 public:
  static engine::Vector3 AbsVector(engine::Vector3 v);
  // A capsule shorter than its diameter is a sphere: both points at its centre.
  static CapsulePoints GetCapsulePoints(const engine::CapsuleCollider& capsule);
  // Every collider overlapping the capsule's world shape, in the engine's order; no contact calls.
  static std::vector<engine::Collider*> OverlapWorldCapsule(
      const engine::CapsuleCollider& capsule, uint32_t layerMask,
      engine::QueryTriggerInteraction triggers = engine::QueryTriggerInteraction::UseGlobal);
};
