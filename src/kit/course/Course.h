// The kit's demo course: named areas, each a small set of pieces (KitFixtures) around an origin of
// its own with named spawn points, built alone for a scenario or test, or all together.
//
// Areas sit 50 m apart along +x so that no probe of one reaches another; a new area takes the
// next free slot and is listed in KitAreas() (KitCourse.cpp), its builder in a file of its own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Vector.h"

namespace content {

inline constexpr float kKitAreaSpacing = 50.0f;  // m along +x between area origins

struct KitSpawn {
  std::string name;
  engine::Vector3 position;  // of the character's feet, from the area's origin
  float yaw = 0;             // degrees; 0 faces +z
};

struct KitArea {
  std::string name;
  std::string description;
  engine::Vector3 origin;        // where the area sits in the whole course
  std::vector<KitSpawn> spawns;  // the first is the default
  // Builds the area's pieces around origin (its own, or another one a test moves it to).
  std::function<void(engine::Scene&, engine::Vector3 origin)> build;

  // The named spawn (the first for an empty name); null when there is none of that name.
  const KitSpawn* FindSpawn(std::string_view spawn = {}) const;
};

// Every area, in course order.
const std::vector<KitArea>& KitAreas();
const KitArea* FindKitArea(std::string_view name);

// Builds one area around its own origin, or around the one given; returns the origin used.
engine::Vector3 BuildKitArea(engine::Scene& scene, const KitArea& area,
                             std::optional<engine::Vector3> origin = {});
// Builds every area at its own origin.
void BuildKitCourse(engine::Scene& scene);

// The basic areas: "flat" (a 20 m square floor, top at y = 0; spawn "start" 1 m above it).
void AddBasicKitAreas(std::vector<KitArea>& areas);
// The wall climber's areas: "W1", "W2", "W2-fence", "W2-corner", "W3" (KitWallClimbAreas.cpp).
void AddWallClimbKitAreas(std::vector<KitArea>& areas);
// The movement areas: "slope40", "wedge", "ceiling", "platform" (KitMovementAreas.cpp).
void AddMovementKitAreas(std::vector<KitArea>& areas);
// The ledge climber's areas: "L1", "L2", "L2-sloped", "L4" (KitLedgeAreas.cpp).
void AddLedgeKitAreas(std::vector<KitArea>& areas);
// The ledge climber's walk-off area: "L3" (KitLedgeWalkOffAreas.cpp).
void AddLedgeWalkOffKitAreas(std::vector<KitArea>& areas);
// The ledge climber's switching area: "L5", two ledges with a gap (KitLedgeSwitchAreas.cpp).
void AddLedgeSwitchKitAreas(std::vector<KitArea>& areas);
// The player controller's traversal areas: "walls", "pool", "ladders", "ledge-ladder"
// (KitTraversalAreas.cpp).
void AddTraversalKitAreas(std::vector<KitArea>& areas);
// The camera rig's, hearts', items' and enemies' areas: "yard", "pickups", "camera"
// (KitExtrasAreas.cpp); BuildKitEnemy makes the tagged "Enemy" (capsule, rigid body) they use.
void AddExtrasKitAreas(std::vector<KitArea>& areas);
engine::GameObject* BuildKitEnemy(engine::Scene& scene, engine::Vector3 feet, float yaw);

}  // namespace content
