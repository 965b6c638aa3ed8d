// Collide-and-slide for the character capsule. A move runs in three passes: up (a step up by
// the step offset while grounded, or the upward part of the move), sideways (sliding along
// what it meets), and down (the downward part plus the step taken up). Sweeps use the capsule
// grown by the skin width, so the real capsule rests one skin width away from surfaces and a
// capsule pressed into the floor touches it on every move.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/WorldImpl.h"

namespace engine {
using namespace detail;

namespace {
constexpr int kMaxSlideIterations = 4;
constexpr int kMaxDepenetrationIterations = 4;
constexpr int kMaxHitsPerMove = 16;
constexpr float kMinMove = 1e-5f;          // m; shorter remainders end a pass
constexpr float kBackOff = 1e-4f;          // m kept short of a hit, against tunnelling
constexpr float kPenetrationSlop = 1e-4f;  // m of overlap that is left alone
constexpr float kFlagBand = 1e-3f;         // m; hits this far past a cap centre count as caps
constexpr float kGrazingCos = 1e-3f;       // hits this near square to the move do not stop it
// m past the skin within which a rigid body counts as touching the capsule: a move stops one
// skin width (and a back-off) short of what it runs into, and that still is a touch.
constexpr float kTouchBand = 0.01f;

// The capsule meets solid colliders of the layers its own layer collides with, other than its
// own object's.
bool WantedByCapsule(const ColliderRec& self, const ColliderRec& r, uint32_t mask) {
  return &r != &self && !r.trigger && ((mask >> r.layer) & 1u) &&
         &r.collider->GetGameObject() != &self.collider->GetGameObject();
}

struct CharacterSweep : FilteredSweep {
  const PhysicsWorld::Impl& w;
  const ColliderRec& self;
  uint32_t mask;
  btVector3 dir;
  HitCandidate best;
  bool found = false;

  CharacterSweep(const PhysicsWorld::Impl& world, const ColliderRec& s, uint32_t m,
                 const btVector3& d)
      : w(world), self(s), mask(m), dir(d) {}

