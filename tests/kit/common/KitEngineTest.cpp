// Engine behaviour the kit's probes and its swimming swap stand on, on the kit's own fixtures.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/KitConventions.h"
#include "kit/common/KitProbes.h"
#include "kit/course/Fixtures.h"

namespace {

using engine::Vector3;
namespace fixtures = content::KitFixtures;

struct KitEngine : ::testing::Test {
  KitEngine() {
    scene.Settings().frameTime = 0.02f;
    scene.Settings().physicsStepsPerFrame = 1;
    fixtures::Floor(scene);
    player = fixtures::Character(scene, {.feet = {0, 0.08f, 0}, .animator = false});
    capsule = player->GetComponent<engine::CharacterController>();
  }
  engine::Scene scene{"KitEngine"};
  engine::GameObject* player = nullptr;
  engine::CharacterController* capsule = nullptr;
};

// The kit's probes start inside the character with every layer in the mask and count on the
// character's own capsule being skipped.
TEST_F(KitEngine, ALineFromInsideTheCharacterReportsTheWallBehindIt) {
  fixtures::Wall(scene, {.center = {0, 1, -1.25f}, .size = {4, 3, 0.5f}});
  scene.Load();
  engine::RaycastHit hit;
  for (uint32_t mask : {kit::kMaskAllLayers, kit::kMaskAllButCharacterAndWater}) {
    ASSERT_TRUE(kit::LineHit({0, 1, 0}, {0, 1, -3}, mask, hit)) << mask;
    EXPECT_EQ(hit.gameObject->Name(), "Wall") << mask;
    EXPECT_NEAR(hit.point.z, -1.0f, 1e-4f) << mask;
    EXPECT_NEAR(kit::Steepness(hit.normal), 90.0f, 1e-3f) << mask;
  }
  // Only the capsule on the way: a miss, and the record is cleared.
  EXPECT_FALSE(kit::LineHit({0, 1, 0}, {0, 1, -0.3f}, kit::kMaskAllLayers, hit));
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_NEAR(kit::Steepness(hit.normal), 90.0f, 1e-3f);
}

// Records which of the object's own shapes touched something in each step.
class ShapeLog : public engine::Behaviour {
  ENGINE_COMPONENT(ShapeLog)
 public:
  std::vector<const engine::Collider*> shapes;  // this side's collider of each contact
  void OnCollisionStay(const engine::Collision& c) override {
    for (const auto& p : c.Contacts()) shapes.push_back(p.thisCollider);
  }
  void OnCollisionEnter(const engine::Collision& c) override { OnCollisionStay(c); }
  void OnControllerColliderHit(const engine::ControllerColliderHit& h) override {
    shapes.push_back(h.controller);
  }
};

// The swimming swap: a body and a capsule collider added at run time stand in for the switched-off
// character capsule, then go again with the capsule back on, the steps left in that frame
// included. At every step one shape is the character: the one that a ray down onto it meets and
// that touches the floor.
TEST_F(KitEngine, TheSwimSwapLeavesOneShapeAtEveryStep) {
  auto* log = player->AddComponent<ShapeLog>();
  scene.Load();
  const auto shapeBelowRay = [] {
    engine::RaycastHit hit;
    engine::Physics::Raycast({0, 5, 0}, Vector3::Down(), hit, 10, kit::kMaskAllLayers);
    return hit.collider;
  };
  ASSERT_EQ(shapeBelowRay(), capsule);

  capsule->SetEnabled(false);
  auto* body = player->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(false);
  body->SetFreezeRotation(true);
  auto* swimShape = player->AddComponent<engine::CapsuleCollider>();
  swimShape->SetRadius(capsule->Radius());
  swimShape->SetHeight(capsule->Height());
  swimShape->SetCenter(capsule->Center());
  for (int i = 0; i < 10; ++i) {
    body->SetVelocity({0, -1, 0});  // pressed onto the floor
    scene.Step();
    EXPECT_EQ(shapeBelowRay(), swimShape) << i;
  }
  ASSERT_FALSE(log->shapes.empty());
  for (const engine::Collider* s : log->shapes) EXPECT_EQ(s, swimShape);
  EXPECT_NEAR(player->GetTransform().Position().y, 0.0f, 0.05f);

  log->shapes.clear();
  kit::RemoveComponent(swimShape);
  kit::RemoveComponent(body);
  capsule->SetEnabled(true);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(engine::HasFlag(capsule->Move({0, -0.05f, 0}), engine::CollisionFlags::Below));
    scene.Step();
    EXPECT_EQ(shapeBelowRay(), capsule) << i;
  }
  ASSERT_FALSE(log->shapes.empty());
  for (const engine::Collider* s : log->shapes) EXPECT_EQ(s, capsule);
}

}  // namespace
