// The ledge climber's switching area on the ledge row (z = 300). L5: two ledges of L1's make side
// by side, their tops 1.2 above the spawn's level and their faces 0.35 in front of it, over a pit
// 3 deep: A under the spawn, its left end 0.5 to the left of it, and B beyond a 1 m gap on the
// left. Hanging from A at the spawn, the switching probes of the middle ray set reach B's top and
// those of the nearest set fall into the gap.
#include "kit/course/Course.h"
#include "kit/course/Fixtures.h"

namespace content {

namespace {

using engine::Vector3;

constexpr float kRowZ = 300;
constexpr float kTop = 1.2f;     // m: the ledge tops above the spawn's level
constexpr float kFace = 0.35f;   // m from the spawn to the faces (+z)
constexpr float kPitDepth = 3;   // m below the spawn's level
constexpr float kDepth = 2;      // m along +z
constexpr float kALeft = -0.5f;  // m along x: A's left end
constexpr float kAWidth = 2;     // m
constexpr float kGap = 1;        // m between A and B
constexpr float kBWidth = 2.5f;  // m

void Block(engine::Scene& scene, Vector3 o, const char* name, float left, float width) {
  const float height = kTop + kPitDepth;
  KitFixtures::Ledge(
      scene, {.name = name,
              .center = o + Vector3{left + width / 2, kTop - height / 2, kFace + kDepth / 2},
              .size = {width, height, kDepth}});
}

void L5(engine::Scene& scene, Vector3 o) {
  KitFixtures::Floor(scene, o + Vector3{0, -kPitDepth, 0}, {16, 12});
  Block(scene, o, "LedgeA", kALeft, kAWidth);
  Block(scene, o, "LedgeB", kALeft - kGap - kBWidth, kBWidth);
}

}  // namespace

void AddLedgeSwitchKitAreas(std::vector<KitArea>& areas) {
  areas.push_back({.name = "L5",
                   .description = "two ledges 1.2 up, faces 0.35 ahead, a 1 m gap between them "
                                  "from 0.5 left of the spawn, over a 3 m pit",
                   .origin = {kKitAreaSpacing * 5, 0, kRowZ},
                   .spawns = {{"start", {}, 0}, {"above", {0, 0.35f, 0}, 0}},
                   .build = L5});
}

}  // namespace content
