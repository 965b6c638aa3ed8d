// Season and stage of the player's progress, kept in the saved preferences.
#pragma once

#include "engine/core/Event.h"

enum class GameMode;

enum class SeasonResult { Failed = 0, LevelCompleted = 1, SeasonCompleted = 2 };

class SeasonProgress {
 public:
  // Created on first use; a new one after each scene teardown, as events are cleared then.
  static SeasonProgress& GetInstance();

  SeasonResult result = SeasonResult::Failed;
  engine::Event<int> SeasonChanged;   // new season
  engine::Event<int> StageCompleted;  // new stage
  engine::Event<int> StagesReset;     // season whose stages went back to 0
  engine::Event<GameMode, int> RaceResultApplied;

  int GetCurrentSeason() const;
  void SetCurrentSeason(int season);
  int GetCurrentStage() const;
  void SetCurrentStage(int stage);
  int GetWinsNeeded() const;

  // Subscribes to the director's race events; subscribing again changes nothing.
  void ListenToRaceEvents();
  void ApplyRaceResult(GameMode mode, int place);
  // Moves the player on when the stored stage already completes the season.
  void CatchUpSeasons();
  void RaiseSeasonChanged();
};
