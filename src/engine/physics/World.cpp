// Building the Bullet side from the components, stepping it, and the contact calls.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleContacts.h"
#include "engine/physics/GroundContacts.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WorldImpl.h"

namespace engine {
using namespace detail;

namespace {
constexpr float kMinMass = 1e-7f;    // kg; a body never gets an infinite inverse mass
constexpr float kMinExtent = 1e-4f;  // m; degenerate shapes are this thin instead
// m; Bullet rounds box edges by the margin in sweeps and contacts; its default 0.04 shows.
constexpr float kBoxMargin = 0.01f;
constexpr float kDirectShapeAngle = 1e-4f;        // rad; a lone collider turned less is unrotated
constexpr float kSleepLinear = 0.1f;              // m/s below which a body may fall asleep
constexpr float kSleepAngular = 0.1f;             // rad/s
constexpr float kContactReportDistance = 0.005f;  // m; solid contacts closer than this count
constexpr float kCcdSweptFraction = 0.4f;         // of the body's smallest extent

bool Finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Returns a unit quaternion whatever the input. The test is written as !(n > 1e-12f) so that NaN
// fails it too, and infinity is caught by the second test; in these cases, and for a zero
// quaternion, the identity is used. Example: (0, 0, 0, 2) gives n = 4 and inv = 0.5, hence (0, 0,
// 0, 1).
btQuaternion SafeRotation(Quaternion q) {
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (!(n > 1e-12f) || !std::isfinite(n)) return btQuaternion::getIdentity();
  const float inv = 1.0f / std::sqrt(n);
  return btQuaternion(q.x * inv, q.y * inv, q.z * inv, q.w * inv);
}

btTransform PoseFromTransform(const Collider& c, const ShapeDesc& d) {
  const Transform& t = c.GetTransform();
  // An upright shape ignores its object's rotation: the centre is only scaled and added along
  // world axes, and the pose has no turn. Other shapes take the full transform, rotation included.
  if (d.upright) {
    const Vector3 p = t.Position() + Vector3::Scale(d.center, t.LossyScale());
    return btTransform(btQuaternion::getIdentity(), ToBt(p));
  }
  return btTransform(SafeRotation(t.Rotation()), ToBt(t.TransformPoint(d.center)));
}

Vector3 AbsScale(const Transform& t) {
  const Vector3 s = t.LossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Works on the sizes BuildCollider has already scaled; BuildBody uses the result to weight the
// centre of mass and to share out the mass. A capsule is a cylinder plus two half spheres: radius
// 0.5 with half segment 0.5 gives 0.785 + 0.524 = 1.309. Meshes count 0, as they do not join a
// body's compound.
float Volume(const ColliderRec& r) {
  switch (r.desc.kind) {
    case ShapeKind::Box:
      return 8.0f * r.halfExtents.x() * r.halfExtents.y() * r.halfExtents.z();
    case ShapeKind::Sphere:
      return 4.0f / 3.0f * engine::kPi * r.radius * r.radius * r.radius;
    case ShapeKind::Capsule:
      return engine::kPi * r.radius * r.radius * (2.0f * r.halfSegment) +
             4.0f / 3.0f * engine::kPi * r.radius * r.radius * r.radius;
    case ShapeKind::Mesh:
      return 0.0f;
  }
  return 0.0f;
}

float Combine(PhysicMaterialCombine mode, float a, float b) {
  switch (mode) {
    case PhysicMaterialCombine::Average:
      return 0.5f * (a + b);
    case PhysicMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
      return a * b;
    case PhysicMaterialCombine::Maximum:
      return std::max(a, b);
  }
  // Reached when the four stored bits hold a value that matches no enumerator; such a mode
  // averages.
  return 0.5f * (a + b);
}

// userIndex2 holds the two combine modes: friction in bits 0-3, bounce in bits 4-7.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  const auto ma = static_cast<PhysicMaterialCombine>(a->getUserIndex2() & 0xF);
  const auto mb = static_cast<PhysicMaterialCombine>(b->getUserIndex2() & 0xF);
  // When the two materials disagree, the mode with the higher enumerator value wins. Every mode is
  // symmetric in its two values, so the result does not depend on which object Bullet passes
  // first.
  return Combine(std::max(ma, mb), a->getFriction(), b->getFriction());
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  // Example of the packing done by ApplyMaterial: friction mode 1 and bounce mode 2 are stored as
  // 1 | (2 << 4) = 33; here 33 >> 4 gives back 2, while the friction side reads 33 & 15 = 1.
  const auto ma = static_cast<PhysicMaterialCombine>((a->getUserIndex2() >> 4) & 0xF);
  const auto mb = static_cast<PhysicMaterialCombine>((b->getUserIndex2() >> 4) & 0xF);
  return Combine(std::max(ma, mb), a->getRestitution(), b->getRestitution());
}

struct ObjectInfo {
  const BodyRec* body = nullptr;
  bool trigger = false;
  bool moving = false;   // a body (dynamic or kinematic) or a character capsule
  bool dynamic = false;  // takes part in the dynamics as a non-kinematic body
  bool character = false;
  int layer = 0;
};

// Reads the two tags set by BuildCollider and BuildBody, which say what type the user pointer has;
// an object with neither tag keeps the defaults. A collider with an object of its own reports its
// body but is not dynamic, even when that body is, because its Bullet object is a kinematic one
// that merely follows.
ObjectInfo Describe(const btCollisionObject* o) {
  ObjectInfo i;
  if (o->getUserIndex() == kTagBody) {
    const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
    i.body = b;
    i.moving = true;
    i.dynamic = !b->kinematic;
    i.layer = b->layer;
  } else if (o->getUserIndex() == kTagCollider) {
    const auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
    i.body = r->body;
    i.trigger = r->trigger;
    i.character = r->character != nullptr;
    i.moving = r->body != nullptr || i.character;
    i.layer = r->layer;
  }
  return i;
}

// A proxy's filter group holds its colliders' layers as bits (a body's: its children's, as they
// are now), so that queries pass over it by mask without looking at the object, and the layer
// the pair rule reads (the body's own, as built). Never 0: the library's own callbacks read it as
// a group.
int ProxyGroup(uint32_t layers) {
  return layers ? static_cast<int>(layers) : btBroadphaseProxy::DefaultFilter;
}
int BodyGroup(const BodyRec& b) {
  // Example: a body built on layer 3 with one child now on layer 5 gives 8 | 32 = 40.
  uint32_t layers = 1u << b.layer;
  for (const ColliderRec* c : b.children)
    layers |= 1u << (c->collider->GetGameObject().Layer() & 31);
  return ProxyGroup(layers);
}

bool LayersCollide(int a, int b) {
  // Row a, bit b of the matrix; masking with 31 keeps both the index and the shift in range.
  return (LayerMatrixSetting()[a & 31] >> (b & 31)) & 1u;
}

// A proxy's filter mask: the layers its own layer meets (the matrix is symmetric: layers are
// ignored both ways), so that two proxies whose group and mask miss each other are a pair the
// rule turns down.
int ProxyMask(int layer) {
  return static_cast<int>(LayerMatrixSetting()[layer & 31]);
}
}  // namespace

// --- Records ---

btTransform ColliderRec::WorldPose() const {
  // A compound child has no object of its own, so its pose is the body's Bullet pose times its
  // place relative to the centre of mass. A collider with its own object uses that object's pose,
  // and one with neither yet gets the identity.
  if (isChild && body && body->body) return body->body->getWorldTransform() * localPose;
  if (object) return object->getWorldTransform();
  return btTransform::getIdentity();
}

// The pose of the object itself, not of the centre of mass. Bullet keeps a body at its centre of
// mass, so callers multiply by ComOffset() on the way in and by its inverse on the way out.
btTransform BodyRec::TransformPose() const {
  return btTransform(SafeRotation(transform->Rotation()), ToBt(transform->Position()));
}

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                         btBroadphaseProxy* p1) const {
  // The layer rule by the proxies' bits, before either object is looked at: runners, which
  // never meet each other, are turned down here however tightly they bunch.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const ObjectInfo a = Describe(o0);
  const ObjectInfo b = Describe(o1);
  // A body does not meet the triggers and meshes that ride on it. The null test matters: a
  // character capsule and a static trigger both have no body, and would otherwise count as parts
  // of the same one and never pair.
  if (a.body && a.body == b.body) return false;
  // The bit test above is only a first sieve. A body's group also carries its children's layers,
  // so two bodies can pass it through those extra bits; here the bodies' own recorded layers
  // decide.
  if (!LayersCollide(a.layer, b.layer)) return false;
  // A trigger pair needs one side that moves, a kinematic body or a character included. A solid
  // pair needs a dynamic body, so a kinematic body against a static wall makes no pair.
  if (a.trigger || b.trigger) return a.moving || b.moving;
  return a.dynamic || b.dynamic;
}

