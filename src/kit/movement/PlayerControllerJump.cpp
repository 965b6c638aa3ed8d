// PlayerController: the jump and crouch input of each frame, and the two jump starts.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "kit/movement/PlayerController.h"

using namespace engine;

namespace {
// A jump pressed this long before landing still jumps on landing.
constexpr float kJumpBufferTime = 0.2f;
// A take-off that has not left the ground after this long is ended (blocked jump).
constexpr float kStuckTakeOffTime = 0.1f;
// A double jump is refused while falling onto solid ground closer than this.
constexpr float kDoubleJumpFloorClearance = 0.5f;
// Landing blends back into walking over this many seconds.
constexpr float kLandingBlendSeconds = 0.2f;
}  // namespace

// Detects a rise that something overhead has stopped; ApplyGravity then zeroes the upward speed so
// the character drops instead of hanging there. A capsule compares wanted with measured speed,
// while a rigid body checks that its height has not changed since the last call.
void PlayerController::CheckRiseBlocked() {
  if (CharacterController* cc = EnabledCapsule()) {
    const float vy = cc->Velocity().y;
    riseBlocked = vy < 0.5f && moveVelocity.y > 0.5f && !grounded.currentlyGrounded;
    lastVerticalVelocity = vy;
  } else if (rigidBody) {
    const float y = GetTransform().Position().y;
    const float vy = rigidBody->Velocity().y;
    // Contact angles from slopeLimit to 91 are left out, so brushing a steep slope or a wall on
    // the way up does not count as a blocked rise.
    riseBlocked = y == lastPositionY && lastVerticalVelocity < vy + 0.1f && !jumpTakeOff &&
                  stepsSinceControllerHit == 0 && !slidingDownSlope && moveVelocity.y > 0 &&
                  !grounded.currentlyGrounded &&
                  (contactSurfaceAngle < slopeLimit || contactSurfaceAngle > 91);
    lastPositionY = y;
    lastVerticalVelocity = vy;
  }
}

// Remembers a press so that TryGroundJump can use it on a later call. A press made while
// CanGrabBackOn is false is not stored, and the timer simply runs on.
void PlayerController::UpdateJumpBuffer() {
  if (Input::GetButtonDown("Jump") && CanGrabBackOn()) {
    jumpPressTimer = 0;
    jumpRequested = true;
  } else {
    jumpPressTimer += kTimerStep;
    if (jumpPressTimer > kJumpBufferTime) jumpRequested = false;
  }
}

void PlayerController::TryGroundJump() {
  if (!grounded.currentlyGrounded) return;
  if (jumpRequested && jumpAllowedOnSlope && !jumpTakeOff && numberOfJumps >= 1 &&
      !onWallOrClimbing && jumpInputReady) {
    // A slope over the limit still allows a jump if the setting for the faced direction permits
    // it, or if the character is wedged and could not slide free.
    bool allowed = slopeAngle <= slopeLimit;
    if (!allowed) {
      allowed = (facingUphill && jumping.allowJumpWhenSlidingFacingUphill) ||
                (!facingUphill && jumping.allowJumpWhenSlidingFacingDownhill) ||
                wedgedBetweenSteepSlopes;
    }
    if (allowed && canCrouchToAction) StartJump();
  }
  // Each grounded call renews the double jump, whether or not a jump started, so walking off a
  // ledge leaves it available.
  doubleJumpAvailable = true;
}

void PlayerController::TryDoubleJump() {
  if (!(Input::GetButtonDown("Jump") && doubleJumpAvailable && !grounded.currentlyGrounded &&
        currentAllowDoubleJump && jumpInputReady && (currentDoubleJumpInMidAir || inJump) &&
        (jumping.doubleJumpPerformableOutOfWallJump || !inWallJump)))
    return;
  if (currentlyOnWall) return;  // the wall jump takes this press
  if (currentlyClimbingWall || onWallOrClimbing || !canCrouchToAction) return;
  // The collider is checked after the ray because a trigger volume, such as water, can be hit too
  // and must not count as a floor.
  const bool floorBelow = Physics::Raycast(groundProbeOrigin, Vector3::Down(), hitInfo,
                                           kDoubleJumpFloorClearance, detectionLayers);
  const bool solidFloorBelow = floorBelow && hitInfo.collider && !hitInfo.collider->IsTrigger();
  // Returning here leaves jumpRequested set, so the same press can become an ordinary jump on
  // landing if it is still buffered.
  if (solidFloorBelow && moveVelocity.y < 0) return;
  StartDoubleJump();
  // Only grounded calls of TryGroundJump set this again, which limits a flight to one double jump.
  // Dropping the buffered request stops the same press from jumping again on landing.
  doubleJumpAvailable = false;
  jumpRequested = false;
}

