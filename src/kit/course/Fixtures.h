// Builders of the small scenes the character kit is tried in: boxes with a tag, a layer and a
// trigger flag, and the named pieces a course is made of. Every piece is one box collider on its
// own object, so that a test or an area can place, tilt, retag or remove it.
//
//   KitFixtures::Floor(scene);                                           // top at y = 0
//   KitFixtures::Wall(scene, {.center = {0, 1.5f, 1.15f}, .size = {4, 3, 0.5f}});  // tagged "Wall"
//   KitFixtures::Box(scene, {.name = "Step", .center = {0, 0.2f, 2}, .size = {1, 0.4f, 1}});
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/math/Vector.h"

namespace content::KitFixtures {

inline constexpr int kDefaultLayer = 0;

struct BoxDesc {
  std::string name = "Box";
  engine::Vector3 center{};                       // world position of the box centre
  engine::Vector3 size = engine::Vector3::One();  // m, before the rotation
  engine::Vector3 euler{};                        // degrees
  std::string tag = "Untagged";
  int layer = kDefaultLayer;
  bool trigger = false;
  engine::Transform* parent = nullptr;  // the centre is still a world position
};

// One box collider on an object of its own.
engine::GameObject* Box(engine::Scene& scene, const BoxDesc& d);

// A flat floor whose top is at topCenter.y, size x by z, 1 m thick.
engine::GameObject* Floor(engine::Scene& scene, engine::Vector3 topCenter = {},
                          engine::Vector2 size = {40, 40});
// A slab tilted by angleDeg about x, rising towards +z: the surface through topCenter, length
// along the slope.
engine::GameObject* Ramp(engine::Scene& scene, engine::Vector3 topCenter, float angleDeg,
                         engine::Vector2 size = {4, 8}, std::string tag = "Untagged");
// The pieces below are Box with their own name and tag defaults.
engine::GameObject* Wall(engine::Scene& scene, BoxDesc d);    // name and tag "Wall"
engine::GameObject* Ladder(engine::Scene& scene, BoxDesc d);  // name and tag "Ladder"
engine::GameObject* Ledge(engine::Scene& scene, BoxDesc d);   // name "Ledge"
engine::GameObject* Pool(engine::Scene& scene, BoxDesc d);    // "Water": trigger on layer 4
// Name "Platform", tag "Platform", with a kinematic body so that it can be moved by
// MovePosition and carry what stands on it.
engine::GameObject* Platform(engine::Scene& scene, BoxDesc d);

struct CharacterDesc {
  std::string name = "Player";
  engine::Vector3 feet{};  // position of the object: the capsule's bottom
  float yaw = 0;           // degrees; 0 faces +z
  float radius = 0.5f;
  float height = 2.0f;
  bool animator = true;  // with the kit's animator controller
  bool drawn = false;    // with a drawn body ("Body", a capsule mesh), which Health blinks
};
// The kit character's body: an object on layer 2 with a character capsule standing on its origin
// (and an animator, and a drawn body). Kit components are added by the caller.
engine::GameObject* Character(engine::Scene& scene, const CharacterDesc& d);

}  // namespace content::KitFixtures
