// Season and stage of the player's progress, kept in the saved preferences.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Event.h"

enum class GameMode;
enum class FinishAction;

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
  // The season thresholds the wins needed are counted from: the director's, else the tunable's.
  std::vector<int> WinPoints() const;

  // Subscribes to the director's race events; subscribing again changes nothing.
  void ListenToRaceEvents();
  // A won race completes a stage, and the season with its last stage; a lost one is settled
  // by the player's next choice on the finish panel. Bonus and record runs do not count.
  void ApplyRaceResult(GameMode mode, int place);
  // Moves the player on when the stored stage already completes the season.
  void CatchUpSeasons();
  void RaiseSeasonChanged();

  void AdvanceStage();
  // Only while season-tied rewarded adverts are on; otherwise a loss never costs the stages.
  void ResetStagesAfterLoss();
  // Calls back with the player's next choice on the finish panel, then clears the choice. A
  // later race's wait takes over: an earlier one still pending then ends without acting.
  void WaitForFinishAction(std::function<void(FinishAction)> callback);
  void OnWinAcknowledged(FinishAction action);
  void OnLossAcknowledged(FinishAction action);

 private:
  uint64_t waitGeneration_ = 0;  // the newest finish-choice wait
};
