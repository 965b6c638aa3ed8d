// Internal to the physics layer: the Bullet side of the world. Not for game code.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

// World-wide settings (Physics.cpp); reset with the other statics at scene teardown.
Vector3 GravitySetting();
bool QueriesHitTriggersSetting();
bool AutoSimulationSetting();
const std::array<uint32_t, 32>& LayerMatrixSetting();

inline btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

// Tags in btCollisionObject::getUserIndex().
enum ObjectTag : int { kTagNone = 0, kTagCollider = 1, kTagBody = 2 };

struct BodyRec;

// Each record listens to its transform: a change lists it for the next pick-up, so a pick-up
// looks at what moved and nothing else.
struct ColliderRec final : TransformListener {
  void OnTransformChanged() override;
  PhysicsWorld::Impl* world = nullptr;
  uint64_t order = 0;   // of registration: the order of the world's list of colliders
  bool listed = false;  // in the world's list of moved colliders
  Collider* collider = nullptr;
  CharacterController* character = nullptr;
  int64_t id = 0;
  ShapeDesc desc;
  BodyRec* body = nullptr;  // the body it belongs to, if any
  bool trigger = false;
  bool isChild = false;  // part of the body's compound shape (else its own object)
  int childIndex = -1;
  int layer = 0;
  bool dirty = true;  // shape and object need a rebuild
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object unless a compound child
  // Character capsule: the capsule grown by the skin width, swept by Move.
  std::unique_ptr<btConvexShape> sweepShape;
  // Mesh data (scaled into the collider's frame).
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<float> meshVerts;
  std::vector<int> meshIndices;
  std::vector<btVector3> triNormals;
  // Scaled shape values for the exact ray tests.
  btVector3 halfExtents{0, 0, 0};
  float radius = 0;
  float halfSegment = 0;  // capsule: half the distance between the cap centres
  int axis = 1;
  btTransform localPose = btTransform::getIdentity();  // compound child: pose in the body frame
  Transform* transform = nullptr;
  Transform* parent = nullptr;
  uint64_t stamp = ~0ull;
  Vector3 scale{1, 1, 1};
  uint32_t visit = 0;
  // The contact calls some component of its object or its body's object may override, as bits
  // (1 << Component::ContactCall), while the stamp and the body hold.
  uint8_t hears = 0;
  uint64_t hearsStamp = ~0ull;
  const Rigidbody* hearsBody = nullptr;

  btTransform WorldPose() const;
  bool InWorld() const { return shape != nullptr && (isChild || object != nullptr); }
};

struct BodyRec final : TransformListener {
  void OnTransformChanged() override;
  PhysicsWorld::Impl* world = nullptr;
  uint64_t order = 0;   // of registration: the order of the world's list of bodies
  bool listed = false;  // in the world's list of moved bodies
  Rigidbody* rb = nullptr;
  int64_t id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  // A lone, unrotated collider is the body's shape itself: Bullet drops a compound child's
  // contact whenever its bounds only touch the ground's, so a body resting on a floor would
  // lose the floor for a step now and then.
  bool direct = false;
  std::vector<ColliderRec*> children;  // compound order
  btVector3 com{0, 0, 0};              // centre of mass in the transform's frame
  bool inWorld = false;
  bool dirty = true;
  bool kinematic = false;
  int layer = 0;
  Transform* transform = nullptr;
  uint64_t stamp = ~0ull;
  btVector3 preVelocity{0, 0, 0};
  bool moved = false;  // a move was applied in this step (kinematic bodies)

  btTransform TransformPose() const;  // of the object's transform (no scale)
  btTransform ComOffset() const { return btTransform(btQuaternion::getIdentity(), com); }
};

struct JointRec {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRec* a = nullptr;
  BodyRec* b = nullptr;
  bool dirty = true;
};

// A collider pair touching in this step, as collected from the manifolds.
struct StepPair {
  int64_t ida = 0, idb = 0;  // ida < idb
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  // Seen from a: the contacts (in the step's list of them, from firstContact on), and the
  // impulse on a.
  uint32_t firstContact = 0;
  int contactCount = 0;
  btVector3 impulse{0, 0, 0};
  btVector3 relVelocity{0, 0, 0};  // b's velocity minus a's, before the step
};

// A pair as delivered: a lasting pair keeps its handles from step to step.
struct PairRec {
  int64_t ida = 0, idb = 0;  // ida < idb
  Handle<Collider> a, b;
  bool trigger = false;
  bool entered = false;
  bool removed = false;
  uint32_t firstContact = 0;  // as StepPair's, of this step only
  int contactCount = 0;
  btVector3 impulse{0, 0, 0};
  btVector3 relVelocity{0, 0, 0};
};

// A candidate hit while a query runs.
struct HitCandidate {
  ColliderRec* rec = nullptr;
  float distance = 0;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
  int triangle = 0;
};

