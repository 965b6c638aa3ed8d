// Saved counters that racers and the race flow read: games played, completed maps, the
// completed-map migration flag, and the lowest screen height of a jump tap.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Static.h"

class PlayerStats {
 public:
  // Pixels from the bottom edge a tap must reach to count as a jump; nothing changes it.
  static engine::Static<float> TapMinScreenY;

  static int GetGameCount();
  static void SetGameCount(int count);
  static std::string GetCompletedMapIdsText();
  static void SetCompletedMapIdsText(const std::string& text);
  // Map indices stored as "_0_3"; empty and non-numeric parts are skipped, duplicates kept.
  static std::vector<int> GetCompletedMapIds();
  static bool IsOldUserMigrationDone();
  static void SetOldUserMigrationDone();
};
