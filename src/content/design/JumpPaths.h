// The jump paths of one demo map: every trampoline's, slide's, swing's, rope's and pole's, and
// optionally the jump, double jump, jump-and-climb and wall climb from a spot, simulated in the
// design scene; the paths as JSON, and a side view of the map with the paths as SVG.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "race/SimulationDirection.h"

namespace content {

struct JumpPathsOptions {
  int mapId = 1;
  std::optional<engine::Vector2> from;  // x, y of the spot for the jump simulations
  SimulationDirection direction = SimulationDirection::right;
  float doubleJumpRange = 0.5f;
};

struct JumpPath {
  std::string object;  // name of the level object (or "spot" for the jump simulations)
  std::string kind;    // trampoline, slide, swing, rope, pole, jump, double jump, ...
  std::string edge;    // trampolines: middle, right or left; empty otherwise
  engine::Vector3 start;
  float time = 0;       // simulated seconds
  bool landed = false;  // false: no start point, or stopped at the step limit
  bool noStart = false;
  bool atWall = false;  // it stopped at a wall, not on the ground
  std::vector<engine::Vector3> points;
};

// A box of the map seen from the side: centre, size and turn about z (degrees).
struct SideShape {
  enum class Kind { Solid, Device, Zone };
  Kind kind = Kind::Solid;
  std::string name;
  engine::Vector2 center, size;
  float degrees = 0;
};

struct JumpPathsResult {
  bool ran = false;
  std::string error;  // why it did not run
  int map = 0;
  std::string name;
  float fixedStep = 0;
  std::vector<JumpPath> paths;
  std::vector<SideShape> shapes;
};

// Runs every simulation in map order; `print` gets one line per path and per zipline.
JumpPathsResult RunJumpPaths(const JumpPathsOptions& options,
                             const std::function<void(const std::string&)>& print = {});

// "<object> (<kind>): <n> points, <t> s, lands at (x, y)", "... stops at a wall at (x, y)",
// "... step limit" or "no start point".
std::string DescribePath(const JumpPath& path);

// The JSON file's text: map, name, fixedStep and paths with object, kind, edge (trampolines),
// start, time, landed and points.
std::string JumpPathsJson(const JumpPathsResult& result);
// The side view: 20 px a unit, y up; paths in a group whose coordinates are map units.
std::string JumpPathsSvg(const JumpPathsResult& result);

// The default JSON file name of a map: "jump-paths-<id>.json".
std::string DefaultJumpPathsFile(int mapId);

}  // namespace content
