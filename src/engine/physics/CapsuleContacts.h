// Internal to the physics layer: exact capsule and sphere contacts against boxes and meshes.
// The library's general convex test (an iterative search) stops at a tolerance, so a capsule
// sliding over a flat box gets a normal tilted by a few hundredths each step; at running speed
// the solver turns that tilt into vertical velocity, which game code reads as jumps.
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::detail {

// One contact, seen from the other shape: the normal points from it to the capsule.
// Left unset by default: contact buffers are filled, never read blank.
struct CapsuleContact {
  btVector3 normal;
  btVector3 pointOnOther;
  float separation;  // m; negative when they overlap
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

// Whether a contact at an edge or corner of one ground piece is hidden by a face contact on a
// neighbouring piece (another box, another triangle) of the same moving shape: the edge lies
// on that face (edgeToFace, m, its distance from it), so it is inside a flat surface, not a
// ledge. Normals point from the ground to the moving shape.
inline constexpr float kFaceCos = 1e-4f;          // 1 - cosine within which a normal is a face's
inline constexpr float kHiddenEdgeReach = 5e-3f;  // m; an edge this near a touched face lies in it
inline constexpr float kHiddenEdgeCos = 0.5f;  // the edge's normal within 60 degrees of the face's
inline bool HiddenEdge(const btVector3& faceNormal, float faceSeparation,
                       const btVector3& edgeNormal, float edgeSeparation, float edgeToFace) {
  return faceNormal.dot(edgeNormal) >= kHiddenEdgeCos &&
         faceSeparation <= edgeSeparation + kHiddenEdgeReach && edgeToFace < kHiddenEdgeReach;
}

// m the bounds of a simulated capsule or sphere reach past its surface: the library's contact
// breaking distance. A mesh pair only visits triangles that touch the shape's bounds, and a
// shape resting exactly on a flat mesh is lifted clear of it by the rounding of a step now and
// then.
inline constexpr float kContactBoundsPad = 0.02f;

// A capsule (along Y, X or Z) or sphere shape with bounds grown by kContactBoundsPad.
template <class Shape>
class ContactShape : public Shape {
 public:
  using Shape::Shape;
  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
    Shape::getAabb(t, aabbMin, aabbMax);
    const btVector3 pad(kContactBoundsPad, kContactBoundsPad, kContactBoundsPad);
    aabbMin -= pad;
    aabbMax += pad;
  }
};

// Bounds of a shape as the library computes them, without ContactShape's padding.
inline void UnpaddedAabb(const btCollisionShape& shape, const btTransform& t, btVector3& aabbMin,
                         btVector3& aabbMax) {
  shape.getAabb(t, aabbMin, aabbMax);
  const int type = shape.getShapeType();
  if (type == CAPSULE_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
    const btVector3 pad(kContactBoundsPad, kContactBoundsPad, kContactBoundsPad);
    aabbMin += pad;
    aabbMax -= pad;
  }
}

// Makes the dispatcher use the exact contacts for capsules and spheres against boxes and
// triangle meshes (a sphere is a capsule whose caps coincide).
void RegisterCapsuleContacts(btCollisionDispatcher& dispatcher);

}  // namespace engine::detail
