// A rigid body: moves its object by the simulation. Its colliders are the ones on its object
// and below it that have no nearer body. Between steps the transform is the truth: moving the
// transform (or SetPosition/SetRotation) teleports the body, and a query made right afterwards
// sees the new pose.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyRec;
}

class Rigidbody : public Component {
  ENGINE_COMPONENT(Rigidbody)

 public:
  // Angular speed cap, radians per second (the engine the game was tuned on caps at 7).
  static constexpr float kDefaultMaxAngularVelocity = 7.0f;
  static constexpr float kDefaultAngularDrag = 0.05f;  // 1/s

  float Mass() const { return mass_; }
  void SetMass(float kg);  // kg; values <= 0 are raised to a tiny mass

  Vector3 Velocity() const;  // m/s, of the centre of mass
  void SetVelocity(Vector3 v);
  Vector3 AngularVelocity() const;  // rad/s, world axes
  void SetAngularVelocity(Vector3 w);

  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Kinematic: moved only by code (MovePosition or teleports); pushes dynamic bodies.
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  // Linear drag, 1/s: each step v *= max(0, 1 - drag * dt). Negative values act as 0.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  float MaxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float w);

  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  bool FreezeRotation() const {
    return (constraints_ & RigidbodyConstraints::FreezeRotation) ==
           RigidbodyConstraints::FreezeRotation;
  }
  void SetFreezeRotation(bool freeze);

  CollisionDetectionMode DetectionMode() const { return detectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  // Pose of the body (its object's transform). Setting it teleports the body now.
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion q);
  // Moves the body at the next simulation step; a kinematic body gets the velocity that takes
  // it there, so it pushes what it meets.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  // Forces accumulate and act in the next physics step only, then clear.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  // Drops every force and torque added since the last step, so the next step gets none of them.
  void ClearForces();

  void WakeUp();
  void Sleep();
  bool IsSleeping() const;

  Vector3 WorldCenterOfMass() const;
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void Changed(bool rebuild);

  PhysicsWorld* world_ = nullptr;
  detail::BodyRec* rec_ = nullptr;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = kDefaultAngularDrag;
  float maxAngularVelocity_ = kDefaultMaxAngularVelocity;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode detectionMode_ = CollisionDetectionMode::Discrete;

  // Kept while the body is out of the world, and handed to it on entry.
  Vector3 velocity_;
  Vector3 angularVelocity_;

  // Accumulated for the next step (world units already divided by nothing: raw inputs).
  Vector3 force_;           // N
  Vector3 acceleration_;    // m/s^2
  Vector3 impulse_;         // N s
  Vector3 velocityChange_;  // m/s
  Vector3 torque_;          // N m
  Vector3 angularAcceleration_;
  Vector3 angularImpulse_;
  Vector3 angularVelocityChange_;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;
};

}  // namespace engine