// --- World ---

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  RegisterCapsuleContacts(dispatcher);
  world = MakeDynamicsWorld(dispatcher, broadphase, solver, config);
  // Gravity, forces and drag are integrated by us so that each force mode is exact.
  world->setGravity(btVector3(0, 0, 0));
  // Bullet then refreshes the bounds of active objects only during a step. Anything moved by hand
  // while inactive needs its own updateSingleAabb call, which PlaceObject and PlaceBody make.
  world->setForceUpdateAllAabbs(false);
  // Penetration is pushed out by position, not by velocity: a resting runner must read a
  // vertical speed of zero, not a rebound.
  world->getSolverInfo().m_splitImpulse = true;
  // The threshold is compared with a signed contact distance, negative when overlapping. At 0 the
  // split impulse handles even the shallowest overlap, where Bullet's default leaves those to the
  // velocity solver.
  world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
  world->getPairCache()->setOverlapFilterCallback(&filter);
  // These two callbacks are globals of Bullet, shared by all worlds in the process. They rely on
  // the bits ApplyMaterial puts in userIndex2.
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
  // Sync compares this copy with the live setting to notice that the layer matrix was changed, and
  // then rebuilds everything.
  builtMatrix = LayerMatrixSetting();
  recipientStack.resize(4);
}

PhysicsWorld::Impl::~Impl() {
  Clear();
}

// Takes things apart in the order of their dependence: constraints refer to bodies, and bodies
// refer to the colliders' shapes. Listeners are removed before the records die, so no transform
// keeps a pointer to one, and the components' back pointers are nulled because the components can
// outlive this object.
void PhysicsWorld::Impl::Clear() {
  for (auto& j : joints) {
    DestroyJoint(*j);
    j->joint->rec_ = nullptr;
    j->joint->world_ = nullptr;
  }
  for (auto& b : bodies) {
    TakeBodyOut(*b);
    b->transform->RemoveListener(b.get());
    b->rb->rec_ = nullptr;
    b->rb->world_ = nullptr;
  }
  for (auto& c : colliders) {
    RemoveColliderObject(*c);
    c->transform->RemoveListener(c.get());
    c->collider->rec_ = nullptr;
    c->collider->world_ = nullptr;
  }
  joints.clear();
  bodies.clear();
  colliders.clear();
  movedBodies.clear();
  movedColliders.clear();
  live.clear();
  pendingExits.clear();
}

namespace {
// The last world looked up; cleared by its destructor, so it never dangles. Saves the system
// lookup (a hash of the type) on every static query.
PhysicsWorld* g_lastWorld = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() {
  if (g_lastWorld == this) g_lastWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
  Scene* s = Scene::Current();
  if (!s) return nullptr;
  // The remembered world counts only while its own scene is the current one; after a change of
  // scene the lookup runs again and replaces it.
  if (g_lastWorld && &g_lastWorld->scene_ == s) return g_lastWorld;
  g_lastWorld = &s->System<PhysicsWorld>();
  return g_lastWorld;
}

void PhysicsWorld::OnPhysicsStep(float dt) {
  if (AutoSimulationSetting()) impl_->Step(dt);
}
// Steps whatever the automatic simulation setting says, whereas OnPhysicsStep does nothing when
// that setting is off.
void PhysicsWorld::Simulate(float dt) {
  impl_->Step(dt);
}
void PhysicsWorld::OnSceneTeardown() {
  // The old world goes first: two worlds' contact pools at once would set the process's peak.
  impl_.reset();
  impl_ = std::make_unique<Impl>(*this);
}
void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
}
const btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() const {
  return *impl_->world;
}
int64_t PhysicsWorld::StepCount() const {
  return impl_->stepCount;
}

// --- Registration ---

void PhysicsWorld::Add(Collider* c) {
  // Adding twice is harmless. Nothing is built here: the two flags leave binding and building to
  // the next Sync, so many components can be added for the price of one pass.
  if (c->rec_) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = c;
  rec->character = dynamic_cast<CharacterController*>(c);
  rec->id = c->InstanceId();
  rec->transform = &c->GetTransform();
  rec->world = impl_.get();
  // Colliders and bodies draw from one rising counter, so sorting records by order gives back the
  // order in which they were registered, which is also the order of the lists.
  rec->order = ++impl_->registrations;
  rec->transform->AddListener(rec.get());
  c->rec_ = rec.get();
  c->world_ = this;
  impl_->colliders.push_back(std::move(rec));
  impl_->bindingsDirty = true;
  impl_->anyDirty = true;
}

void PhysicsWorld::Remove(Collider* c) {
  ColliderRec* r = c->rec_;
  if (!r) return;
  // Must come while c->rec_ is still set: outside a delivery this runs the exit calls at once, and
  // ForRecipients reads the record to find the components on the body's object.
  impl_->DropPairsOf(c);
  if (r->body) {
    // The body's compound holds a raw pointer to this collider's shape, so the body leaves the
    // world before the record that owns the shape is erased. The next Sync builds it again from
    // the colliders that remain.
    impl_->TakeBodyOut(*r->body);
    r->body->dirty = true;
  }
  impl_->RemoveColliderObject(*r);
  // The record may be waiting in movedColliders; left there, it would be a dangling pointer at the
  // next Sync.
  impl_->Unlist(*r);
  r->transform->RemoveListener(r);
  auto& v = impl_->colliders;
  v.erase(std::find_if(v.begin(), v.end(), [r](const auto& p) { return p.get() == r; }));
  c->rec_ = nullptr;
  c->world_ = nullptr;
  impl_->anyDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  if (!c->rec_) return;
  c->rec_->dirty = true;
  impl_->anyDirty = true;
}

void PhysicsWorld::Add(Rigidbody* b) {
  if (b->rec_) return;
  auto rec = std::make_unique<BodyRec>();
  rec->rb = b;
  rec->id = b->InstanceId();
  rec->transform = &b->GetTransform();
  rec->world = impl_.get();
  rec->order = ++impl_->registrations;
  rec->transform->AddListener(rec.get());
  b->rec_ = rec.get();
  b->world_ = this;
  impl_->bodies.push_back(std::move(rec));
  impl_->bindingsDirty = true;
  impl_->anyDirty = true;
}

void PhysicsWorld::Remove(Rigidbody* b) {
  BodyRec* r = b->rec_;
  if (!r) return;
  if (r->body) {
    // The Bullet body dies with the record, so its velocities are saved in the component.
    // BuildBody loads them into the new Bullet body if the component enters a world again.
    b->velocity_ = FromBt(r->body->getLinearVelocity());
    b->angularVelocity_ = FromBt(r->body->getAngularVelocity());
  }
  impl_->TakeBodyOut(*r);
  for (auto& j : impl_->joints)
    if (j->a == r || j->b == r) {
      impl_->DestroyJoint(*j);
      j->dirty = true;
    }
  for (auto& c : impl_->colliders)
    if (c->body == r) {
      // Cleared so that no collider points at the record erased below. Rebind may then find
      // another body higher in the hierarchy; failing that, the collider is built again as a
      // static one.
      c->body = nullptr;
      c->dirty = true;
    }
  impl_->Unlist(*r);
  r->transform->RemoveListener(r);
  auto& v = impl_->bodies;
  v.erase(std::find_if(v.begin(), v.end(), [r](const auto& p) { return p.get() == r; }));
  b->rec_ = nullptr;
  b->world_ = nullptr;
  impl_->bindingsDirty = true;
  impl_->anyDirty = true;
}

// With rebuild set, the next Sync builds the Bullet side anew. Without it, waking is enough for
// settings that Integrate reads live, such as drag or gravity; a sleeping body is skipped there
// and would not respond to the new value.
void PhysicsWorld::BodyChanged(Rigidbody* b, bool rebuild) {
  BodyRec* r = b->rec_;
  if (!r) return;
  if (rebuild) {
    r->dirty = true;
    impl_->anyDirty = true;
  } else if (r->body) {
    r->body->activate(true);
  }
}

