// The race timer, and the player's best time per map, kept in the saved preference "MyRecords".
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Prefs.h"
#include "game/LevelRecordData.h"
#include "game/WorldRecordData.h"

class RecordKeeper {
 public:
  static constexpr const char* kPrefKey = "MyRecords";

  // Created on first use; cleared with the scene's statics.
  static RecordKeeper& Instance();

  std::optional<LevelRecordData> records;  // read from the preference on first use
  // The saved data's view the records were read from: another run's, taken in by a save, is
  // read again.
  std::uint64_t recordsViewVersion = engine::Prefs::ViewVersion();
  bool isRunning = false;
  float elapsedTime = 0;  // s of game time since StartRaceTimer
  // Each tick of a running timer, with the new elapsed time; listeners add and remove
  // themselves directly.
  engine::Event<float> onTimerTick;

  // Reads the preference once, then returns the held records. A text that is not a records
  // table counts as no records (with a warning), and the next best time rewrites it.
  LevelRecordData& GetRecords();
  // Holds the data and writes it to the preference.
  void SaveRecords(const LevelRecordData& data);

  // Starts from 0, also when already running.
  void StartRaceTimer();
  // Per frame: adds the frame's time while the timer runs, and tells the listeners.
  void TickRaceTimer();
  float GetElapsedTime() const { return elapsedTime; }
  // The player's race ended on the map; finished is false when the player was eliminated.
  // Stops the timer and, for a finished race that is not a bonus level, keeps a better time.
  void OnRaceFinished(int mapIndex, bool finished);
};
