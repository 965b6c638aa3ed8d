// Decides once per frame which basic state the runner is in (ground, air, climbing up or down a
// wall) from two rays and a box cast, starts and stops slides, turns a runner that drops back off
// a wall, and keeps the animator's ground, wall, jump and slide flags in step.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

class Controller;

class StateManager : public engine::Behaviour {
  ENGINE_COMPONENT(StateManager)
 public:
  // Reach of the probes beyond the capsule's half height / half width (units).
  static constexpr float kProbeMargin = 0.1f;
  // The slide probe looks this much farther down than the ground probe (units).
  static constexpr float kSlideProbeExtra = 0.5f;
  // A runner sliding in the air keeps its slide while a slide lies this far below (units).
  static constexpr float kAirSlideProbeExtra = 5.0f;
  // Below this upward speed a runner over ground counts as landed (units/s).
  static constexpr float kLandingSpeed = 0.1f;
  // The wall box is a vertical segment this share of the capsule height tall, each way.
  static constexpr float kWallBoxHalfHeightShare = 0.4f;
  // Within this time of a jump the runner counts as just jumped for the state rules (s).
  static constexpr float kJustJumpedTime = 0.2f;
  // A late first wall touch keeps this share of the vertical speed.
  static constexpr float kFirstTouchDamping = 0.4f;
  // Sinking faster than this along a wall shows the wall animation (units/s).
  static constexpr float kOnWallSinkSpeed = -0.35f;

  uint32_t groundLayerMask = engine::LayerMask::kDefaultRaycastLayers;

  Controller* controller = nullptr;
  engine::CapsuleCollider* capsule = nullptr;

  void Awake() override;

  void UpdatePlayerState();
  bool CheckGround() const;

  float GroundLength() const;
  float WallLength() const;

 private:
  void StartSliding(const engine::RaycastHit& slideHit, engine::Vector3 p);
  void StopSliding();
  float SinceJump() const;
};