void PhysicsWorld::Teleport(Rigidbody* b) {
  // Syncing first matters because the body may not be built yet or may be waiting for a rebuild.
  // It is then placed with its interpolation pose, so the jump is not read as motion.
  impl_->Sync();
  if (b->rec_ && b->rec_->inWorld) impl_->PlaceBody(*b->rec_, false);
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody* b) const {
  // The Bullet body outlives a TakeBodyOut, so the live value is also right between removal and
  // rebuild. The component's stored value serves only when no Bullet body exists.
  return b->rec_ && b->rec_->body ? FromBt(b->rec_->body->getLinearVelocity()) : b->velocity_;
}
Vector3 PhysicsWorld::BodyAngularVelocity(const Rigidbody* b) const {
  return b->rec_ && b->rec_->body ? FromBt(b->rec_->body->getAngularVelocity())
                                  : b->angularVelocity_;
}
void PhysicsWorld::SetBodyVelocity(Rigidbody* b, Vector3 v) {
  if (b->rec_ && b->rec_->body && !b->rec_->kinematic) {
    // The factor is 0 on frozen axes and 1 on the others: setting (1, 2, 3) with Y frozen gives
    // (1, 0, 3). Kinematic bodies are left alone, since their motion comes from their poses.
    b->rec_->body->setLinearVelocity(ToBt(v) * b->rec_->body->getLinearFactor());
    b->rec_->body->activate(true);
  }
}
void PhysicsWorld::SetBodyAngularVelocity(Rigidbody* b, Vector3 w) {
  if (b->rec_ && b->rec_->body && !b->rec_->kinematic) {
    b->rec_->body->setAngularVelocity(ToBt(w) * b->rec_->body->getAngularFactor());
    b->rec_->body->activate(true);
  }
}
void PhysicsWorld::WakeUp(Rigidbody* b, bool awake) {
  if (!b->rec_ || !b->rec_->body || b->rec_->kinematic) return;
  if (awake) {
    b->rec_->body->activate(true);
  } else {
    // Velocities are zeroed first, so that a body put to sleep does not take up its old motion
    // when something wakes it.
    b->rec_->body->setLinearVelocity(btVector3(0, 0, 0));
    b->rec_->body->setAngularVelocity(btVector3(0, 0, 0));
    b->rec_->body->setActivationState(ISLAND_SLEEPING);
  }
}
bool PhysicsWorld::IsSleeping(const Rigidbody* b) const {
  return b->rec_ && b->rec_->body && !b->rec_->kinematic && !b->rec_->body->isActive();
}
Vector3 PhysicsWorld::WorldCenterOfMass(const Rigidbody* b) const {
  // The origin of the Bullet body is the centre of mass, since BuildBody shifts the children
  // around it. Before the body is built, the object's position stands in.
  if (b->rec_ && b->rec_->body) return FromBt(b->rec_->body->getWorldTransform().getOrigin());
  return b->GetTransform().Position();
}

void PhysicsWorld::Add(Joint* j) {
  if (j->rec_) return;
  auto rec = std::make_unique<JointRec>();
  rec->joint = j;
  j->rec_ = rec.get();
  j->world_ = this;
  impl_->joints.push_back(std::move(rec));
  impl_->anyDirty = true;
}
void PhysicsWorld::Remove(Joint* j) {
  JointRec* r = j->rec_;
  if (!r) return;
  impl_->DestroyJoint(*r);
  auto& v = impl_->joints;
  v.erase(std::find_if(v.begin(), v.end(), [r](const auto& p) { return p.get() == r; }));
  j->rec_ = nullptr;
  j->world_ = nullptr;
}
void PhysicsWorld::JointChanged(Joint* j) {
  if (!j->rec_) return;
  // The constraint goes at once and is built with the new settings in the next Sync, so between
  // the two the bodies are not joined.
  impl_->DestroyJoint(*j->rec_);
  j->rec_->dirty = true;
  impl_->anyDirty = true;
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider* c) const {
  const ColliderRec* r = c->rec_;
  if (!r) return nullptr;
  // While bindings are out of date the recorded body may be wrong, so the hierarchy is walked
  // instead. That gives the right answer without a Sync, and so without changing the world from a
  // const lookup. A character never has a body.
  if (!impl_->bindingsDirty) return r->body ? r->body->rb : nullptr;
  const BodyRec* b = r->character ? nullptr : impl_->FindBody(r->collider);
  return b ? b->rb : nullptr;
}

Bounds PhysicsWorld::ColliderBounds(const Collider* c) const {
  impl_->QuerySync();
  const ColliderRec* r = c->rec_;
  // With no shape, such as an unregistered collider or a mesh without usable triangles, the bounds
  // are a point at the object's position.
  if (!r || !r->shape) return Bounds{c->GetTransform().Position(), Vector3::Zero()};
  btVector3 mn, mx;
  r->shape->getAabb(r->WorldPose(), mn, mx);
  // Bullet grows convex bounds by the collision margin; the exact shape values are better.
  if (r->desc.kind != ShapeKind::Mesh) {
    const btTransform pose = r->WorldPose();
    btVector3 local = r->halfExtents;
    if (r->desc.kind == ShapeKind::Sphere) local = btVector3(r->radius, r->radius, r->radius);
    if (r->desc.kind == ShapeKind::Capsule) {
      local = btVector3(r->radius, r->radius, r->radius);
      local[r->axis] += r->halfSegment;
    }
    // The absolute rotation matrix times the half extents gives the world half extents of a turned
    // box. Example: (1, 0.5, 0.5) turned 90 degrees about Z becomes (0.5, 1, 0.5).
    const btMatrix3x3 abs = pose.getBasis().absolute();
    const btVector3 ext(abs[0].dot(local), abs[1].dot(local), abs[2].dot(local));
    mn = pose.getOrigin() - ext;
    mx = pose.getOrigin() + ext;
  }
  return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

// --- Building ---

BodyRec* PhysicsWorld::Impl::FindBody(Collider* c) const {
  // The search starts at the collider's own object and goes up, so the nearest body wins. A
  // Rigidbody without a record is not in the world and is passed over, and the search goes on
  // above it.
  for (Transform* t = &c->GetTransform(); t; t = t->Parent()) {
    if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>())
      if (rb->rec_) return rb->rec_;
  }
  return nullptr;
}

// Negative friction is raised to 0 and bounce is kept within 0 to 1, as a bounce above 1 would add
// energy at each hit. Only the dynamic friction is passed on.
void PhysicsWorld::Impl::ApplyMaterial(btCollisionObject& o, const PhysicMaterial& m) const {
  o.setFriction(std::max(0.0f, m.dynamicFriction));
  o.setRestitution(std::clamp(m.bounciness, 0.0f, 1.0f));
  o.setUserIndex2(static_cast<int>(m.frictionCombine) | (static_cast<int>(m.bounceCombine) << 4));
}

void PhysicsWorld::Impl::Rebind() {
  for (auto& c : colliders) {
    BodyRec* b = c->character ? nullptr : FindBody(c->collider);
    if (b != c->body) {
      // The old body's compound still holds this collider's shape, so that body is taken out
      // before the collider is built again. Old and new body are both marked, since each must
      // gather its children afresh.
      if (c->body) {
        TakeBodyOut(*c->body);
        c->body->dirty = true;
      }
      c->body = b;
      if (b) b->dirty = true;
      c->dirty = true;
    }
    // Remembered so that Sync can tell a change of parent, which may change the body, from a plain
    // move.
    c->parent = c->transform->Parent();
  }
  bindingsDirty = false;
}

void PhysicsWorld::Impl::RemoveColliderObject(ColliderRec& r) {
  if (r.object) {
    world->removeCollisionObject(r.object.get());
    ++broadphase.proxyChanges;
    r.object.reset();
  }
}

// Takes the body out of the world and marks it for building. The btRigidBody itself is kept, which
// is how velocity survives a rebuild. Joints go first, because a constraint refers to the body. A
// second call is harmless, as inWorld is then false.
void PhysicsWorld::Impl::TakeBodyOut(BodyRec& b) {
  for (auto& j : joints)
    if (j->a == &b || j->b == &b) {
      DestroyJoint(*j);
      j->dirty = true;
    }
  if (b.inWorld) {
    world->removeRigidBody(b.body.get());
    ++broadphase.proxyChanges;
  }
  b.inWorld = false;
  // The colliders stay the body's children: a body rebuilt for its own settings (kinematic,
  // constraints) gathers them again.
  for (ColliderRec* c : b.children) c->childIndex = -1;
  b.children.clear();
  // The kept body must not point at the compound freed on the next line; BuildBody gives it a new
  // shape.
  if (b.body) b.body->setCollisionShape(nullptr);
  b.compound.reset();
  b.dirty = true;
  anyDirty = true;
}

