// PlayerController: attack input, combos (ground, mid-air) and crouch attacks.
#include "engine/input/Input.h"
#include "kit/movement/PlayerController.h"

using namespace engine;

namespace {
// A press can still start an attack this long after it went down.
constexpr float kAttackPressLifetime = 0.2f;

// These values are stored in attackState and sent to the animator as floats, so renumbering them
// changes what its controller receives.
enum AttackKind { kGroundAttack = 0, kAirAttack = 1, kCrouchAttack = 2 };
}  // namespace

namespace {
// Ready: the kind's pause since the last attack has passed and, when asked, the attack
// animation has ended. Without an animator no attack animation plays.
bool KindReady(const PlayerController& pc, int kind) {
  const auto& wait = kind == kAirAttack ? pc.attacking.air.waitingBeforeAttackingAgain
                                        : pc.attacking.ground.waitingBeforeAttackingAgain;
  const float timer = kind == kAirAttack ? pc.airAttackWaitTimer : pc.groundAttackWaitTimer;
  // The comparison is strict: a timer set to exactly waitingTime is ready only after another
  // kTimerStep is added.
  return timer > wait.waitingTime &&
         (!wait.waitForAnimationToFinish || !pc.AnimatorInState("Attack"));
}

bool RemembersPresses(const PlayerController& pc, int kind) {
  return kind == kAirAttack ? pc.currentAirRememberPresses : pc.currentGroundRememberPresses;
}
}  // namespace

// The combo length is picked before attackState is updated, so it follows the previous step's
// state. On the step of a landing it is still the mid-air count; the ground count returns one step
// later.
void PlayerController::HandleAttackInput() {
  const auto& groundList = attacking.ground.numberAndStrengthOfAttacks;
  if (groundList.empty()) {
    totalAttackNumber = 0;
  } else if (attackState != kGroundAttack) {
    totalAttackNumber = static_cast<int>(attacking.air.numberAndStrengthOfMidAirAttacks.size());
  } else {
    totalAttackNumber = static_cast<int>(groundList.size());
    // The first ground step after a mid-air attack: that combo is over.
    if (airAttackUsed) queuedAttackNumber = currentAttackNumber = totalAttackNumber;
    airAttackUsed = false;
  }

  if (crouching) {
    attackState = kCrouchAttack;
  } else if (grounded.currentlyGrounded || currentlyOnWall || ClimbingLike()) {
    // A change of kind replaces the pause left by the last attack with a full timer. The timers
    // advance further down, so with a wait of 0.2 the next step sees 0.22 > 0.2.
    if (attackState == kAirAttack)
      groundAttackWaitTimer = attacking.ground.waitingBeforeAttackingAgain.waitingTime;
    attackState = kGroundAttack;
  } else {
    if (attackState == kGroundAttack)
      airAttackWaitTimer = attacking.air.waitingBeforeAttackingAgain.waitingTime;
    attackState = kAirAttack;
  }

  // Holding the crouch key freezes attack input, timers and animator values.
  if (CrouchKeyHeld() && movement.crouching.allowCrouching) return;

  const bool held = Input::GetButton(attacking.attackInputButton);
  // attackButtonHeld turns the held button into one press; it must be released before another
  // counts.
  if (held && !attackButtonHeld) {
    timeSinceAttackPress = 0;
    attackReady = true;
    attackPressPending = true;
    attackButtonHeld = true;
  } else {
    timeSinceAttackPress += kTimerStep;
    if (!held) attackButtonHeld = false;
  }

  // Keeps a press that stays pending after its attack from starting another on the next step.
  // attackReady comes back on a ground step with no press being tried, or with a new press.
  bool readyAgain = true;
  if (timeSinceAttackPress > kAttackPressLifetime) {
    attackPressPending = false;
  } else if (attackPressPending && !currentlyOnWall && !ClimbingLike() && !crouchCancelsAttack &&
             !crouching && canCrouchToAction) {
    readyAgain = false;
    bool start = false;
    if (attackReady && attackState == kGroundAttack)
      start = KindReady(*this, kGroundAttack) || currentGroundRememberPresses;
    else if (attackReady && attackState == kAirAttack)
      start = (KindReady(*this, kAirAttack) || currentAirRememberPresses) &&
              (!airAttackUsed || !attacking.air.onlyAllowAttackOnceInMidAir);
    if (start) {
      StartAttack();
      if (attackState == kAirAttack) airAttackUsed = true;
      attackReady = false;
    }
  }
  if (readyAgain && attackState == kGroundAttack) attackReady = true;

  // Remembered presses are played one by one as the kind's wait ends.
  if ((attackState == kGroundAttack || attackState == kAirAttack) &&
      RemembersPresses(*this, attackState) && KindReady(*this, attackState) &&
      currentAttackNumber != queuedAttackNumber) {
    // With 1 played and 3 queued, the second plays once the wait ends, and the timer reset makes
    // the third wait again.
    currentAttackNumber += 1;
    if (HasAnimatorController()) animator->CrossFade("Attack", 0, -1, 0);
    groundAttackWaitTimer = airAttackWaitTimer = attackTimer = 0;
  }

  attackTimer += kTimerStep;
  groundAttackWaitTimer += kTimerStep;
  airAttackWaitTimer += kTimerStep;

  if (attackState == kGroundAttack || attackState == kAirAttack) {
    const float limit =
        attackState == kGroundAttack ? currentGroundComboTimeLimit : currentAirComboTimeLimit;
    // Equal to the total means the combo is over, so the next StartAttack counts from 0. This also
    // drops remembered presses not yet played.
    if (attackTimer > limit && limit > 0)
      currentAttackNumber = queuedAttackNumber = totalAttackNumber;
  }

  if (HasAnimatorController()) {
    animator->SetFloat("attackState", static_cast<float>(attackState));
    animator->SetFloat("attackNumber", static_cast<float>(currentAttackNumber));
  }
}

