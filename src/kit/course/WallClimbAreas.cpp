// The wall climber's course areas. W1: a "Wall" box 4 wide, 3 high, 0.5 deep, its face 0.4 in
// front of the spawn. W2: a wall 2 high with a walkable top (an untagged block faced with a thin
// "Wall" plate, so that only the face is climbable), alone, continued to the right by an untagged
// box ("W2-fence"), or meeting a second "Wall" at 90 degrees ("W2-corner"). W3: a "Wall" block
// 1.5 deep whose top stands 2 above the floor, the spawn on its top 0.6 behind its edge.
//
// They take the row at z = 200 of the course, 50 m apart along +x like every area.
#include "kit/course/Course.h"
#include "kit/course/Fixtures.h"

namespace content {

namespace {

using engine::Vector3;

constexpr float kRowZ = 200;
constexpr engine::Vector2 kFloorSize = {12, 12};
constexpr float kFace = 0.4f;         // m from the spawn to the climbable face
constexpr float kPlateDepth = 0.05f;  // the climbable face of W2

void W1(engine::Scene& scene, Vector3 o) {
  KitFixtures::Floor(scene, o, kFloorSize);
  KitFixtures::Wall(scene, {.center = o + Vector3{0, 1.5f, kFace + 0.25f}, .size = {4, 3, 0.5f}});
}

void W2(engine::Scene& scene, Vector3 o) {
  KitFixtures::Floor(scene, o, kFloorSize);
  KitFixtures::Box(
      scene,
      {.name = "Block", .center = o + Vector3{0, 1, kFace + kPlateDepth + 1}, .size = {4, 2, 2}});
  KitFixtures::Wall(
      scene, {.center = o + Vector3{0, 1, kFace + kPlateDepth / 2}, .size = {4, 2, kPlateDepth}});
}

void W2Fence(engine::Scene& scene, Vector3 o) {
  W2(scene, o);
  KitFixtures::Box(scene,
                   {.name = "Fence", .center = o + Vector3{3, 1, kFace + 1}, .size = {2, 2, 2}});
}

void W2Corner(engine::Scene& scene, Vector3 o) {
  W2(scene, o);
  // Its face 1.5 to the right of the spawn, looking along -x.
  KitFixtures::Wall(scene, {.name = "Wall2",
                            .center = o + Vector3{1.75f, 1.5f, 0},
                            .size = {4, 3, 0.5f},
                            .euler = {0, 90, 0}});
}

void W3(engine::Scene& scene, Vector3 o) {
  KitFixtures::Floor(scene, o, kFloorSize);
  KitFixtures::Wall(scene,
                    {.name = "Block", .center = o + Vector3{0, 1, -0.15f}, .size = {4, 2, 1.5f}});
}

}  // namespace

void AddWallClimbKitAreas(std::vector<KitArea>& areas) {
  const Vector3 start{};
  areas.push_back({.name = "W1",
                   .description = "a \"Wall\" 4 wide, 3 high, 0.5 deep, its face 0.4 ahead",
                   .origin = {0, 0, kRowZ},
                   .spawns = {{"start", start, 0}},
                   .build = W1});
  areas.push_back({.name = "W2",
                   .description = "a wall 2 high with a walkable top, its \"Wall\" face 0.4 ahead",
                   .origin = {50, 0, kRowZ},
                   .spawns = {{"start", start, 0}},
                   .build = W2});
  areas.push_back({.name = "W2-fence",
                   .description = "W2 continued to the right by an untagged box",
                   .origin = {100, 0, kRowZ},
                   .spawns = {{"start", start, 0}},
                   .build = W2Fence});
  areas.push_back({.name = "W2-corner",
                   .description = "W2 meeting a second \"Wall\" at 90 degrees, 1.5 to the right",
                   .origin = {150, 0, kRowZ},
                   .spawns = {{"start", start, 0}},
                   .build = W2Corner});
  areas.push_back({.name = "W3",
                   .description = "a 1.5 m \"Wall\" block, top 2 above the floor, edge 0.6 ahead",
                   .origin = {200, 0, kRowZ},
                   .spawns = {{"top", {0, 2, 0}, 0}},
                   .build = W3});
}

}  // namespace content