// How many of a body's colliders a query's filter lets through.
enum class BodyFilter { None, Some, All };
template <class Wanted>
BodyFilter FilterBody(const BodyRec& b, const Wanted& wanted) {
  size_t n = 0;
  for (const ColliderRec* c : b.children) n += wanted(*c) ? 1 : 0;
  if (n == 0) return BodyFilter::None;
  return n == b.children.size() ? BodyFilter::All : BodyFilter::Some;
}

// A convex sweep whose filter runs in the broad phase, before any narrow-phase test: objects
// the query skips never reach GJK or EPA. A body with only some of its colliders wanted is swept
// here, child by child in the compound's own order, exactly as the library's compound sweep
// would, minus the unwanted children.
struct FilteredSweep : btCollisionWorld::ConvexResultCallback {
  const btConvexShape* castShape = nullptr;
  btTransform from, to;
  float allowedPenetration = 0;

  // The layers a wanted collider is on, as bits: an object none of whose colliders is on one of
  // them is passed over by its proxy's layer bits alone.
  uint32_t layerBits = ~0u;

  virtual bool Wanted(const ColliderRec& r) const = 0;
  virtual bool WantedObject(const btCollisionObject&) const { return true; }
  bool needsCollision(btBroadphaseProxy* proxy) const final;
  // Runs the sweep through the world.
  void Run(const btCollisionWorld& world, const btConvexShape& shape, const btTransform& a,
           const btTransform& b);

 private:
  void SweepChildren(const btCollisionObject& o, const BodyRec& b);
};

// The filter of an overlap test: whole objects in the broad phase, and a body's colliders one
// by one before the compound's narrow phase (through the library's child pair hook, set only
// while the test runs).
struct FilteredContact : btCollisionWorld::ContactResultCallback {
  uint32_t layerBits = ~0u;  // as FilteredSweep's
  virtual bool Wanted(const ColliderRec& r) const = 0;
  virtual bool WantedObject(const btCollisionObject&) const { return true; }
  bool needsCollision(btBroadphaseProxy* proxy) const final;
  void Run(btCollisionWorld& world, btCollisionObject& query);
};

// The world's pair cache. A new overlap whose proxies' layer bits miss each other (see the
// world's pair filter) is turned down here, before the library's path to the filter: bunched
// runners meet each other at every leaf reinsertion.
struct PairCache final : btHashedOverlappingPairCache {
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return nullptr;
    return btHashedOverlappingPairCache::addOverlappingPair(p0, p1);
  }
};

// The world's broad phase. Its ray test (rays and sweeps) passes over the dynamic set when no
// proxy there is on a layer the running query wants: runners bunched on a layer the ground probes
// never look at fill that set, and every probe would visit their leaves one by one only to turn
// each down. The fixed set is then tested exactly as the library does.
struct QueryBroadphase final : btDbvtBroadphase {
  using btDbvtBroadphase::btDbvtBroadphase;
  // The layers the query running now wants (its proxies' layer bits); ~0u for the library's own
  // casts, which are never narrowed.
  uint32_t queryLayers = ~0u;
  // Counted up by the world whenever it adds or removes a proxy or writes a proxy's group.
  uint64_t proxyChanges = 0;

  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  // The library's leaf update, with the walk that offers the moved leaf's overlaps done here:
  // the same leaves in the same order, each counted as an offer, but one whose layer bits miss
  // the leaf's is not handed to the pair cache (which would turn it down), as bunched runners
  // meet each other at every reinsertion.
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  // The layer bits of every proxy in the dynamic set, worked out again when the sets may have
  // changed since the last time.
  uint32_t DynamicLayers();

 private:
  // What the sets' content depends on: a pass of the broad phase (moves leaves to the fixed set),
  // new proxies, the leaf counts (a fixed leaf that moves goes to the dynamic set) and the world's
  // own changes.
  struct Stamp {
    int pass = -1, created = -1, dynamicLeaves = -1, fixedLeaves = -1;
    uint64_t changes = ~0ull;
    bool operator==(const Stamp&) const = default;
  };
  Stamp stamp_;
  uint32_t dynamicLayers_ = ~0u;
  btAlignedObjectArray<const btDbvtNode*> stack_;
  std::vector<const btDbvtNode*> offerStack_;
  // The dynamic set's proxies on a layer of meetingMask_, as of meetingStamp_.
  Stamp meetingStamp_;
  int meetingMask_ = 0;
  std::vector<btDbvtProxy*> meeting_;
  struct Hit {
    btDbvtProxy* proxy;
    std::vector<uint8_t> path;  // from the root: 0 for a second child, walked first
  };
  std::vector<Hit> hits_;
  Stamp Now() const;
  void OfferOverlaps(const btDbvtNode* root, const btDbvtNode* leaf);
  void OfferMeeting(const btDbvtNode* leaf);
  const std::vector<btDbvtProxy*>& DynamicMeeting(int mask);
};

}  // namespace engine::detail

