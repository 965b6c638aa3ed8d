// The kit course's traversal areas for the player controller: walls to jump off, a pool to swim
// in, ladders to climb and a ledge with a ladder below its edge. They take the row z = 450.
#include "kit/course/Course.h"
#include "kit/course/Fixtures.h"

using engine::Vector3;

namespace content {

namespace {

constexpr float kRowZ = 450;
constexpr float kWallHeight = 6;
constexpr float kWallThickness = 0.5f;
constexpr float kWallFaceAhead = 1.5f;  // m from a spawn to the face ahead of it
constexpr float kSectionSpacing = 8;    // m along x between the wall area's sections

void BuildWalls(engine::Scene& scene, Vector3 origin) {
  KitFixtures::Floor(scene, origin, {30, 20});
  const float z = kWallFaceAhead + kWallThickness / 2;
  auto wall = [&](float x, float width, const std::string& name, const std::string& tag) {
    KitFixtures::Box(scene, {.name = name,
                             .center = origin + Vector3{x, kWallHeight / 2, z},
                             .size = {width, kWallHeight, kWallThickness},
                             .tag = tag});
  };
  wall(0, 4, "Wall", "Wall");
  wall(-kSectionSpacing, 0.2f, "Pillar", "Wall");
  wall(kSectionSpacing, 4, "LadderWall", "Ladder");
}

// The pool: a basin 3 deep, its water's top level with the floor at y = 0; a shallow end 0.6
// deep along +x; and a shore ramp along +z rising from the basin floor to the floor around.
constexpr float kPoolDepth = 3;
constexpr float kShallowDepth = 0.6f;
constexpr float kPoolSize = 8;

void BuildPool(engine::Scene& scene, Vector3 origin) {
  const float h = kPoolSize / 2;
  // Floors around the basin, their tops at 0.
  KitFixtures::Floor(scene, origin + Vector3{0, 0, -h - 5}, {30, 10});
  KitFixtures::Floor(scene, origin + Vector3{-h - 5, 0, 0}, {10, kPoolSize});
  KitFixtures::Floor(scene, origin + Vector3{0, 0, h + 5}, {30, 10});
  // The basin floor and the deep water.
  KitFixtures::Box(scene, {.name = "PoolBottom",
                           .center = origin + Vector3{0, -kPoolDepth - 0.5f, 0},
                           .size = {kPoolSize, 1, kPoolSize}});
  KitFixtures::Pool(scene, {.center = origin + Vector3{0, -kPoolDepth / 2, 0},
                            .size = {kPoolSize, kPoolDepth, kPoolSize}});
  // The shallow part beside it, with its own water.
  const float sx = h + 5;
  KitFixtures::Box(scene, {.name = "ShallowBottom",
                           .center = origin + Vector3{sx, -kShallowDepth - 0.5f, 0},
                           .size = {10, 1, kPoolSize}});
  KitFixtures::Pool(scene, {.name = "ShallowWater",
                            .center = origin + Vector3{sx, -kShallowDepth / 2, 0},
                            .size = {10, kShallowDepth, kPoolSize}});
  KitFixtures::Floor(scene, origin + Vector3{sx + 10, 0, 0}, {10, kPoolSize});
  // The shore: a walkable ramp (22 degrees) rising from the basin floor at z = -3.4 to the far
  // edge (z = +h) at y = 0.
  KitFixtures::Ramp(scene, origin + Vector3{0, -1.5f, 0.3f}, 22, {kPoolSize, 8});
}

// The ladder: 1 wide, 4 high, 0.2 deep, its face 0.6 ahead of the spawn, with a slab on top at
// y = 4 to pull up onto. Along x: a ladder under a low ceiling that goes on upward, one hanging
// 1 m above the floor, and one with a plain wall beside it.
constexpr float kLadderHeight = 4;
constexpr float kLadderDepth = 0.2f;
constexpr float kLadderFaceAhead = 0.6f;
constexpr float kHangingLadderGap = 1;  // m from the floor to the hanging ladder's lower end

void Ladder(engine::Scene& scene, Vector3 base, float height) {
  KitFixtures::Ladder(scene, {.center = base + Vector3{0, height / 2, kLadderDepth / 2},
                              .size = {1, height, kLadderDepth}});
}

void BuildLadders(engine::Scene& scene, Vector3 origin) {
  KitFixtures::Floor(scene, origin, {30, 20});
  const Vector3 face{0, 0, kLadderFaceAhead};
  // The plain ladder and its top slab.
  Ladder(scene, origin + face, kLadderHeight);
  KitFixtures::Box(scene, {.name = "TopSlab",
                           .center = origin + face + Vector3{0, kLadderHeight - 0.25f, 2.2f},
                           .size = {4, 0.5f, 4}});
  // A ladder going on upward under a ceiling 0.1 above the climber's head at 1.5 up the ladder.
  const Vector3 ceilingSection = origin + face + Vector3{-kSectionSpacing, 0, 0};
  Ladder(scene, ceilingSection, kLadderHeight * 2);
  KitFixtures::Box(scene, {.name = "Ceiling",
                           .center = ceilingSection + Vector3{0, 3.6f + 0.25f, -0.8f},
                           .size = {2, 0.5f, 1.4f}});
  // A ladder hanging over open ground: its lower end 1 m above the floor.
  Ladder(scene, origin + face + Vector3{kSectionSpacing / 2, kHangingLadderGap, 0}, kLadderHeight);
  // A ladder with a plain wall continuing to its right.
  const Vector3 wallSection = origin + face + Vector3{kSectionSpacing, 0, 0};
  Ladder(scene, wallSection, kLadderHeight);
  KitFixtures::Wall(scene,
                    {.center = wallSection + Vector3{1.5f, kLadderHeight / 2, kLadderDepth / 2},
                     .size = {2, kLadderHeight, kLadderDepth}});
}

// A ledge 3 high whose edge lies 0.6 ahead of the spawn on top, with a "Ladder" face below the
// edge down to the floor.
constexpr float kLedgeHeight = 3;
constexpr float kLedgeEdgeAhead = 0.6f;

void BuildLedgeLadder(engine::Scene& scene, Vector3 origin) {
  KitFixtures::Floor(scene, origin + Vector3{0, -kLedgeHeight, 0}, {30, 20});
  KitFixtures::Ledge(scene, {.center = origin + Vector3{0, -kLedgeHeight / 2, kLedgeEdgeAhead - 2},
                             .size = {4, kLedgeHeight, 4}});
  // The ladder face, flush with the ledge's front and slightly proud of it.
  KitFixtures::Ladder(scene,
                      {.center = origin + Vector3{0, -kLedgeHeight / 2, kLedgeEdgeAhead + 0.05f},
                       .size = {1, kLedgeHeight, 0.1f}});
}

}  // namespace

void AddTraversalKitAreas(std::vector<KitArea>& areas) {
  areas.push_back({.name = "walls",
                   .description = "a \"Wall\" 4 wide and 6 high, its face 1.5 ahead; a pillar 0.2 "
                                  "wide 8 to the left; a wall tagged \"Ladder\" 8 to the right",
                   .origin = {0, 0, kRowZ},
                   .spawns = {{"start", {0, 0.05f, 0}, 0},
                              {"pillar", {-kSectionSpacing, 0.05f, 0}, 0},
                              {"ladder-wall", {kSectionSpacing, 0.05f, 0}, 0}},
                   .build = BuildWalls});
  areas.push_back(
      {.name = "pool",
       .description = "water 3 deep in an 8 m basin with a shore ramp rising along +z, a "
                      "shallow end 0.6 deep along +x, water top at y = 0",
       .origin = {50, 0, kRowZ},
       .spawns = {{"dive", {0, 1.5f, -2.5f}, 0}, {"shallow", {kPoolSize / 2 + 3, 0.5f, 0}, 0}},
       .build = BuildPool});
  areas.push_back({.name = "ladders",
                   .description =
                       "a \"Ladder\" 1 x 4 x 0.2 with a slab on top at y = 4, its face "
                       "0.6 ahead; 8 to the left one under a low ceiling; 4 to the right one "
                       "hanging 1 above the floor; 8 to the right one with a plain wall beside "
                       "it",
                   .origin = {100, 0, kRowZ},
                   .spawns = {{"start", {0, 0.05f, 0}, 0},
                              {"off-centre", {0.3f, 0.05f, 0}, 0},
                              {"hanging", {kSectionSpacing / 2, 0.05f, 0}, 0},
                              {"ceiling", {-kSectionSpacing, 0.05f, 0}, 0},
                              {"beside-wall", {kSectionSpacing, 0.05f, 0}, 0}},
                   .build = BuildLadders});
  areas.push_back({.name = "ledge-ladder",
                   .description = "a ledge 3 high, its edge 0.6 ahead, a \"Ladder\" face below it",
                   .origin = {150, 0, kRowZ},
                   .spawns = {{"top", {0, 0.05f, 0}, 0}},
                   .build = BuildLedgeLadder});
}

}  // namespace content