void PhysicsWorld::Impl::BuildCollider(ColliderRec& r) {
  // The order is that of use: the object points at the shape, and a mesh shape points at
  // meshArray. Each user goes before what it uses.
  RemoveColliderObject(r);
  r.shape.reset();
  r.sweepShape.reset();
  r.meshArray.reset();
  r.isChild = false;
  r.childIndex = -1;
  r.desc = r.collider->Describe();
  r.trigger = r.character ? false : r.collider->IsTrigger();
  r.layer = r.collider->GetGameObject().Layer() & 31;
  r.scale = AbsScale(*r.transform);
  // Scale, stamp and parent record the state this build was made from; Sync compares them with the
  // transform to choose between nothing, a move and a rebuild.
  r.stamp = r.transform->ChangeStamp();
  r.parent = r.transform->Parent();
  r.dirty = false;
  const Vector3 s = r.scale;
  const ShapeDesc& d = r.desc;
  switch (d.kind) {
    case ShapeKind::Box: {
      // Sizes may be negative and are taken by magnitude; a flat side gets the minimum. Example:
      // size (2, 1, 0) at scale 1.5 gives half extents (1.5, 0.75, 0.0001).
      const btVector3 he(std::max(kMinExtent, std::fabs(d.size.x) * 0.5f * s.x),
                         std::max(kMinExtent, std::fabs(d.size.y) * 0.5f * s.y),
                         std::max(kMinExtent, std::fabs(d.size.z) * 0.5f * s.z));
      r.halfExtents = he;
      auto box = std::make_unique<btBoxShape>(he);
      // The box's constructor may already have chosen a smaller margin because the box is thin,
      // and min keeps that one.
      box->setMargin(std::min(kBoxMargin, box->getMargin()));
      r.shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere: {
      // The largest axis scale sets the radius, so a sphere stays round under uneven scale.
      r.radius = std::max(kMinExtent, std::fabs(d.radius) * std::max({s.x, s.y, s.z}));
      r.shape = std::make_unique<ContactShape<btSphereShape>>(r.radius);
      break;
    }
    case ShapeKind::Capsule: {
      const int axis = std::clamp(d.axis, 0, 2);
      const float axial = d.upright ? s.y : s[axis];
      float radial = 0;
      for (int i = 0; i < 3; ++i)
        if (i != axis) radial = std::max(radial, s[i]);
      r.axis = d.upright ? 1 : axis;
      r.radius = std::max(kMinExtent, std::fabs(d.radius) * radial);
      // The height includes both caps. Example: radius 0.5, height 2 along Y, scale (1, 2, 1): the
      // radius stays 0.5 and the half segment is 2 * 2 * 0.5 - 0.5 = 1.5. A height below the
      // diameter gives 0, and the capsule is a sphere.
      r.halfSegment = std::max(0.0f, std::fabs(d.height) * axial * 0.5f - r.radius);
      const float seg = 2.0f * r.halfSegment;
      if (r.axis == 0)
        r.shape = std::make_unique<ContactShape<btCapsuleShapeX>>(r.radius, seg);
      else if (r.axis == 2)
        r.shape = std::make_unique<ContactShape<btCapsuleShapeZ>>(r.radius, seg);
      else
        r.shape = std::make_unique<ContactShape<btCapsuleShape>>(r.radius, seg);
      if (r.character) {
        // The sweep shape is wider by the skin but has the same segment, so it surrounds the solid
        // capsule at an even distance.
        const float skin = std::max(0.0f, r.character->SkinWidth());
        r.sweepShape = std::make_unique<btCapsuleShape>(r.radius + skin, seg);
      }
      break;
    }
    case ShapeKind::Mesh: {
      // Bullet's mesh array keeps pointers into these vectors instead of copying them, so they may
      // change only while no shape uses them; the old shape was dropped above.
      r.meshVerts.clear();
      r.meshIndices.clear();
      r.triNormals.clear();
      if (!d.mesh) break;
      const Vector3 sc = Vector3::Scale(d.center, s);
      const Vector3 ls = r.transform->LossyScale();
      const bool mirrored = ls.x * ls.y * ls.z < 0;
      for (const Vector3& v : d.mesh->vertices) {
        const Vector3 w = Vector3::Scale(v, ls) + sc;
        r.meshVerts.insert(r.meshVerts.end(), {w.x, w.y, w.z});
      }
      const int nv = static_cast<int>(d.mesh->vertices.size());
      const auto& tri = d.mesh->triangles;
      for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        int a = tri[i], b = tri[i + 1], c = tri[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
        // An odd number of negative scale axes turns triangles inside out, as (-1, 1, 1) does.
        // Swapping two corners restores the winding, so that normals face the same side of the
        // surface as before.
        if (mirrored) std::swap(b, c);
        const btVector3 va(r.meshVerts[3 * a], r.meshVerts[3 * a + 1], r.meshVerts[3 * a + 2]);
        const btVector3 vb(r.meshVerts[3 * b], r.meshVerts[3 * b + 1], r.meshVerts[3 * b + 2]);
        const btVector3 vc(r.meshVerts[3 * c], r.meshVerts[3 * c + 1], r.meshVerts[3 * c + 2]);
        btVector3 n = (vb - va).cross(vc - va);
        // The cross product's length is twice the triangle's area. The skip comes before both
        // inserts below, which keeps the lists in step: triangle k has its corners at 3k to 3k + 2
        // in meshIndices and its normal at triNormals[k].
        if (n.length2() < 1e-20f) continue;  // degenerate triangles hold no surface
        r.meshIndices.insert(r.meshIndices.end(), {a, b, c});
        r.triNormals.push_back(n.normalized());
      }
      if (r.meshIndices.empty()) break;
      r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(r.meshIndices.size() / 3), r.meshIndices.data(), 3 * sizeof(int), nv,
          r.meshVerts.data(), 3 * sizeof(float));
      r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true, true);
      break;
    }
  }
  // A collider without a shape stays registered but has no object, so it touches nothing until
  // something marks it dirty again.
  if (!r.shape) return;
  r.shape->setUserPointer(&r);  // a compound child's filter finds its collider through it
  // Solid primitive shapes on a body become parts of its compound. Triggers need an object that
  // gives no contact response, and a triangle mesh shape cannot be dynamic in Bullet, so these get
  // an object of their own that is moved along with the body.
  if (r.body && !r.trigger && d.kind != ShapeKind::Mesh) {
    r.isChild = true;  // joins the body's compound when the body is built
    return;
  }
  r.object = std::make_unique<btCollisionObject>();
  r.object->setCollisionShape(r.shape.get());
  r.object->setUserPointer(&r);
  r.object->setUserIndex(kTagCollider);
  int flags = r.object->getCollisionFlags();
  if (r.body || r.character)
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  else
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.object->setCollisionFlags(flags);
  // Bullet skips a pair when both objects are inactive. Keeping movers active means that a trigger
  // riding on a body, or a character, goes on finding contacts with things at rest.
  r.object->setActivationState((r.body || r.character) ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  ApplyMaterial(*r.object, r.collider->Material());
  r.object->setWorldTransform(PoseFromTransform(*r.collider, r.desc));
  world->addCollisionObject(r.object.get(), ProxyGroup(1u << r.layer), ProxyMask(r.layer));
  ++broadphase.proxyChanges;
}

void PhysicsWorld::Impl::PlaceObject(ColliderRec& r) {
  if (!r.object) return;
  r.object->setWorldTransform(PoseFromTransform(*r.collider, r.desc));
  // Both poses are set alike, so the move is a jump and not motion. The stamp below tells the next
  // Sync that this move has been handled.
  r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
  world->updateSingleAabb(r.object.get());
  r.stamp = r.transform->ChangeStamp();
}