void PlayerController::StartAttack() {
  if (!crouching) {
    const float limit =
        attackState == kAirAttack ? currentAirComboTimeLimit : currentGroundComboTimeLimit;
    // A limit of 0 or less turns combos off: without remembered presses, each standing attack is
    // number 1.
    if (currentAttackNumber == totalAttackNumber || limit <= 0) {
      const int kind = attackState == kAirAttack ? kAirAttack : kGroundAttack;
      // With remembered presses the restart waits for the pause to end; until then a press beyond
      // a full queue adds nothing.
      if (!RemembersPresses(*this, kind) || KindReady(*this, kind))
        currentAttackNumber = queuedAttackNumber = 0;
    }
    if (queuedAttackNumber < totalAttackNumber) queuedAttackNumber += 1;
  }
  // Here the press has only raised the queue. HandleAttackInput checks the queue after this call,
  // so the attack can still play in the same step.
  if ((attackState == kGroundAttack && currentGroundRememberPresses) ||
      (attackState == kAirAttack && currentAirRememberPresses))
    return;
  currentAttackNumber += 1;
  if (HasAnimatorController()) animator->CrossFade("Attack", 0, -1, 0);
  groundAttackWaitTimer = airAttackWaitTimer = attackTimer = 0;
}

void PlayerController::ToggleAttackState() {
  const bool allowCrouching = movement.crouching.allowCrouching;
  if (allowCrouching && crouching && attackPressPending && crouchToggleAllowed &&
      attacking.crouch.allowCrouchAttack &&
      attackTimer > attacking.crouch.timeLimitBetweenCrouchAttacks) {
    noCrouchAttackThisStep = false;
    crouchCancelsAttack = false;
    attackFinishedLastUpdate = false;
    // HandleAttackInput returns before its animator writes while the crouch key is held, so the
    // kind is set here, ahead of the CrossFade in StartAttack.
    if (animator) animator->SetFloat("attackState", static_cast<float>(kCrouchAttack));
    StartAttack();
  }
  if ((crouching || crouchToggled) && !Input::GetButtonDownForStep(attacking.attackInputButton) &&
      attackFinishedLastUpdate)
    crouchCancelsAttack = true;
  if ((!crouching && !crouchToggled) || !allowCrouching) crouchCancelsAttack = false;
  // The flag passes through two fields, so after a crouch attack on step N the cancel above can
  // first apply on step N+2.
  attackFinishedLastUpdate = noCrouchAttackThisStep;
  noCrouchAttackThisStep = true;
}
