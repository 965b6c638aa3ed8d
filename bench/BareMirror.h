// A bare Bullet world holding a copy of what a scene's physics world holds: the same shapes,
// poses, masses and materials, on the library's own btDiscreteDynamicsWorld with its default
// collision algorithms. Before each timed step the bodies take the engine bodies' poses and
// velocities, so both worlds step the same situation. Shapes are copied, so the engine may free
// its own meanwhile. Also the ratio helpers of the interleaved benches.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bench_bare {

class Mirror {
 public:
  explicit Mirror(const btDiscreteDynamicsWorld& engine) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    const btCollisionObjectArray& objects = engine.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) Copy(*objects[i]);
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
      world_.addConstraint(copy.get(), true);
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

  // Poses and velocities from the engine bodies still in the engine's world (not timed).
  void Follow(const btDiscreteDynamicsWorld& engine) {
    present_.clear();
    const btCollisionObjectArray& objects = engine.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) present_.insert(objects[i]);
    for (auto& [source, body] : bodies_) {
      if (!present_.count(source)) continue;
      const auto* src = static_cast<const btRigidBody*>(source);
      body->setWorldTransform(src->getWorldTransform());
      body->setInterpolationWorldTransform(src->getWorldTransform());
      body->setLinearVelocity(src->getLinearVelocity());
      body->setAngularVelocity(src->getAngularVelocity());
      body->activate(true);
    }
  }
  void Step(float dt) { world_.stepSimulation(dt, 0, dt); }
  int Bodies() const { return static_cast<int>(bodies_.size()); }
  int Objects() const { return world_.getNumCollisionObjects(); }

 private:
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

  void Copy(const btCollisionObject& o) {
    // Trigger volumes are left out, but not moving bodies made of triggers (rope parts).
    if ((o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
        !btRigidBody::upcast(&o))
      return;
    btCollisionShape* shape = CopyShape(*o.getCollisionShape());
    if (!shape) return;
    if (const btRigidBody* rb = btRigidBody::upcast(&o)) {
      const float invMass = rb->getInvMass();
      const float mass = invMass > 0 ? 1.0f / invMass : 0.0f;
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, rb->getLocalInertia());
      auto body = std::make_unique<btRigidBody>(info);
      body->setCollisionFlags(rb->getCollisionFlags());
      body->setWorldTransform(rb->getWorldTransform());
      body->setLinearFactor(rb->getLinearFactor());
      body->setAngularFactor(rb->getAngularFactor());
      body->setFriction(rb->getFriction());
      body->setRestitution(rb->getRestitution());
      body->setSleepingThresholds(rb->getLinearSleepingThreshold(),
                                  rb->getAngularSleepingThreshold());
      if (rb->isKinematicObject()) body->setActivationState(DISABLE_DEACTIVATION);
      world_.addRigidBody(body.get());
      bodies_.emplace(&o, std::move(body));
      return;
    }
    auto copy = std::make_unique<btCollisionObject>();
    copy->setCollisionShape(shape);
    copy->setCollisionFlags(o.getCollisionFlags());
    copy->setWorldTransform(o.getWorldTransform());
    copy->setFriction(o.getFriction());
    copy->setRestitution(o.getRestitution());
    world_.addCollisionObject(copy.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    statics_.push_back(std::move(copy));
  }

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
  std::unordered_set<const btCollisionObject*> present_;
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
