// Scene queries. Rays use Bullet's broad phase with exact ray tests against boxes, spheres and
// capsules (the convex ray test of the library rounds box edges by its collision margin and
// stops at a tolerance, and several game rules compare hit distances with thresholds);
// triangle meshes use the library's own one-sided mesh ray test. Sweeps and overlaps use the
// library's convex sweep and contact tests.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/DebugDraw.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WorldImpl.h"

namespace engine {
using namespace detail;

namespace {
constexpr float kMinDirectionSq = 1e-12f;  // squared length below which a direction is zero
constexpr float kParallel = 1e-12f;        // |d| below which a ray is parallel to a slab
constexpr float kStartDistance = 1e-4f;    // m; sweep hits this close to the start are
                                           // overlaps at the start and are skipped
constexpr float kWorldPad = 1.0f;          // m past the world's bounds for unlimited casts
constexpr float kMinCastExtent = 1e-4f;    // m; zero box half extents are this thin
constexpr float kQueryBoxMargin = 1e-3f;   // m; rounding of swept boxes

bool Finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Entry distance of a ray (unit d) into a sphere at the origin; false when it misses or starts
// inside.
bool RaySphere(const btVector3& o, const btVector3& d, float r, float& t) {
  // With a unit d the surface is where t*t + 2*b*t + c = 0, so c is positive outside and negative
  // inside. For o = (0, 0, -5), d = (0, 0, 1), r = 1: c = 24, b = -5, disc = 1, and the nearer
  // root is t = 5 - 1 = 4.
  const float c = o.dot(o) - r * r;
  if (c < 0) return false;
  const float b = o.dot(d);
  // From outside, a ray that does not approach the centre cannot enter. The one case let through
  // is a start exactly on the surface with a tangent direction, which touches at distance 0.
  if (b >= 0) return c == 0 && b == 0 ? (t = 0, true) : false;
  const float disc = b * b - c;
  if (disc < 0) return false;
  // Rounding can push the root slightly below zero for a start on the surface, and callers expect
  // a distance that is not negative.
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

// Slab test in the box's own space: the ray is inside the box where its intervals for the three
// axes overlap. For o = (-3, 0, 0), d = (1, 0, 0), h = (1, 1, 1) the x slab gives 2 to 4, y and z
// are parallel and contain the start, so t = 2 and axis = 0.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, int& axis) {
  float enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A parallel ray never crosses this slab's faces, and dividing by d[i] would blow up. It stays
    // in play only if the start lies between the faces, with the faces themselves included.
    if (std::fabs(d[i]) < kParallel) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t1 = (-h[i] - o[i]) * inv;
    float t2 = (h[i] - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    // The last slab to be entered decides the face that is hit. The strict comparison gives an
    // exact edge or corner hit to the lowest axis.
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  // A negative entry means the start is inside (or on the surface, leaving): not reported.
  if (axis < 0 || enter < 0 || exit < 0) return false;
  // Zero is a valid entry: a start on a face and heading inward hits at distance 0.
  t = enter;
  return true;
}

// Capsule with cap centres a and b.
bool RayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b,
                float r, float& t, btVector3& n) {
  const btVector3 ba = b - a;
  const float baba = ba.dot(ba);
  const btVector3 oa = o - a;
  // s is the place on the segment closest to the start, from 0 at a to 1 at b. A segment of zero
  // length falls back to a, which avoids a division by zero.
  const float s = baba > 0 ? std::clamp(oa.dot(ba) / baba, 0.0f, 1.0f) : 0.0f;
  if ((o - (a + ba * s)).length2() < r * r) return false;  // starts inside
  float best = BT_LARGE_FLOAT;
  if (baba > 0) {
    const float bard = ba.dot(d), baoa = ba.dot(oa), rdoa = d.dot(oa), oaoa = oa.dot(oa);
    // These are the coefficients of A*t*t + 2*B*t + C = 0 for the endless cylinder around the
    // axis, multiplied through by baba to save divisions. For a = (0, -1, 0), b = (0, 1, 0), r =
    // 1, o = (-3, 0, 0), d = (1, 0, 0): A = 4, B = -12, C = 32, h = 16, so tc = (12 - 4) / 4 = 2.
    const float A = baba - bard * bard;
    const float B = baba * rdoa - baoa * bard;
    const float C = baba * oaoa - baoa * baoa - r * r * baba;
    // A shrinks to zero as the ray turns parallel to the axis, where the division by A breaks
    // down. Such rays are left to the caps. The limit scales with baba so that it depends on the
    // angle and not on the capsule's length.
    if (A > 1e-9f * baba) {
      const float h = B * B - A * C;
      if (h >= 0) {
        const float tc = (-B - std::sqrt(h)) / A;
        // y is the hit's position along the axis times baba, so only values between 0 and baba lie
        // on the side of the capsule. In the example above y = 2 out of 4, halfway up.
        const float y = baoa + tc * bard;
        if (tc >= 0 && y > 0 && y < baba) {
          best = tc;
          n = (oa + d * tc - ba * (y / baba)) / r;
        }
      }
    }
  }
  // Both caps are tested as whole spheres. Their inner halves lie inside the capsule and the start
  // is known to be outside, so the smallest entry distance is the right one without checking which
  // half was hit.
  for (const btVector3* c : {&a, &b}) {
    float ts;
    if (RaySphere(o - *c, d, r, ts) && ts < best) {
      best = ts;
      n = (o + d * ts - *c) / r;
    }
  }
  if (best == BT_LARGE_FLOAT) return false;
  t = best;
  return true;
}

// Keeps the nearest front-facing triangle along a segment. Distances are fractions of the segment,
// and a triangle of -1 means that nothing was hit.
struct MeshRay : btTriangleRaycastCallback {
  // Above the largest possible fraction of 1, so the first reported hit is taken.
  float best = 2;
  btVector3 normal{0, 0, 0};
  int triangle = -1;
  MeshRay(const btVector3& from, const btVector3& to)
      : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
  btScalar reportHit(const btVector3& n, btScalar fraction, int, int tri) override {
    if (fraction < best) {
      best = fraction;
      normal = n;
      triangle = tri;
    }
    // The library takes the returned value as its new limit, so later triangles beyond this hit
    // are dropped before they are reported.
    return fraction;
  }
};

// The layer is read from the object, so a layer change needs no pick-up before a query.
bool Accept(const ColliderRec& r, uint32_t mask, bool triggers) {
  // The & 31 keeps the shift within the 32 bits of the mask, since a larger shift is undefined. A
  // collider on layer 5 passes a mask of 0x20, and if it is a trigger it also needs triggers to be
  // true.
  return ((mask >> (r.collider->GetGameObject().Layer() & 31)) & 1u) && (!r.trigger || triggers);
}
}  // namespace

bool PhysicsWorld::Impl::Triggers(QueryTriggerInteraction q) const {
  if (q == QueryTriggerInteraction::Ignore) return false;
  if (q == QueryTriggerInteraction::Collide) return true;
  return QueriesHitTriggersSetting();
}

// Must pass before a direction is normalised, as a zero vector would divide by zero. The direction
// need not be unit, only longer than 1e-6. An infinite maxDistance is accepted and later cut by
// ClipLength; zero, negative and NaN distances are refused.
bool PhysicsWorld::Impl::QueryValid(const btVector3& origin, const btVector3& dir,
                                    float maxDistance) const {
  return Finite(origin) && Finite(dir) && !std::isnan(maxDistance) && maxDistance > 0 &&
         dir.length2() > kMinDirectionSq;
}

// Turns an unlimited cast into a finite one that still reaches everything, since the tree walk and
// the sweep need a real end point. d must be unit length. The bounds grow by extent so that a
// swept shape, not just its centre, gets past the far side.
float PhysicsWorld::Impl::ClipLength(const btVector3& o, const btVector3& d, float maxDistance,
                                     float extent) const {
  if (std::isfinite(maxDistance)) return maxDistance;
  btVector3 mn, mx;
  const_cast<QueryBroadphase&>(broadphase).getBroadphaseAabb(mn, mx);
  mn -= btVector3(extent, extent, extent);
  mx += btVector3(extent, extent, extent);
  // The largest crossing distance over the axes is an upper bound on where the ray leaves the
  // bounds. With bounds of -10 to 10, a start at the origin, d = (1, 0, 0) and no extent, far is
  // 10 and the result 11. Starting from 0 keeps the length positive when the world lies behind the
  // ray.
  float far = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kParallel) continue;
    const float t1 = (mn[i] - o[i]) / d[i], t2 = (mx[i] - o[i]) / d[i];
    far = std::max(far, std::max(t1, t2));
  }
  return far + kWorldPad;
}

