// The demo maps: side-on obstacle courses built in code, each a Level template for the race
// director's `levels` list. Runners travel towards +x in the x-y plane; every map holds a start,
// a teleporting finish line, coin paths, a navigation surface, AI hint zones in front of the
// obstacles, and every kind of level object the racers know, each device drawn in its kind's
// look (DeviceLook.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace content {

// Collision layers of the race scene.
inline constexpr int kGroundLayer = 8;   // floors, walls, slides, ramps, flip platforms
inline constexpr int kRunnerLayer = 9;   // runners pass through one another
inline constexpr int kDeviceLayer = 10;  // trigger volumes of level objects and coins

inline constexpr int kDemoMapCount = 3;

struct DemoMapInfo {
  int id = 0;  // map number, from 1 (the director's map index is id - 1)
  std::string name;
};

// Every demo map, in map order.
const std::vector<DemoMapInfo>& DemoMaps();
// Whether a map bakes its navigation surface: only the race's ranking reads it.
enum class NavBake { bake, skip };

// The template of map `mapId` (from 1); none, with a logged error, for an unknown id.
engine::PrefabRef BuildDemoMap(int mapId, NavBake nav = NavBake::bake);
// Templates of every demo map, in map order: the director's `levels`.
std::vector<engine::PrefabRef> BuildDemoMaps();
// Id of the longest map.
int LargestDemoMap();

}  // namespace content
