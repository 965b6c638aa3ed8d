// Capsule end points and radius in world space, and the overlap query built on them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "race/ColliderQueries.h"

namespace {

using engine::Vector3;

// Checks the capsule geometry against end points worked by hand, then uses a capsule as a probe
// among boxes to see which ones the overlap query returns. The end points are the centres of the
// round caps, not the tips.
TEST(ColliderQueries, CapsulePointsFollowAxisScaleAndRotation) {
  struct Case {
    engine::CapsuleDirection axis;
    Vector3 scale;
    float zDegrees;
    Vector3 p1;
    float radius;
  };
  // Height 4, radius 0.5, centre offset (0, 1, 0) on an object at (10, 0, 0).
  const std::vector<Case> cases = {
      {engine::CapsuleDirection::Y, {1, 1, 1}, 0, {10, 2.5f, 0}, 0.5f},
      {engine::CapsuleDirection::Y, {-2, 1, 3}, 0, {10, 1.5f, 0}, 1.5f},  // the larger other axis
      {engine::CapsuleDirection::X, {1, 1, 1}, 0, {11.5f, 1, 0}, 0.5f},
      {engine::CapsuleDirection::X, {1, 1, 1}, 90, {9, 1.5f, 0}, 0.5f},     // right turned to up
      {engine::CapsuleDirection::Y, {1, 0.2f, 1}, 0, {10, 0.2f, 0}, 0.5f},  // too short: a sphere
  };
  for (const Case& k : cases) {
    engine::Scene scene;
    auto* go = scene.CreateGameObject("capsule");
    go->GetTransform().SetPosition({10, 0, 0});
    go->GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, k.zDegrees));
    go->GetTransform().SetLocalScale(k.scale);
    auto* c = go->AddComponent<engine::CapsuleCollider>();
    c->SetDirection(k.axis);
    c->SetHeight(4);
    c->SetRadius(0.5f);
    c->SetCenter({0, 1, 0});
    const CapsulePoints p = ColliderQueries::GetCapsulePoints(*c);
    const Vector3 centre = go->GetTransform().TransformPoint({0, 1, 0});
    EXPECT_NEAR(Vector3::Distance(p.point1, k.p1), 0, 1e-4f) << static_cast<int>(k.axis);
    // Point 2 mirrors point 1 through the centre: in the first case 2 * 1 - 2.5 gives y -0.5.
    EXPECT_NEAR(Vector3::Distance(p.point2, centre * 2 - p.point1), 0, 1e-4f);
    EXPECT_FLOAT_EQ(p.radius, k.radius);
  }
}

TEST(ColliderQueries, OverlapFindsTriggersByDefaultOnTheGivenLayers) {
  engine::Scene scene;
  auto* probe = scene.CreateGameObject("probe");
  auto* capsule = probe->AddComponent<engine::CapsuleCollider>();
  capsule->SetHeight(2);
  capsule->SetRadius(0.5f);
  const auto add = [&](const char* name, float x, int layer, bool trigger) {
    auto* go = scene.CreateGameObject(name);
    go->SetLayer(layer);
    go->GetTransform().SetPosition({x, 0, 0});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(trigger);
    return box;
  };
  auto* trigger = add("trigger", 0.8f, 10, true);
  auto* solid = add("solid", -0.8f, 8, false);
  add("far", 3, 8, false);
  // Its centre lies on the capsule's surface, 0.5 from the axis, so only the layer mask can keep
  // it out.
  add("ignored", 0.5f, 2, true);
  scene.Step();
  const uint32_t mask = ~(1u << 2);
  std::vector<engine::Collider*> found = ColliderQueries::OverlapWorldCapsule(*capsule, mask);
  // The probe's own layer is not masked out, so the capsule may find itself; erasing does nothing
  // if it did not.
  std::erase(found, capsule);
  // Vector equality also compares order, so the trigger, created first, must come first.
  EXPECT_EQ(found, (std::vector<engine::Collider*>{trigger, solid}));
  found =
      ColliderQueries::OverlapWorldCapsule(*capsule, mask, engine::QueryTriggerInteraction::Ignore);
  std::erase(found, capsule);
  EXPECT_EQ(found, (std::vector<engine::Collider*>{solid}));
}

}  // namespace
