/*
 * Works out a capsule collider's end points and radius in world space and hands them to the
 * engine's overlap query, keeping no state between calls.
 */
#include "race/ColliderQueries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

using engine::Vector3;

Vector3 ColliderQueries::AbsVector(Vector3 v) {
  return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

CapsulePoints ColliderQueries::GetCapsulePoints(const engine::CapsuleCollider& capsule) {
  const engine::Transform& t = capsule.GetTransform();
  const Vector3 centre = t.TransformPoint(capsule.Center());
  // A mirrored object has a negative scale; absolute values keep the radius and height positive.
  const Vector3 s = AbsVector(t.LossyScale());
  float radius = 0, height = 0;
  Vector3 axis;
  switch (capsule.Direction()) {
    case engine::CapsuleDirection::X:
      radius = capsule.Radius() * std::max(s.y, s.z);
      height = capsule.Height() * s.x;
      axis = t.Right();
      break;
    case engine::CapsuleDirection::Y:
      // The larger cross-axis scale wins: radius 0.5 under scale (2, 1, 3) becomes 1.5.
      radius = capsule.Radius() * std::max(s.x, s.z);
      height = capsule.Height() * s.y;
      axis = t.Up();
      break;
    case engine::CapsuleDirection::Z:
      radius = capsule.Radius() * std::max(s.x, s.y);
      height = capsule.Height() * s.z;
      axis = t.Forward();
      break;
  }
  // Without this, height 1 with radius 1 would give an offset of -0.5 and two crossed points.
  if (height < 2 * radius) axis = Vector3::Zero();
  // Height 2 with radius 0.5 puts each point 0.5 from the centre.
  const Vector3 half = axis * (height * 0.5f - radius);
  return {centre + half, centre - half, radius};
}

std::vector<engine::Collider*> ColliderQueries::OverlapWorldCapsule(
    const engine::CapsuleCollider& capsule, uint32_t layerMask,
    engine::QueryTriggerInteraction triggers) {
  const CapsulePoints p = GetCapsulePoints(capsule);
  std::vector<engine::Collider*> found;
  engine::Physics::OverlapCapsule(p.point1, p.point2, p.radius, found, layerMask, triggers);
  return found;
}
