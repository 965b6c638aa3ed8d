// The race timer, and the keeper the player's finished races are reported to. Personal best
// times per map come with the records screens; for now a finish only stops the timer.
#pragma once

class RecordKeeper {
 public:
  // Created on first use; cleared with the scene's statics.
  static RecordKeeper& Instance();

  bool isRunning = false;
  float elapsedTime = 0;  // s of game time since StartRaceTimer

  // Starts from 0, also when already running.
  void StartRaceTimer();
  // Per frame: adds the frame's time while the timer runs.
  void TickRaceTimer();
  float GetElapsedTime() const { return elapsedTime; }
  // The player's race ended on the map; finished is false when the player was eliminated.
  void OnRaceFinished(int mapIndex, bool finished);
};
