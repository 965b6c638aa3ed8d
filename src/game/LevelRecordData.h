// The player's best time per map, as saved in "MyRecords": {"mapData":[{"mapID":0,"time":41.5}]}.
// Keyed by map index, from 0.
#pragma once

#include <vector>

#include "engine/core/Json.h"

struct MapData {
  int mapID = 0;   // map index, from 0
  float time = 0;  // s
};
ENGINE_JSON_RECORD(MapData, mapID, time)

struct LevelRecordData {
  std::vector<MapData> mapData;

  // The first entry's time for the map; 0 when there is none.
  float GetBestTime(int mapIndex) const;
  // Lowers the map's entry when the time is strictly smaller; adds one when there is none.
  void StoreBestTime(int mapIndex, float time);
};
ENGINE_JSON_RECORD(LevelRecordData, mapData)
