// Closed-form capsule contacts and the collision algorithm that hands them to the solver.
#include "engine/physics/CapsuleContacts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

namespace engine::detail {

namespace {
constexpr float kPointOnBox = 1e-6f;    // m; a cap centre this close to the box counts as inside
constexpr float kSegmentTouch = 1e-5f;  // m; a segment this close to the box overlaps it
constexpr float kParallel = 1e-9f;      // |segment component| below which it runs along a slab
constexpr float kInteriorT = 1e-3f;     // segment parameter margin that keeps the caps apart
constexpr float kInteriorGain = 1e-5f;  // m the segment point must beat both caps by
constexpr float kMinAxisSq = 1e-10f;    // squared length below which a separating axis is void
// Edge axes must beat the face axes by this much (m) to win, so a capsule lying along a face
// keeps the face's normal instead of an equal cross axis.
constexpr float kFaceBias = 1e-5f;
constexpr float kSameNormal = 0.9f;  // cosine above which an old point's impulse carries over

// Squared distance from p to the box [-h, h].
float BoxDistanceSq(const btVector3& p, const btVector3& h) {
  float d = 0;
  for (int j = 0; j < 3; ++j) {
    const float e = std::fabs(p[j]) - h[j];
    if (e > 0) d += e * e;
  }
  return d;
}

// Parameter t in [0, 1] of the point of p0 + t * e nearest to the box. The squared distance is
// a convex piecewise quadratic whose pieces end where the segment crosses a slab plane, so the
// exact minimum is the best of the pieces' own minima.
float SegmentBoxClosest(const btVector3& p0, const btVector3& e, const btVector3& h,
                        float& bestSq) {
  std::array<float, 8> ts{};
  int n = 0;
  ts[n++] = 0;
  ts[n++] = 1;
  for (int j = 0; j < 3; ++j) {
    if (std::fabs(e[j]) < kParallel) continue;
    for (float side : {-1.0f, 1.0f}) {
      const float t = (side * h[j] - p0[j]) / e[j];
      if (t > 0 && t < 1) ts[n++] = t;
    }
  }
  for (int i = 1; i < n; ++i)  // at most eight values
    for (int k = i; k > 0 && ts[k] < ts[k - 1]; --k) std::swap(ts[k], ts[k - 1]);
  float best = 0;
  bestSq = BoxDistanceSq(p0, h);
  for (int i = 0; i + 1 < n; ++i) {
    const float ta = ts[i], tb = ts[i + 1];
    const float mid = 0.5f * (ta + tb);
    float a = 0, b = 0;  // the piece is a t^2 + b t + const
    for (int j = 0; j < 3; ++j) {
      const float pm = p0[j] + mid * e[j];
      if (pm > h[j] || pm < -h[j]) {
        const float off = p0[j] - (pm > h[j] ? h[j] : -h[j]);
        a += e[j] * e[j];
        b += 2.0f * off * e[j];
      }
    }
    const float t = a > 0 ? std::clamp(-b / (2.0f * a), ta, tb) : ta;
    const float d = BoxDistanceSq(p0 + e * t, h);
    if (d < bestSq) {
      bestSq = d;
      best = t;
    }
  }
  const float d1 = BoxDistanceSq(p0 + e, h);
  if (d1 < bestSq) {
    bestSq = d1;
    best = 1;
  }
  return best;
}

// A sphere of the capsule (centre p outside the box) against the box, in the box's frame.
CapsuleContact SphereOutside(const btVector3& p, const btVector3& h, float radius) {
  btVector3 q;
  for (int j = 0; j < 3; ++j) q[j] = std::clamp(p[j], -h[j], h[j]);
  const btVector3 diff = p - q;
  const float dist = diff.length();
  CapsuleContact c;
  c.normal = diff / dist;
  c.pointOnOther = q;
  c.separation = dist - radius;
  return c;
}

// Separating axis of least overlap between the segment [p0, p1] and the box: the box's face
// normals and the segment direction crossed with each box edge. Returns the unit axis pointing
// from the box to the segment and the overlap depth along it.
btVector3 LeastOverlapAxis(const btVector3& p0, const btVector3& p1, const btVector3& h,
                           float& overlap) {
  const btVector3 mid = (p0 + p1) * 0.5f;
  const btVector3 half = (p1 - p0) * 0.5f;
  btVector3 best(0, 1, 0);
  overlap = BT_LARGE_FLOAT;
  auto consider = [&](btVector3 axis, float bias) {
    const float len2 = axis.length2();
    if (len2 < kMinAxisSq) return;
    axis /= std::sqrt(len2);
    const float boxR =
        h.x() * std::fabs(axis.x()) + h.y() * std::fabs(axis.y()) + h.z() * std::fabs(axis.z());
    const float s = axis.dot(mid);
    const float o = boxR + std::fabs(axis.dot(half)) - std::fabs(s) + bias;
    if (o < overlap) {
      overlap = o;
      best = s < 0 ? -axis : axis;
    }
  };
  for (int j = 0; j < 3; ++j) {
    btVector3 a(0, 0, 0);
    a[j] = 1;
    consider(a, 0);
  }
  for (int j = 0; j < 3; ++j) {
    btVector3 a(0, 0, 0);
    a[j] = 1;
    consider(half.cross(a), kFaceBias);
  }
  // The bias only ranks the axes; the depth is the plain overlap.
  const float boxR =
      h.x() * std::fabs(best.x()) + h.y() * std::fabs(best.y()) + h.z() * std::fabs(best.z());
  overlap = boxR + std::fabs(best.dot(half)) - best.dot(mid);
  return best;
}
}  // namespace

int CapsuleBoxContacts(const btTransform& capsulePose, int axis, float halfSegment, float radius,
                       const btTransform& boxPose, const btVector3& h, float maxSeparation,
                       CapsuleContact out[kMaxCapsuleContacts]) {
  // Work in the box's frame.
  const btTransform inv = boxPose.inverse();
  const btVector3 centre = inv * capsulePose.getOrigin();
  const btVector3 along = inv.getBasis() * capsulePose.getBasis().getColumn(axis) * halfSegment;
  const btVector3 p0 = centre - along;
  const btVector3 p1 = centre + along;
  const btVector3 e = p1 - p0;
  const bool sphere = halfSegment <= 0;

  int n = 0;
  auto add = [&](const CapsuleContact& c) {
    if (c.separation <= maxSeparation && n < kMaxCapsuleContacts) out[n++] = c;
  };

  float bestSq = 0;
  const float t = sphere ? 0.0f : SegmentBoxClosest(p0, e, h, bestSq);
  if (sphere) bestSq = BoxDistanceSq(p0, h);
  const float touch = kSegmentTouch * kSegmentTouch;
  const float d0Sq = BoxDistanceSq(p0, h);
  const float d1Sq = sphere ? d0Sq : BoxDistanceSq(p1, h);
  const float pointSq = kPointOnBox * kPointOnBox;

  if (bestSq > touch) {
    // Apart: each cap's closest point, and the segment's own when it is nearer than both.
    add(SphereOutside(p0, h, radius));
    if (!sphere) add(SphereOutside(p1, h, radius));
    const float best = std::sqrt(bestSq);
    if (!sphere && t > kInteriorT && t < 1 - kInteriorT &&
        best < std::sqrt(std::min(d0Sq, d1Sq)) - kInteriorGain)
      add(SphereOutside(p0 + e * t, h, radius));
  } else {
    // The segment reaches the box: the axis of least overlap gives the normal and depth; caps
    // still outside keep their own closest points.
    float overlap = 0;
    const btVector3 nrm = LeastOverlapAxis(p0, sphere ? p0 : p1, h, overlap);
    const float boxR =
        h.x() * std::fabs(nrm.x()) + h.y() * std::fabs(nrm.y()) + h.z() * std::fabs(nrm.z());
    bool inside = false;
    for (int i = 0; i < (sphere ? 1 : 2); ++i) {
      const btVector3& p = i == 0 ? p0 : p1;
      if ((i == 0 ? d0Sq : d1Sq) > pointSq) {
        add(SphereOutside(p, h, radius));
        continue;
      }
      inside = true;
      const float above = nrm.dot(p) - boxR;  // <= 0: how far inside along the normal
      add({nrm, p - nrm * above, above - radius});
    }
    if (!inside) {
      // Crossing the box with both caps outside: one point where the segment is in it.
      const btVector3 p = p0 + e * t;
      add({nrm, p + nrm * overlap, -overlap - radius});
    }
  }

  // Back to world space.
  for (int i = 0; i < n; ++i) {
    out[i].normal = boxPose.getBasis() * out[i].normal;
    out[i].pointOnOther = boxPose * out[i].pointOnOther;
  }
  return n;
}

namespace {
// Parameter on [p, p + d] of the point closest to the segment [q, q + e].
float SegmentSegmentClosest(const btVector3& p, const btVector3& d, const btVector3& q,
                            const btVector3& e) {
  const btVector3 r = p - q;
  const float a = d.dot(d), f = e.dot(e), c = d.dot(r), b = d.dot(e), g = e.dot(r);
  const float denom = a * f - b * b;
  float s = denom > kParallel * a * f ? std::clamp((b * g - c * f) / denom, 0.0f, 1.0f) : 0.0f;
  float t = f > 0 ? (b * s + g) / f : 0.0f;
  if (t < 0) {
    t = 0;
    s = a > 0 ? std::clamp(-c / a, 0.0f, 1.0f) : 0.0f;
  } else if (t > 1) {
    t = 1;
    s = a > 0 ? std::clamp((b - c) / a, 0.0f, 1.0f) : 0.0f;
  }
  return s;
}
}  // namespace

// By the region that p projects into.
btVector3 TriangleClosest(const btVector3& p, const btVector3& a, const btVector3& b,
                          const btVector3& c) {
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const float d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const float d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

int CapsuleTriangleContacts(const btTransform& capsulePose, int axis, float halfSegment,
                            float radius, const btTransform& triPose, const btVector3 corners[3],
                            float maxSeparation, CapsuleContact out[kMaxCapsuleContacts]) {
  const btVector3& a = corners[0];
  const btVector3& b = corners[1];
  const btVector3& c = corners[2];
  btVector3 face = (b - a).cross(c - a);
  if (face.length2() < kMinAxisSq) return 0;  // no surface to touch
  face.normalize();
  // Work in the triangle's frame.
  const btTransform inv = triPose.inverse();
  const btVector3 centre = inv * capsulePose.getOrigin();
  const btVector3 along = inv.getBasis() * capsulePose.getBasis().getColumn(axis) * halfSegment;
  const bool sphere = halfSegment <= 0;
  const btVector3 p0 = centre - along;
  const btVector3 e = along * 2.0f;
  // The side the capsule is on: its centre's, the front one when the centre is in the plane.
  const btVector3 side = face.dot(centre - a) < 0 ? -face : face;

  int n = 0;
  auto add = [&](const CapsuleContact& k) {
    if (k.separation <= maxSeparation && n < kMaxCapsuleContacts) out[n++] = k;
  };
  // A sphere of the capsule at p. A centre on the wrong side of the plane or on the triangle
  // itself is pushed out along the side's normal.
  // A sphere of the capsule at p; dist is its centre's distance from the triangle. A centre on
  // the wrong side of the plane or on the triangle itself is pushed out along the side's normal.
  auto sphereAt = [&](const btVector3& p, float& dist) {
    const btVector3 q = TriangleClosest(p, a, b, c);
    const btVector3 diff = p - q;
    dist = diff.length();
    const float height = side.dot(p - a);
    if (height < kPointOnBox && (q - (p - side * height)).length2() < kPointOnBox * kPointOnBox)
      return CapsuleContact{side, q, height - radius};
    return CapsuleContact{diff / dist, q, dist - radius};
  };

  // Wholly beyond reach of the triangle's plane: nothing to touch.
  const btVector3 p1 = p0 + e;
  const float h0 = face.dot(p0 - a), h1 = face.dot(p1 - a);
  const float limit = radius + maxSeparation;
  if ((h0 > limit && h1 > limit) || (h0 < -limit && h1 < -limit)) return 0;

  float d0 = 0, d1 = 0;
  add(sphereAt(p0, d0));
  if (sphere) return n;
  add(sphereAt(p1, d1));
  // The segment's own nearest point, when it beats both caps: where it pierces the triangle,
  // or nearest to one of the edges.
  float bestT = -1, best = std::min(d0, d1) - kInteriorGain;
  if ((h0 < 0) != (h1 < 0) && h0 != h1) {
    const float t = h0 / (h0 - h1);
    const btVector3 p = p0 + e * t;
    if ((TriangleClosest(p, a, b, c) - p).length2() < kPointOnBox * kPointOnBox) {
      bestT = t;
      best = 0;
    }
  }
  if (bestT < 0) {
    const btVector3 ends[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
      const btVector3& q = ends[i];
      const float t = SegmentSegmentClosest(p0, e, q, ends[(i + 1) % 3] - q);
      if (t <= kInteriorT || t >= 1 - kInteriorT) continue;  // a cap's point, already in
      const btVector3 p = p0 + e * t;
      const float d = (p - TriangleClosest(p, a, b, c)).length();
      if (d < best) {
        best = d;
        bestT = t;
      }
    }
  }
  float dist = 0;
  if (bestT > kInteriorT && bestT < 1 - kInteriorT) add(sphereAt(p0 + e * bestT, dist));

  for (int i = 0; i < n; ++i) {
    out[i].normal = triPose.getBasis() * out[i].normal;
    out[i].pointOnOther = triPose * out[i].pointOnOther;
  }
  return n;
}

namespace {

constexpr int kMaxMeshCandidates = 64;  // triangle contacts looked at per mesh pair and step

// One contact for the manifold: seen from the other shape.
// Left unset by default, like CapsuleContact.
struct Candidate {
  CapsuleContact contact;
  int partId, triangle;  // mesh triangle it came from, -1 for a box
  std::array<btVector3, 3> corners;
  bool face;  // the normal is the triangle's own (not an edge's or corner's)
};

// Drops the triangle contacts at an edge or corner that lies on another touched triangle's
// face (see HiddenEdge). Returns how many are left (moved to the front).
int DropHiddenTriangleEdges(Candidate* c, int count) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    bool hidden = false;
    for (int k = 0; k < count && !c[i].face && !hidden; ++k) {
      if (!c[k].face || c[k].triangle == c[i].triangle) continue;
      const btVector3 q = TriangleClosest(c[i].contact.pointOnOther, c[k].corners[0],
                                          c[k].corners[1], c[k].corners[2]);
      hidden = HiddenEdge(c[k].contact.normal, c[k].contact.separation, c[i].contact.normal,
                          c[i].contact.separation, (q - c[i].contact.pointOnOther).length());
    }
    if (!hidden) c[kept++] = c[i];
  }
  return kept;
}

// Contacts of one round shape with every triangle of a mesh near it. The buffer keeps the
// deepest when more arrive than it holds.
class TriangleGather : public btTriangleCallback {
 public:
  TriangleGather(const btTransform& local, int axis, float halfSegment, float radius, float reach)
      : local_(local), axis_(axis), halfSegment_(halfSegment), radius_(radius), reach_(reach) {}
  void processTriangle(btVector3* corners, int partId, int triangle) override {
    CapsuleContact out[kMaxCapsuleContacts];
    const int n = CapsuleTriangleContacts(local_, axis_, halfSegment_, radius_,
                                          btTransform::getIdentity(), corners, reach_, out);
    for (int i = 0; i < n; ++i) {
      int slot = count;
      if (count == kMaxMeshCandidates) {
        slot = 0;
        for (int k = 1; k < count; ++k)
          if (found[k].contact.separation > found[slot].contact.separation) slot = k;
        if (found[slot].contact.separation <= out[i].separation) continue;
      } else {
        ++count;
      }
      Candidate& c = found[slot];
      c = {out[i], partId, triangle, {corners[0], corners[1], corners[2]}, false};
      const btVector3 face = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
      c.face = std::fabs(out[i].normal.dot(face.normalized())) > 1 - kFaceCos;
    }
  }
  Candidate found[kMaxMeshCandidates];
  int count = 0;

