// The level designers' scene: one demo map with no race, a test racer built like every racer
// (plus the jump-path tool's CollisionCheck) standing at the map's start, and the jump-path tool.
// One frame has run: ropes are built and swings are moving.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "race/CollisionCheck.h"
#include "race/Controller.h"
#include "race/PhysicsSimulation.h"

namespace content {

struct DesignScene {
  engine::GameObject* map = nullptr;  // the demo map's root
  Controller* racer = nullptr;
  CollisionCheck* testPlayer = nullptr;
  PhysicsSimulation* tool = nullptr;
};

// Builds the design scene of demo map `mapId` into `scene` (race frames); all none, with a
// logged error, for an unknown map.
DesignScene BuildDesignScene(engine::Scene& scene, int mapId);

}  // namespace content
