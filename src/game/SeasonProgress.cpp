/*
 * Moves the stored season and stage on from race results. A finished race enters through
 * ApplyRaceResult, which saves the new progress at once and hands the follow-up to
 * WaitForFinishAction; the acknowledgement handlers then announce a new season or reset the
 * stages. After loading, CatchUpSeasons converts surplus stages into seasons. Stage and season are
 * read from the preferences each time, so the handlers share little state beyond result and the
 * wait generation.
 */
#include "game/SeasonProgress.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Static.h"
#include "engine/math/MathUtil.h"
#include "game/AnalyticsManager.h"
#include "game/GameManager.h"
#include "race/BasicCoroutineHandler.h"

namespace {
constexpr const char* kSeasonKey = "CurrentSeason";
constexpr const char* kStageKey = "CurrentStage";
constexpr int kFirstSeason = 1;
constexpr int kMaxCount = std::numeric_limits<int>::max();  // season and stage saturate here

engine::Static<std::shared_ptr<SeasonProgress>> g_instance;
}  // namespace

SeasonProgress& SeasonProgress::GetInstance() {
  if (!g_instance.Value()) g_instance = std::make_shared<SeasonProgress>();
  return *g_instance.Value();
}

int SeasonProgress::GetCurrentSeason() const {
  return engine::Prefs::GetInt(kSeasonKey, kFirstSeason, kFirstSeason, kMaxCount);
}
void SeasonProgress::SetCurrentSeason(int season) {
  engine::Prefs::SetInt(kSeasonKey, season);
}
int SeasonProgress::GetCurrentStage() const {
  return engine::Prefs::GetInt(kStageKey, 0, 0, kMaxCount);
}
void SeasonProgress::SetCurrentStage(int stage) {
  engine::Prefs::SetInt(kStageKey, stage);
}

// Depends on the stored season, so the answer can change as soon as SetCurrentSeason runs.
int SeasonProgress::GetWinsNeeded() const {
  return GameManager::WinCountFor(WinPoints(), GetCurrentSeason());
}

std::vector<int> SeasonProgress::WinPoints() const {
  if (GameManager* director = GameManager::Instance.Get()) return director->levelWinPoints;
  return GameManager::ParseIntList(FirebaseController::levelWinPoints.Value(), "levelWinPoints", 0);
}

void SeasonProgress::ListenToRaceEvents() {
  GameManager::GameFinishedEvent.Add(this, &SeasonProgress::ApplyRaceResult);
  GameManager::LoadingFinishedEvent.Add(this, &SeasonProgress::CatchUpSeasons);
}

void SeasonProgress::ApplyRaceResult(GameMode mode, int place) {
  GameManager* director = GameManager::Instance.Get();
  // Bonus and record runs return before any change, so they raise no RaceResultApplied either.
  if (director && (director->IsInBonusMode() || director->IsInRecordMode())) return;

  std::function<void(FinishAction)> callback;
  if (place == 1) {
    AdvanceStage();
    // With 3 wins needed, stages 1 and 2 end as LevelCompleted; the third win reaches 3, completes
    // the season and puts the stage back to 0.
    if (GetCurrentStage() < GetWinsNeeded()) {
      result = SeasonResult::LevelCompleted;
    } else {
      result = SeasonResult::SeasonCompleted;
      // Read before the season is advanced, so analytics gets the season just completed, not the
      // new one.
      const int season = GetCurrentSeason();
      if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
        analytics->CompletedLevel(season);
      SetCurrentStage(0);
      SetCurrentSeason(engine::SaturatingAdd(season, 1));
      if (director) director->AddCompletedMapIDsToPrefs(director->GetCurrentLevelID());
    }
    // The new season is already stored here; SeasonChanged waits for the player's acknowledgement.
    callback = [this](FinishAction action) { OnWinAcknowledged(action); };
  } else {
    result = SeasonResult::Failed;
    callback = [this](FinishAction action) { OnLossAcknowledged(action); };
  }
  WaitForFinishAction(std::move(callback));
  // Raised last, so listeners find result, stage and season already updated.
  if (RaceResultApplied.HasSubscribers()) RaceResultApplied.Raise(mode, place);
}

void SeasonProgress::AdvanceStage() {
  SetCurrentStage(engine::SaturatingAdd(GetCurrentStage(), 1));
  // Raised before ApplyRaceResult clears a full stage count, so the listeners of a season's last
  // win get the full count, not 0.
  if (StageCompleted.HasSubscribers()) StageCompleted.Raise(GetCurrentStage());
}

void SeasonProgress::WaitForFinishAction(std::function<void(FinishAction)> callback) {
  BasicCoroutineHandler* waits = BasicCoroutineHandler::Instance.Get();
  if (!waits) {
    engine::Log::Warning("season progress: no waits service, the finish choice is not awaited");
    return;
  }
  // Each wait keeps its own number; starting another raises the member, and the older wait no
  // longer counts as current.
  const uint64_t generation = ++waitGeneration_;
  // The instance outlives every routine of the scene, and both end at its teardown.
  auto current = [this, generation] { return generation == waitGeneration_; };
  waits->WaitUntil(
      [current] {
        const GameManager* director = GameManager::Instance.Get();
        return current() && director && director->UserActionOnFinish == FinishAction::Nothing;
      },
      [current, callback = std::move(callback)] {
        GameManager* director = GameManager::Instance.Get();
        if (!current() || !director) return;
        callback(director->UserActionOnFinish);
        // Cleared after the callback, so this race's choice is not left over for the next wait.
        director->SetUserActionOnFinish(FinishAction::Nothing);
      });
}

void SeasonProgress::OnWinAcknowledged(FinishAction action) {
  // Other choices, or a win that only completed a stage, announce nothing.
  if (result == SeasonResult::SeasonCompleted &&
      (action == FinishAction::CompleteSeason || action == FinishAction::Exit))
    RaiseSeasonChanged();
}

void SeasonProgress::OnLossAcknowledged(FinishAction action) {
  // Any choice but Exit keeps the stages won so far.
  if (action == FinishAction::Exit) ResetStagesAfterLoss();
}

void SeasonProgress::ResetStagesAfterLoss() {
  if (!FirebaseController::SeasonRewardedStatus) return;
  SetCurrentStage(0);
  if (StagesReset.HasSubscribers()) StagesReset.Raise(GetCurrentSeason());
}

void SeasonProgress::CatchUpSeasons() {
  // Season by season while the count of wins changes from one season to the next; over a run of
  // seasons that need the same count the seasons passed are one division, so a huge stored stage
  // costs no more than a small one.
  const std::vector<int> points = WinPoints();
  int season = GetCurrentSeason();
  int stage = GetCurrentStage();
  while (season < kMaxCount) {
    const int needed = GameManager::WinCountFor(points, season);
    // Also guards the division below against a count of 0.
    if (needed < 1 || stage < needed) break;
    const int lastAlike = GameManager::LastSeasonWithWinCountOf(points, season);
    // The second bound stops at the first season with a different count. With stage 7, 3 wins
    // needed and the count alike from season 4 to 10, min(2, 7) gives 2: stage 1, season 6.
    const int seasons = std::min(stage / needed, lastAlike - season + 1);
    stage -= seasons * needed;
    season += seasons;
    SetCurrentStage(stage);
    SetCurrentSeason(season);
    // Raised once per step after both values are stored; a step over several seasons reports only
    // the one reached.
    RaiseSeasonChanged();
  }
}

void SeasonProgress::RaiseSeasonChanged() {
  if (SeasonChanged.HasSubscribers()) SeasonChanged.Raise(GetCurrentSeason());
}
