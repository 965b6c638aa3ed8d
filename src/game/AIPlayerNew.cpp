/*
 * Turns hint zones touched by a runner into timed jumps. Entering a zone decides, often by random
 * draws, whether a jump is pending and how long to wait; MyUpdate then counts the delay down and
 * calls the controller, and leaving the zone cuts the delay short. onUpdate joins the two halves:
 * MyUpdate does nothing while it is false. A double jump ends in a timed call of DoSecondJump.
 */
#include "game/AIPlayerNew.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "game/GameManager.h"
#include "race/Controller.h"

namespace {

// Maps whose obstacles need other reaction times than the rest (indices from 0).
constexpr int kFastDelayedJumpMap = 24;
constexpr float kFastDelayedJumpFactor = 0.4f;
constexpr int kFastClimbMapA = 21;
constexpr int kFastClimbMapB = 22;
constexpr float kFastClimbFactor = 0.5f;
constexpr int kQuickerClimbMap = 19;
constexpr float kQuickerClimbFactor = 0.8f;
constexpr int kLongSecondJumpMapA = 18;
constexpr int kLongSecondJumpMapB = 26;
constexpr float kLongSecondJumpExtra = 0.5f;  // added to both ends (s)
constexpr int kWideSecondJumpMap = 29;
constexpr float kWideSecondJumpExtra = 0.3f;  // added to the upper end (s)

// Upper end of the integer draws against the hardness, both ends included.
constexpr int kDrawTop = 100;

float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Integer from 0 to top, both ends included.
int Draw(int top) {
  return engine::Random::Range(0, top + 1);
}

int MapIndex() {
  const GameManager* director = GameManager::Instance.Get();
  return director ? director->GetCurrentLevelID() : 0;
}

}  // namespace

void AIPlayerNew::Start() {
  controller = GetComponent<Controller>();
  GameManager::GameStartedEvent.Add(this, &AIPlayerNew::ResetForRace);
  if (controller) controller->SetDoubleJump(false);
  isDebug = false;
}

void AIPlayerNew::SetAIHardnessLevel(int level) {
  if (level < kMinHardness || level > kMaxHardness) {
    engine::Log::Warning("limit exceeded: " + engine::ToText(level));
    level = std::clamp(level, static_cast<int>(kMinHardness), static_cast<int>(kMaxHardness));
  }
  hardnessLevel = static_cast<float>(level);
}

// The delays may keep old values, since MyUpdate ignores them while onUpdate is false.
void AIPlayerNew::ResetForRace(Level*) {
  isClimbingUp = false;
  onUpdate = false;
  isDoubleJumpActive = false;
}

// --- Delays ---

float AIPlayerNew::StrongEnd() const {
  return std::min(hardnessLevel + kHardnessRangeSpan, kMaxHardness);
}

// At hardness 40, StrongEnd() is 70, so SwingReactionDelay passes 0.6 and 0.3, and its range of 0
// to 0.4 s gives a draw between 0.24 and 0.12 s. At hardness 100 both fractions are 0 and the
// delay is exactly the low end.
float AIPlayerNew::DrawBetween(float low, float high, float weakT, float strongT) const {
  return engine::Random::Range(Lerp(low, high, weakT), Lerp(low, high, strongT));
}

float AIPlayerNew::SwingReactionDelay() const {
  return DrawBetween(jumpDelayMin, jumpDelayMax, (kMaxHardness - hardnessLevel) / kMaxHardness,
                     (kMaxHardness - StrongEnd()) / kMaxHardness);
}

float AIPlayerNew::DelayedJumpDelay() const {
  float low = jumpDelayMin, high = jumpDelayMax;
  if (MapIndex() == kFastDelayedJumpMap) {
    low *= kFastDelayedJumpFactor;
    high *= kFastDelayedJumpFactor;
  }
  return DrawBetween(low, high, (kMaxHardness - hardnessLevel) / kMaxHardness,
                     (kMaxHardness - StrongEnd()) / kMaxHardness);
}

