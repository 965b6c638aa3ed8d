// The fair floor of the race frame: a bare Bullet world holding a copy of what a scene's physics
// world holds, on the library's own btDiscreteDynamicsWorld with its default collision
// algorithms. Every body and collider is copied (trigger volumes too) with its broadphase group
// and mask, the same pair rule as the engine's filter, the solver settings and the ball joints.
// Before each timed step the copies take the engine objects' poses, velocities and activation,
// so both worlds step the same situation; Changed() says when the engine's set of objects no
// longer matches the copy, which is then built again. Shapes are copied, so the engine may free
// its own meanwhile. Also the ratio helpers of the interleaved benches.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/WorldImpl.h"

namespace bench_bare {

class Mirror {
 public:
  explicit Mirror(const btDiscreteDynamicsWorld& engine) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(engine.getForceUpdateAllAabbs());
    world_.getSolverInfo() = const_cast<btDiscreteDynamicsWorld&>(engine).getSolverInfo();
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    const btCollisionObjectArray& objects = engine.getCollisionObjectArray();
    info_.reserve(static_cast<size_t>(objects.size()));  // copies point into it
    copies_.assign(static_cast<size_t>(objects.size()), nullptr);
    for (int i = 0; i < objects.size(); ++i) copies_[static_cast<size_t>(i)] = Copy(*objects[i]);
    signature_ = Signature(engine);
    // Ball joints between copied bodies (the rope chains), with the engine's pivots.
    for (int i = 0; i < engine.getNumConstraints(); ++i) {
      const btTypedConstraint* c = engine.getConstraint(i);
      if (c->getConstraintType() != POINT2POINT_CONSTRAINT_TYPE) continue;
      const auto* p2p = static_cast<const btPoint2PointConstraint*>(c);
      btRigidBody* a = Find(&c->getRigidBodyA());
      if (!a) continue;
      btRigidBody* b = Find(&c->getRigidBodyB());
      auto copy = b ? std::make_unique<btPoint2PointConstraint>(*a, *b, p2p->getPivotInA(),
                                                                p2p->getPivotInB())
                    : std::make_unique<btPoint2PointConstraint>(*a, p2p->getPivotInA());
      // Linked bodies that do not collide in the engine's world do not in the copy either.
      world_.addConstraint(copy.get(), !c->getRigidBodyA().checkCollideWith(&c->getRigidBodyB()));
      constraints_.push_back(std::move(copy));
    }
  }
  ~Mirror() {
    for (auto& c : constraints_) world_.removeConstraint(c.get());
    for (auto& [source, body] : bodies_) world_.removeRigidBody(body.get());
    for (auto& o : statics_) world_.removeCollisionObject(o.get());
  }
  Mirror(const Mirror&) = delete;
  Mirror& operator=(const Mirror&) = delete;

  // True when the engine's world holds other objects, shapes, flags or filters than the copy.
  bool Changed(const btDiscreteDynamicsWorld& engine) const {
    const btCollisionObjectArray& objects = engine.getCollisionObjectArray();
    if (static_cast<size_t>(objects.size()) != signature_.size()) return true;
    for (int i = 0; i < objects.size(); ++i)
      if (!(Entry(*objects[i]) == signature_[static_cast<size_t>(i)])) return true;
    return false;
  }

