// The computer-driven racer's brain, on the runner's object beside its Controller. Hint zones on
// the level tell it what lies ahead; it decides by draws against its hardness whether to act,
// waits a reaction delay that shrinks as the hardness grows, and then makes the runner jump.
#pragma once

#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "race/IRacerBrain.h"
#include "race/TriggerInfo.h"

class Controller;
class Level;

class AIPlayerNew : public engine::Behaviour, public IRacerBrain {
  ENGINE_COMPONENT(AIPlayerNew)
 public:
  static constexpr float kMinHardness = 0;
  static constexpr float kMaxHardness = 100;
  // The upper end of every delay range sits this much hardness above the racer's own.
  static constexpr float kHardnessRangeSpan = 30;
  // A swing zone entered again within this much level time is not acted on (s).
  static constexpr float kSwingReentryTime = 10;
  // Pause between two jumps up a wall, so one contact never takes two jumps (s).
  static constexpr float kClimbJumpPause = 0.03f;
  // Upper end of the first jump's delay for a zone that asks for a sudden one (s).
  static constexpr float kSuddenFirstJumpMax = 0.05f;
  // Longest first-jump and minimum delays, of the weakest racer (s).
  static constexpr float kFirstJumpDelayMax = 0.1f;
  static constexpr float kMinReactionDelayMax = 0.1f;
  // A best-way zone is taken when the hardness reaches the draw less this.
  static constexpr int kBestWayBonus = 30;
  // Non-optional double-jump zones on maps past this index are always taken as double jumps.
  static constexpr int kAlwaysDoubleJumpAfterMap = 14;

  // --- State ---
  float hardnessLevel = 0;               // 0 (weakest) to 100 (strongest)
  float reactionFreezeTime = 0;          // s left before the pending action
  float climbingReactionFreezeTime = 0;  // s of jump-ready time left before the next climb jump
  bool onUpdate = false;                 // a jump is pending for the current zone
  bool isClimbingUp = false;             // the current zone is a wall to climb
  bool isDoubleJumpActive = false;       // the pending jump is the first of a double jump
  bool isDebug = false;                  // log zone entries and exits
  Controller* controller = nullptr;
  engine::Handle<engine::GameObject> currentZone;  // object of the last zone entered
  bool perfectClimb = false;                       // the current climb has no delay
  // Level time of the last entry into each swing zone. Keyed by the zone's never-reused id, so
  // a zone of a later level at a recycled address is never taken for an old one.
  std::unordered_map<engine::Handle<TriggerInfo>, float> swingZoneTimes;

  // Delay ranges (s), constants of the brain.
  const float climbDelayMin = 0, climbDelayMax = 0.5f;
  const float jumpDelayMin = 0, jumpDelayMax = 0.4f;
  const float secondJumpDelayMin = 0.3f, secondJumpDelayMax = 0.6f;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // --- IRacerBrain ---
  void MyUpdate() override;
  // Limited to 0..100, with a warning for a value outside.
  void SetAIHardnessLevel(int level) override;
  float GetHardnessLevel() const { return hardnessLevel; }

  // Clears any pending action (handler of the director's race start).
  void ResetForRace(Level* level);
  void DoSecondJump();

  // --- Delays (s), each drawn anew; harder racers react sooner, but pause longer between the
  // two jumps of a double jump ---
  float SwingReactionDelay() const;
  float DelayedJumpDelay() const;
  float FirstJumpDelay() const;
  float ClimbReactionDelay() const;
  float SecondJumpDelay() const;
  float MinReactionDelay() const;

  // --- Decisions ---
  bool DecideDoubleJump(bool optional) const;
  bool DecideTrapJump() const;

 private:
  // The smaller of the hardness + 30 and 100: the strong end of each delay range.
  float StrongEnd() const;
  // A float drawn between the delays of the racer's hardness and of StrongEnd().
  float DrawBetween(float low, float high, float weakT, float strongT) const;
  void EnterSwingZone(TriggerInfo& zone);
  void EnterZone(const TriggerInfo& zone);
};