void PhysicsWorld::Impl::BuildBody(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  b.kinematic = rb.IsKinematic();
  b.layer = rb.GetGameObject().Layer() & 31;
  b.children.clear();
  for (auto& c : colliders)
    if (c->body == &b && c->isChild && c->shape) b.children.push_back(c.get());
  // Sorting by id makes the child order independent of registration. That order matters: the first
  // child gives the body its material, and Resolve turns a compound index straight into a position
  // in this list.
  std::sort(b.children.begin(), b.children.end(),
            [](const ColliderRec* x, const ColliderRec* y) { return x->id < y->id; });

  const btTransform pose = b.TransformPose();
  const btTransform inv = pose.inverse();
  std::vector<btTransform> locals;
  locals.reserve(b.children.size());
  float totalVolume = 0;
  btVector3 com(0, 0, 0);
  for (ColliderRec* c : b.children) {
    locals.push_back(inv * PoseFromTransform(*c->collider, c->desc));
    const float v = Volume(*c);
    totalVolume += v;
    // Sums the shape centres weighted by volume, as if all children had one density. Example:
    // volume 1 at x = 0 and volume 3 at x = 4 put the centre at x = 3.
    com += locals.back().getOrigin() * v;
  }
  if (totalVolume > 0)
    com /= totalVolume;
  else if (!locals.empty())
    com = locals.front().getOrigin();
  b.com = com;

  const float mass = std::max(kMinMass, rb.Mass());
  b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (size_t i = 0; i < b.children.size(); ++i) {
    ColliderRec* c = b.children[i];
    // Places are kept relative to the centre of mass, because that is the origin of the Bullet
    // body.
    c->localPose = btTransform(locals[i].getRotation(), locals[i].getOrigin() - com);
    c->childIndex = static_cast<int>(i);
    c->stamp = c->transform->ChangeStamp();
    b.compound->addChildShape(c->localPose, c->shape.get());
    // Inertia: each child's own tensor, rotated into the body frame, moved to the centre.
    const float m = totalVolume > 0 ? mass * Volume(*c) / totalVolume
                                    : mass / static_cast<float>(b.children.size());
    btVector3 diag;
    c->shape->calculateLocalInertia(m, diag);
    const btMatrix3x3& R = c->localPose.getBasis();
    const btMatrix3x3 local(diag.x(), 0, 0, 0, diag.y(), 0, 0, 0, diag.z());
    btMatrix3x3 rotated = R * local * R.transpose();
    const btVector3 d = c->localPose.getOrigin();
    const float d2 = d.length2();
    // The parallel axis theorem: a mass off the centre adds m * (d2 on the diagonal - d[r] *
    // d[k]). Example: m = 2 at d = (3, 0, 0) adds 0 about X and 18 about Y and Z.
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) rotated[r][k] += m * ((r == k ? d2 : 0.0f) - d[r] * d[k]);
    tensor = btMatrix3x3(tensor[0] + rotated[0], tensor[1] + rotated[1], tensor[2] + rotated[2]);
  }
  // Bullet bodies take a diagonal inertia, so only the diagonal is used and the body's axes stay
  // those of its object.
  btVector3 inertia(tensor[0][0], tensor[1][1], tensor[2][2]);
  // With no shape to measure, the body turns like a solid cube with sides of 1 m, whose inertia is
  // mass / 6 about each axis.
  if (b.children.empty()) inertia = btVector3(mass, mass, mass) * (1.0f / 6.0f);
  // Bullet reads a zero inertia as an axis that cannot turn, so each entry gets a small floor.
  for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], mass * 1e-6f);

  // A single, practically unrotated child sits exactly at the centre of mass, so its shape can be
  // the body's shape with no compound around it. The price is that Sync must rebuild the body when
  // that child moves within it.
  b.direct = b.children.size() == 1 && b.children[0]->localPose.getRotation().angleShortestPath(
                                           btQuaternion::getIdentity()) < kDirectShapeAngle;
  btCollisionShape* shape = b.direct ? b.children[0]->shape.get() : b.compound.get();
  if (b.direct) b.children[0]->localPose = btTransform::getIdentity();
  const bool fresh = !b.body;
  if (fresh) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kTagBody);
  } else {
    b.body->setCollisionShape(shape);
  }
  btRigidBody& body = *b.body;
  body.setMassProps(b.kinematic ? 0.0f : mass, b.kinematic ? btVector3(0, 0, 0) : inertia);
  // setMassProps marks a body of zero mass as static, so both flags are cleared after that call
  // and the kinematic one is then set where wanted. The other order would leave a kinematic body
  // static as well.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(btVector3(0, 0, 0));
  body.setDamping(0, 0);
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  // The force variant is needed: setActivationState does not replace DISABLE_DEACTIVATION, so a
  // body that changes from kinematic to dynamic could never fall asleep.
  if (b.kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  const RigidbodyConstraints k = rb.Constraints();
  auto free = [&](RigidbodyConstraints f) { return HasFlag(k, f) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                 free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
  body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                  free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
  if (rb.DetectionMode() != CollisionDetectionMode::Discrete && !b.children.empty()) {
    btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
    for (const ColliderRec* c : b.children) {
      btVector3 cmn, cmx;
      UnpaddedAabb(*c->shape, c->localPose, cmn, cmx);
      mn.setMin(cmn);
      mx.setMax(cmx);
    }
    const btVector3 size = mx - mn;
    const float smallest = std::min({size.x(), size.y(), size.z()});
    // Example: a smallest extent of 0.5 m gives a threshold of 0.25 m and a swept sphere of radius
    // 0.2 m. With steps of 0.02 s, the sweep starts above 12.5 m/s. A threshold of 0 turns it off.
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * kCcdSweptFraction);
  } else {
    body.setCcdMotionThreshold(0);
  }
  ApplyMaterial(body, b.children.empty() ? PhysicMaterial{} : b.children[0]->collider->Material());
  const btTransform world_pose = pose * b.ComOffset();
  body.setWorldTransform(world_pose);
  body.setInterpolationWorldTransform(world_pose);
  // Only a new Bullet body takes the velocities stored in the component; a reused one still has
  // its own, which are newer.
  if (fresh) {
    body.setLinearVelocity(ToBt(rb.velocity_));
    body.setAngularVelocity(ToBt(rb.angularVelocity_));
  }
  if (b.kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  body.setInterpolationLinearVelocity(body.getLinearVelocity());
  body.setInterpolationAngularVelocity(body.getAngularVelocity());
  // The world inertia depends on the rotation just set, and Integrate reads it before Bullet has
  // had a chance to refresh it in its step.
  body.updateInertiaTensor();
  world->addRigidBody(&body, BodyGroup(b), ProxyMask(b.layer));
  ++broadphase.proxyChanges;
  b.inWorld = true;
  b.dirty = false;
  b.stamp = b.transform->ChangeStamp();
  // A joint whose bodies were not ready gave up in BuildJoint with dirty cleared. Marking it here
  // gives it another try, as Sync builds joints after bodies.
  for (auto& j : joints)
    if (!j->constraint) j->dirty = true;
}

void PhysicsWorld::Impl::PlaceBody(BodyRec& b, bool keepInterpolation) {
  const btTransform t = b.TransformPose() * b.ComOffset();
  b.body->setWorldTransform(t);
  // With both poses equal, Bullet derives no velocity from the jump, so a teleported kinematic
  // body does not fling what it lands on.
  if (!keepInterpolation) b.body->setInterpolationWorldTransform(t);
  world->updateSingleAabb(b.body.get());
  if (!b.kinematic) b.body->activate(true);
  b.stamp = b.transform->ChangeStamp();
  // Moving the body's object also changes the stamps of the objects below it. Without this, the
  // next Sync would take the children as moved within the body, and would rebuild a body that uses
  // its child's shape directly.
  for (ColliderRec* c : b.children) c->stamp = c->transform->ChangeStamp();
}

void PhysicsWorld::Impl::DestroyJoint(JointRec& j) {
  if (j.constraint) {
    world->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  // With both pointers cleared, TakeBodyOut no longer matches this joint to a body.
  j.a = j.b = nullptr;
}

void PhysicsWorld::Impl::BuildJoint(JointRec& j) {
  j.dirty = false;
  Joint& jt = *j.joint;
  Rigidbody* ra = jt.GetComponent<Rigidbody>();
  if (!ra || !ra->rec_ || !ra->rec_->inWorld) return;  // retried when bodies change
  Rigidbody* rbB = jt.ConnectedBody();
  BodyRec* bb = nullptr;
  if (rbB) {
    // A connected body that is named but not yet in the world makes the joint wait; only a joint
    // with no connected body is tied to the world itself.
    if (!rbB->rec_ || !rbB->rec_->inWorld) return;
    bb = rbB->rec_;
  }
  BodyRec* ba = ra->rec_;
  const Transform& ta = jt.GetTransform();
  const btVector3 anchorWorld = ToBt(ta.TransformPoint(jt.Anchor()));
  btVector3 axisWorld = ToBt(ta.TransformDirection(jt.Axis()));
  if (axisWorld.length2() < 1e-12f) axisWorld = ToBt(ta.TransformDirection(Vector3::Right()));
  axisWorld.normalize();
  // The connected anchor is stored in the connected body's object space, or in world space without
  // one. Taking it from the current anchor makes the two points coincide, so the joint starts with
  // no pull.
  if (jt.AutoConfigureConnectedAnchor())
    jt.connectedAnchor_ =
        bb ? rbB->GetTransform().InverseTransformPoint(FromBt(anchorWorld)) : FromBt(anchorWorld);
  const btVector3 connectedWorld =
      bb ? ToBt(rbB->GetTransform().TransformPoint(jt.ConnectedAnchor()))
         : ToBt(jt.ConnectedAnchor());
  btRigidBody& A = *ba->body;
  const btTransform invA = A.getWorldTransform().inverse();
  const btVector3 pivotA = invA * anchorWorld;
  // The transpose of a rotation is its inverse, so this turns a world direction into body axes.
  // Like the pivots, it is relative to the Bullet body, whose origin is the centre of mass.
  const btVector3 axisA = A.getWorldTransform().getBasis().transpose() * axisWorld;
  btRigidBody& B = bb ? *bb->body : btTypedConstraint::getFixedBody();
  const btTransform invB = B.getWorldTransform().inverse();
  const btVector3 pivotB = invB * connectedWorld;
  const btVector3 axisB = B.getWorldTransform().getBasis().transpose() * axisWorld;
  switch (jt.Kind()) {
    case JointKind::Hinge: {
      auto h = std::make_unique<btHingeConstraint>(A, B, pivotA, pivotB, axisA, axisB);
      if (jt.UseLimits()) {
        const JointLimits l = jt.Limits();
        // The limits may come in either order. Example: 30 and -45 degrees become lo = -0.785 and
        // hi = 0.524 radians.
        const float lo = std::min(l.min, l.max) * kDeg2Rad;
        const float hi = std::max(l.min, l.max) * kDeg2Rad;
        h->setLimit(lo, hi);
      }
      j.constraint = std::move(h);
      break;
    }
    case JointKind::Ball:
      j.constraint = std::make_unique<btPoint2PointConstraint>(A, B, pivotA, pivotB);
      break;
    case JointKind::Fixed: {
      // One world frame is expressed in both bodies, so the relative pose they have now is the one
      // the joint holds.
      const btTransform frameWorld(A.getWorldTransform().getRotation(), anchorWorld);
      j.constraint =
          std::make_unique<btFixedConstraint>(A, B, invA * frameWorld, invB * frameWorld);
      break;
    }
  }
  j.a = ba;
  j.b = bb;
  // Bullet's second argument disables collision between the linked bodies, hence the negation.
  world->addConstraint(j.constraint.get(), !jt.EnableCollision());
  A.activate(true);
  if (bb) B.activate(true);
}

void PhysicsWorld::Impl::RebuildAll() {
  for (auto& b : bodies) TakeBodyOut(*b);
  for (auto& c : colliders) c->dirty = true;
  builtMatrix = LayerMatrixSetting();
  // The colliders are built again one by one, each new proxy meeting the old ones still in the
  // world: their masks take the new matrix first, as the pair rule reads it.
  for (auto& c : colliders)
    if (c->object && c->object->getBroadphaseHandle())
      c->object->getBroadphaseHandle()->m_collisionFilterMask = ProxyMask(c->layer);
  anyDirty = true;
}

void ColliderRec::OnTransformChanged() {
  // A transform may change many times between two syncs; the flag keeps the record in the list
  // once, which Unlist relies on when it erases a single entry.
  if (listed) return;
  listed = true;
  world->movedColliders.push_back(this);
}
void BodyRec::OnTransformChanged() {
  if (listed) return;
  listed = true;
  world->movedBodies.push_back(this);
}

void PhysicsWorld::Impl::Unlist(ColliderRec& r) {
  if (!r.listed) return;
  r.listed = false;
  movedColliders.erase(std::find(movedColliders.begin(), movedColliders.end(), &r));
}
void PhysicsWorld::Impl::Unlist(BodyRec& b) {
  if (!b.listed) return;
  b.listed = false;
  movedBodies.erase(std::find(movedBodies.begin(), movedBodies.end(), &b));
}

namespace {
template <class Rec>
void SortByOrder(std::vector<Rec*>& v) {
  std::sort(v.begin(), v.end(), [](const Rec* a, const Rec* b) { return a->order < b->order; });
}
}  // namespace

// Only records listed as moved (or with a changed layer) are looked at, in the order of the
// world's lists, so Bullet gets the same calls in the same order as from a walk over all of them.
void PhysicsWorld::Impl::Sync() {
  if (builtMatrix != LayerMatrixSetting()) RebuildAll();
  // What moved from here on (nothing in a pick-up moves a transform) is listed for the next one.
  syncColliders.swap(movedColliders);
  movedColliders.clear();
  for (ColliderRec* c : syncColliders) c->listed = false;
  SortByOrder(syncColliders);
  syncBodies.swap(movedBodies);
  movedBodies.clear();
  for (BodyRec* b : syncBodies) b->listed = false;
  // The first pass does the pending builds and moves what has moved. If it meets a change that a
  // move cannot express, it marks the records, and the second pass builds them.
  for (int pass = 0; pass < 2; ++pass) {
    if (bindingsDirty) Rebind();
    if (anyDirty) {
      anyDirty = false;
      // The order of these loops matters. A changed collider pulls in its body, bodies leave the
      // world before BuildCollider frees the shapes they use, and then come colliders, bodies and
      // joints, each needing the ones before it.
      for (auto& c : colliders)
        if (c->dirty && c->body) c->body->dirty = true;
      for (auto& b : bodies)
        if (b->dirty) TakeBodyOut(*b);
      for (auto& c : colliders)
        if (c->dirty) BuildCollider(*c);
      for (auto& b : bodies)
        if (b->dirty) BuildBody(*b);
      for (auto& j : joints)
        if (j->dirty) BuildJoint(*j);
      // TakeBodyOut set the flag again while the loops ran, but its work has been done by now.
      anyDirty = false;
    }
    // The bodies to look at: those moved, and those of moved colliders (as bound now).
    for (ColliderRec* c : syncColliders)
      if (c->body) syncBodies.push_back(c->body);
    SortByOrder(syncBodies);
    // A body can be listed for itself and once for each moved collider. Sorting by the unique
    // order number puts the copies side by side, so unique removes them.
    syncBodies.erase(std::unique(syncBodies.begin(), syncBodies.end()), syncBodies.end());

    // Moved transforms and changed layers. Scale or hierarchy changes need a rebuild, done in
    // the second pass.
    bool rebuild = false;
    for (BodyRec* b : syncBodies) {
      if (!b->inWorld) continue;
      // A child's layer change lists the child, and so its body, here.
      if (btBroadphaseProxy* proxy = b->body->getBroadphaseHandle()) {
        const int group = BodyGroup(*b);
        if (proxy->m_collisionFilterGroup != group) {
          proxy->m_collisionFilterGroup = group;
          ++broadphase.proxyChanges;
        }
      }
      if ((b->rb->GetGameObject().Layer() & 31) != b->layer) {
        TakeBodyOut(*b);
        rebuild = true;
        continue;
      }
      const bool bodyMoved = b->transform->ChangeStamp() != b->stamp;
      bool childMoved = false;
      for (ColliderRec* c : b->children) {
        if (c->transform->ChangeStamp() == c->stamp) continue;
        // A new scale changes the shape and a new parent may change the body, so neither can be
        // handled by moving the child. Only the parent change asks for a new binding.
        if (!(AbsScale(*c->transform) == c->scale) || c->transform->Parent() != c->parent) {
          c->dirty = true;
          b->dirty = true;
          bindingsDirty = bindingsDirty || c->transform->Parent() != c->parent;
          rebuild = true;
          break;
        }
        if (b->direct) {  // the shape's place in the body is fixed: build it anew
          c->dirty = true;
          b->dirty = true;
          rebuild = true;
          break;
        }
        const btTransform local =
            b->TransformPose().inverse() * PoseFromTransform(*c->collider, c->desc);
        // The centre of mass stays where it was at the build, so moving a child shifts its shape
        // but not the body's mass or inertia.
        c->localPose = btTransform(local.getRotation(), local.getOrigin() - b->com);
        // The last argument puts off the compound's bounds, which are worked out once below after
        // all children are placed.
        b->compound->updateChildTransform(c->childIndex, c->localPose, false);
        c->stamp = c->transform->ChangeStamp();
        childMoved = true;
      }
      if (b->dirty) continue;
      if (childMoved) b->compound->recalculateLocalAabb();
      if (bodyMoved)
        PlaceBody(*b, false);
      else if (childMoved)
        world->updateSingleAabb(b->body.get());
    }
    for (ColliderRec* c : syncColliders) {
      // Compound children have no object and were dealt with through their body above.
      if (!c->object) continue;
      if ((c->collider->GetGameObject().Layer() & 31) != c->layer) {
        c->dirty = true;
        rebuild = true;
        continue;
      }
      if (c->transform->ChangeStamp() == c->stamp) continue;
      if (!(AbsScale(*c->transform) == c->scale) || c->transform->Parent() != c->parent) {
        c->dirty = true;
        bindingsDirty = bindingsDirty || c->transform->Parent() != c->parent;
        rebuild = true;
        continue;
      }
      PlaceObject(*c);
    }
    if (!rebuild) break;
    anyDirty = true;
  }
  syncColliders.clear();
  syncBodies.clear();
  // QuerySync compares this with the global stamp, so a run of queries with no transform change
  // between them costs one comparison each.
  syncedClock = Transform::GlobalChangeStamp();
}

void PhysicsWorld::Impl::QuerySync() {
  if (!anyDirty && !bindingsDirty && builtMatrix == LayerMatrixSetting()) {
    // No transform changed anywhere since the last pick-up. Layers are read live by the queries.
    if (Transform::GlobalChangeStamp() == syncedClock) return;
  }
  Sync();
}

// --- Stepping ---

void PhysicsWorld::Impl::Step(float dt) {
  // Zero, negative, NaN and infinite steps are ignored; NaN fails dt > 0, which is why the test is
  // negated.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  // Delivery reads live and contacts in place, and a step would replace both under it.
  if (delivering > 0) {
    Log::Warning("physics step requested from inside a contact call; ignored");
    return;
  }
  Sync();
  ++stepCount;
  for (auto& b : bodies) {
    if (!b->inWorld) continue;
    // Taken before forces and the solver change it, so contact calls report the speed at which
    // things approached and not what was left after the hit.
    b->preVelocity = b->body->getLinearVelocity();
    Integrate(*b, dt);
  }
  // With zero substeps allowed, Bullet advances by exactly dt in one go. The poses are written
  // back before pairs are delivered, so contact handlers see the transforms of this step.
  world->stepSimulation(dt, 0, dt);
  WriteBack();
  CollectPairs();
  DeliverPairs();
}

void PhysicsWorld::Impl::Integrate(BodyRec& b, float dt) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
    // Removing the centre of mass offset gives the object's pose, which is what MovePosition and
    // MoveRotation speak of. Whichever of the two was not requested keeps its current value.
    const btTransform cur = body.getWorldTransform() * b.ComOffset().inverse();
    btTransform target = cur;
    if (rb.hasMovePosition_) target.setOrigin(ToBt(rb.movePosition_));
    if (rb.hasMoveRotation_) target.setRotation(SafeRotation(rb.moveRotation_));
    const btTransform t = target * b.ComOffset();
    if (Finite(t.getOrigin())) {
      b.moved = true;
      body.setWorldTransform(t);
      // A kinematic body keeps its old interpolation pose, and Bullet takes its velocity from the
      // difference: 0.1 m in a step of 0.02 s is 5 m/s, with which it pushes. A dynamic body just
      // jumps.
      if (!b.kinematic) body.setInterpolationWorldTransform(t);
      body.activate(true);
    }
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
  }
  const Vector3 zero;
  const bool input = rb.force_ != zero || rb.acceleration_ != zero || rb.impulse_ != zero ||
                     rb.velocityChange_ != zero || rb.torque_ != zero ||
                     rb.angularAcceleration_ != zero || rb.angularImpulse_ != zero ||
                     rb.angularVelocityChange_ != zero;
  auto clear = [&rb] {
    rb.force_ = rb.acceleration_ = rb.impulse_ = rb.velocityChange_ = Vector3{};
    rb.torque_ = rb.angularAcceleration_ = rb.angularImpulse_ = rb.angularVelocityChange_ =
        Vector3{};
  };
  if (b.kinematic) {
    clear();
    return;
  }
  if (input) body.activate(true);
  // A sleeping body gets no gravity, or it would never stay at rest. Input has already woken it
  // above, so there is nothing of value in what is cleared.
  if (!body.isActive()) {
    clear();
    return;
  }
  const float invMass = 1.0f / std::max(kMinMass, rb.Mass());
  btVector3 v = body.getLinearVelocity();
  btVector3 w = body.getAngularVelocity();
  if (rb.UseGravity()) v += ToBt(GravitySetting()) * dt;
  // Example with mass 2 and dt 0.02: a force of 10 adds 10 / 2 * 0.02 = 0.1 m/s, an impulse of 10
  // adds 5 m/s, and a velocity change of 10 adds 10 m/s, as neither mass nor time enters.
  v += (ToBt(rb.force_) * invMass + ToBt(rb.acceleration_)) * dt + ToBt(rb.impulse_) * invMass +
       ToBt(rb.velocityChange_);
  const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
  w += invI * (ToBt(rb.torque_) * dt + ToBt(rb.angularImpulse_)) +
       ToBt(rb.angularAcceleration_) * dt + ToBt(rb.angularVelocityChange_);
  v *= body.getLinearFactor();
  w *= body.getAngularFactor();
  // Example: drag 0.5 at dt 0.02 keeps 0.99 of the speed. With drag 60 the factor would be -0.2,
  // and the outer max makes it 0, so strong drag stops a body instead of reversing it.
  v *= std::max(0.0f, 1.0f - std::max(0.0f, rb.Drag()) * dt);
  w *= std::max(0.0f, 1.0f - std::max(0.0f, rb.AngularDrag()) * dt);
  const float maxW = std::max(0.0f, rb.MaxAngularVelocity());
  // Scales the whole vector, so the axis of the spin is kept. A zero spin never passes the test,
  // which avoids a division by zero.
  if (w.length2() > maxW * maxW) w *= maxW / w.length();
  // A result that is not finite is dropped, and the body keeps its last velocity.
  if (Finite(v)) body.setLinearVelocity(v);
  if (Finite(w)) body.setAngularVelocity(w);
  clear();
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& b : bodies) {
    if (!b->inWorld || !b->body->isActive()) continue;
    if (b->kinematic && !b->moved) continue;  // its transform is already its pose
    b->moved = false;
    const btTransform t = b->body->getWorldTransform() * b->ComOffset().inverse();
    if (b->body->getAngularFactor().isZero() && !b->kinematic) {
      // Rotation frozen: the transform keeps its own rotation exactly.
      b->transform->SetPosition(FromBt(t.getOrigin()));
    } else {
      b->transform->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    }
    // The body's own write changed the stamps. Taking them as seen keeps the next Sync from
    // treating simulated motion as a teleport, which would place the body again and wake it.
    b->stamp = b->transform->ChangeStamp();
    for (ColliderRec* c : b->children) c->stamp = c->transform->ChangeStamp();
  }
  // Colliders of their own that ride on a body follow it; they were listed by the moves above.
  syncColliders.assign(movedColliders.begin(), movedColliders.end());
  SortByOrder(syncColliders);
  for (ColliderRec* c : syncColliders)
    if (c->object && c->body && c->transform->ChangeStamp() != c->stamp) PlaceObject(*c);
  syncColliders.clear();
}