void PlayerController::UpdateLanding() {
  takeOffTimer = jumpTakeOff ? takeOffTimer + kTimerStep : 0.0f;
  if (inJump && grounded.currentlyGrounded) {
    const Vector3 landingSpot = GetTransform().Position() + Vector3{0, 0.05f, 0};
    if (!jumpTakeOff) {
      PlaceEffect(currentJumpLandingEffect, landingSpot);
      if (HasAnimatorController()) animator->CrossFadeInFixedTime("Movement", kLandingBlendSeconds);
      inJump = false;
    }
    // StartJump sets timeSinceLanding to 0 and it does not advance during a jump, so the exact
    // comparison holds until the jump ends. A normal landing above has already reset the timer
    // condition, so the effect is not placed twice.
    if (timeSinceLanding == 0 && takeOffTimer > kStuckTakeOffTime) {
      PlaceEffect(currentJumpLandingEffect, landingSpot);
      inJump = false;
      jumpTakeOff = false;
    }
  }
  if (!inJump) timeSinceLanding += kTimerStep;
}

// Waiting too long sets the count to its maximum, which StartJump wraps to the start. With three
// jumps, a late press after the first sets 3, and the next jump is number 1 again.
void PlayerController::UpdateJumpNumber() {
  if (timeSinceLanding > currentTimeLimitBetweenJumps && currentTimeLimitBetweenJumps > 0)
    currentJumpNumber = numberOfJumps;
  if (HasAnimatorController())
    animator->SetFloat("jumpNumber", static_cast<float>(currentJumpNumber));
}

void PlayerController::HandleCrouchKeys() {
  if (!movement.crouching.allowCrouching) {
    crouchToggled = false;
    crouching = false;
    return;
  }
  const bool keyDown = CrouchKeyWentDown();
  // Each toggle clears crouchToggleAllowed, so further key presses do nothing until it is set
  // again. Standing up also needs head room; without it the character stays crouched.
  if (!crouchToggled && keyDown && crouchToggleAllowed) {
    crouchCancelsAttack = true;
    crouchToggleAllowed = false;
    crouchToggled = true;
  } else if (keyDown && RoomToStand() && crouchToggleAllowed) {
    crouchToggled = false;
    crouching = false;
    crouchCancelsAttack = true;
    crouchToggleAllowed = false;
  }
  // A toggle made in the air takes effect on landing.
  if (grounded.currentlyGrounded && crouchToggled && !crouching) {
    crouching = true;
    crouchCancelsAttack = true;
  }
  if (crouching && (currentlyClimbingWall || currentlyOnWall) && RoomToStand()) {
    crouchToggled = false;
    crouching = false;
    crouchToggleAllowed = false;
  }
}

void PlayerController::StartJump() {
  crouchToggled = false;
  crouching = false;
  // Water and climbing call this unguarded: an empty sequence has no speed to jump with.
  if (currentJumpHeights.empty()) return;
  // Set only after the empty check, since a take-off without any jump speed would leave the flag
  // raised for no jump.
  jumpTakeOff = true;
  if (currentJumpNumber == numberOfJumps || currentTimeLimitBetweenJumps <= 0 ||
      (jumping.doNotIncreaseJumpNumberWhenSliding && slidingDownSlope))
    currentJumpNumber = 0;
  currentJumpNumber += 1;
  // The count may come from a list that changed since the frame's refresh.
  if (currentJumpNumber > static_cast<int>(currentJumpHeights.size())) currentJumpNumber = 1;
  if (HasAnimatorController() && outOfWaterTimer > 0) animator->CrossFade("Jump", 0, -1, 0);
  timeSinceLanding = 0;
  jumpRequested = false;
  inJump = true;
  // The count starts at 1 and the list at 0, so the second jump reads entry 1. The entry is used
  // directly as the upward speed.
  moveVelocity.y = currentJumpHeights[currentJumpNumber - 1];
}

void PlayerController::StartDoubleJump() {
  inJump = true;
  // A wall jump can leave the body tilted; keeping only the yaw sets it upright before the new
  // jump.
  if (inWallJump) {
    GetTransform().SetEulerAngles({0, GetTransform().EulerAngles().y, 0});
    inWallJump = false;
  }
  moveVelocity.y = currentDoubleJumpHeight;
  // The first move is made at once, and the body gets the new velocity too, so the rise does not
  // wait for the next movement step.
  MoveCapsule(moveVelocity * Time::DeltaTime());
  if (auto* rb = GetComponent<Rigidbody>()) rb->SetVelocity(moveVelocity);
  if (HasAnimatorController()) animator->CrossFade("DoubleJump", 0, -1, 0);
  PlaceEffect(currentDoubleJumpEffect, GetTransform().Position() + Vector3{0, 0.2f, 0});
}
