// The world-record time of each map that ships with the game, and the score that relates a time
// to it. Entries are keyed by map number, from 1 (map index + 1).
#pragma once

#include <vector>

struct MapWorldRecordData {
  int mapID = 0;          // map number, from 1
  float worldRecord = 0;  // s
  float ourTime = 0;      // s; carried with the table, read by nothing
};

inline constexpr float kLowestRecordGapScore = -100;

struct WorldRecordData {
  std::vector<MapWorldRecordData> worldRecordData;

  // The map's world-record time; 0 when the table has no entry for it.
  float GetWorldRecord(int mapIndex) const;
  // 100 - 100 / (time / world record)^1.65: 0 at the record, towards 100 slower, negative
  // faster down to kLowestRecordGapScore (never minus infinity, however short the time); 0 for a
  // time of 0 or less or NaN, and 0 with a warning when the map has no entry.
  float GetRecordGapScore(int mapIndex, float time) const;

 private:
  const MapWorldRecordData* Find(int mapIndex) const;
};