// Exact test of one collider, done in its own space. The pose only rotates and moves, so t means
// the same distance in both spaces; dir must be unit length. out is written only on a hit.
bool PhysicsWorld::Impl::RayTestCollider(const ColliderRec& r, const btVector3& from,
                                         const btVector3& dir, float maxT,
                                         HitCandidate& out) const {
  if (!r.shape) return false;
  const btTransform pose = r.WorldPose();
  const btMatrix3x3& basis = pose.getBasis();
  const btVector3 o = pose.invXform(from);
  const btVector3 d = basis.transpose() * dir;
  float t = 0;
  btVector3 n(0, 0, 0);
  int tri = 0;
  switch (r.desc.kind) {
    case ShapeKind::Sphere:
      if (!RaySphere(o, d, r.radius, t)) return false;
      n = (o + d * t) / r.radius;
      break;
    case ShapeKind::Box: {
      int axis;
      if (!RayBox(o, d, r.halfExtents, t, axis)) return false;
      // The normal points against the ray on the axis of entry: a ray moving towards +x enters
      // through the -x face and gets -1.
      n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
      break;
    }
    case ShapeKind::Capsule: {
      btVector3 a(0, 0, 0), b(0, 0, 0);
      a[r.axis] = -r.halfSegment;
      b[r.axis] = r.halfSegment;
      if (!RayCapsule(o, d, a, b, r.radius, t, n)) return false;
      break;
    }
    case ShapeKind::Mesh: {
      // The mesh test takes a segment instead of an endless ray and answers in fractions of it:
      // with maxT = 20, a fraction of 0.25 is a distance of 5.
      MeshRay cb(o, o + d * maxT);
      static_cast<btBvhTriangleMeshShape*>(r.shape.get())->performRaycast(&cb, cb.m_from, cb.m_to);
      if (cb.triangle < 0) return false;
      t = cb.best * maxT;
      n = cb.normal;
      tri = cb.triangle;
      break;
    }
  }
  // The sphere, box and capsule tests know nothing of the range, so it is applied here. A hit at
  // exactly maxT counts.
  if (t > maxT) return false;
  out.rec = const_cast<ColliderRec*>(&r);
  out.distance = t;
  out.point = from + dir * t;
  const btVector3 wn = basis * n;
  out.normal = wn.length2() > 0 ? wn.normalized() : wn;
  out.triangle = tri;
  return true;
}

