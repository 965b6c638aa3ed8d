// PlayerController: start, enable and disable steps, the per-frame routine, the per-step
// sequence and the after-frame step, with the small helpers the routines share.
#include "kit/movement/PlayerController.h"

#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Physics.h"
#include "kit/common/KitProbes.h"
#include "kit/extras/CameraController.h"
#include "kit/ledge/LedgeClimbController.h"

using namespace engine;

// ---------------------------------------------------------------- helpers

float PlayerController::ClampAngle(float angle, float min, float max) {
  // At most one turn is added or taken before the limits apply: 370 becomes 10, while 200 stays
  // 200 and, with limits of -80 and 80, ends at 80.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

float PlayerController::SurfaceAngle(Vector3 normal) {
  return kit::Steepness(normal);
}

// A disabled capsule counts as none, so callers need a single null test for both cases.
CharacterController* PlayerController::EnabledCapsule() const {
  return characterCapsule && characterCapsule->Enabled() ? characterCapsule : nullptr;
}

// An enabled capsule takes precedence over a rigid body. The result is also null when the
// character has neither.
Rigidbody* PlayerController::BodyInUse() const {
  return EnabledCapsule() ? nullptr : rigidBody;
}

bool PlayerController::AnimatorInState(std::string_view state) const {
  return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

LedgeClimbController* PlayerController::LedgeClimber() const {
  return GetComponent<LedgeClimbController>();
}

// Without a LedgeClimbController nothing can forbid the grab, so the answer is true.
bool PlayerController::CanGrabBackOn() const {
  const LedgeClimbController* ledge = LedgeClimber();
  return !ledge || ledge->canGrabBackOn;
}

// CameraYaw and CameraRig share this flag, so a missing camera is logged once per component and
// not on every frame.
void PlayerController::WarnMissingCameraOnce() const {
  if (cameraWarned_) return;
  cameraWarned_ = true;
  Log::Write(LogLevel::Warning, "PlayerController: playerCamera is not set; steering with yaw 0");
}

float PlayerController::CameraYaw() const {
  if (!playerCamera) {
    WarnMissingCameraOnce();
    return 0;
  }
  return playerCamera->EulerAngles().y;
}

// Tests the direct parent only; a camera deeper in the player's hierarchy gives false.
bool PlayerController::CameraHangsUnderPlayer() const {
  return playerCamera && playerCamera->Parent() == &GetTransform();
}

CameraController* PlayerController::CameraRig() const {
  if (!playerCamera) {
    WarnMissingCameraOnce();
    return nullptr;
  }
  return playerCamera->GetGameObject().GetComponent<CameraController>();
}

bool PlayerController::CrouchKeyHeld() const {
  return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::JoystickButton8);
}

bool PlayerController::CrouchKeyWentDown() const {
  return Input::GetKeyDown(KeyCode::LeftControl) || Input::GetKeyDown(KeyCode::JoystickButton8);
}

// Casts along the body's vertical between the stored standing heights, so a crouched character can
// test the space it would need upright. It passes the shared hitInfo as the hit record, so do not
// rely on an earlier hit after calling it.
bool PlayerController::RoomToStand() {
  const Vector3 p = GetTransform().Position();
  return !Physics::Linecast({p.x, standingBottomY, p.z}, {p.x, standingTopY, p.z}, hitInfo,
                            detectionLayers);
}

// The copy is not parented to the player, so it stays where it was placed while the character
// moves on.
void PlayerController::PlaceEffect(const PrefabRef& effect, Vector3 position) const {
  if (!effect) return;
  GameObject* copy = GetScene().Instantiate(*effect);
  if (copy) copy->GetTransform().SetPosition(position);
}

// Does nothing when a rigid body drives the character.
void PlayerController::MoveCapsule(Vector3 displacement) {
  if (CharacterController* cc = EnabledCapsule()) cc->Move(displacement);
}

// ---------------------------------------------------------------- start, enable, disable

void PlayerController::ChooseCapsuleOrRigidBody() {
  // An enabled capsule wins over a rigid body, and choosing one clears the other pointer. With
  // neither found both pointers keep their values, so users still have to go through
  // EnabledCapsule, which tests the enabled state again. Update repeats the choice, so a swap at
  // run time is picked up on the next frame.
  auto* cc = GetComponent<CharacterController>();
  if (cc && cc->Enabled()) {
    characterCapsule = cc;
    rigidBody = nullptr;
  } else if (auto* rb = GetComponent<Rigidbody>()) {
    rigidBody = rb;
    characterCapsule = nullptr;
  }
}

void PlayerController::Start() {
  ChooseCapsuleOrRigidBody();
  // Switching off and on runs the resets of OnDisable and OnEnable. The body has to be chosen
  // before this, because OnDisable stops it through rigidBody.
  SetEnabled(false);
  SetEnabled(true);
  groundAttackWaitTimer = attacking.ground.waitingBeforeAttackingAgain.waitingTime;
  airAttackWaitTimer = attacking.air.waitingBeforeAttackingAgain.waitingTime;
  const Movement::FirstPerson& fp = movement.firstPerson;
  if (fp.switchToFirstPersonIfInputButtonPressed && fp.startOffInFirstPersonModeForSwitching) {
    const CameraController* rig = CameraRig();
    // A camera rig set to start in mouse orbit takes priority over starting in first person.
    // Without a rig nothing competes, so first person starts.
    if (!rig || !rig->mouseOrbit.startOffMouseOrbitingForSwitching) {
      firstPersonButtonPressed = true;
      firstPersonStart = true;
    }
  }
  swimPitchLowerLimit = static_cast<float>(swimming.yIdleRotationMaxLimit);
  swimPitchUpperLimit = static_cast<float>(swimming.yIdleRotationMinLimit);
  // BodyInUse comes first because it also guards the use of rigidBody: it is non-null only when
  // that pointer is.
  rigidBodyUsedGravity =
      BodyInUse() && rigidBody->UseGravity() && !currentlyOnWall && !ClimbingLike() && !inWater;
  usesCharacterCapsule = EnabledCapsule() != nullptr;
}

void PlayerController::OnEnable() {
  // Contact counts below 5 mean recent contact, as in SplashTest, so 5 starts the character as one
  // that has not touched water lately.
  noCollisionWithWaterTimer = 5;
  stepsSinceWaterLayerHit = 5;
  swimStopped = true;
  swimVelocity = Vector3::Zero();
  swimSpeed = 0;
  waterDetected = false;
  inWater = false;
  jumpRequested = false;
}

// Drops the passing movement state so that enabling the component again does not resume a
// half-finished jump, climb or swim. The body's velocity is cleared only when no enabled capsule
// is in charge.
void PlayerController::OnDisable() {
  if (rigidBody && !EnabledCapsule()) rigidBody->SetVelocity(Vector3::Zero());
  crouchToggled = crouching = false;
  jumpInputReady = jumpAllowedOnSlope = jumpRequested = false;
  wallSpaceCentre = wallSpaceLeft = wallSpaceRight = false;
  currentlyOnWall = currentlyClimbingWall = turnBack = back2 = false;
  inWallJump = inJump = false;
  waterDetected = inWater = false;
  bodyRotationStarted = false;
  doubleJumpAvailable = true;
  swimStopped = true;
  moveSpeed = 0;
  moveVelocity.y = 0;
  swimSpeed = 0;
  swimVelocity = steepSlopeNormal = slideDirection = Vector3::Zero();
  currentJumpNumber = numberOfJumps;
}

// ---------------------------------------------------------------- per frame

void PlayerController::RefreshWorkingValues() {
  // Copies the settings into working fields once a frame, so a setting changed during play takes
  // effect on the next frame. The physics steps in between use the copies, and code that needs a
  // derived value must run after this.
  const Transform& t = GetTransform();
  groundCheckUpOffset = t.Up() * grounded.maxGroundedHeight;
  currentGroundedRadius = grounded.maxGroundedRadius - 0.0075f;
  currentGroundedDistance = grounded.maxGroundedDistance;
  groundCheckDownOffset = Vector3::Down() * grounded.maxGroundedDistance;
  currentForwardSpeed = movement.forwardSpeed;
  currentSideSpeed = movement.sideSpeed;
  currentBackSpeed = movement.backSpeed;
  // Zero during a wall jump, so input cannot steer the character away from the jump's path.
  currentMidAirSpeedMultiple = inWallJump ? 0.0f : movement.midAirMovementSpeedMultiple;
  currentAcceleration = movement.acceleration;
  currentSlopeSlideSpeed = movement.slopeSlideSpeed;
  currentJumpHeights = jumping.numberAndHeightOfJumps;
  currentTimeLimitBetweenJumps = jumping.timeLimitBetweenJumps;
  currentJumpLandingEffect = jumping.jumpLandingEffect;
  currentDoubleJumpEffect = jumping.doubleJumpEffect;
  currentAllowDoubleJump = jumping.allowDoubleJump;
  currentDoubleJumpInMidAir = jumping.doubleJumpPerformableIfInMidAirInGeneral;
  currentDoubleJumpHeight = jumping.doubleJumpHeight;
  currentMaxFallingSpeed = jumping.maxFallingSpeed;
  wallJumpSpaceUpOffset = t.Up() * wallJumping.spaceOnWallNeededToWallJumpUpAmount;
  currentWallJumpSpaceHeight = wallJumping.spaceOnWallNeededToWallJumpHeight;
  currentWallJumpSpaceLength = wallJumping.spaceOnWallNeededToWallJumpLength - 0.5f;
  currentWallJumpSpaceWidth = wallJumping.spaceOnWallNeededToWallJumpWidth;
  wallJumpSpaceBelowOffset = t.Up() * wallJumping.spaceBelowNeededToWallJump;
  // A nonzero attackState selects the mid-air attack list, zero the ground list.
  attacksToPerform = attackState != 0 ? attacking.air.numberAndStrengthOfMidAirAttacks
                                      : attacking.ground.numberAndStrengthOfAttacks;
  currentGroundComboTimeLimit = attacking.ground.comboTimeLimit;
  currentAirComboTimeLimit = attacking.air.comboTimeLimit;
  currentGroundRememberPresses = attacking.ground.rememberAttackButtonPresses;
  currentAirRememberPresses = attacking.air.rememberAttackButtonPresses;
  currentAllowMovingPlatforms = movingPlatforms.allowMovingPlatformSupport;
  currentMovingPlatformTag = movingPlatforms.movingPlatformTag;
  halfJumpInHeight = swimming.jumpInHeight * 0.5f;
  jumpOutHeightOffset = (swimming.jumpOutHeight - 0.8f) * 0.5f;
  currentScriptsToEnableOnEnter = swimming.scriptsToEnableOnEnter;
  currentScriptsToDisableOnEnter = swimming.scriptsToDisableOnEnter;
  TakeGroundProbeOrigin();
}

void PlayerController::TakeGroundProbeOrigin() {
  // The height comes from the collider's lowest world point when there is one: a bottom at 3 gives
  // 3.1, wherever the pivot is. Without a collider the pivot's own height is used.
  groundProbeOrigin = GetTransform().Position();
  if (const auto* collider = GetComponent<Collider>())
    groundProbeOrigin.y = collider->GetBounds().Min().y + 0.1f;
}

void PlayerController::Update() {
  ChooseCapsuleOrRigidBody();

  // A wall jump ends at the first contact after 5 contact-free steps.
  if (currentlyOnWall)
    leftWallAfterWallJump = false;
  else if (inWallJump && stepsSinceControllerHit >= 5)
    leftWallAfterWallJump = true;
  // A count back below 5 after the contact-free spell means a new hit. Pitch and roll are dropped
  // and the yaw is kept. This has to precede RefreshWorkingValues, which reads inWallJump, so that
  // mid-air steering returns in the same frame.
  if (leftWallAfterWallJump && stepsSinceControllerHit < 5 && inWallJump) {
    GetTransform().SetEulerAngles({0, GetTransform().EulerAngles().y, 0});
    inWallJump = false;
  }

  RefreshWorkingValues();
  if (wallJumping.showWallJumpDetectors) DrawWallJumpDetectors();
  ComputeClimbingDetectorPositions();
  if (auto* a = GetComponent<Animator>()) animator = a;
  // The working values above are refreshed in water too; the jump, landing and crouch steps below
  // are for land and air only.
  if (inWater) return;

  CheckRiseBlocked();
  // Taken from the refreshed list before the jump routines run, so a list whose length changed
  // during play is counted correctly in this frame.
  numberOfJumps = static_cast<int>(currentJumpHeights.size());
  UpdateJumpBuffer();
  TryGroundJump();
  TryDoubleJump();
  jumpInputReady = true;
  onWallOrClimbing = currentlyOnWall || ClimbingLike();
  UpdateLanding();
  UpdateJumpNumber();
  // Take-off ends when the character has left the ground or when its rise is blocked. Without the
  // second case a jump under a low ceiling, where the ground is never left, would keep the flag
  // set.
  if (jumpTakeOff && (!grounded.currentlyGrounded || riseBlocked)) jumpTakeOff = false;
  HandleCrouchKeys();
  if (animator) animator->SetBool("crouch", crouching);
  crouchToggleAllowed = true;
  // A standing character passes without a cast; only a crouched one has to find room above.
  canCrouchToAction = !crouching || RoomToStand();
  LeaveMovingPlatform();
}

void PlayerController::DrawWallJumpDetectors() const {
  const Transform& t = GetTransform();
  const Vector3 base = t.Position() + wallJumpSpaceUpOffset;
  const Vector3 up = t.Up() * (currentWallJumpSpaceHeight + 1);
  const Vector3 ahead = t.Forward() * (currentWallJumpSpaceLength + 1);
  const Vector3 side = t.Right() * ((currentWallJumpSpaceWidth + 1) / 3);
  static constexpr float kHeights[] = {0, 0.1875f, 0.375f, 0.5625f, 0.75f, 0.9375f, 1.125f};
  // Draws three fans of seven lines. The shift is added to the far end only, so the lines of one
  // height leave the same point and spread to the middle, left and right. With a space height of 1
  // the topmost line lies 2.25 above the base.
  for (const Vector3 shift : {Vector3::Zero(), side * -1.0f, side})
    for (float k : kHeights)
      DebugDraw::Line(base + up * k, base + ahead + up * k + shift, Color::Yellow());
  DebugDraw::Line(t.Position(), t.Position() - t.Up() * 0.3f - wallJumpSpaceBelowOffset,
                  Color::Cyan());
}

// ---------------------------------------------------------------- per step

void PlayerController::FixedUpdate() {
  // Also here, not only once a frame: a platform sinking under the character has stepped since,
  // and probes from the frame's start would miss it.
  TakeGroundProbeOrigin();
  if (!inWater) UpdateCrouchCollider();
  // Leaves the water layer out, so probes with this mask pass through a water surface. SplashTest
  // uses collisionLayers itself because it has to hit that surface.
  detectionLayers = collisionLayers.value & ~LayerMask::Of(kit::kWaterLayer);
  if (!climbing.empty()) CopyClimbingSettings();
  stepsSinceControllerHit += 1;
  // inWater is read again before each group of steps instead of once at the top, so a change made
  // by a step in between counts within the same physics step.
  if (!inWater) {
    ApplyPositionCorrection();
    ParentToMovingPlatform();
    HandleAttackInput();
    ReadMoveInput();
  }
  UpdateGravityWhileClimbing();
  SplashTest();
  if (!inWater) {
    CheckWallJumpConditions();
    UpdateWallState();
    UpdateWallJumpFlight();
    DetectWallsForWallJump();
    UpdateWallContact();
    if (!climbing.empty()) {
      CheckGrabClimbableSurface();
      ReadClimbingInput();
      JumpOffClimbableSurface();
      UpdateClimbing();
      PullUpAtTop();
      UpdateClimbAnimator();
    }
    UpdateBodyRotation();
    UpdateMoveSpeed();
    DetectGround();
    UpdateSlopeDetection();
    UpdateHorizontalVelocity();
  }
  // Runs in water as well, and on land after the horizontal velocity has been updated and before
  // the slope, gravity and ground-stick steps.
  LockSideScrollingAxis();
  if (!inWater) {
    SlideDownSteepSlope();
    StickToGroundOnSlope();
    ApplyGravity();
    ApplyGroundStick();
    ApplyPositionCorrectionAfterMove();
    ToggleAttackState();
  }
  UpdateFirstPersonMode();
  UpdateSwimming();
}

void PlayerController::SplashTest() {
  // Fires on the first step of a new water contact only, because splashChecked is set at the end
  // of that step. A character on the ground makes no splash, and since the flag is set all the
  // same, leaving the ground later in the same contact makes none either.
  if (!splashChecked && stepsSinceWaterLayerHit < 5 && !grounded.currentlyGrounded &&
      swimming.splashEffect) {
    const Vector3 p = GetTransform().Position();
    // Looks from half the jump-in height below the head towards the pivot for the surface where
    // the effect goes. The step count is 0 and 1 on the first two calls, so a character that
    // begins in water makes no splash; by the third call the contact is no longer new.
    if (Physics::Linecast({p.x, currentHeadPosition - halfJumpInHeight, p.z}, p, hitInfo,
                          collisionLayers) &&
        physicsStepCount > 1) {
      // World x and z: the splash lands where the body is, under any parent.
      PlaceEffect(swimming.splashEffect, Vector3{p.x, hitInfo.point.y + 0.05f, p.z});
    }
  }
  // Follows the recent-contact state, so the next splash is possible only after the count has
  // reached 5 again.
  splashChecked = stepsSinceWaterLayerHit < 5;
  physicsStepCount += 1;
}

// ---------------------------------------------------------------- after the frame

void PlayerController::LateUpdate() {
  Movement::FirstPerson& fp = movement.firstPerson;
  if (fp.switchToFirstPersonIfInputButtonPressed) {
    // Each press flips the mode. With the option off the flag is forced down, so turning the
    // option on later begins outside first person.
    if (Input::GetButtonDown(fp.firstPersonInputButton)) firstPersonStart = !firstPersonStart;
  } else {
    firstPersonStart = false;
  }
  // bodyRotationStarted is still false in the first LateUpdate after OnDisable, so that frame
  // leaves the rotation alone. In water the body takes pitch and yaw from the stored angles in
  // local space; on land it takes the camera's yaw alone and stays upright. Climbing and wall
  // contact are excluded so that the camera does not turn the body away from the surface.
  if (bodyRotationStarted && fp.onlyRotateWithCamera && inFirstPersonMode && !ClimbingLike() &&
      !currentlyOnWall) {
    if (inWater)
      GetTransform().SetLocalRotation(Quaternion::Euler(yDeg, xDeg, 0));
    else
      GetTransform().SetEulerAngles({0, CameraYaw(), 0});
  }
  bodyRotationStarted = true;
}
