// Plain values of the physics layer: enumerations, layer masks, hit and contact records.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
class Transform;

enum class ForceMode : uint8_t {
  Force,           // mass * distance / time^2, scaled by the step length
  Acceleration,    // distance / time^2, scaled by the step length, mass ignored
  Impulse,         // mass * distance / time, applied at once
  VelocityChange,  // distance / time, applied at once, mass ignored
};

// How a query treats trigger colliders.
enum class QueryTriggerInteraction : uint8_t {
  UseGlobal,  // follow Physics::QueriesHitTriggers()
  Ignore,
  Collide,
};

// Where a character capsule was touched during its last Move.
enum class CollisionFlags : uint8_t {
  None = 0,
  Sides = 1,
  Above = 2,
  Below = 4,
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
  return a = a | b;
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
  return (set & flag) != CollisionFlags::None;
}

enum class CollisionDetectionMode : uint8_t { Discrete, Continuous, ContinuousDynamic };

// Per-axis freezes of a rigid body, in world axes. Combine with |.
enum class RigidbodyConstraints : uint8_t {
  None = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = (1 << 0) | (1 << 1) | (1 << 2),
  FreezeRotation = (1 << 3) | (1 << 4) | (1 << 5),
  FreezeAll = 0x3F,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint8_t>(a) & 0x3F);
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (set & flag) == flag && flag != RigidbodyConstraints::None;
}

// A 32-bit set of layers. Converts to and from uint32_t, so queries take either.
struct LayerMask {
  uint32_t value = 0;

  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  // Every layer but "Ignore Raycast": the default mask of casts.
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t v) : value(v) {}
  constexpr operator uint32_t() const { return value; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
  }

  static constexpr uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
  static constexpr uint32_t Of(std::initializer_list<int> layers) {
    uint32_t m = 0;
    for (int l : layers) m |= Of(l);
    return m;
  }
  // Layer names are project data: 0 "Default" and 2 "Ignore Raycast" are built in, the game
  // names the rest at start-up. Unknown names are skipped.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static int NameToLayer(std::string_view name);  // -1 when no layer has the name
  static std::string LayerToName(int layer);      // "" for unnamed layers
  static void SetLayerName(int layer, std::string name);
};

// How the values of two touching materials combine. When the two sides differ, the mode
// that comes later in this list wins.
enum class PhysicMaterialCombine : uint8_t { Average, Minimum, Multiply, Maximum };

// How a collider's surface answers contacts. A body uses the material of its first solid
// collider for all its contacts.
struct PhysicMaterial {
  float dynamicFriction = 0.6f;  // unitless; the solver uses one friction value, this one
  float staticFriction = 0.6f;   // unitless; kept for data, the solver has no separate value
  float bounciness = 0.0f;       // 0 (no bounce) .. 1 (elastic)
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // Runner capsules: no friction against anything.
  static constexpr PhysicMaterial Frictionless() {
    return {0.0f, 0.0f, 0.0f, PhysicMaterialCombine::Minimum, PhysicMaterialCombine::Average};
  }
};

// One cast result. A miss leaves it all zeros (null pointers, zero vectors, distance 0).
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  int triangleIndex = 0;  // of a mesh collider; 0 otherwise
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  // The body's object when the collider belongs to a body, else the collider's own object.
  GameObject* gameObject = nullptr;

  Transform* GetTransform() const { return gameObject ? &gameObject->GetTransform() : nullptr; }
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;        // points from the other collider towards this one
  float separation = 0;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A solid contact as seen from one side. "Other" fields describe the touched side.
struct Collision {
  static constexpr int kMaxContacts = 8;

  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
  GameObject* gameObject = nullptr;  // the other body's object, else the other collider's object
  Vector3 relativeVelocity;          // other's velocity minus ours, before the step
  Vector3 impulse;                   // total impulse the solver applied on us in this step
  std::array<ContactPoint, kMaxContacts> contactBuffer{};
  int contactCount = 0;

  std::span<const ContactPoint> Contacts() const {
    return {contactBuffer.data(), static_cast<size_t>(contactCount)};
  }
  const ContactPoint& GetContact(int i) const { return contactBuffer.at(i); }
  Transform* GetTransform() const { return gameObject ? &gameObject->GetTransform() : nullptr; }
};

// A character capsule touched a collider during Move.
struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  Vector3 point;
  Vector3 normal;
  Vector3 moveDirection;  // unit direction of the move pass that touched
  float moveLength = 0;   // length of the remaining move when it touched
};

}  // namespace engine