ColliderRec* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int index) const {
  if (o->getUserIndex() == kTagBody) {
    const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
    if (b->children.empty()) return nullptr;
    // A body that uses its child's shape directly has no compound index to report, so anything out
    // of range means the first child.
    if (index < 0 || index >= static_cast<int>(b->children.size())) index = 0;
    return b->children[index];
  }
  if (o->getUserIndex() == kTagCollider) return static_cast<ColliderRec*>(o->getUserPointer());
  return nullptr;
}

namespace {
bool Eligible(const ColliderRec& a, const ColliderRec& b, bool trigger) {
  const bool movingA = a.body || a.character;
  const bool movingB = b.body || b.character;
  if (trigger) return movingA || movingB;
  // Capsules get their own hit calls; bodies touching one are found by CollectCapsuleTouches.
  if (a.character || b.character) return false;
  // Only compound parts count as dynamic here. A mesh riding on a dynamic body has a kinematic
  // object, so its touch with a static collider is not a pair.
  const bool dynA = a.body && a.isChild && !a.body->kinematic;
  const bool dynB = b.body && b.isChild && !b.body->kinematic;
  return dynA || dynB;
}

btVector3 VelocityOf(const ColliderRec& r) {
  if (r.body) return r.body->preVelocity;
  if (r.character) return ToBt(r.character->Velocity());
  return btVector3(0, 0, 0);
}
}  // namespace

