// The kit's course pieces stand where their builders say, with the tags and layers probes read.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/KitConventions.h"
#include "kit/common/KitProbes.h"
#include "kit/course/Course.h"
#include "kit/course/Fixtures.h"
#include "kit/course/Run.h"

namespace content {
namespace {

using engine::Vector3;

// Builds course pieces in small scenes and measures them with the kit's probes, then walks the
// shared scenario and area tables for rows that could not be run. The piece tests load the scene
// before they cast, and read position, slope, layer and trigger state from the hit record. The
// table test needs no scene: it looks rows up by name and compares addresses, which is how a
// duplicate name shows.
TEST(KitFixtures, RampsRiseTowardsPlusZThroughTheirTopCentre) {
  for (float angle : {10.0f, 40.0f}) {
    engine::Scene scene{"Ramp"};
    KitFixtures::Ramp(scene, {0, 1, 0}, angle);
    scene.Load();
    engine::RaycastHit centre, ahead;
    ASSERT_TRUE(kit::RayHit({0, 5, 0}, {0, -1, 0}, 10, kit::kMaskAllLayers, centre));
    // One unit further along +z than the centre ray, so the height gained equals the tangent of
    // the angle: about 1.176 at 10 degrees and 1.839 at 40.
    ASSERT_TRUE(kit::RayHit({0, 5, 1}, {0, -1, 0}, 10, kit::kMaskAllLayers, ahead));
    EXPECT_NEAR(centre.point.y, 1.0f, 1e-4f) << angle;
    EXPECT_NEAR(ahead.point.y, 1.0f + std::tan(angle * 3.14159265f / 180), 1e-4f) << angle;
    EXPECT_NEAR(kit::Steepness(centre.normal), angle, 1e-3f) << angle;
  }
}

TEST(KitFixtures, WaterIsATriggerOnLayerFourAndPlatformsCarryABody) {
  engine::Scene scene{"Pieces"};
  // The pool spans x -2 to 2 with its surface at y 1. The platform and the wall stand 10 units off
  // to either side, clear of the vertical line cast at x 0.
  KitFixtures::Pool(scene, {.center = {0, 0.5f, 0}, .size = {4, 1, 4}});
  engine::GameObject* platform =
      KitFixtures::Platform(scene, {.center = {10, 0, 0}, .size = {2, 0.2f, 2}});
  engine::GameObject* wall = KitFixtures::Wall(scene, {.center = {-10, 1, 0}});
  scene.Load();

  engine::RaycastHit hit;
  ASSERT_TRUE(kit::LineHit({0, 3, 0}, {0, -1, 0}, kit::kMaskAllLayers, hit));
  EXPECT_TRUE(kit::HitLayerIs(hit, kit::kWaterLayer));
  EXPECT_TRUE(hit.collider->IsTrigger());
  EXPECT_EQ(engine::LayerMask::NameToLayer("Water"), kit::kWaterLayer);
  // The same line with water masked out must find nothing. The scene has no floor, so a hit here
  // would mean the mask let the pool through.
  EXPECT_FALSE(kit::LineHit({0, 3, 0}, {0, -1, 0}, kit::kMaskAllButCharacterAndWater, hit));

  EXPECT_TRUE(platform->CompareTag("Platform"));
  ASSERT_NE(platform->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_TRUE(platform->GetComponent<engine::Rigidbody>()->IsKinematic());
  EXPECT_EQ(wall->Name(), "Wall");
  EXPECT_TRUE(wall->CompareTag("Wall"));
}

// Kit parts add areas and scenarios to shared tables: every row must be usable.
TEST(KitCourse, EveryScenarioNamesAnAreaWithASpawnAndAScriptThatParses) {
  // Taken by reference, because the lookup below is compared with the address of this row; a copy
  // would never match.
  for (const KitScenario& s : KitScenarios()) {
    const KitArea* area = FindKitArea(s.area);
    ASSERT_NE(area, nullptr) << s.name;
    EXPECT_NE(area->FindSpawn(), nullptr) << s.name;
    std::vector<KitInputEvent> events;
    std::string error;
    EXPECT_TRUE(ParseKitInput(s.input, events, error)) << s.name << ": " << error;
    EXPECT_TRUE(s.setup && s.met) << s.name;
    // If two rows share a name, the lookup can return only one of them, so the check fails for the
    // other.
    EXPECT_EQ(FindKitScenario(s.name), &s) << "two scenarios are named " << s.name;
  }
  for (const KitArea& a : KitAreas()) {
    EXPECT_EQ(FindKitArea(a.name), &a) << "two areas are named " << a.name;
    for (const KitArea& b : KitAreas()) {
      // A row is not compared with itself. Only identical origins count as an overlap here; the
      // extent of an area is not looked at.
      if (&a != &b) {
        EXPECT_NE(a.origin, b.origin) << a.name << " and " << b.name << " overlap";
      }
    }
  }
}

}  // namespace
}  // namespace content