namespace {
// Receives the proxies whose boxes the ray may cross and runs the exact test on their colliders,
// opening a body into its children. With all set, each hit goes into the caller's vector;
// otherwise only the best is kept.
struct RayCallback : btBroadphaseRayCallback {
  const PhysicsWorld::Impl& w;
  btVector3 from, dir;
  float length;
  uint32_t mask;
  uint32_t layerBits = ~0u;  // as FilteredSweep's
  bool triggers, all;
  const ColliderRec* exclude;
  std::vector<HitCandidate>& hits;
  HitCandidate best;
  bool found = false;

  RayCallback(const PhysicsWorld::Impl& world, const btVector3& f, const btVector3& d, float len,
              uint32_t m, bool trig, bool a, const ColliderRec* ex, std::vector<HitCandidate>& h)
      : w(world),
        from(f),
        dir(d),
        length(len),
        mask(m),
        triggers(trig),
        all(a),
        exclude(ex),
        hits(h) {
    // The tree walk reads these base class fields for its box tests, so they must be set before
    // rayTest. A zero component gets a huge reciprocal instead of a division by zero.
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1.0f / d[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = len;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (!(layerBits & static_cast<uint32_t>(proxy->m_collisionFilterGroup))) return true;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kTagBody) {
      for (const ColliderRec* r : static_cast<const BodyRec*>(o->getUserPointer())->children)
        Test(*r);
    } else if (o->getUserIndex() == kTagCollider) {
      Test(*static_cast<const ColliderRec*>(o->getUserPointer()));
    }
    return true;
  }

