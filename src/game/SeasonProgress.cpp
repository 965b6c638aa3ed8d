#include "game/SeasonProgress.h"

#include <memory>

#include "engine/core/Prefs.h"
#include "engine/core/Static.h"
#include "game/GameManager.h"

namespace {
constexpr const char* kSeasonKey = "CurrentSeason";
constexpr const char* kStageKey = "CurrentStage";
constexpr int kFirstSeason = 1;

engine::Static<std::shared_ptr<SeasonProgress>> g_instance;
}  // namespace

SeasonProgress& SeasonProgress::GetInstance() {
  if (!g_instance.Value()) g_instance = std::make_shared<SeasonProgress>();
  return *g_instance.Value();
}

int SeasonProgress::GetCurrentSeason() const {
  return engine::Prefs::GetInt(kSeasonKey, kFirstSeason);
}
void SeasonProgress::SetCurrentSeason(int season) {
  engine::Prefs::SetInt(kSeasonKey, season);
}
int SeasonProgress::GetCurrentStage() const {
  return engine::Prefs::GetInt(kStageKey, 0);
}
void SeasonProgress::SetCurrentStage(int stage) {
  engine::Prefs::SetInt(kStageKey, stage);
}

int SeasonProgress::GetWinsNeeded() const {
  const int season = GetCurrentSeason();
  if (GameManager* director = GameManager::Instance.Get()) return director->GetWinCount(season);
  return GameManager::WinCountFor(
      GameManager::ParseIntList(FirebaseController::levelWinPoints.Value(), "levelWinPoints", 0),
      season);
}

void SeasonProgress::ListenToRaceEvents() {
  GameManager::GameFinishedEvent.Add(this, &SeasonProgress::ApplyRaceResult);
  GameManager::LoadingFinishedEvent.Add(this, &SeasonProgress::CatchUpSeasons);
}

void SeasonProgress::ApplyRaceResult(GameMode, int) {
  // Stages, seasons and the finish-choice wait belong to the race-result rules, not yet here.
}

void SeasonProgress::CatchUpSeasons() {
  for (int needed = GetWinsNeeded(); GetCurrentStage() >= needed; needed = GetWinsNeeded()) {
    SetCurrentStage(GetCurrentStage() - needed);
    SetCurrentSeason(GetCurrentSeason() + 1);
    RaiseSeasonChanged();
  }
}

void SeasonProgress::RaiseSeasonChanged() {
  if (SeasonChanged.HasSubscribers()) SeasonChanged.Raise(GetCurrentSeason());
}
