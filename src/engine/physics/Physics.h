// Scene queries and world settings, acting on the current scene's physics world.
//
// Query rules: a collider that contains the cast's start (for sweeps: that the swept shape
// overlaps at its start) is skipped and the next one along the cast reported; zero-length
// casts and casts with non-finite inputs hit nothing; back faces of meshes are never hit;
// triggers are hit unless the query or the world-wide setting says otherwise; a miss leaves
// the hit record all zeros. Casts never allocate; the All and Overlap forms write into a
// caller-owned vector (cleared first) and return the count.
#pragma once

#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;

class Physics {
 public:
  static constexpr uint32_t kDefaultRaycastLayers = LayerMask::kDefaultRaycastLayers;
  static constexpr uint32_t kAllLayers = LayerMask::kAllLayers;
  using QTI = QueryTriggerInteraction;

  // --- Rays and lines ---
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      uint32_t layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                      QTI q = QTI::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);
  // Every collider along the ray (one hit each), nearest first.
  static int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QTI q = QTI::UseGlobal);
  static bool Linecast(Vector3 start, Vector3 end, uint32_t layerMask = kDefaultRaycastLayers,
                       QTI q = QTI::UseGlobal);
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit,
                       uint32_t layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);

  // --- Sweeps ---
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                         QTI q = QTI::UseGlobal);
  // Half extents may be zero on some axes (a zero-width box sweeps a rectangle or a segment).
  static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                      Quaternion orientation = Quaternion::Identity(),
                      float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                      QTI q = QTI::UseGlobal);
  static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction,
                      Quaternion orientation = Quaternion::Identity(),
                      float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                      QTI q = QTI::UseGlobal);
  // A capsule given by the centres of its two caps.
  static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                          RaycastHit& hit, float maxDistance = kInfinity,
                          uint32_t layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);

  // --- Overlaps (every collider touching the shape, oldest collider first) ---
  static int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out,
                           uint32_t layerMask = kAllLayers, QTI q = QTI::UseGlobal);
  static int OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& out,
                        Quaternion orientation = Quaternion::Identity(),
                        uint32_t layerMask = kAllLayers, QTI q = QTI::UseGlobal);
  static int OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                            std::vector<Collider*>& out, uint32_t layerMask = kAllLayers,
                            QTI q = QTI::UseGlobal);
  static bool CheckSphere(Vector3 center, float radius, uint32_t layerMask = kDefaultRaycastLayers,
                          QTI q = QTI::UseGlobal);
  static bool CheckBox(Vector3 center, Vector3 halfExtents,
                       Quaternion orientation = Quaternion::Identity(),
                       uint32_t layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);

  // --- Settings (reset when a scene is torn down) ---
  static Vector3 Gravity();  // m/s^2, (0, -9.81, 0) by default
  static void SetGravity(Vector3 g);
  static bool QueriesHitTriggers();  // true by default
  static void SetQueriesHitTriggers(bool hit);
  // Layer-pair collision matrix: ignored pairs neither collide nor send contact calls.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // The layers that collide with the given one.
  static uint32_t GetLayerCollisionMask(int layer);

  // Picks up moved transforms now (queries and steps do it on their own).
  static void SyncTransforms();
  // Automatic stepping (on by default, and again after every scene teardown). While off, frames
  // still call the components' FixedUpdate, but the world neither steps nor sends contact calls.
  static bool AutoSimulation();
  static void SetAutoSimulation(bool on);
  // One physics step of the current scene's world by dt, outside the frame loop and whatever
  // the automatic stepping: transforms picked up, forces applied, integration, poses written
  // back, contact calls sent. Calls no FixedUpdate.
  static void Simulate(float dt);
};

}  // namespace engine