  void Test(const ColliderRec& r) {
    if (&r == exclude || !Accept(r, mask, triggers)) return;
    HitCandidate c;
    // Once there is a hit, its distance becomes the range for later colliders, so farther ones
    // fail inside the test.
    if (!w.RayTestCollider(r, from, dir, all || !found ? length : best.distance, c)) return;
    if (all) {
      hits.push_back(c);
      return;
    }
    // Between candidates at the same distance the lower id wins, the same rule as the sort in
    // RayQuery.
    if (!found || c.distance < best.distance ||
        (c.distance == best.distance && c.rec->id < best.rec->id)) {
      best = c;
      found = true;
      m_lambda_max = c.distance;
    }
  }
};
}  // namespace

// Expects a unit dir and a finite length. Leaves its results in hitScratch and returns their
// number, at most 1 unless all is set. The next ray query overwrites them, so callers copy them
// out first.
int PhysicsWorld::Impl::RayQuery(const btVector3& from, const btVector3& dir, float length,
                                 uint32_t mask, bool triggers, bool all,
                                 const ColliderRec* exclude) {
  hitScratch.clear();
  RayCallback cb(*this, from, dir, length, mask, triggers, all, exclude, hitScratch);
  // The layers stored in the proxies may be used for early rejection only while they are up to
  // date. Otherwise layerBits stays all ones and Accept alone decides, reading the layer from the
  // object.
  if (ProxyLayersFresh()) cb.layerBits = mask;
  // Lets the broad phase skip its dynamic tree when no proxy there is on a wanted layer. It is
  // shared state, so it must go back to all ones afterwards, or a later walk would be limited by
  // this query's mask.
  broadphase.queryLayers = cb.layerBits;
  broadphase.rayTest(from, from + dir * length, cb);
  broadphase.queryLayers = ~0u;
  if (all) {
    std::sort(hitScratch.begin(), hitScratch.end(),
              [](const HitCandidate& a, const HitCandidate& b) {
                return a.distance != b.distance ? a.distance < b.distance : a.rec->id < b.rec->id;
              });
    return static_cast<int>(hitScratch.size());
  }
  if (!cb.found) return 0;
  hitScratch.push_back(cb.best);
  return 1;
}

namespace {
// Keeps the nearest accepted hit of a convex sweep. Wanted screens colliders before the costly
// test, and addSingleResult checks again because a body can be let through as a whole.
struct SweepCallback : FilteredSweep {
  const PhysicsWorld::Impl& w;
  uint32_t mask;
  bool triggers;
  btVector3 dir;
  HitCandidate best;
  bool found = false;

  SweepCallback(const PhysicsWorld::Impl& world, uint32_t m, bool t, const btVector3& d)
      : w(world), mask(m), triggers(t), dir(d) {}

