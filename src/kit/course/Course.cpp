/*
 * Holds the table of kit areas and builds them into a scene. KitAreas fills the table on first use
 * by calling the Add functions in turn, and lookups and the whole course then read that one table.
 * BuildKitArea does the placing: it names the layers, opens a build scope and runs the area's own
 * build function at the chosen origin.
 */
#include "kit/course/Course.h"

#include "kit/common/KitConventions.h"
#include "kit/course/Fixtures.h"

namespace content {

namespace {
constexpr float kFlatSize = 20.0f;   // m, side of the flat area's floor
constexpr float kDropHeight = 1.0f;  // m above the floor of the flat area's spawn
}  // namespace

const KitSpawn* KitArea::FindSpawn(std::string_view spawn) const {
  if (spawns.empty()) return nullptr;
  // An empty name means the first spawn, so the order of spawns matters; an unknown name gives
  // null instead of this default.
  if (spawn.empty()) return &spawns.front();
  for (const KitSpawn& s : spawns)
    if (s.name == spawn) return &s;
  return nullptr;
}

void AddBasicKitAreas(std::vector<KitArea>& areas) {
  areas.push_back({.name = "flat",
                   .description = "a 20 m square floor, top at y = 0",
                   .origin = {0, 0, 0},
                   .spawns = {{"start", {0, kDropHeight, 0}, 0}},
                   .build = [](engine::Scene& scene, engine::Vector3 origin) {
                     KitFixtures::Floor(scene, origin, {kFlatSize, kFlatSize});
                   }});
}

const std::vector<KitArea>& KitAreas() {
  // Filled once and const from then on, so the pointers FindKitArea returns into it stay valid.
  static const std::vector<KitArea> areas = [] {
    std::vector<KitArea> a;
    AddBasicKitAreas(a);
    AddWallClimbKitAreas(a);
    AddMovementKitAreas(a);
    AddLedgeKitAreas(a);
    AddTraversalKitAreas(a);
    AddExtrasKitAreas(a);
    AddLedgeWalkOffKitAreas(a);
    AddLedgeSwitchKitAreas(a);
    // Kit parts add their areas here, one line each.
    return a;
  }();
  return areas;
}

const KitArea* FindKitArea(std::string_view name) {
  for (const KitArea& a : KitAreas())
    if (a.name == name) return &a;
  return nullptr;
}

engine::Vector3 BuildKitArea(engine::Scene& scene, const KitArea& area,
                             std::optional<engine::Vector3> origin) {
  kit::NameKitLayers();
  // A given origin replaces the area's own, and the result tells the caller which was used.
  const engine::Vector3 at = origin.value_or(area.origin);
  engine::Scene::BuildScope scope(scene);
  if (area.build) area.build(scene, at);
  return at;
}

void BuildKitCourse(engine::Scene& scene) {
  for (const KitArea& a : KitAreas()) BuildKitArea(scene, a);
}

}  // namespace content
