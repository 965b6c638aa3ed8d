// The race timer, and the keeper the player's finished races are reported to. Personal best
// times per map come with the records screens; for now a finish only stops the timer.
#pragma once

#include "engine/core/Event.h"

class RecordKeeper {
 public:
  // Created on first use; cleared with the scene's statics.
  static RecordKeeper& Instance();

  bool isRunning = false;
  float elapsedTime = 0;  // s of game time since StartRaceTimer
  // Each tick of a running timer, with the new elapsed time; listeners add and remove
  // themselves directly.
  engine::Event<float> onTimerTick;

  // Starts from 0, also when already running.
  void StartRaceTimer();
  // Per frame: adds the frame's time while the timer runs, and tells the listeners.
  void TickRaceTimer();
  float GetElapsedTime() const { return elapsedTime; }
  // The player's race ended on the map; finished is false when the player was eliminated.
  void OnRaceFinished(int mapIndex, bool finished);
};
