// The ledge climber's course areas, on the row at z = 300. L1: a ledge block whose top stands
// 1.2 above the spawn's level and whose face is 0.35 in front of the spawn, over a pit 3 deep. L2:
// the same block 4 wide, its right end an outer corner, a ground step under its left end;
// "L2-sloped" has a top tilted 30 degrees across the character. L4: L1 on a kinematic platform
// that moves along +x every physics step.
#include "kit/course/Course.h"
#include "kit/course/Fixtures.h"
#include "kit/movement/MovingPlatform.h"

namespace content {

namespace {

using engine::Vector3;

constexpr float kRowZ = 300;
constexpr float kTop = 1.2f;         // m: the ledge top above the spawn's level
constexpr float kFace = 0.35f;       // m from the spawn to the ledge face (+z)
constexpr float kPitDepth = 3;       // m below the spawn's level
constexpr float kBlockDepth = 2;     // m along +z
constexpr float kL2Width = 4;        // m along x, centred on the spawn
constexpr float kStepTop = -0.2f;    // m: the ground step under L2's left end
constexpr float kSlopeDeg = 30;      // degrees of L2-sloped's top
constexpr float kMoverSpeed = 0.5f;  // m/s of L4's platform
constexpr float kMoverTravel = 30;   // m along +x

engine::GameObject* Pit(engine::Scene& scene, Vector3 o) {
  return KitFixtures::Floor(scene, o + Vector3{0, -kPitDepth, 0}, {12, 12});
}

KitFixtures::BoxDesc Block(Vector3 o, float width) {
  const float height = kTop + kPitDepth;
  return {.name = "Ledge",
          .center = o + Vector3{0, kTop - height / 2, kFace + kBlockDepth / 2},
          .size = {width, height, kBlockDepth}};
}

void L1(engine::Scene& scene, Vector3 o) {
  Pit(scene, o);
  KitFixtures::Ledge(scene, Block(o, kL2Width));
}

void L2(engine::Scene& scene, Vector3 o) {
  Pit(scene, o);
  KitFixtures::Ledge(scene, Block(o, kL2Width));
  // Under the left end only: x from -2.5 to -1, up to the face.
  const float stepHeight = kStepTop + kPitDepth;
  KitFixtures::Box(scene,
                   {.name = "Step",
                    .center = o + Vector3{-1.75f, kStepTop - stepHeight / 2, -0.5f + kFace / 2},
                    .size = {1.5f, stepHeight, 1 + kFace}});
}

void L2Sloped(engine::Scene& scene, Vector3 o) {
  Pit(scene, o);
  // The block ends 0.3 below the top; a slab tilted about z lies on it.
  KitFixtures::BoxDesc block = Block(o, kL2Width);
  block.size.y -= 0.3f;
  block.center.y -= 0.15f;
  KitFixtures::Ledge(scene, block);
  KitFixtures::Box(scene, {.name = "SlopedTop",
                           .center = o + Vector3{0, kTop - 0.1f, kFace + kBlockDepth / 2},
                           .size = {kL2Width, 0.2f, kBlockDepth},
                           .euler = {0, 0, kSlopeDeg}});
}

void L4(engine::Scene& scene, Vector3 o) {
  Pit(scene, o);
  KitFixtures::BoxDesc d = Block(o, kL2Width);
  engine::GameObject* ledge = KitFixtures::Platform(scene, d);
  auto* mover = ledge->AddComponent<MovingPlatform>();
  mover->movement.startPosition = d.center;
  mover->movement.endPosition = d.center + Vector3{kMoverTravel, 0, 0};
  mover->movement.movementSpeed = kMoverSpeed;
  mover->movement.waitingTimeBeforeMoving = 0;
}

}  // namespace

void AddLedgeKitAreas(std::vector<KitArea>& areas) {
  const Vector3 start{};
  areas.push_back({.name = "L1",
                   .description = "a ledge top 1.2 up, its face 0.35 ahead, over a 3 m pit",
                   .origin = {0, 0, kRowZ},
                   .spawns = {{"start", start, 0}, {"above", {0, 0.35f, 0}, 0}},
                   .build = L1});
  areas.push_back({.name = "L2",
                   .description = "a 4 m ledge, an outer corner at its right end, a step under "
                                  "its left end",
                   .origin = {kKitAreaSpacing, 0, kRowZ},
                   .spawns = {{"start", start, 0}, {"above", {0, 0.35f, 0}, 0}},
                   .build = L2});
  areas.push_back({.name = "L2-sloped",
                   .description = "L2's ledge with a top tilted 30 degrees",
                   .origin = {kKitAreaSpacing * 2, 0, kRowZ},
                   .spawns = {{"start", start, 0}},
                   .build = L2Sloped});
  areas.push_back({.name = "L4",
                   .description = "L1's ledge on a platform moving along +x at 0.5 m/s",
                   .origin = {kKitAreaSpacing * 3, 0, kRowZ},
                   .spawns = {{"start", start, 0}, {"above", {0, 0.35f, 0}, 0}},
                   .build = L4});
}

}  // namespace content