  bool Wanted(const ColliderRec& r) const override { return WantedByCapsule(self, r, mask); }
  bool WantedObject(const btCollisionObject& o) const override { return &o != self.object.get(); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = w.Resolve(r.m_hitCollisionObject, index);
    if (!rec || !Wanted(*rec)) return m_closestHitFraction;
    const btMatrix3x3& basis = r.m_hitCollisionObject->getWorldTransform().getBasis();
    btVector3 n = normalInWorld ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
    if (rec->desc.kind == ShapeKind::Mesh && index >= 0 &&
        index < static_cast<int>(rec->triNormals.size())) {
      n = basis * rec->triNormals[index];
      if (n.dot(dir) >= 0) return m_closestHitFraction;  // back face
    }
    if (n.length2() > 0) n.normalize();
    if (n.dot(dir) > 0) n = -n;
    // A face the move runs along does not stop it. A capsule held within its skin of a wall
    // starts every sweep touching it, and far from the origin the sweep reports that touch,
    // with a normal square to the move.
    if (n.dot(dir) > -kGrazingCos) return m_closestHitFraction;
    if (found && r.m_hitFraction >= best.distance) return m_closestHitFraction;
    found = true;
    best.rec = rec;
    best.distance = r.m_hitFraction;
    best.point = r.m_hitPointLocal;
    best.normal = n;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

struct Penetration : FilteredContact {
  const PhysicsWorld::Impl& w;
  const ColliderRec& self;
  uint32_t mask;
  float depth = 0;
  btVector3 push{0, 0, 0};

  Penetration(const PhysicsWorld::Impl& world, const ColliderRec& s, uint32_t m)
      : w(world), self(s), mask(m) {}

  bool Wanted(const ColliderRec& r) const override { return WantedByCapsule(self, r, mask); }
  bool WantedObject(const btCollisionObject& o) const override { return &o != self.object.get(); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    const bool selfFirst = w0->getCollisionObject() == self.object.get();
    const ColliderRec* rec = w.Resolve(
        selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(), selfFirst ? i1 : i0);
    if (!rec || !WantedByCapsule(self, *rec, mask)) return 0;
    const float d = -cp.getDistance();
    if (d > depth) {
      depth = d;
      push = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
};

// Rigid bodies touching a capsule grown by its skin width, as contact records seen from the
// collider of lower id.
struct BodyTouches : FilteredContact {
  const PhysicsWorld::Impl& w;
  const ColliderRec& self;
  const btCollisionObject& probe;
  uint32_t mask;
  float skin;
  std::vector<StepPair>& out;
  std::vector<ContactPoint>& contacts;

  BodyTouches(const PhysicsWorld::Impl& world, const ColliderRec& s, const btCollisionObject& p,
              uint32_t m, float sk, std::vector<StepPair>& o, std::vector<ContactPoint>& c)
      : w(world), self(s), probe(p), mask(m), skin(sk), out(o), contacts(c) {}

  bool Wanted(const ColliderRec& r) const override {
    return r.body && WantedByCapsule(self, r, mask);
  }
  bool WantedObject(const btCollisionObject& o) const override {
    return &o != self.object.get() && &o != &probe;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > kTouchBand) return 0;
    const bool probeFirst = w0->getCollisionObject() == &probe;
    ColliderRec* rec = w.Resolve(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                 probeFirst ? i1 : i0);
    if (!rec || !Wanted(*rec)) return 0;
    const btVector3 towardCapsule = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    const bool capsuleIsA = self.id < rec->id;
    const btVector3 capsuleVelocity = ToBt(self.character->Velocity());
    const btVector3 bodyVelocity = rec->body->preVelocity;
    StepPair& p = out.emplace_back();
    p.ida = capsuleIsA ? self.id : rec->id;
    p.idb = capsuleIsA ? rec->id : self.id;
    p.a = capsuleIsA ? self.collider : rec->collider;
    p.b = capsuleIsA ? rec->collider : self.collider;
    p.relVelocity = capsuleIsA ? bodyVelocity - capsuleVelocity : capsuleVelocity - bodyVelocity;
    p.firstContact = static_cast<uint32_t>(contacts.size());
    p.contactCount = 1;
    ContactPoint& c = contacts.emplace_back();
    c.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
    c.normal = FromBt(capsuleIsA ? towardCapsule : -towardCapsule);
    c.separation = cp.getDistance() + skin;
    c.thisCollider = p.a;
    c.otherCollider = p.b;
    return 0;
  }
};
}  // namespace

void PhysicsWorld::Impl::CollectCapsuleTouches() {
  for (const auto& r : colliders) {
    const ColliderRec& self = *r;
    if (!self.character || !self.object || !self.sweepShape || !self.object->getBroadphaseHandle())
      continue;
    queryObject.setCollisionShape(self.sweepShape.get());
    queryObject.setWorldTransform(self.object->getWorldTransform());
    BodyTouches touches(*this, self, queryObject, Physics::GetLayerCollisionMask(self.layer),
                        std::max(0.0f, self.character->SkinWidth()), scratch, contactScratch);
    touches.Run(*world, queryObject);
  }
}

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController* cc, Vector3 displacement) {
  return impl_->Move(*cc, displacement);
}

CollisionFlags PhysicsWorld::Impl::Move(CharacterController& cc, Vector3 motion) {
  if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z))
    return CollisionFlags::None;
  QuerySync();
  ColliderRec* self = cc.rec_;
  if (!self || !self->object || !self->sweepShape) return CollisionFlags::None;
  const CharacterControllerSettings& s = cc.settings_;
  const TimeState& time = owner.GetScene().GetTime();
  const float dt = time.inPhysicsStep ? time.fixedDeltaTime : time.deltaTime;
  if (motion.Magnitude() < s.minMoveDistance) {
    cc.velocity_ = Vector3{};
    return CollisionFlags::None;
  }
  const uint32_t mask = Physics::GetLayerCollisionMask(self->layer);
  btCollisionObject& obj = *self->object;
  const btVector3 start = obj.getWorldTransform().getOrigin();
  btVector3 pos = start;

  auto setPos = [&](const btVector3& p) {
    obj.getWorldTransform().setOrigin(p);
    world->updateSingleAabb(&obj);
  };

  // Something moved into the capsule: push it out before sweeping.
  for (int i = 0; i < kMaxDepenetrationIterations; ++i) {
    Penetration pen(*this, *self, mask);
    pen.Run(*world, obj);
    if (pen.depth <= kPenetrationSlop || pen.push.length2() == 0) break;
    pos += pen.push.normalized() * (pen.depth + kBackOff);
    setPos(pos);
  }