void PhysicsWorld::Impl::CollectPairs() {
  scratch.clear();
  contactScratch.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderRec* r0 = Resolve(m->getBody0(), first.m_index0);
    ColliderRec* r1 = Resolve(m->getBody1(), first.m_index1);
    if (!r0 || !r1 || r0 == r1) continue;
    const bool trigger = r0->trigger || r1->trigger;
    if (!Eligible(*r0, *r1, trigger)) continue;
    // Triggers must really touch or overlap, while solids count up to 5 mm apart, so that a
    // resting contact does not flicker between touching and not.
    const float limit = trigger ? 0.0f : kContactReportDistance;
    // The lower id always becomes a, so a pair has one key however Bullet orders the two objects.
    const bool swap = r0->id > r1->id;
    ColliderRec* a = swap ? r1 : r0;
    ColliderRec* b = swap ? r0 : r1;
    StepPair* p = nullptr;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > limit) continue;
      if (!p) {
        p = &scratch.emplace_back();
        p->ida = a->id;
        p->idb = b->id;
        p->a = a->collider;
        p->b = b->collider;
        p->trigger = trigger;
        p->relVelocity = VelocityOf(*b) - VelocityOf(*a);
        p->firstContact = static_cast<uint32_t>(contactScratch.size());
      }
      // Bullet's normal points from its second body to its first. After the swap it is negated, so
      // it always points from b towards a, and the impulse summed below is the one a receives.
      const btVector3 normalA = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      p->impulse += normalA * pt.getAppliedImpulse();
      // Only the list of points is capped; the impulse above has already counted this one.
      if (p->contactCount < Collision::kMaxContacts) {
        ++p->contactCount;
        ContactPoint& c = contactScratch.emplace_back();
        c.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        c.normal = FromBt(normalA);
        c.separation = pt.getDistance();
        c.thisCollider = a->collider;
        c.otherCollider = b->collider;
      }
    }
  }
  CollectCapsuleTouches();
  std::sort(scratch.begin(), scratch.end(), [](const StepPair& x, const StepPair& y) {
    return x.ida != y.ida ? x.ida < y.ida : x.idb < y.idb;
  });
  // Two manifolds of one collider pair merge into one record. A record's contacts follow one
  // another in the step's list.
  contacts.clear();
  size_t out = 0;
  for (size_t i = 0; i < scratch.size(); ++i) {
    // Read before firstContact is rewritten below, which can be the same record when nothing has
    // been merged yet.
    const ContactPoint* from = contactScratch.data() + scratch[i].firstContact;
    int take = scratch[i].contactCount;
    if (out > 0 && scratch[out - 1].ida == scratch[i].ida &&
        scratch[out - 1].idb == scratch[i].idb) {
      StepPair& d = scratch[out - 1];
      d.impulse += scratch[i].impulse;
      // The merged record takes only as many points as still fit. Equal keys are neighbours after
      // the sort, so these points land directly behind the record's earlier ones.
      take = std::min(take, Collision::kMaxContacts - d.contactCount);
      d.contactCount += take;
    } else {
      if (out != i) scratch[out] = scratch[i];
      scratch[out].firstContact = static_cast<uint32_t>(contacts.size());
      ++out;
    }
    contacts.insert(contacts.end(), from, from + take);
  }
  scratch.resize(out);
}