  bool Wanted(const ColliderRec& r) const override { return Accept(r, mask, triggers); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // For a compound body this is the child's index, for a mesh the triangle's. Resolve uses it to
    // find the collider that was hit.
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = w.Resolve(r.m_hitCollisionObject, index);
    // Returning the unchanged fraction ignores this hit without shortening the sweep, so colliders
    // behind it can still be found.
    if (!rec || !Accept(*rec, mask, triggers)) return m_closestHitFraction;
    const btMatrix3x3& basis = r.m_hitCollisionObject->getWorldTransform().getBasis();
    btVector3 n = normalInWorld ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
    int tri = 0;
    // For a mesh the triangle's stored normal replaces the contact normal, which can tilt at
    // edges. It also makes sweeps one-sided, as the mesh ray test is.
    if (rec->desc.kind == ShapeKind::Mesh && index >= 0 &&
        index < static_cast<int>(rec->triNormals.size())) {
      n = basis * rec->triNormals[index];
      if (n.dot(dir) >= 0) return m_closestHitFraction;  // back face
      tri = index;
    }
    // The threshold is in metres, so the fraction is scaled first. On a 10 m sweep a fraction of
    // 0.000005 is 0.00005 m and is skipped.
    if (r.m_hitFraction * length <= kStartDistance) return m_closestHitFraction;
    if (n.length2() > 0) n.normalize();
    if (n.dot(dir) > 0) n = -n;
    if (found && (r.m_hitFraction > best.distance ||
                  (r.m_hitFraction == best.distance && rec->id > best.rec->id)))
      return m_closestHitFraction;
    found = true;
    best.rec = rec;
    best.distance = r.m_hitFraction;  // a fraction until the sweep ends
    best.point = r.m_hitPointLocal;
    best.normal = n;
    best.triangle = tri;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
  // Must be set before Run. Left at 0, it would make every hit look like an overlap at the start
  // and drop it.
  float length = 0;
};
}  // namespace

// Moves the shape without turning it: both ends share one rotation. out is left alone on a miss;
// on a hit the fraction becomes metres, so 0.25 of an 8 m sweep gives 2.
bool PhysicsWorld::Impl::Sweep(const btConvexShape& shape, const btTransform& from,
                               const btVector3& dir, float length, uint32_t mask, bool triggers,
                               HitCandidate& out) {
  btTransform to = from;
  to.setOrigin(from.getOrigin() + dir * length);
  SweepCallback cb(*this, mask, triggers, dir);
  if (ProxyLayersFresh()) cb.layerBits = mask;
  cb.length = length;
  broadphase.queryLayers = cb.layerBits;
  cb.Run(*world, shape, from, to);
  broadphase.queryLayers = ~0u;
  if (!cb.found) return false;
  out = cb.best;
  out.distance = cb.best.distance * length;
  return true;
}

namespace {
// Collects each touched collider once, however many contact points it produces. The visit stamp on
// the record marks those already in the list.
struct OverlapCallback : FilteredContact {
  PhysicsWorld::Impl& w;
  const btCollisionObject* self;
  uint32_t mask;
  bool triggers;
  uint32_t visit;
  std::vector<ColliderRec*>& found;

  OverlapCallback(PhysicsWorld::Impl& world, const btCollisionObject* s, uint32_t m, bool t,
                  uint32_t v, std::vector<ColliderRec*>& f)
      : w(world), self(s), mask(m), triggers(t), visit(v), found(f) {}

