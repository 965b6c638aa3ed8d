// Internal to the physics layer: exact capsule contacts against boxes and mesh triangles.
// The library's general convex test (an iterative search) stops at a tolerance, so a capsule
// sliding over a flat box gets a normal tilted by a few hundredths each step; at running speed
// the solver turns that tilt into vertical velocity, which game code reads as jumps.
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::detail {

// One contact, seen from the other shape: the normal points from it to the capsule.
struct CapsuleContact {
  btVector3 normal{0, 1, 0};
  btVector3 pointOnOther{0, 0, 0};
  float separation = 0;  // m; negative when they overlap
};

inline constexpr int kMaxCapsuleContacts = 3;

// Contacts of a capsule (cap centres at capsulePose's origin +- halfSegment along its local
// axis, radius) with a box (half extents, centred at boxPose's origin); only those with a
// separation up to maxSeparation. Each cap gives its own closest point and the segment's
// closest point is added when it is nearer than both caps, so a capsule lying on a face gets
// two points with the face's own normal. Returns the count.
int CapsuleBoxContacts(const btTransform& capsulePose, int axis, float halfSegment, float radius,
                       const btTransform& boxPose, const btVector3& halfExtents,
                       float maxSeparation, CapsuleContact out[kMaxCapsuleContacts]);

// The same against a triangle (corners in triPose's frame), seen as two-sided.
int CapsuleTriangleContacts(const btTransform& capsulePose, int axis, float halfSegment,
                            float radius, const btTransform& triPose, const btVector3 corners[3],
                            float maxSeparation, CapsuleContact out[kMaxCapsuleContacts]);

// Closest point to p on the triangle abc.
btVector3 TriangleClosest(const btVector3& p, const btVector3& a, const btVector3& b,
                          const btVector3& c);

// m the bounds of a simulated capsule reach past its surface: the library's contact breaking
// distance. A mesh pair only visits triangles that touch the capsule's bounds, and a capsule
// resting exactly on a flat mesh is lifted clear of it by the rounding of a step now and then.
inline constexpr float kCapsuleBoundsPad = 0.02f;

// A capsule shape (along Y, X or Z) with bounds grown by kCapsuleBoundsPad.
template <class Capsule>
class ContactCapsule : public Capsule {
 public:
  using Capsule::Capsule;
  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
    Capsule::getAabb(t, aabbMin, aabbMax);
    const btVector3 pad(kCapsuleBoundsPad, kCapsuleBoundsPad, kCapsuleBoundsPad);
    aabbMin -= pad;
    aabbMax += pad;
  }
};

// Makes the dispatcher use the exact contacts for capsule-box and capsule-triangle pairs.
void RegisterCapsuleContacts(btCollisionDispatcher& dispatcher);

}  // namespace engine::detail