float AIPlayerNew::FirstJumpDelay() const {
  return DrawBetween(0, kFirstJumpDelayMax, (kMaxHardness - hardnessLevel) / kMaxHardness,
                     (kMaxHardness - StrongEnd()) / kMaxHardness);
}

float AIPlayerNew::ClimbReactionDelay() const {
  float low = climbDelayMin, high = climbDelayMax;
  const int map = MapIndex();
  if (map == kFastClimbMapA || map == kFastClimbMapB) {
    low *= kFastClimbFactor;
    high *= kFastClimbFactor;
  } else if (map == kQuickerClimbMap) {
    low *= kQuickerClimbFactor;
    high *= kQuickerClimbFactor;
  }
  return DrawBetween(low, high, (kMaxHardness - hardnessLevel) / kMaxHardness,
                     (kMaxHardness - StrongEnd()) / kMaxHardness);
}

// At hardness 40 the fractions are 0.4 and 0.7, so the usual 0.3 to 0.6 s gives 0.42 to 0.51 s. On
// map 29 the upper end of 0.9 s makes that 0.54 to 0.72 s.
float AIPlayerNew::SecondJumpDelay() const {
  float low = secondJumpDelayMin, high = secondJumpDelayMax;
  const int map = MapIndex();
  if (map == kLongSecondJumpMapA || map == kLongSecondJumpMapB) {
    low += kLongSecondJumpExtra;
    high += kLongSecondJumpExtra;
  } else if (map == kWideSecondJumpMap) {
    high += kWideSecondJumpExtra;
  }
  // The only range that rises with the hardness.
  return DrawBetween(low, high, hardnessLevel / kMaxHardness, StrongEnd() / kMaxHardness);
}

// Not a draw: hardness 40 gives 0.06 s each time.
float AIPlayerNew::MinReactionDelay() const {
  return Lerp(0, kMinReactionDelayMax, (kMaxHardness - hardnessLevel) / kMaxHardness);
}

// --- Decisions ---

bool AIPlayerNew::DecideDoubleJump(bool optional) const {
  if (!optional && MapIndex() > kAlwaysDoubleJumpAfterMap) return true;
  // The draw has 101 values, so hardness 50 wins 51 times in 101 and hardness 100 wins every time.
  return hardnessLevel >= Draw(kDrawTop);
}

bool AIPlayerNew::DecideTrapJump() const {
  // With a controller, a trap is jumped at only while the lap count is 0. The draw below stops at
  // 99, so hardness 100 never jumps, and hardness 30 does for 31 to 99, 69 times in 100.
  if (controller && controller->GetLapCount() != 0) return false;
  return hardnessLevel < Draw(kDrawTop - 1);
}

// --- Zones ---

void AIPlayerNew::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.GetGameObject();
  if (object.Layer() != TriggerInfo::kLayer) return;
  perfectClimb = false;
  currentZone = &object;
  if (isDebug) engine::Log::Info("on trigger enter: " + object.Name());

  TriggerInfo* zone = object.GetComponent<TriggerInfo>();
  if (!zone) {
    // A zone without hints never holds the runner back: jump at the first chance.
    reactionFreezeTime = 0;
    onUpdate = true;
    return;
  }
  if (zone->isSwing)
    EnterSwingZone(*zone);
  else
    EnterZone(*zone);
}

void AIPlayerNew::EnterSwingZone(TriggerInfo& zone) {
  const float now = engine::Time::TimeSinceLevelLoad();
  const engine::Handle<TriggerInfo> key(&zone);
  const auto found = swingZoneTimes.find(key);
  if (found != swingZoneTimes.end()) {
    // The time counts from the last entry, acted on or not: after entries at 5 and 12 s, one at 20
    // s is ignored too, being 8 s after the last.
    if (now - found->second > kSwingReentryTime) {
      onUpdate = true;
      reactionFreezeTime = SwingReactionDelay();
    }
    found->second = now;
    return;
  }
  // Zones of levels gone since can never be entered again.
  std::erase_if(swingZoneTimes, [](const auto& entry) { return !entry.first; });
  swingZoneTimes.emplace(key, now);
  onUpdate = true;
  reactionFreezeTime = SwingReactionDelay();
}