  bool WantedObject(const btCollisionObject& o) const override { return &o != self; }
  bool Wanted(const ColliderRec& r) const override { return Accept(r, mask, triggers); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // The library also reports pairs that are close but still apart. Only touching or penetrating
    // contacts count as overlap.
    if (cp.getDistance() > 0) return 0;
    // The query object can be on either side of the pair, so the other object and its index must
    // be picked from the matching side.
    const bool firstIsSelf = w0->getCollisionObject() == self;
    const btCollisionObject* other =
        firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderRec* rec = w.Resolve(other, firstIsSelf ? i1 : i0);
    if (!rec || rec->visit == visit || !Accept(*rec, mask, triggers)) return 0;
    rec->visit = visit;
    found.push_back(rec);
    return 0;
  }
};
}  // namespace

// Returns the count even when out is null, so a caller can ask only whether anything is there. The
// shape must stay alive during the call because queryObject points to it.
int PhysicsWorld::Impl::Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask,
                                bool triggers, std::vector<Collider*>* out) {
  if (out) out->clear();
  overlapScratch.clear();
  queryObject.setCollisionShape(&shape);
  queryObject.setWorldTransform(pose);
  // A fresh stamp makes the marks of earlier queries stale at once, with no pass over the
  // colliders to clear them.
  OverlapCallback cb(*this, &queryObject, mask, triggers, ++visitCounter, overlapScratch);
  if (ProxyLayersFresh()) cb.layerBits = mask;
  cb.Run(*world, queryObject);
  // Contacts arrive in the order of the library's walk; sorting by id gives callers an order that
  // does not depend on it.
  std::sort(overlapScratch.begin(), overlapScratch.end(),
            [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
  if (out)
    for (ColliderRec* r : overlapScratch) out->push_back(r->collider);
  return static_cast<int>(overlapScratch.size());
}

// Needs a candidate with its rec set. A collider that belongs to a body reports the body's game
// object, not its own; without a body the rigidbody is null and the collider's object is used.
void PhysicsWorld::Impl::FillHit(const HitCandidate& c, RaycastHit& hit) const {
  hit = RaycastHit{};
  hit.point = FromBt(c.point);
  hit.normal = FromBt(c.normal);
  hit.distance = c.distance;
  hit.triangleIndex = c.triangle;
  hit.collider = c.rec->collider;
  hit.rigidbody = c.rec->body ? c.rec->body->rb : nullptr;
  hit.gameObject = hit.rigidbody ? &hit.rigidbody->GetGameObject() : &hit.collider->GetGameObject();
}

// --- Public queries ---

namespace {
void RecordCast(CastKind kind, Vector3 origin, Vector3 dir, float length, uint32_t mask,
                const RaycastHit* hit, bool didHit, float hitDistance = 0) {
  if (!CastRecorder::Enabled()) return;
  CastRecord r;
  r.kind = kind;
  r.origin = origin;
  const float dl = dir.Magnitude();
  // dir may have any length, so it is scaled: (0, 0, 2) with length 10 is multiplied by 5 and ends
  // 10 m away. A zero direction leaves the end at the origin.
  r.end = dl > 0 && std::isfinite(length) ? origin + dir * (length / dl) : origin;
  r.layerMask = mask;
  r.hit = didHit;
  if (didHit && hit) {
    r.hitPoint = hit->point;
    r.hitDistance = hit->distance;
  } else if (didHit) {
    r.hitDistance = hitDistance;
  }
  CastRecorder::Record(r);
}
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction q, RaycastHit* hit) {
  Impl& w = *impl_;
  // Cleared before any early return, so a miss or a refused cast never leaves old data in the
  // caller's hit.
  if (hit) *hit = RaycastHit{};
  const btVector3 o = ToBt(origin);
  btVector3 d = ToBt(direction);
  if (!w.QueryValid(o, d, maxDistance)) {
    RecordCast(CastKind::Ray, origin, direction, 0, layerMask, nullptr, false);
    return false;
  }
  w.QuerySync();
  d.normalize();
  const float length = w.ClipLength(o, d, maxDistance, 0);
  const bool found = w.RayQuery(o, d, length, layerMask, w.Triggers(q), false, nullptr) > 0;
  // Stands in when the caller passes no hit, so the record still gets the point and distance.
  RaycastHit local;
  if (found) w.FillHit(w.hitScratch[0], hit ? *hit : local);
  RecordCast(CastKind::Ray, origin, FromBt(d), length, layerMask, hit ? hit : &local, found);
  return found;
}

// Gives at most one hit per collider, nearest first. hits is emptied even when the input is
// refused.
int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                             uint32_t layerMask, QueryTriggerInteraction q,
                             std::vector<RaycastHit>& hits) {
  Impl& w = *impl_;
  hits.clear();
  const btVector3 o = ToBt(origin);
  btVector3 d = ToBt(direction);
  if (!w.QueryValid(o, d, maxDistance)) {
    RecordCast(CastKind::Ray, origin, direction, 0, layerMask, nullptr, false);
    return 0;
  }
  w.QuerySync();
  d.normalize();
  const float length = w.ClipLength(o, d, maxDistance, 0);
  const int n = w.RayQuery(o, d, length, layerMask, w.Triggers(q), true, nullptr);
  for (int i = 0; i < n; ++i) {
    hits.emplace_back();
    w.FillHit(w.hitScratch[i], hits.back());
  }
  // The record holds a single hit; the results are sorted, so the first is the nearest.
  RecordCast(CastKind::Ray, origin, FromBt(d), length, layerMask, n ? &hits[0] : nullptr, n > 0);
  return n;
}

namespace {
// Shared by the three sweeps: validates, clips, sweeps and fills the record.
template <class MakeShape>
bool DoSweep(PhysicsWorld::Impl& w, CastKind kind, Vector3 origin, Quaternion rotation,
             Vector3 direction, float maxDistance, float extent, uint32_t mask,
             QueryTriggerInteraction q, RaycastHit* hit, MakeShape&& make) {
  if (hit) *hit = RaycastHit{};
  const btVector3 o = ToBt(origin);
  btVector3 d = ToBt(direction);
  // One NaN or infinite component makes the sum non-finite, so a single test covers the whole
  // rotation.
  if (!w.QueryValid(o, d, maxDistance) || !std::isfinite(extent) || extent < 0 ||
      !std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) {
    RecordCast(kind, origin, direction, 0, mask, nullptr, false);
    return false;
  }
  w.QuerySync();
  d.normalize();
  const float length = w.ClipLength(o, d, maxDistance, extent);
  // The shape is built only after the input has passed. make returns a reference to a shape kept
  // in w, so it outlives the sweep below.
  const btConvexShape& shape = make();
  btQuaternion rot(rotation.x, rotation.y, rotation.z, rotation.w);
  // An all-zero quaternion cannot be normalised and is taken as no rotation.
  rot = rot.length2() > 1e-12f ? rot.normalized() : btQuaternion::getIdentity();
  HitCandidate c;
  const bool found = w.Sweep(shape, btTransform(rot, o), d, length, mask, w.Triggers(q), c);
  RaycastHit local;
  if (found) w.FillHit(c, hit ? *hit : local);
  RecordCast(kind, origin, FromBt(d), length, mask, hit ? hit : &local, found);
  return found;
}
}  // namespace

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              uint32_t layerMask, QueryTriggerInteraction q, RaycastHit* hit) {
  // A sphere without size is a ray and gets the exact tests. A negative or NaN radius goes on to
  // DoSweep, which refuses it as an extent.
  if (radius == 0) return Raycast(origin, direction, maxDistance, layerMask, q, hit);
  Impl& w = *impl_;
  return DoSweep(w, CastKind::Sphere, origin, Quaternion::Identity(), direction, maxDistance,
                 radius, layerMask, q, hit,
                 [&]() -> const btConvexShape& { return w.querySphere.emplace(radius); });
}

