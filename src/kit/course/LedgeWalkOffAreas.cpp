// The ledge climber's walk-off area on the ledge row (z = 300), beside L4. L3: the spawn stands on
// a platform whose edge is 1.5 ahead (+z), over a pit 3 deep; walking off the edge turns the
// character back to hang from it, or jumps it off onto the pit floor.
#include "kit/course/Course.h"
#include "kit/course/Fixtures.h"

namespace content {

namespace {

using engine::Vector3;

constexpr float kRowZ = 300;
constexpr float kEdge = 1.5f;     // m from the spawn to the platform's edge (+z)
constexpr float kPitDepth = 3;    // m below the spawn's level
constexpr float kBackLength = 4;  // m of platform behind the spawn
constexpr float kWidth = 4;       // m along x

void L3(engine::Scene& scene, Vector3 o) {
  KitFixtures::Floor(scene, o + Vector3{0, -kPitDepth, 0}, {40, 40});
  const float length = kEdge + kBackLength;
  KitFixtures::Ledge(scene, {.name = "Ledge",
                             .center = o + Vector3{0, -kPitDepth / 2, kEdge - length / 2},
                             .size = {kWidth, kPitDepth, length}});
}

}  // namespace

void AddLedgeWalkOffKitAreas(std::vector<KitArea>& areas) {
  areas.push_back({.name = "L3",
                   .description = "a platform edge 1.5 ahead of the spawn over a 3 m pit",
                   .origin = {kKitAreaSpacing * 4, 0, kRowZ},
                   .spawns = {{"start", {}, 0}},
                   .build = L3});
}

}  // namespace content
