// The world-record table of the demo maps and their pictures, one per map index.
#pragma once

#include <vector>

#include "engine/render/Texture.h"
#include "game/WorldRecordData.h"

namespace content {

// The director's `worldRecord`: one entry per demo map, keyed by map number from 1. The times
// are a little under a good autopilot run of three laps alone on the map.
const WorldRecordData& DemoWorldRecords();
// The maps' pictures by map index (from 0): "mapSprite1", "mapSprite2", ...
std::vector<engine::SpritePtr> DemoMapSprites();

}  // namespace content