bool PhysicsWorld::BoxCast(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                           Vector3 direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction q, RaycastHit* hit) {
  const Vector3 he{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  if (!Finite(he)) {
    if (hit) *hit = RaycastHit{};
    return false;
  }
  // Only a box with no size at all becomes a ray. One such as (1, 0, 1) stays a box, with its flat
  // side thickened to kMinCastExtent.
  if (he.x == 0 && he.y == 0 && he.z == 0)
    return Raycast(center, direction, maxDistance, layerMask, q, hit);
  Impl& w = *impl_;
  // Half the diagonal, the farthest the box reaches from its centre in any orientation: (1, 2, 2)
  // gives 3.
  const float extent = he.Magnitude();
  return DoSweep(w, CastKind::Box, center, orientation, direction, maxDistance, extent, layerMask,
                 q, hit, [&]() -> const btConvexShape& {
                   btBoxShape& box = w.queryBox.emplace(btVector3(std::max(he.x, kMinCastExtent),
                                                                  std::max(he.y, kMinCastExtent),
                                                                  std::max(he.z, kMinCastExtent)));
                   // A sharp box: the default margin rounds its corners by centimetres.
                   box.setMargin(std::min(box.getMargin(), kQueryBoxMargin));
                   return box;
                 });
}

bool PhysicsWorld::CapsuleCast(Vector3 p1, Vector3 p2, float radius, Vector3 direction,
                               float maxDistance, uint32_t layerMask, QueryTriggerInteraction q,
                               RaycastHit* hit) {
  const Vector3 axis = p2 - p1;
  const float len = axis.Magnitude();
  if (!std::isfinite(len)) {
    if (hit) *hit = RaycastHit{};
    return false;
  }
  // Nearly equal end points give no usable axis, and dividing by len below would be unstable, so
  // the capsule is treated as a sphere at p1.
  if (len < kMinCastExtent)
    return SphereCast(p1, radius, direction, maxDistance, layerMask, q, hit);
  Impl& w = *impl_;
  // The library's capsule stands along its local y axis, so up is turned onto the line from p1 to
  // p2.
  const Quaternion rot = Quaternion::FromToRotation(Vector3::Up(), axis / len);
  return DoSweep(w, CastKind::Capsule, (p1 + p2) * 0.5f, rot, direction, maxDistance,
                 radius + len * 0.5f, layerMask, q, hit, [&]() -> const btConvexShape& {
                   // The height passed is the distance between the cap centres, without the caps:
                   // radius 0.5 and len 2 make a capsule 3 long overall.
                   return w.queryCapsule.emplace(std::max(radius, kMinCastExtent), len);
                 });
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                QueryTriggerInteraction q, std::vector<Collider*>* out) {
  if (out) out->clear();
  if (!Finite(center) || !std::isfinite(radius) || radius < 0) return 0;
  Impl& w = *impl_;
  w.QuerySync();
  // A radius of 0 becomes a tiny sphere, so the call works as a point test.
  auto& s = w.querySphere.emplace(std::max(radius, kMinCastExtent));
  return w.Overlap(s, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask,
                   w.Triggers(q), out);
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                             uint32_t layerMask, QueryTriggerInteraction q,
                             std::vector<Collider*>* out) {
  if (out) out->clear();
  const Vector3 he{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  if (!Finite(center) || !Finite(he)) return 0;
  btQuaternion rot(orientation.x, orientation.y, orientation.z, orientation.w);
  if (!Finite(btVector3(rot.x(), rot.y(), rot.z())) || !std::isfinite(rot.w())) return 0;
  rot = rot.length2() > 1e-12f ? rot.normalized() : btQuaternion::getIdentity();
  Impl& w = *impl_;
  w.QuerySync();
  auto& s =
      w.queryBox.emplace(btVector3(std::max(he.x, kMinCastExtent), std::max(he.y, kMinCastExtent),
                                   std::max(he.z, kMinCastExtent)));
  return w.Overlap(s, btTransform(rot, ToBt(center)), layerMask, w.Triggers(q), out);
}

int PhysicsWorld::OverlapCapsule(Vector3 p0, Vector3 p1, float radius, uint32_t layerMask,
                                 QueryTriggerInteraction q, std::vector<Collider*>* out) {
  if (out) out->clear();
  const Vector3 axis = p1 - p0;
  const float len = axis.Magnitude();
  // p1 needs no test of its own: with a finite p0, a bad p1 makes len non-finite.
  if (!Finite(p0) || !std::isfinite(len) || !std::isfinite(radius) || radius < 0) return 0;
  if (len < kMinCastExtent) return OverlapSphere(p0, radius, layerMask, q, out);
  Impl& w = *impl_;
  w.QuerySync();
  const Quaternion rot = Quaternion::FromToRotation(Vector3::Up(), axis / len);
  auto& s = w.queryCapsule.emplace(std::max(radius, kMinCastExtent), len);
  return w.Overlap(s, btTransform(ToBt(rot), ToBt((p0 + p1) * 0.5f)), layerMask, w.Triggers(q),
                   out);
}

// Tests this one collider and nothing else, so objects in front do not block the ray. Neither
// layers nor the trigger setting are consulted, and the cast is not recorded. c must not be null.
bool PhysicsWorld::ColliderRaycast(const Collider* c, Vector3 origin, Vector3 direction,
                                   float maxDistance, RaycastHit* hit) {
  Impl& w = *impl_;
  if (hit) *hit = RaycastHit{};
  btVector3 d = ToBt(direction);
  const btVector3 o = ToBt(origin);
  // A collider without a record has nothing to test and counts as a miss.
  if (!c->rec_ || !w.QueryValid(o, d, maxDistance)) return false;
  w.QuerySync();
  d.normalize();
  const float length =
      std::isfinite(maxDistance) ? maxDistance : w.ClipLength(o, d, maxDistance, 0);
  HitCandidate cand;
  if (!w.RayTestCollider(*c->rec_, o, d, length, cand)) return false;
  if (hit) w.FillHit(cand, *hit);
  return true;
}

}  // namespace engine