  // Poses, velocities and activation from the engine's objects (not timed).
  void Follow(const btDiscreteDynamicsWorld& engine) {
    const btCollisionObjectArray& objects = engine.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject* copy = copies_[static_cast<size_t>(i)];
      if (!copy) continue;
      const btCollisionObject& src = *objects[i];
      const bool moved = !(copy->getWorldTransform() == src.getWorldTransform());
      copy->setWorldTransform(src.getWorldTransform());
      copy->setInterpolationWorldTransform(src.getInterpolationWorldTransform());
      copy->forceActivationState(src.getActivationState());
      copy->setDeactivationTime(src.getDeactivationTime());
      if (const btRigidBody* rb = btRigidBody::upcast(&src)) {
        auto* body = static_cast<btRigidBody*>(copy);
        body->setLinearVelocity(rb->getLinearVelocity());
        body->setAngularVelocity(rb->getAngularVelocity());
        body->setInterpolationLinearVelocity(rb->getInterpolationLinearVelocity());
        body->setInterpolationAngularVelocity(rb->getInterpolationAngularVelocity());
      }
      if (moved) world_.updateSingleAabb(copy);
    }
  }
  void Step(float dt) { world_.stepSimulation(dt, 0, dt); }
  int Bodies() const { return static_cast<int>(bodies_.size()); }
  int Objects() const { return world_.getNumCollisionObjects(); }
  int Constraints() const { return world_.getNumConstraints(); }
  // Engine objects of a shape the copy does not know, left out.
  int Missing() const {
    return static_cast<int>(std::count(copies_.begin(), copies_.end(), nullptr));
  }

 private:
  // What the engine's pair filter reads of an object.
  struct PairInfo {
    const void* body = nullptr;  // the engine body it is part of
    int layer = 0;
    bool trigger = false;
    bool moving = false;
    bool dynamic = false;
  };
  static PairInfo Describe(const btCollisionObject& o) {
    using namespace engine::detail;
    PairInfo i;
    if (o.getUserIndex() == kTagBody) {
      const auto* b = static_cast<const BodyRec*>(o.getUserPointer());
      i.body = b;
      i.moving = true;
      i.dynamic = !b->kinematic;
      i.layer = b->layer;
    } else if (o.getUserIndex() == kTagCollider) {
      const auto* r = static_cast<const ColliderRec*>(o.getUserPointer());
      i.body = r->body;
      i.trigger = r->trigger;
      i.moving = r->body != nullptr || r->character != nullptr;
      i.layer = r->layer;
    }
    return i;
  }
  // The engine's pair rule, read from the copies' own records.
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      const auto* a = static_cast<const PairInfo*>(
          static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserPointer());
      const auto* b = static_cast<const PairInfo*>(
          static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserPointer());
      if (a->body && a->body == b->body) return false;
      if (!((engine::Physics::GetLayerCollisionMask(a->layer) >> (b->layer & 31)) & 1u))
        return false;
      if (a->trigger || b->trigger) return a->moving || b->moving;
      return a->dynamic || b->dynamic;
    }
  };

  struct SignatureEntry {
    const btCollisionObject* object;
    const btCollisionShape* shape;
    int flags, group, mask;
    bool operator==(const SignatureEntry&) const = default;
  };
  static SignatureEntry Entry(const btCollisionObject& o) {
    const btBroadphaseProxy* p = o.getBroadphaseHandle();
    return {&o, o.getCollisionShape(), o.getCollisionFlags(), p ? p->m_collisionFilterGroup : 0,
            p ? p->m_collisionFilterMask : 0};
  }
  static std::vector<SignatureEntry> Signature(const btDiscreteDynamicsWorld& engine) {
    std::vector<SignatureEntry> out;
    const btCollisionObjectArray& objects = engine.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) out.push_back(Entry(*objects[i]));
    return out;
  }

  btCollisionShape* CopyShape(const btCollisionShape& s) {
    std::unique_ptr<btCollisionShape> out;
    switch (s.getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        const auto& box = static_cast<const btBoxShape&>(s);
        auto copy = std::make_unique<btBoxShape>(box.getHalfExtentsWithoutMargin() +
                                                 btVector3(1, 1, 1) * box.getMargin());
        copy->setMargin(box.getMargin());
        out = std::move(copy);
        break;
      }
      case SPHERE_SHAPE_PROXYTYPE:
        out = std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(s).getRadius());
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCapsuleShape&>(s);
        const float r = c.getRadius(), h = 2 * c.getHalfHeight();
        if (c.getUpAxis() == 0)
          out = std::make_unique<btCapsuleShapeX>(r, h);
        else if (c.getUpAxis() == 2)
          out = std::make_unique<btCapsuleShapeZ>(r, h);
        else
          out = std::make_unique<btCapsuleShape>(r, h);
        break;
      }
      case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
        const auto& m = static_cast<const btBvhTriangleMeshShape&>(s);
        auto mesh = std::make_unique<btTriangleMesh>();
        const btStridingMeshInterface& in = *m.getMeshInterface();
        for (int part = 0; part < in.getNumSubParts(); ++part) {
          const unsigned char *verts, *index;
          int numVerts, vstride, istride, faces;
          PHY_ScalarType vtype, itype;
          in.getLockedReadOnlyVertexIndexBase(&verts, numVerts, vtype, vstride, &index, istride,
                                              faces, itype, part);
          auto vertex = [&](int k) {
            const float* v = reinterpret_cast<const float*>(verts + k * vstride);
            return btVector3(v[0], v[1], v[2]);
          };
          for (int f = 0; f < faces; ++f) {
            const int* t = reinterpret_cast<const int*>(index + f * istride);
            mesh->addTriangle(vertex(t[0]), vertex(t[1]), vertex(t[2]));
          }
          in.unLockReadOnlyVertexBase(part);
        }
        out = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
        meshes_.push_back(std::move(mesh));
        break;
      }
      case COMPOUND_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCompoundShape&>(s);
        auto copy = std::make_unique<btCompoundShape>(false, c.getNumChildShapes());
        for (int i = 0; i < c.getNumChildShapes(); ++i)
          if (btCollisionShape* child = CopyShape(*c.getChildShape(i)))
            copy->addChildShape(c.getChildTransform(i), child);
        out = std::move(copy);
        break;
      }
      default:
        return nullptr;
    }
    shapes_.push_back(std::move(out));
    return shapes_.back().get();
  }

  btRigidBody* Find(const btCollisionObject* source) const {
    const auto found = bodies_.find(source);
    return found == bodies_.end() ? nullptr : found->second.get();
  }

  btCollisionObject* Copy(const btCollisionObject& o) {
    btCollisionShape* shape = CopyShape(*o.getCollisionShape());
    if (!shape) return nullptr;
    info_.push_back(Describe(o));
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
    const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
    btCollisionObject* out = nullptr;
    if (const btRigidBody* rb = btRigidBody::upcast(&o)) {
      const float invMass = rb->getInvMass();
      const float mass = invMass > 0 ? 1.0f / invMass : 0.0f;
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, rb->getLocalInertia());
      auto body = std::make_unique<btRigidBody>(info);
      body->setFlags(rb->getFlags());
      body->setGravity(rb->getGravity());
      body->setDamping(rb->getLinearDamping(), rb->getAngularDamping());
      body->setLinearFactor(rb->getLinearFactor());
      body->setAngularFactor(rb->getAngularFactor());
      body->setSleepingThresholds(rb->getLinearSleepingThreshold(),
                                  rb->getAngularSleepingThreshold());
      body->setCcdMotionThreshold(rb->getCcdMotionThreshold());
      body->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
      out = body.get();
      bodies_.emplace(&o, std::move(body));
    } else {
      statics_.push_back(std::make_unique<btCollisionObject>());
      out = statics_.back().get();
      out->setCollisionShape(shape);
    }
    out->setCollisionFlags(o.getCollisionFlags());
    out->setWorldTransform(o.getWorldTransform());
    out->setInterpolationWorldTransform(o.getInterpolationWorldTransform());
    out->setFriction(o.getFriction());
    out->setRestitution(o.getRestitution());
    out->setUserIndex2(o.getUserIndex2());  // the material combine modes
    out->setUserPointer(&info_.back());
    out->forceActivationState(o.getActivationState());
    if (auto* body = btRigidBody::upcast(out)) {
      world_.addRigidBody(body, group, mask);
      // Adding a static body puts it to sleep: as the engine's own.
      body->forceActivationState(o.getActivationState());
    } else {
      world_.addCollisionObject(out, group, mask);
    }
    return out;
  }

  Filter filter_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::unordered_map<const btCollisionObject*, std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  std::vector<PairInfo> info_;
  std::vector<btCollisionObject*> copies_;  // in the engine's order; null: not copied
  std::vector<SignatureEntry> signature_;
};

using Clock = std::chrono::steady_clock;
inline double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// s of processor time this thread has used: on a shared machine a frame timed on the wall clock
// also holds the time slices other processes took (4 ms each here).
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
inline double Min(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// Times of the engine and of the bare library, one pair per round, taken in turn.
struct Interleaved {
  std::vector<double> engine, bare;
  void Add(double e, double b) {
    engine.push_back(e);
    bare.push_back(b);
  }
  double MinRatio() const { return Min(bare) > 0 ? Min(engine) / Min(bare) : 0; }
  double MedianRatio() const { return Median(bare) > 0 ? Median(engine) / Median(bare) : 0; }
};

}  // namespace bench_bare
