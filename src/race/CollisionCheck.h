// The jump-path tool's handle on its test racer: forwards to the racer's simulation variants,
// and runs the tool's own state update (the racer's state rules without animation or slides,
// plus a break-force check) once per simulated step.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "race/PlayerState.h"

class Controller;

class CollisionCheck : public engine::Behaviour {
  ENGINE_COMPONENT(CollisionCheck)
 public:
  // The break-force check looks at every layer but the engine's ignore-raycast one.
  static constexpr uint32_t kBreakForceLayers = ~engine::LayerMask::Of(engine::kIgnoreRaycastLayer);
  // Base speed within this share counts as reached at the end of a slide.
  static constexpr float kMoveSpeedTolerance = 0.05f;
  // In the air the ground is looked for this much farther down than the ground probe.
  static constexpr float kAirProbeExtra = 5.0f;

  // --- Settings (found on the object when left empty) ---
  Controller* control = nullptr;
  engine::CapsuleCollider* coll = nullptr;
  engine::Rigidbody* rigid = nullptr;
  uint32_t groundLayerMask = engine::LayerMask::kDefaultRaycastLayers;

  // --- State: colliders met by the break-force check since ResetColliders (compared only) ---
  std::vector<const engine::Collider*> touchedColliders;

  void Awake() override;

  PlayerState GetPlayerState() const;
  void SetPlayerState(PlayerState s);
  void SetDirection(engine::Vector3 v);
  float PlayerSpeedMultiplier() const;
  void UpdateSpeedMultiplier(float f);
  void SetDefultSpeed();
  void ResetVelocity();
  // Still, with no force left for the next step, free flight off, and any area force ended.
  void ResetRigid();
  void DisableMoveForce(float g);
  void DisableMoveForce();
  void NormalJump();
  void DoubleJump();
  void TrampolineJump(engine::Vector3 force);
  void SwingJump(engine::Vector3 force);
  void AddForce(engine::Vector3 force, engine::ForceMode mode);
  void UpdatePhysics(float step);
  void ChanceDirection();
  bool PlayerOnWall() const;
  // Running at its base speed, either way, within kMoveSpeedTolerance.
  bool CheckMoveSpeed() const;
  float GetHalfPlayerHeight() const;
  engine::Rigidbody* GetRigid() const { return rigid; }
  engine::Vector3 GetPosition() const;
  void SetPlayerPosition(engine::Vector3 p);
  void ResetColliders() { touchedColliders.clear(); }
  // The point half a capsule above the ground straight below; (0, 0, 0) over no ground.
  engine::Vector3 GroundPosition() const;
  void UpdatePlayerState();

 private:
  void CheckBreakForces();
  // The speed multiplier goes back to 1 unless the last probe stands on a slide.
  void KeepSlideSpeed(const engine::RaycastHit& hit);
};
