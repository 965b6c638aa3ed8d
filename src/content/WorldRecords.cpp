/*
 * Serves fixed demo data: a record table built once and returned by reference, and a fresh sprite
 * list named by map id, "mapSprite3" for id 3.
 */
#include "content/WorldRecords.h"

#include <string>

#include "content/DemoMaps.h"

namespace content {

const WorldRecordData& DemoWorldRecords() {
  static const WorldRecordData table{{
      {1, 110.5f, 113.46f},
      {2, 118.0f, 121.22f},
      {3, 141.5f, 145.38f},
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
