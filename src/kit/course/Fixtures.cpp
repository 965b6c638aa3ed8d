/*
 * Turns plain descriptions into scene objects. The course pieces all end in Box, which makes the
 * object and its collider; the other builders only work out the centre, fill in defaults or add a
 * body to the result. Character takes a path of its own, with a capsule controller in place of a
 * box. No state is kept between calls.
 */
#include "kit/course/Fixtures.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "kit/common/KitConventions.h"
#include "kit/course/Animators.h"

namespace content::KitFixtures {

using engine::GameObject;
using engine::Quaternion;
using engine::Scene;
using engine::Vector3;

namespace {
constexpr float kSlabThickness = 1.0f;  // m, of floors and ramps

// A field counts as unset when it equals the BoxDesc default, so an explicit "Box" or "Untagged"
// is replaced too. A null tag leaves the tag alone. A block named "Ledge" passed to Platform keeps
// that name and gets the tag "Platform".
BoxDesc Named(BoxDesc d, const char* name, const char* tag) {
  if (d.name == BoxDesc{}.name) d.name = name;
  if (tag != nullptr && d.tag == BoxDesc{}.tag) d.tag = tag;
  return d;
}
}  // namespace

GameObject* Box(Scene& scene, const BoxDesc& d) {
  GameObject* go = scene.CreateGameObject(d.name, d.parent);
  go->GetTransform().SetPositionAndRotation(d.center, Quaternion::Euler(d.euler));
  go->SetTag(d.tag);
  go->SetLayer(d.layer);
  auto* box = go->AddComponent<engine::BoxCollider>();
  // The size goes on the collider and the object's scale is left alone, so children aren't
  // stretched.
  box->SetSize(d.size);
  box->SetIsTrigger(d.trigger);
  return go;
}

GameObject* Floor(Scene& scene, Vector3 topCenter, engine::Vector2 size) {
  return Box(scene, {.name = "Floor",
                     .center = topCenter + Vector3{0, -kSlabThickness / 2, 0},
                     .size = {size.x, kSlabThickness, size.y}});
}

GameObject* Ramp(Scene& scene, Vector3 topCenter, float angleDeg, engine::Vector2 size,
                 std::string tag) {
  // Pitching by -angle raises the +z end; the centre sits half a thickness below the surface.
  const Quaternion tilt = Quaternion::Euler(-angleDeg, 0, 0);
  // The offset is turned with the slab so that the surface passes through topCenter. At 30 degrees
  // it is (0, -0.433, 0.25), not straight down.
  const Vector3 down = tilt * Vector3{0, -kSlabThickness / 2, 0};
  return Box(scene, {.name = "Ramp",
                     .center = topCenter + down,
                     .size = {size.x, kSlabThickness, size.y},
                     .euler = {-angleDeg, 0, 0},
                     .tag = std::move(tag)});
}

GameObject* Wall(Scene& scene, BoxDesc d) {
  return Box(scene, Named(std::move(d), "Wall", "Wall"));
}
GameObject* Ladder(Scene& scene, BoxDesc d) {
  return Box(scene, Named(std::move(d), "Ladder", "Ladder"));
}
GameObject* Ledge(Scene& scene, BoxDesc d) {
  return Box(scene, Named(std::move(d), "Ledge", nullptr));
}
GameObject* Pool(Scene& scene, BoxDesc d) {
  d = Named(std::move(d), "Water", nullptr);
  // Layer and trigger are set after the defaults and override the caller's values; the name can
  // still be chosen.
  d.layer = kit::kWaterLayer;
  d.trigger = true;
  kit::NameKitLayers();
  return Box(scene, d);
}
GameObject* Platform(Scene& scene, BoxDesc d) {
  GameObject* go = Box(scene, Named(std::move(d), "Platform", "Platform"));
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  return go;
}

GameObject* Character(Scene& scene, const CharacterDesc& d) {
  GameObject* go = scene.CreateGameObject(d.name);
  go->GetTransform().SetPositionAndRotation(d.feet, Quaternion::Euler(0, d.yaw, 0));
  go->SetLayer(kit::kCharacterLayer);
  engine::CharacterControllerSettings s;
  s.radius = d.radius;
  s.height = d.height;
  // Lifts the capsule by half its height so that its bottom is at the object's origin, the feet.
  s.center = {0, d.height / 2, 0};
  go->AddComponent<engine::CharacterController>(s);
  if (d.animator) go->AddComponent<engine::Animator>(BuildKitAnimatorController());
  if (d.drawn) {
    // On a child, scaled to the capsule: the primitive is 2 high and 1 across.
    GameObject* body = scene.CreateGameObject("Body", &go->GetTransform());
    body->GetTransform().SetLocalPosition(s.center);
    // Radius 0.3 and height 1.8 give (0.6, 0.9, 0.6).
    body->GetTransform().SetLocalScale({d.radius * 2, d.height / 2, d.radius * 2});
    body->AddComponent<engine::MeshFilter>(engine::PrimitiveMesh(engine::PrimitiveType::Capsule));
    body->AddComponent<engine::MeshRenderer>();
  }
  return go;
}

}  // namespace content::KitFixtures