 private:
  btTransform local_;  // the round shape in the mesh's frame
  int axis_;
  float halfSegment_, radius_, reach_;
};

// Capsule and sphere pairs with boxes and triangle meshes. Each step the contacts are computed
// afresh and the nearest-duplicate ones merged, the deepest kept (neighbouring triangles
// report the same touch from a face and from an edge or corner). With its own manifold the
// points are rebuilt from them, warm-start impulses carried over to the point that replaces an
// old one; inside a compound they are added to the compound's shared manifold.
class CapsuleAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  CapsuleAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
                   const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                   bool swapped)
      : btActivatingCollisionAlgorithm(ci, w0, w1), swapped_(swapped), manifold_(shared) {
    if (!manifold_ &&
        m_dispatcher->needsCollision(w0->getCollisionObject(), w1->getCollisionObject())) {
      manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
      own_ = true;
    }
  }
  ~CapsuleAlgorithm() override {
    if (own_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo&, btManifoldResult* result) override {
    if (!manifold_) return;
    const btCollisionObjectWrapper* roundW = swapped_ ? w1 : w0;
    const btCollisionObjectWrapper* otherW = swapped_ ? w0 : w1;
    const btCollisionShape* round = roundW->getCollisionShape();
    const btCollisionShape* other = otherW->getCollisionShape();
    result->setPersistentManifold(manifold_);

    // A sphere is a capsule whose caps coincide.
    int axis = 1;
    float halfSegment = 0, radius = 0;
    if (round->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
      const auto* cap = static_cast<const btCapsuleShape*>(round);
      axis = cap->getUpAxis();
      halfSegment = cap->getHalfHeight();
      radius = cap->getRadius();
    } else {
      radius = static_cast<const btSphereShape*>(round)->getRadius();
    }
    const float reach = manifold_->getContactBreakingThreshold();
    const btTransform& pose = roundW->getWorldTransform();
    const btTransform& otherPose = otherW->getWorldTransform();

    Candidate boxFound[kMaxCapsuleContacts];
    Candidate* found = boxFound;
    int count = 0;
    std::optional<TriangleGather> gather;
    if (other->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      CapsuleContact out[kMaxCapsuleContacts];
      count = CapsuleBoxContacts(pose, axis, halfSegment, radius, otherPose,
                                 static_cast<const btBoxShape*>(other)->getHalfExtentsWithMargin(),
                                 reach, out);
      for (int i = 0; i < count; ++i) {
        found[i].contact = out[i];
        found[i].triangle = -1;
      }
    } else {
      const btTransform local = otherPose.inverse() * pose;
      gather.emplace(local, axis, halfSegment, radius, reach);
      btVector3 mn, mx;
      round->getAabb(local, mn, mx);
      const btVector3 pad(reach, reach, reach);
      static_cast<const btConcaveShape*>(other)->processAllTriangles(&*gather, mn - pad, mx + pad);
      found = gather->found;
      count = DropHiddenTriangleEdges(found, gather->count);
      for (int i = 0; i < count; ++i) {
        CapsuleContact& c = found[i].contact;
        c.normal = otherPose.getBasis() * c.normal;
        c.pointOnOther = otherPose * c.pointOnOther;
      }
    }
    count = MergeNear(found, count, reach);

    std::array<btManifoldPoint, MANIFOLD_CACHE_SIZE> old;
    int oldCount = 0;
    if (own_) {
      oldCount = manifold_->getNumContacts();
      for (int i = 0; i < oldCount; ++i) old[i] = manifold_->getContactPoint(i);
      manifold_->clearManifold();
    }
    // Points are given in the manifold's order of objects, which need not be this call's; the
    // triangle goes to the result's side of the mesh.
    const bool roundIsA = manifold_->getBody0() == roundW->getCollisionObject();
    const bool otherIsResultA = result->getBody0Internal() == otherW->getCollisionObject();
    for (int i = 0; i < count; ++i) {
      const Candidate& k = found[i];
      const CapsuleContact& c = k.contact;
      if (k.triangle >= 0) {
        if (otherIsResultA)
          result->setShapeIdentifiersA(k.partId, k.triangle);
        else
          result->setShapeIdentifiersB(k.partId, k.triangle);
      }
      if (roundIsA)
        result->addContactPoint(c.normal, c.pointOnOther, c.separation);
      else
        result->addContactPoint(-c.normal, c.pointOnOther + c.normal * c.separation, c.separation);
    }
    if (!own_) return;
    CarryImpulses(old.data(), oldCount);
    result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // continuous detection goes through the world's swept contacts
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && own_) manifolds.push_back(manifold_);
  }

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
      void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleAlgorithm));
      return new (mem) CapsuleAlgorithm(ci.m_manifold, ci, w0, w1, m_swapped);
    }
  };

 private:
  // Keeps, deepest first, the candidates with no kept one within reach of their point, at most
  // as many as a manifold holds. Returns how many are kept (moved to the front).
  static int MergeNear(Candidate* c, int count, float reach) {
    std::sort(c, c + count, [](const Candidate& a, const Candidate& b) {
      return a.contact.separation < b.contact.separation;
    });
    int kept = 0;
    for (int i = 0; i < count && kept < MANIFOLD_CACHE_SIZE; ++i) {
      bool near = false;
      for (int k = 0; k < kept && !near; ++k)
        near = (c[k].contact.pointOnOther - c[i].contact.pointOnOther).length2() < reach * reach;
      if (!near) c[kept++] = c[i];
    }
    return kept;
  }

  // Each new point takes the impulses and age of the nearest old point at the same place on
  // either object, so warm starting survives the rebuild.
  void CarryImpulses(const btManifoldPoint* old, int oldCount) {
    const float reach = manifold_->getContactBreakingThreshold();
    std::array<bool, MANIFOLD_CACHE_SIZE> used{};
    for (int i = 0; i < manifold_->getNumContacts(); ++i) {
      btManifoldPoint& p = manifold_->getContactPoint(i);
      int match = -1;
      float bestSq = reach * reach;
      for (int k = 0; k < oldCount; ++k) {
        if (used[k] || old[k].m_normalWorldOnB.dot(p.m_normalWorldOnB) < kSameNormal) continue;
        // Sliding moves the point over one object but not over the other.
        const float d = std::min((old[k].m_localPointA - p.m_localPointA).length2(),
                                 (old[k].m_localPointB - p.m_localPointB).length2());
        if (d < bestSq) {
          bestSq = d;
          match = k;
        }
      }
      if (match < 0) continue;
      used[match] = true;
      p.m_appliedImpulse = old[match].m_appliedImpulse;
      p.m_appliedImpulseLateral1 = old[match].m_appliedImpulseLateral1;
      p.m_appliedImpulseLateral2 = old[match].m_appliedImpulseLateral2;
      p.m_prevRHS = old[match].m_prevRHS;
      p.m_lifeTime = old[match].m_lifeTime;
    }
  }

  bool swapped_;
  bool own_ = false;
  btPersistentManifold* manifold_;
};

CapsuleAlgorithm::CreateFunc g_roundFirst(false);
CapsuleAlgorithm::CreateFunc g_roundSecond(true);
}  // namespace

void RegisterCapsuleContacts(btCollisionDispatcher& dispatcher) {
  for (int round : {CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE})
    for (int other : {BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE}) {
      dispatcher.registerCollisionCreateFunc(round, other, &g_roundFirst);
      dispatcher.registerCollisionCreateFunc(other, round, &g_roundSecond);
    }
}

}  // namespace engine::detail