void PhysicsWorld::Impl::DeliverPairs() {
  exits.clear();
  nextLive.clear();
  size_t i = 0, j = 0;
  auto less = [](const auto& x, const auto& y) {
    return x.ida != y.ida ? x.ida < y.ida : x.idb < y.idb;
  };
  // The last step's records are let go after the swap below: their handles move on.
  while (i < live.size() || j < scratch.size()) {
    // Both lists are sorted by the same key and walked together. Example: live holds 1-2 and 3-4,
    // the step found 1-2 and 5-6: then 1-2 stays, 3-4 exits and 5-6 enters.
    if (j >= scratch.size() || (i < live.size() && less(live[i], scratch[j]))) {
      if (!live[i].removed && live[i].entered) exits.push_back(std::move(live[i]));
      ++i;
      continue;
    }
    const StepPair& s = scratch[j++];
    PairRec& p = nextLive.emplace_back();
    p.ida = s.ida;
    p.idb = s.idb;
    p.trigger = s.trigger;
    p.firstContact = s.firstContact;
    p.contactCount = s.contactCount;
    p.impulse = s.impulse;
    p.relVelocity = s.relVelocity;
    const bool same = i < live.size() && !less(s, live[i]);
    if (same && !live[i].removed && live[i].trigger == s.trigger) {
      p.entered = live[i].entered;
      p.a = std::move(live[i].a);
      p.b = std::move(live[i].b);
    } else {
      // The pair still touches but one side changed between trigger and solid, so the old kind
      // exits and the pair enters anew as the other kind.
      if (same && !live[i].removed && live[i].entered) exits.push_back(std::move(live[i]));
      p.a = s.a;
      p.b = s.b;
    }
    if (same) ++i;
  }
  live.swap(nextLive);
  // While this is above zero, Step is refused, DropPairsOf only marks records, and pending exits
  // wait.
  ++delivering;
  for (PairRec& e : exits) DeliverPair(e, 2);
  // Nothing adds to or takes from live while it is delivered (a step is refused, a drop only
  // marks), so the record is read in place.
  for (size_t k = 0; k < live.size(); ++k) {
    if (live[k].removed) continue;
    const int phase = live[k].entered ? 1 : 0;
    // Set before the call: if the enter handler removes one of the colliders, DropPairsOf then
    // sees a pair that was announced and queues its exit.
    live[k].entered = true;
    DeliverPair(live[k], phase);
  }
  --delivering;
  live.erase(std::remove_if(live.begin(), live.end(), [](const PairRec& p) { return p.removed; }),
             live.end());
  FlushPendingExits();
}

void PhysicsWorld::Impl::DropPairsOf(Collider* c) {
  for (PairRec& p : live) {
    if (p.removed || !(p.a == c || p.b == c)) continue;
    p.removed = true;
    // While the scene is taken down, nobody is left to care about exits.
    if (p.entered && !owner.GetScene().TearingDown()) pendingExits.push_back(p);
  }
  if (delivering == 0) {
    live.erase(std::remove_if(live.begin(), live.end(), [](const PairRec& p) { return p.removed; }),
               live.end());
    FlushPendingExits();
  }
}

void PhysicsWorld::Impl::FlushPendingExits() {
  // Exit handlers may remove more colliders and so queue more exits. Each round works on a batch
  // of its own, so the list can grow meanwhile, and the loop runs until nothing is left.
  while (!pendingExits.empty() && delivering == 0) {
    std::vector<PairRec> batch;
    batch.swap(pendingExits);
    ++delivering;
    for (PairRec& p : batch) DeliverPair(p, 2);
    --delivering;
  }
}

bool PhysicsWorld::Impl::MayHear(const Collider& self, Component::ContactCall kind) {
  ColliderRec* r = self.rec_;
  if (!r) return true;
  Rigidbody* rb = r->body ? r->body->rb : nullptr;
  // The mask is kept in the record and worked out again only when the hearers' stamp or the body
  // has changed. It covers the components of both objects, so a clear bit lets ForRecipients leave
  // without listing anything.
  if (r->hearsStamp != Component::contactHearersStamp_ || r->hearsBody != rb) {
    const GameObject& go = self.GetGameObject();
    r->hears = 0;
    for (const auto& c : go.Components()) r->hears |= c->MayHandleMask();
    if (rb && &rb->GetGameObject() != &go)
      for (const auto& c : rb->GetGameObject().Components()) r->hears |= c->MayHandleMask();
    r->hearsStamp = Component::contactHearersStamp_;
    r->hearsBody = rb;
  }
  return r->hears & (1u << kind);
}

// The components of the collider's object, then those of its body's object, listed before any
// is called: one added meanwhile is not called for this contact. A component whose class leaves
// the call to the default is not listed, as the call would do nothing.
template <class F>
void PhysicsWorld::Impl::ForRecipients(Collider& self, Component::ContactCall kind, F&& call) {
  if (!MayHear(self, kind)) return;
  if (recipientDepth >= static_cast<int>(recipientStack.size()))
    recipientStack.resize(recipientDepth + 1);
  GameObject& go = self.GetGameObject();
  Rigidbody* rb = self.rec_ && self.rec_->body ? self.rec_->body->rb : nullptr;
  // Each nesting depth has its own buffer, so a delivery started from inside a handler does not
  // overwrite the list being walked.
  auto& buf = recipientStack[recipientDepth];
  buf.clear();
  for (const auto& c : go.Components())
    if (c->MayHandle(kind)) buf.emplace_back(c.get());
  if (rb && &rb->GetGameObject() != &go)
    for (const auto& c : rb->GetGameObject().Components())
      if (c->MayHandle(kind)) buf.emplace_back(c.get());
  if (buf.empty()) return;
  ++recipientDepth;
  for (size_t i = 0; i < recipientStack[recipientDepth - 1].size(); ++i) {
    // The buffer is looked up anew each time, not through buf: a nested delivery may resize
    // recipientStack and leave that reference dangling. The handle gives null for a component
    // destroyed by an earlier call.
    Component* c = recipientStack[recipientDepth - 1][i].Get();
    if (!c || c->GetGameObject().IsDestroyed() || !c->GetGameObject().ActiveInHierarchy()) continue;
    call(*c);
  }
  --recipientDepth;
}

void PhysicsWorld::Impl::DeliverPair(PairRec& p, int phase) {
  Collider* a = p.a.Get();
  Collider* b = p.b.Get();
  if (!a || !b) return;
  if (p.trigger) {
    // The phase is 0 for enter, 1 for stay and 2 for exit, and is added to the enter value; the
    // three enumerators must stay in that order.
    const auto kind = static_cast<Component::ContactCall>(Component::kTriggerEnterCall + phase);
    ForRecipients(*a, kind, [&](Component& c) {
      if (phase == 0)
        c.OnTriggerEnter(*b);
      else if (phase == 1)
        c.OnTriggerStay(*b);
      else
        c.OnTriggerExit(*b);
    });
    // The first side's handlers may have destroyed either collider, so both handles are read again
    // before the second side is called.
    if (!p.b.Get() || !p.a.Get()) return;
    ForRecipients(*b, kind, [&](Component& c) {
      if (phase == 0)
        c.OnTriggerEnter(*a);
      else if (phase == 1)
        c.OnTriggerStay(*a);
      else
        c.OnTriggerExit(*a);
    });
    return;
  }
  auto make = [&](bool forA, std::optional<Collision>& made) {
    Collision& col = made.emplace();
    Collider* other = forA ? b : a;
    col.collider = other;
    col.rigidbody = other->AttachedRigidbody();
    col.gameObject = col.rigidbody ? &col.rigidbody->GetGameObject() : &other->GetGameObject();
    // The record is kept from a's side, as b's velocity minus a's and the impulse on a. For b both
    // change sign, so each side sees the other relative to itself.
    col.relativeVelocity = FromBt(forA ? p.relVelocity : -p.relVelocity);
    col.impulse = FromBt(forA ? p.impulse : -p.impulse);
    // An exit carries no points: its record comes from an earlier step, and its index would point
    // into this step's contact list.
    if (phase != 2) {
      col.contactCount = p.contactCount;
      for (int i = 0; i < p.contactCount; ++i) {
        ContactPoint c = contacts[p.firstContact + i];
        if (!forA) {
          c.normal = -c.normal;
          std::swap(c.thisCollider, c.otherCollider);
        }
        col.contactBuffer[i] = c;
      }
    }
  };
  // A capsule hears what it touches through its own move hits; only the body's side is called.
  auto capsule = [](const Collider& c) { return c.rec_ && c.rec_->character; };
  const auto kind = static_cast<Component::ContactCall>(Component::kCollisionEnterCall + phase);
  // Each side's view is made just before its first call, only when somebody hears it.
  auto deliver = [&](Collider& self, bool forA) {
    std::optional<Collision> col;
    ForRecipients(self, kind, [&](Component& c) {
      if (!col) make(forA, col);
      if (phase == 0)
        c.OnCollisionEnter(*col);
      else if (phase == 1)
        c.OnCollisionStay(*col);
      else
        c.OnCollisionExit(*col);
    });
  };
  if (!capsule(*a)) deliver(*a, true);
  if (!p.b.Get() || !p.a.Get() || capsule(*b)) return;
  deliver(*b, false);
}

}  // namespace engine