namespace engine {

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();
  void Clear();  // lets go of every component and Bullet object

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  detail::PairCache pairCache;
  detail::QueryBroadphase broadphase{&pairCache};
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  } filter;

  std::vector<std::unique_ptr<detail::ColliderRec>> colliders;
  std::vector<std::unique_ptr<detail::BodyRec>> bodies;
  std::vector<std::unique_ptr<detail::JointRec>> joints;
  bool bindingsDirty = true;
  bool anyDirty = true;
  std::array<uint32_t, 32> builtMatrix{};
  int64_t stepCount = 0;
  uint32_t visitCounter = 0;

  std::vector<detail::PairRec> live;
  std::vector<detail::PairRec> nextLive;
  std::vector<detail::StepPair> scratch;
  std::vector<detail::PairRec> exits;
  std::vector<detail::PairRec> pendingExits;
  std::vector<ContactPoint> contactScratch;  // of the records in scratch, as collected
  std::vector<ContactPoint> contacts;        // of the step's records, once merged
  int delivering = 0;
  std::vector<std::vector<Handle<Component>>> recipientStack;
  int recipientDepth = 0;

  // Query scratch (kept so that casts do not allocate).
  std::vector<detail::HitCandidate> hitScratch;
  std::vector<detail::ColliderRec*> overlapScratch;
  std::vector<detail::ColliderRec*> touchedScratch;
  std::optional<btSphereShape> querySphere;
  std::optional<btBoxShape> queryBox;
  std::optional<btCapsuleShape> queryCapsule;
  btCollisionObject queryObject;

  uint64_t syncedClock = 0;
  uint64_t registrations = 0;
  // Records whose transform (or an ancestor) or layer changed since the last pick-up.
  std::vector<detail::ColliderRec*> movedColliders;
  std::vector<detail::BodyRec*> movedBodies;
  std::vector<detail::ColliderRec*> syncColliders;  // scratch of the pick-up
  std::vector<detail::BodyRec*> syncBodies;
  void Unlist(detail::ColliderRec& r);
  void Unlist(detail::BodyRec& b);

  // --- Building ---
  void Sync();
  void QuerySync();
  // Whether every proxy's layer bits (its colliders' layers, in its filter group) hold now. A layer
  // changed with nothing moved since is listed but not yet picked up.
  bool ProxyLayersFresh() const { return movedColliders.empty() && movedBodies.empty(); }
  void Rebind();
  void BuildCollider(detail::ColliderRec& r);
  void RemoveColliderObject(detail::ColliderRec& r);
  void TakeBodyOut(detail::BodyRec& b);
  void BuildBody(detail::BodyRec& b);
  void PlaceBody(detail::BodyRec& b, bool keepInterpolation);
  void PlaceObject(detail::ColliderRec& r);
  void DestroyJoint(detail::JointRec& j);
  void BuildJoint(detail::JointRec& j);
  void RebuildAll();
  detail::BodyRec* FindBody(Collider* c) const;
  void ApplyMaterial(btCollisionObject& o, const PhysicMaterial& m) const;

  // --- Stepping ---
  void Step(float dt);
  void Integrate(detail::BodyRec& b, float dt);
  void WriteBack();
  void CollectPairs();
  // Rigid bodies touching a character capsule, added to the step's contact records.
  void CollectCapsuleTouches();
  void DeliverPairs();
  void FlushPendingExits();
  void DeliverPair(detail::PairRec& p, int phase);  // 0 enter, 1 stay, 2 exit
  void DropPairsOf(Collider* c);
  // Whether some component of the collider's object or its body's object may override the call.
  bool MayHear(const Collider& self, Component::ContactCall kind);
  template <class F>
  void ForRecipients(Collider& self, Component::ContactCall kind, F&& call);

  // --- Queries ---
  detail::ColliderRec* Resolve(const btCollisionObject* o, int index) const;
  bool QueryValid(const btVector3& origin, const btVector3& dir, float maxDistance) const;
  float ClipLength(const btVector3& origin, const btVector3& dir, float maxDistance,
                   float extent) const;
  bool RayTestCollider(const detail::ColliderRec& r, const btVector3& from, const btVector3& dir,
                       float maxT, detail::HitCandidate& out) const;
  int RayQuery(const btVector3& from, const btVector3& dir, float length, uint32_t mask,
               bool triggers, bool all, const detail::ColliderRec* exclude);
  bool Sweep(const btConvexShape& shape, const btTransform& from, const btVector3& dir,
             float length, uint32_t mask, bool triggers, detail::HitCandidate& out);
  int Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask, bool triggers,
              std::vector<Collider*>* out);
  void FillHit(const detail::HitCandidate& c, RaycastHit& hit) const;
  bool Triggers(QueryTriggerInteraction q) const;

  // --- Character capsule ---
  CollisionFlags Move(CharacterController& cc, Vector3 displacement);
};

}  // namespace engine
