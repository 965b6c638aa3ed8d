// The kit course's movement areas: a 40-degree slope, notches between steep faces, a low
// ceiling, and a moving platform.
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "kit/course/Course.h"
#include "kit/course/Fixtures.h"
#include "kit/movement/MovingPlatform.h"

using engine::Vector3;

namespace content {

namespace {

constexpr float kSteepAngle = 40;         // degrees: steeper than the controller's 25
constexpr float kSlopeLength = 12;        // m along the slope
constexpr float kSpawnLift = 0.3f;        // m above a surface where the character is placed
constexpr float kFaceThickness = 0.5f;    // m, of the notch faces
constexpr float kNotchFaceLength = 3;     // m along each face
constexpr float kTurnedNotchOffset = 20;  // m along +z of the second, turned notch
// m: below the standing head (2.08), above the crouched head (1.48) with room for the capsule's
// 0.3 m step-up and its skin, so that a crouched walk passes under it.
constexpr float kCeilingBottom = 1.9f;
constexpr float kPlatformTravel = 10;  // m along +x
constexpr float kPlatformSpeed = 3;    // m/s

// A point `along` metres up a slope of `angle` degrees that rises toward +z from `foot`.
Vector3 UpTheSlope(Vector3 foot, float angle, float along) {
  const float a = angle * engine::kDeg2Rad;
  return foot + Vector3{0, std::sin(a), std::cos(a)} * along;
}

// A steep slab rising at `angle` from the line through `foot`, toward the horizontal direction
// of yaw `yaw` (0: +z).
void SteepFace(engine::Scene& scene, const std::string& name, Vector3 foot, float yaw,
               float angle) {
  const Vector3 euler{-angle, yaw, 0};  // pitching by -angle raises the far end
  const engine::Quaternion q = engine::Quaternion::Euler(euler);
  KitFixtures::Box(scene,
                   {.name = name,
                    .center = foot + q * Vector3{0, -kFaceThickness / 2, kNotchFaceLength / 2},
                    .size = {6, kFaceThickness, kNotchFaceLength},
                    .euler = euler});
}

void BuildSlope40(engine::Scene& scene, Vector3 origin) {
  // The slope rises toward +z from its foot at the origin; a floor runs on from the foot.
  KitFixtures::Ramp(scene, UpTheSlope(origin, kSteepAngle, kSlopeLength / 2), kSteepAngle,
                    {6, kSlopeLength});
  KitFixtures::Floor(scene, origin + Vector3{0, 0, -10}, {12, 20});
}

void BuildWedge(engine::Scene& scene, Vector3 origin) {
  // Faces leaning along z: a wedge. The same notch turned by 90 degrees leans along x.
  SteepFace(scene, "NotchNorth", origin, 0, kSteepAngle);
  SteepFace(scene, "NotchSouth", origin, 180, kSteepAngle);
  const Vector3 turned = origin + Vector3{0, 0, kTurnedNotchOffset};
  SteepFace(scene, "TurnedNotchEast", turned, 90, kSteepAngle);
  SteepFace(scene, "TurnedNotchWest", turned, 270, kSteepAngle);
}

void BuildCeiling(engine::Scene& scene, Vector3 origin) {
  KitFixtures::Floor(scene, origin, {12, 24});
  KitFixtures::Box(scene, {.name = "Ceiling",
                           .center = origin + Vector3{0, kCeilingBottom + 0.25f, 6},
                           .size = {6, 0.5f, 6}});
}

void BuildPlatform(engine::Scene& scene, Vector3 origin) {
  KitFixtures::Floor(scene, origin + Vector3{-4, 0, 0}, {5, 6});  // x up to -1.5
  const Vector3 start = origin + Vector3{0, -0.25f, 0};
  engine::GameObject* lift = KitFixtures::Platform(scene, {.center = start, .size = {3, 0.5f, 3}});
  auto* mover = lift->AddComponent<MovingPlatform>();
  mover->movement.startPosition = start;
  mover->movement.endPosition = start + Vector3{kPlatformTravel, 0, 0};
  mover->movement.movementSpeed = kPlatformSpeed;
  // The landing starts where the platform's far edge stops.
  KitFixtures::Floor(scene, origin + Vector3{kPlatformTravel + 1.5f + 3, 0, 0}, {6, 6});
}

}  // namespace

void AddMovementKitAreas(std::vector<KitArea>& areas) {
  const float spawnAlong = 8;  // m up the slope
  const Vector3 onSlope = UpTheSlope({}, kSteepAngle, spawnAlong) + Vector3{0, kSpawnLift, 0};
  areas.push_back({.name = "slope40",
                   .description = "a 12 m slope at 40 degrees rising toward +z, a floor below it",
                   .origin = {kKitAreaSpacing * 1, 0, 0},
                   .spawns = {{"uphill", onSlope, 0}, {"downhill", onSlope, 180}},
                   .build = BuildSlope40});
  areas.push_back(
      {.name = "wedge",
       .description = "a notch between two 40-degree faces leaning along z, and the "
                      "same notch turned by 90 degrees 20 m further along +z",
       .origin = {kKitAreaSpacing * 2, 0, 0},
       .spawns = {{"notch", {0, 0.6f, 0}, 0}, {"turned", {0, 0.6f, kTurnedNotchOffset}, 0}},
       .build = BuildWedge});
  areas.push_back({.name = "ceiling",
                   .description = "a floor with a ceiling 1.9 m up over z = 3..9",
                   .origin = {kKitAreaSpacing * 3, 0, 0},
                   .spawns = {{"start", {0, 0.1f, 0}, 0}},
                   .build = BuildCeiling});
  areas.push_back({.name = "platform",
                   .description = "a platform tagged \"Platform\" moving 10 m along +x at 3 m/s "
                                  "between two floors",
                   .origin = {kKitAreaSpacing * 4, 0, 0},
                   .spawns = {{"on-platform", {0, 0.1f, 0}, 90}},
                   .build = BuildPlatform});
}

}  // namespace content
