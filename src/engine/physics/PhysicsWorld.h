// The physics world of one scene: a scene system that owns the simulation. Components find it
// with scene.System<PhysicsWorld>(); game code normally goes through Physics:: instead.
//
// Each physics step (after every component's FixedUpdate): pick up moved transforms and changed
// components, apply the accumulated forces, step the simulation by exactly dt, write the bodies'
// poses back to their transforms, then send trigger and collision enter/stay/exit calls.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;
class Joint;
class CharacterController;

class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of Scene::Current(), made on first use; null when there is no scene.
  static PhysicsWorld* Current();
  Scene& GetScene() const { return scene_; }

  // The frame's step: skipped while Physics::AutoSimulation is off.
  void OnPhysicsStep(float dt) override;
  void OnSceneTeardown() override;
  // One step whatever the automatic stepping (Physics::Simulate).
  void Simulate(float dt);
  void SyncTransforms();
  int64_t StepCount() const;

  // --- Queries (see Physics.h for the rules) ---
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
               QueryTriggerInteraction q, RaycastHit* hit);
  int RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction q, std::vector<RaycastHit>& hits);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                  uint32_t layerMask, QueryTriggerInteraction q, RaycastHit* hit);
  bool BoxCast(Vector3 center, Vector3 halfExtents, Quaternion orientation, Vector3 direction,
               float maxDistance, uint32_t layerMask, QueryTriggerInteraction q, RaycastHit* hit);
  bool CapsuleCast(Vector3 p1, Vector3 p2, float radius, Vector3 direction, float maxDistance,
                   uint32_t layerMask, QueryTriggerInteraction q, RaycastHit* hit);
  int OverlapSphere(Vector3 center, float radius, uint32_t layerMask, QueryTriggerInteraction q,
                    std::vector<Collider*>* out);
  int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t layerMask,
                 QueryTriggerInteraction q, std::vector<Collider*>* out);
  int OverlapCapsule(Vector3 p0, Vector3 p1, float radius, uint32_t layerMask,
                     QueryTriggerInteraction q, std::vector<Collider*>* out);

  // --- Used by the physics components ---
  void Add(Collider* c);
  void Remove(Collider* c);
  void ColliderChanged(Collider* c);
  void Add(Rigidbody* b);
  void Remove(Rigidbody* b);
  void BodyChanged(Rigidbody* b, bool rebuild);
  void Teleport(Rigidbody* b);
  Vector3 BodyVelocity(const Rigidbody* b) const;
  Vector3 BodyAngularVelocity(const Rigidbody* b) const;
  void SetBodyVelocity(Rigidbody* b, Vector3 v);
  void SetBodyAngularVelocity(Rigidbody* b, Vector3 w);
  void WakeUp(Rigidbody* b, bool awake);
  bool IsSleeping(const Rigidbody* b) const;
  Vector3 WorldCenterOfMass(const Rigidbody* b) const;
  void Add(Joint* j);
  void Remove(Joint* j);
  void JointChanged(Joint* j);
  Bounds ColliderBounds(const Collider* c) const;
  // The body a collider belongs to, as the next pick-up will bind it; changes nothing.
  Rigidbody* AttachedBody(const Collider* c) const;
  bool ColliderRaycast(const Collider* c, Vector3 origin, Vector3 direction, float maxDistance,
                       RaycastHit* hit);
  CollisionFlags MoveCharacter(CharacterController* cc, Vector3 displacement);

  // The library's world underneath, for benches that compare a step with the bare library.
  const btDiscreteDynamicsWorld& BulletWorld() const;

  struct Impl;

 private:
  Scene& scene_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
