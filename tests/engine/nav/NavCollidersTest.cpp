// Surfaces built from a level's colliders.
#include "engine/nav/NavColliders.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

constexpr float kDepth = 1.0f;

// A side-on level: a slab whose front face is the surface at depth 1, a wall rising to y = 7 at
// x 9..11, and a trigger volume across the whole way that must not count as a wall.
class NavCollidersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    level = scene.CreateGameObject("level");
    auto box = [&](const char* name, Vector3 center, Vector3 size, bool trigger = false) {
      GameObject* go = scene.CreateGameObject(name, &level->GetTransform());
      go->GetTransform().SetPosition(center);
      auto* c = go->AddComponent<BoxCollider>();
      c->SetSize(size);
      c->SetIsTrigger(trigger);
      return go;
    };
    // Built scaled, to see the scale taken into account: a 10 x 5 x 0.1 box grown twice.
    GameObject* slab = box("slab", {10, 5, kDepth + 0.1f}, {10, 5, 0.1f});
    slab->GetTransform().SetLocalScale({2, 2, 2});
    wall = box("wall", {10, 3.5f, kDepth}, {2, 7, 10});
    box("trigger", {10, 5, kDepth}, {4, 10, 10}, true);
    scene.Load();
  }

  NavPathResult PathOverLevel(NavColliderFilter filter, int& added) {
    NavGeometry g;
    added = AddColliders(g, *level, filter);
    NavBuildSettings s;
    s.agentRadius = 0.5f;
    mesh = NavMesh();
    EXPECT_EQ(mesh.Build(g, s, NavFrame::XY()), NavBuildStatus::Ok);
    return mesh.FindPath({2, 2, kDepth}, {18, 2, kDepth}, corners);
  }

  Scene scene;
  GameObject* level = nullptr;
  GameObject* wall = nullptr;
  NavMesh mesh;
  Vector3 corners[NavPath::kMaxCorners];
};

TEST_F(NavCollidersTest, BoxCollidersMakeTheSameLevelAsHandGivenBoxes) {
  int added = 0;
  const NavPathResult r = PathOverLevel({}, added);
  EXPECT_EQ(added, 2);  // the trigger is left out
  ASSERT_EQ(r.status, NavPathStatus::Complete);
  // Over the wall, as worked out in NavMeshTest: tangents to the radius-0.5 circles round the
  // wall's corners, the arcs and the 2-unit top.
  const float d = std::sqrt(74.0f);
  const float expected =
      2.0f * (std::sqrt(d * d - 0.25f) + 0.5f * (std::atan2(5.0f, 7.0f) + std::asin(0.5f / d))) +
      2.0f;
  EXPECT_NEAR(r.length, expected, 0.3f);
  for (int i = 0; i < r.cornerCount; ++i) EXPECT_NEAR(corners[i].z, kDepth, 0.2f);
}

TEST_F(NavCollidersTest, LayerMaskAndSwitchedOffCollidersAreLeftOut) {
  constexpr int kPropsLayer = 9;
  wall->SetLayer(kPropsLayer);
  int added = 0;
  NavPathResult r = PathOverLevel({~(1u << kPropsLayer), false}, added);
  EXPECT_EQ(added, 1);
  ASSERT_EQ(r.status, NavPathStatus::Complete);
  EXPECT_NEAR(r.length, 16.0f, 1e-3f);  // no wall: the straight line

  wall->SetLayer(kDefaultLayer);
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  r = PathOverLevel({}, added);
  EXPECT_EQ(added, 1);
  EXPECT_NEAR(r.length, 16.0f, 1e-3f);
}

TEST(NavCollidersMeshTest, MeshFloorStaysWalkableUnderAMirroringScale) {
  Scene scene;
  for (float mirror : {1.0f, -1.0f}) {
    SCOPED_TRACE(mirror);
    GameObject* go = scene.CreateGameObject("floor");
    go->GetTransform().SetLocalScale({mirror, 1, 1});
    // A 10 x 10 floor in the x-z plane, front face up.
    go->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}},
                                              {0, 3, 2, 0, 2, 1});
    NavGeometry g;
    ASSERT_EQ(AddColliders(g, *go), 1);
    NavMesh mesh;
    ASSERT_EQ(mesh.Build(g), NavBuildStatus::Ok);
    NavLocation at;
    EXPECT_TRUE(mesh.SamplePosition({mirror * 5, 0, 5}, {}, at));
  }
}

}  // namespace
}  // namespace engine
