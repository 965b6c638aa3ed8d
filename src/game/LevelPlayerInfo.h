// The level list of the tunable value levelInfoJson: racers per battleRoyale map.
#pragma once

#include <vector>

#include "engine/core/Json.h"

struct LevelInfo {
  int mapID = 0;        // map number, counted from 1
  int playerCount = 0;  // racers in a battleRoyale race on that map
  LevelInfo() = default;
  LevelInfo(int mapID, int playerCount) : mapID(mapID), playerCount(playerCount) {}
};
ENGINE_JSON_RECORD(LevelInfo, mapID, playerCount)

struct LevelPlayerInfo {
  std::vector<LevelInfo> levelInfos;
};
ENGINE_JSON_RECORD(LevelPlayerInfo, levelInfos)
