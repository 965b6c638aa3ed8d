// The areas of the camera rig, hearts, items and enemies: "yard" (an enemy on a ground box that
// ends at an edge), "pickups" (coin, heart and hurt triggers and a 0.6 m drop) and "camera" (a
// wall beside the camera's path). Each brings the 1920 x 1080 interface "Canvas" unless the scene
// has one.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "kit/common/KitConventions.h"
#include "kit/course/Course.h"
#include "kit/course/Fixtures.h"

using engine::Vector3;

namespace content {

namespace {
constexpr float kRowZ = 700;       // m: this row of the course
constexpr float kYardLength = 12;  // m along +z; the ground ends at the edge there
constexpr float kDrop = 0.6f;      // m, the pickups area's step down

void EnsureCanvas(engine::Scene& scene) {
  if (scene.Find("Canvas")) return;
  engine::GameObject* go = scene.CreateGameObject("Canvas");
  go->SetLayer(engine::kUILayer);
  go->AddComponent<engine::Canvas>();
}

// Trigger pickups sit on layer 2 so that probes pass through them.
engine::GameObject* Pickup(engine::Scene& scene, const std::string& tag, Vector3 centre) {
  return KitFixtures::Box(scene, {.name = tag,
                                  .center = centre,
                                  .size = {0.6f, 0.6f, 0.6f},
                                  .tag = tag,
                                  .layer = kit::kCharacterLayer,
                                  .trigger = true});
}

}  // namespace

engine::GameObject* BuildKitEnemy(engine::Scene& scene, Vector3 feet, float yaw) {
  engine::GameObject* go = scene.CreateGameObject("Enemy");
  go->SetTag("Enemy");
  go->GetTransform().SetPositionAndRotation(feet, engine::Quaternion::Euler(0, yaw, 0));
  auto* capsule = go->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(1.8f);
  capsule->SetCenter({0, 0.9f, 0});
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetFreezeRotation(true);
  return go;
}

void AddExtrasKitAreas(std::vector<KitArea>& areas) {
  areas.push_back(
      {.name = "yard",
       .description = "a 12 m ground box ending at an edge (+z), an \"Enemy\" 4 m in front of the "
                      "player's spawn, facing it",
       .origin = {0, 0, kRowZ},
       .spawns = {{"start", {0, 0, 0}, 0}, {"far", {0, 0, -8}, 0}},
       .build = [](engine::Scene& scene, Vector3 origin) {
         EnsureCanvas(scene);
         KitFixtures::Box(scene, {.name = "Ground",
                                  .center = origin + Vector3{0, -0.5f, kYardLength / 2 - 10},
                                  .size = {10, 1, kYardLength + 8}});
         BuildKitEnemy(scene, origin + Vector3{0, 0, 4}, 180);
       }});
  areas.push_back(
      {.name = "pickups",
       .description = "\"Coin\", \"Heart\" and \"Hurt\" triggers along +z, then a 0.6 m drop",
       .origin = {kKitAreaSpacing, 0, kRowZ},
       .spawns = {{"start", {0, 0, 0}, 0}, {"ledge", {0, 0, 9}, 0}},
       .build = [](engine::Scene& scene, Vector3 origin) {
         EnsureCanvas(scene);
         KitFixtures::Floor(scene, origin + Vector3{0, 0, 2}, {6, 16});
         KitFixtures::Floor(scene, origin + Vector3{0, -kDrop, 14}, {6, 8});
         Pickup(scene, "Coin", origin + Vector3{0, 0.9f, 2});
         Pickup(scene, "Coin", origin + Vector3{0, 0.9f, 3});
         Pickup(scene, "Heart", origin + Vector3{0, 0.9f, 4});
         Pickup(scene, "Hurt", origin + Vector3{0, 0.9f, 6});
       }});
  areas.push_back({.name = "camera",
                   .description = "a 20 m floor and a wall 1.5 m to the right of the path along +z",
                   .origin = {kKitAreaSpacing * 2, 0, kRowZ},
                   .spawns = {{"start", {0, 0, 0}, 0}},
                   .build = [](engine::Scene& scene, Vector3 origin) {
                     EnsureCanvas(scene);
                     KitFixtures::Floor(scene, origin, {20, 20});
                     KitFixtures::Wall(
                         scene, {.center = origin + Vector3{1.5f, 1.5f, 0}, .size = {0.3f, 3, 8}});
                     BuildKitEnemy(scene, origin + Vector3{0, 0, 5}, 180);
                   }});
}

}  // namespace content
