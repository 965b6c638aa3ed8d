/*
 * Keeps one saved difficulty number and moves it up after a won race, down after any other result
 * and down once a launch. SetUpForLaunch copies the steps from FirebaseController into the
 * preferences and ApplyAIRaceResult reads them from there, so set-up has to run first for new
 * steps to count. The maximum is not copied but read anew each time.
 */
#include "game/AILevels.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Static.h"
#include "race/FirebaseController.h"
#include "race/PlayerStats.h"

namespace {
constexpr const char* kLevelKey = "CurrentAILevel";
constexpr const char* kIncreaseKey = "IncreaseAmount";
constexpr const char* kDecreaseKey = "DecreaseAmount";
constexpr const char* kStartTakenKey = "AIStartValueTaken";
constexpr int kDefaultStep = 5;

// A launch is one life of the race scene: a second set-up within it must not lower the level
// a second time.
engine::Static<bool> g_launchDropTaken{false};
}  // namespace

AILevels& AILevels::Instance() {
  static AILevels instance;
  return instance;
}

int AILevels::CurrentAILevel() const {
  // A tunable maximum below the floor must not invert the range.
  const int top = std::max(kMinLevel, FirebaseController::AIMaxValue.Value());
  // If AIMaxValue is 5, top becomes 10 and the range is 10 to 10.
  return engine::Prefs::GetInt(kLevelKey, kMinLevel, kMinLevel, top);
}

void AILevels::SetCurrentAILevel(int value) {
  engine::Prefs::SetInt(kLevelKey, std::clamp(value, kMinLevel, kMaxStoredLevel));
}

int AILevels::GetIncreaseAmount() const {
  return engine::Prefs::GetInt(kIncreaseKey, kDefaultStep);
}
void AILevels::SetIncreaseAmount(int value) {
  engine::Prefs::SetInt(kIncreaseKey, value);
}
int AILevels::GetDecreaseAmount() const {
  return engine::Prefs::GetInt(kDecreaseKey, kDefaultStep);
}
void AILevels::SetDecreaseAmount(int value) {
  engine::Prefs::SetInt(kDecreaseKey, value);
}
bool AILevels::IsStartValueTaken() const {
  return engine::Prefs::GetInt(kStartTakenKey, 0) == 1;
}
void AILevels::SetStartValueTaken(int value) {
  engine::Prefs::SetInt(kStartTakenKey, value);
}

void AILevels::SetUpForLaunch() {
  // Until ValueTaken is true nothing is marked, so a later set-up can still take the start value.
  // Once marked, it no longer overwrites the saved progress.
  if (!IsStartValueTaken() && FirebaseController::ValueTaken) {
    SetCurrentAILevel(FirebaseController::AIStartValue);
    SetStartValueTaken(1);
  }
  SetIncreaseAmount(FirebaseController::AIIncreaseValue);
  SetDecreaseAmount(FirebaseController::AIDecreaseValue);
  // Comes after the start value, so that is lowered too. With a game count of 0 the flag stays
  // clear and a later set-up can still make the drop.
  if (PlayerStats::GetGameCount() > 0 && !g_launchDropTaken) {
    const int64_t dropped =
        int64_t{CurrentAILevel()} - FirebaseController::AISessionDecreaseValue.Value();
    SetCurrentAILevel(static_cast<int>(std::clamp<int64_t>(dropped, kMinLevel, kMaxStoredLevel)));
    g_launchDropTaken = true;
  }
  engine::Log::Info("AILevels.Instance().CurrentAILevel: " + engine::ToText(CurrentAILevel()));
}

void AILevels::ApplyAIRaceResult(int place) {
  // In 64 bits: saved steps may be any int, and the level is limited when it is set.
  const int64_t current = CurrentAILevel();
  int64_t next = current - GetDecreaseAmount();
  // A win at 95 with a step of 10 and a maximum of 100 gives 100. A loss at 12 with a step of 5
  // gives 7, which the clamp below raises to 10.
  if (place == 1)
    next = std::min<int64_t>(current + GetIncreaseAmount(), FirebaseController::AIMaxValue.Value());
  SetCurrentAILevel(static_cast<int>(std::clamp<int64_t>(next, kMinLevel, kMaxStoredLevel)));
  engine::Log::Info("current ai level: " + engine::ToText(CurrentAILevel()));
}
