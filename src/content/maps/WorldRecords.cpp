/*
 * Holds a fixed table of three record rows but makes one picture per DemoMaps entry, so a new map
 * needs its record row added by hand.
 */
#include "content/maps/WorldRecords.h"

#include <string>

#include "content/maps/DemoMaps.h"

namespace content {

const WorldRecordData& DemoWorldRecords() {
  static const WorldRecordData table{{
      {1, 147.5f, 150.9f},
      {2, 152.5f, 155.94f},
      {3, 176.0f, 179.92f},
  }};
  return table;
}

std::vector<engine::SpritePtr> DemoMapSprites() {
  std::vector<engine::SpritePtr> out;
  for (const DemoMapInfo& map : DemoMaps())
    out.push_back(engine::MakeSprite("mapSprite" + std::to_string(map.id)));
  return out;
}

}  // namespace content