// The order of the steps matters, as later hints overrule earlier ones: the best-way draw replaces
// the optional one, a double jump that is taken turns the action on, and a trap decides last.
void AIPlayerNew::EnterZone(const TriggerInfo& zone) {
  // The stronger the racer, the more often it skips optional actions.
  onUpdate = zone.isOptional ? hardnessLevel < Draw(kDrawTop) : true;

  bool bestWay = false;
  if (zone.isBestWay) {
    // Hardness 70 or more passes every time; hardness 40 passes for draws up to 70, 71 times in
    // 101.
    onUpdate = hardnessLevel >= Draw(kDrawTop) - kBestWayBonus;
    bestWay = true;
  }
  if (zone.isDelayedJump) reactionFreezeTime = DelayedJumpDelay();
  isClimbingUp = zone.isClimbingUp;

  if (zone.isDoubleJump && DecideDoubleJump(zone.isOptional)) {
    reactionFreezeTime = FirstJumpDelay();
    if (zone.suddenFirstJumpWhenDoubleJump)
      reactionFreezeTime = engine::Random::Range(0.0f, kSuddenFirstJumpMax);
    onUpdate = true;
    isDoubleJumpActive = true;
  } else {
    isDoubleJumpActive = false;
  }
  // On the best way the jump is a double one even if the draw for it failed, but onUpdate then
  // keeps the best-way result.
  if (bestWay && zone.isDoubleJump) isDoubleJumpActive = true;

  if (isClimbingUp) {
    climbingReactionFreezeTime = ClimbReactionDelay();
    if (zone.isPerfectClimbingUp) {
      climbingReactionFreezeTime = 0;
      perfectClimb = true;
    }
  }
  // An optional double jump not taken as one is still a single jump.
  if (zone.isDoubleJump && !isDoubleJumpActive && zone.isOptional) onUpdate = true;
  if (zone.isTrap) onUpdate = DecideTrapJump();
  // Replaces whatever delay was set above, a sudden first jump included.
  if (onUpdate && zone.isMinDelayed) reactionFreezeTime = MinReactionDelay();
}

void AIPlayerNew::OnTriggerExit(engine::Collider& other) {
  engine::GameObject& object = other.GetGameObject();
  if (isDebug) engine::Log::Info("on trigger exit: " + object.Name());
  // When a newer zone was entered before this one was left, the exit is ignored so that the newer
  // zone's pending action survives.
  if (object.Layer() != TriggerInfo::kLayer || currentZone.Get() != &object) return;
  // Leaving cuts the remaining delay; a climb ends with its zone.
  reactionFreezeTime = 0;
  // An ordinary pending jump outlives its zone and, with no delay left, is tried on the next
  // MyUpdate.
  if (isClimbingUp) onUpdate = false;
  isClimbingUp = false;
}

// --- Each frame ---

void AIPlayerNew::MyUpdate() {
  if (!onUpdate || !controller) return;
  reactionFreezeTime -= engine::Time::DeltaTime();
  if (reactionFreezeTime > 0) return;

  if (isClimbingUp) {
    // The climb delay only runs while a jump is possible, so it times the wall contact.
    if (controller->CanJump()) climbingReactionFreezeTime -= engine::Time::DeltaTime();
    if (climbingReactionFreezeTime <= 0 && controller->Jump()) {
      reactionFreezeTime = kClimbJumpPause;
      // A perfect climb waits only for the 0.03 s pause between jumps.
      climbingReactionFreezeTime = perfectClimb ? 0.0f : ClimbReactionDelay();
    }
    return;  // keeps jumping up the wall until the zone is left
  }

  if (!controller->Jump()) return;  // tried again next frame
  if (isDoubleJumpActive) {
    // The permission for a second jump lasts until DoSecondJump withdraws it, whether or not that
    // jump succeeded.
    controller->SetDoubleJump(true);
    Invoke([this] { DoSecondJump(); }, SecondJumpDelay(), "DoSecondJump");
  }
  onUpdate = false;
}

void AIPlayerNew::DoSecondJump() {
  if (!controller) return;
  controller->Jump();
  controller->SetDoubleJump(false);
}
