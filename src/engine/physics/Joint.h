// Joints between two rigid bodies (or a body and the world). A joint sits on the object of its
// first body; the pose of both bodies when the joint is built (on entry, or after a change of
// its connected body) is its rest pose.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct JointRec;
}

enum class JointKind : uint8_t { Hinge, Ball, Fixed };

// Angle limits of a hinge, degrees about its axis from the rest pose.
struct JointLimits {
  float min = 0.0f;
  float max = 0.0f;
};

class Joint : public Component {
 public:
  explicit Joint(JointKind kind) : kind_(kind) {}
  ~Joint() override;

  JointKind Kind() const { return kind_; }
  Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
  // Null connects to the world. Rebuilds the joint at the next step.
  void SetConnectedBody(Rigidbody* body);
  // Anchor in the local space of this object (scaled with it).
  Vector3 Anchor() const { return anchor_; }
  void SetAnchor(Vector3 a);
  // Axis of a hinge in the local space of this object.
  Vector3 Axis() const { return axis_; }
  void SetAxis(Vector3 a);
  // Anchor in the connected body's local space (world space without one). With the automatic
  // setting on (default) it is worked out from Anchor when the joint is built.
  Vector3 ConnectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector3 a);
  bool AutoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  bool UseLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointLimits Limits() const { return limits_; }
  void SetLimits(JointLimits l);
  // Whether the two joined bodies collide with each other (off by default).
  bool EnableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void Changed();

  JointKind kind_;
  PhysicsWorld* world_ = nullptr;
  detail::JointRec* rec_ = nullptr;
  Handle<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 axis_{1, 0, 0};
  Vector3 connectedAnchor_;
  bool autoConfigure_ = true;
  bool useLimits_ = false;
  JointLimits limits_;
  bool enableCollision_ = false;
};

// Rotation about one axis, optionally limited.
class HingeJoint : public Joint {
  ENGINE_COMPONENT(HingeJoint)

 public:
  HingeJoint() : Joint(JointKind::Hinge) {}
};

// Free rotation about the anchor point.
class BallJoint : public Joint {
  ENGINE_COMPONENT(BallJoint)

 public:
  BallJoint() : Joint(JointKind::Ball) {}
};

// Keeps the two bodies' relative pose.
class FixedJoint : public Joint {
  ENGINE_COMPONENT(FixedJoint)

 public:
  FixedJoint() : Joint(JointKind::Fixed) {}
};

}  // namespace engine