  const float slopeCos = std::cos(std::clamp(s.slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
  const btVector3 up(0, 1, 0);
  std::array<ControllerColliderHit, kMaxHitsPerMove> hits;
  std::array<const ColliderRec*, kMaxHitsPerMove> touched{};
  int hitCount = 0;
  CollisionFlags flags = CollisionFlags::None;
  const btConvexShape& shape = *static_cast<const btConvexShape*>(self->sweepShape.get());

  auto sweep = [&](const btVector3& from, const btVector3& delta, HitCandidate& hit) {
    const float len = delta.length();
    CharacterSweep cb(*this, *self, mask, delta / len);
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), from + delta);
    cb.Run(*world, shape, a, b);
    if (!cb.found) return false;
    hit = cb.best;
    hit.distance = cb.best.distance * len;
    return true;
  };
  auto record = [&](const HitCandidate& h, const btVector3& centreAtHit, const btVector3& dir,
                    float remaining) {
    const float rel = h.point.y() - centreAtHit.y();
    if (rel < -self->halfSegment - kFlagBand)
      flags |= CollisionFlags::Below;
    else if (rel > self->halfSegment + kFlagBand)
      flags |= CollisionFlags::Above;
    else
      flags |= CollisionFlags::Sides;
    for (int i = 0; i < hitCount; ++i)
      if (touched[i] == h.rec) return;
    if (hitCount >= kMaxHitsPerMove) return;
    touched[hitCount] = h.rec;
    ControllerColliderHit& c = hits[hitCount++];
    c = ControllerColliderHit{};
    c.controller = &cc;
    c.collider = h.rec->collider;
    c.rigidbody = h.rec->body ? h.rec->body->rb : nullptr;
    c.gameObject = &h.rec->collider->GetGameObject();
    c.point = FromBt(h.point);
    c.normal = FromBt(h.normal);
    c.moveDirection = FromBt(dir);
    c.moveLength = remaining;
  };
  enum class Pass { Up, Side, Down };
  // Returns true when the pass ended on walkable ground.
  auto slide = [&](btVector3 delta, Pass pass, bool report) {
    const btVector3 original = delta;
    for (int i = 0; i < kMaxSlideIterations; ++i) {
      const float len = delta.length();
      if (len < kMinMove) return false;
      const btVector3 dir = delta / len;
      HitCandidate h;
      if (!sweep(pos, delta, h)) {
        pos += delta;
        setPos(pos);
        return false;
      }
      const float travel = std::max(0.0f, h.distance - kBackOff);
      pos += dir * travel;
      setPos(pos);
      if (report) record(h, pos, dir, len);
      btVector3 rest = delta - dir * travel;
      btVector3 n = h.normal;
      const bool walkable = n.dot(up) >= slopeCos - 1e-4f;
      if (pass == Pass::Up) return false;
      if (pass == Pass::Down && walkable) return true;
      if (pass == Pass::Side && !walkable) {
        n.setY(0);  // walls do not lift the capsule
        if (n.length2() < 1e-12f) return false;
        n.normalize();
      }
      delta = rest - n * rest.dot(n);
      if (delta.dot(original) <= 0) return false;
    }
    return false;
  };

  const btVector3 m = ToBt(motion);
  const float vertical = m.y();
  const btVector3 horizontal(m.x(), 0, m.z());
  const bool moveSideways = horizontal.length2() > kMinMove * kMinMove;
  const float stepUp =
      (cc.isGrounded_ && moveSideways && vertical <= 0) ? std::max(0.0f, s.stepOffset) : 0.0f;

  const btVector3 moveStart = pos;
  auto attempt = [&](float stepUp) {
    pos = moveStart;
    setPos(pos);
    hitCount = 0;
    flags = CollisionFlags::None;
    float climbed = 0;
    const float upDistance = stepUp + std::max(vertical, 0.0f);
    if (upDistance > 0) {
      const float before = pos.y();
      slide(up * upDistance, Pass::Up, vertical > 0);
      climbed = pos.y() - before;
    }
    if (moveSideways) slide(horizontal, Pass::Side, true);
    const float downDistance = (vertical > 0 ? 0.0f : climbed) + std::max(-vertical, 0.0f);
    return downDistance > 0 && slide(-up * downDistance, Pass::Down, true);
  };
  // A step up that does not end on walkable ground (an edge too high, a steep face) is taken
  // back, and the move made again at floor level.
  if (!attempt(stepUp) && stepUp > 0) attempt(0);

  // Commit: the transform moves now, so queries and hit handlers see the new place.
  const Vector3 delta = FromBt(pos - start);
  Transform& t = cc.GetTransform();
  t.SetPosition(t.Position() + delta);
  PlaceObject(*self);
  cc.velocity_ = dt > 0 ? delta / dt : Vector3{};
  cc.flags_ = flags;
  cc.isGrounded_ = HasFlag(flags, CollisionFlags::Below);

  GameObject& go = cc.GetGameObject();
  for (int i = 0; i < hitCount; ++i) {
    // Handlers run synchronously; the list of components is walked by index since a handler may
    // add components.
    Handle<Collider> alive(hits[i].collider);
    for (size_t k = 0; k < go.Components().size(); ++k) {
      Component* c = go.Components()[k].get();
      if (!alive || !go.ActiveInHierarchy()) break;
      c->OnControllerColliderHit(hits[i]);
    }
  }
  return flags;
}

}  // namespace engine
