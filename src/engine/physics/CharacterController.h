// A character capsule moved by code with collide-and-slide. It stays upright whatever its
// transform's rotation, blocks rigid bodies without being pushed by them, counts as a collider
// for queries, bounds and trigger events, and reports every collider it touches to the
// OnControllerColliderHit calls of its object's components, synchronously inside Move.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

struct CharacterControllerSettings {
  float radius = 0.5f;           // m
  float height = 2.0f;           // m, caps included
  Vector3 center;                // local offset of the capsule centre (not rotated)
  float slopeLimit = 45.0f;      // degrees; steeper surfaces are walls
  float stepOffset = 0.3f;       // m; ledges up to this height are climbed while grounded
  float skinWidth = 0.08f;       // m; gap kept between the capsule and what it touches
  float minMoveDistance = 0.0f;  // m; shorter moves do nothing
};

class CharacterController : public Collider {
  ENGINE_COMPONENT(CharacterController)

 public:
  CharacterController() = default;
  explicit CharacterController(const CharacterControllerSettings& s) : settings_(s) {}

  // Moves by the displacement now (no gravity of its own) and returns where it was touched.
  CollisionFlags Move(Vector3 displacement);
  // Moves by speed * frame time and falls under gravity while not grounded; speed.y is ignored.
  bool SimpleMove(Vector3 speed);

  bool IsGrounded() const { return isGrounded_; }
  CollisionFlags Flags() const { return flags_; }
  // Actual displacement of the last Move divided by the frame time of that call.
  Vector3 Velocity() const { return velocity_; }

  float Radius() const { return settings_.radius; }
  void SetRadius(float r);
  float Height() const { return settings_.height; }
  void SetHeight(float h);
  Vector3 Center() const { return settings_.center; }
  void SetCenter(Vector3 c);
  float SlopeLimit() const { return settings_.slopeLimit; }
  void SetSlopeLimit(float degrees) { settings_.slopeLimit = degrees; }
  float StepOffset() const { return settings_.stepOffset; }
  void SetStepOffset(float m) { settings_.stepOffset = m; }
  float SkinWidth() const { return settings_.skinWidth; }
  void SetSkinWidth(float m);
  float MinMoveDistance() const { return settings_.minMoveDistance; }
  void SetMinMoveDistance(float m) { settings_.minMoveDistance = m; }
  const CharacterControllerSettings& Settings() const { return settings_; }

  detail::ShapeDesc Describe() const override;

 private:
  friend class PhysicsWorld;
  CharacterControllerSettings settings_;
  bool isGrounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  Vector3 velocity_;
};

}  // namespace engine
