// PlayerController: finding water and entering or leaving it (with the swap to a rotating body),
// steering, turning, moving and floating while swimming, the swimming animation, and winding
// swimming down after the water is left.
#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "kit/common/KitConventions.h"
#include "kit/common/KitProbes.h"
#include "kit/common/SwitchScripts.h"
#include "kit/extras/CameraController.h"
#include "kit/movement/PlayerController.h"

using namespace engine;

namespace {

// Swimming moves along the body's up axis. Pitch 0 points that axis straight up and 90 lays it
// level, so from this value on the stroke leads slightly downwards; MoveWhileSwimming then lets go
// of the surface.
constexpr float kUprightPitch = 92.55f;  // degrees of pitch at which the body is past upright

}  // namespace

// The collider the swimming measures when no capsule moves the character.
static Collider* BodyCollider(const GameObject& go) {
  // The first collider found in the order capsule, sphere, box is the one measured. With none of
  // them the result is null, and the water detection keeps the head and feet heights of the step
  // before.
  if (auto* c = go.GetComponent<CapsuleCollider>()) return c;
  if (auto* s = go.GetComponent<SphereCollider>()) return s;
  if (auto* b = go.GetComponent<BoxCollider>()) return b;
  return nullptr;
}

// True for a hit on anything in collisionLayers, not just water. The hit goes into the shared
// hitInfo, so a caller that cares about water must ask HitIsWater straight after the cast it
// means, before another cast replaces the result.
bool PlayerController::WaterLine(Vector3 from, Vector3 to) {
  return kit::LineHit(from, to, collisionLayers, hitInfo);
}

bool PlayerController::HitIsWater() const {
  return kit::HitLayerIs(hitInfo, kit::kWaterLayer);
}

// An enabled capsule takes precedence over the rigid body; with neither, the displacement is
// dropped.
void PlayerController::MoveBody(Vector3 displacement) {
  if (CharacterController* cc = EnabledCapsule())
    cc->Move(displacement);
  else if (rigidBody)
    rigidBody->MovePosition(GetTransform().Position() + displacement);
}

// ---------------------------------------------------------------- the swimming step

void PlayerController::UpdateSwimming() {
  // Detection comes first because it may flip inWater, which picks the branch below. Input is
  // mixed in both cases, since the out-of-water reset reads it too. Steering sets the angles that
  // turning clamps and applies, moving takes its direction from the turned body, and floating
  // carries out the velocities that moving worked out.
  DetectWaterAndEnterOrLeave();
  MixSwimmingInput();
  if (inWater) {
    SteerWhileSwimming();
    RotateWhileSwimming();
    MoveWhileSwimming();
    FloatInWater();
    UpdateSwimAnimator();
  } else {
    ResetSwimmingOutOfWater();
    CheckLeavingWater();
  }
}

// ---------------------------------------------------------------- entering and leaving

void PlayerController::ToggleScriptsOnEnterWater() {
  // Compares inWater with its value at the previous call, so the scripts switch once per entry or
  // exit. The call comes before the step decides on inWater, so a change is acted on in the
  // following step.
  GameObject& go = GetGameObject();
  if (inWater && !wasInWater) {
    kit::SwitchScriptsByName(go, currentScriptsToDisableOnEnter, currentScriptsToEnableOnEnter,
                             "enter", kit::LogMissing::Yes);
    scriptsToggled = true;
  } else if (!inWater && wasInWater) {
    // Giving them back names nothing new: a missing name was reported on entering.
    kit::SwitchScriptsBack(go, currentScriptsToDisableOnEnter, currentScriptsToEnableOnEnter,
                           "enter", kit::LogMissing::No);
    scriptsToggled = true;
  }
  wasInWater = inWater;
  if (!inWater) scriptsToggled = false;
}

// Runs every step and again right after each change of inWater, so repeated calls must be
// harmless. Once the CharacterController is off, EnabledCapsule no longer finds it and no second
// Rigidbody or CapsuleCollider is added.
void PlayerController::SwapColliderForSwimming() {
  if (!swimming.allowColliderRotationByUsingRigidbody) return;
  if (EnabledCapsule()) usesCharacterCapsule = true;
  if (inWater) {
    swimBodyAdded = true;
    if (CharacterController* cc = EnabledCapsule()) {
      GameObject& go = GetGameObject();
      // The temporary body copies the controller's capsule, so the character keeps its size.
      // Gravity is off and physics may not rotate it, because FloatInWater sets the position and
      // RotateWhileSwimming the rotation.
      swimBody_ = go.AddComponent<Rigidbody>();
      swimBody_->SetUseGravity(false);
      swimBody_->SetConstraints(RigidbodyConstraints::FreezeRotation);
      swimCapsule_ = go.AddComponent<CapsuleCollider>();
      swimCapsule_->SetCenter(cc->Center());
      swimCapsule_->SetRadius(cc->Radius());
      swimCapsule_->SetHeight(cc->Height());
      rigidBody = swimBody_;
    }
    // The component itself: while it is off the frame's choice leaves characterCapsule unset.
    if (auto* cc = GetComponent<CharacterController>()) cc->SetEnabled(false);
  } else if (usesCharacterCapsule && swimBodyAdded && rigidBody) {
    if (!EnabledCapsule()) {
      // The shared pointer is cleared while swimBody_ still names the component; after the removal
      // it would be left pointing at a body that is gone. A rigid body that was not added here
      // stays in rigidBody.
      if (rigidBody == swimBody_) rigidBody = nullptr;
      kit::RemoveComponent(swimBody_);
      kit::RemoveComponent(swimCapsule_);
      swimBody_ = nullptr;
      swimCapsule_ = nullptr;
    }
    if (auto* cc = GetComponent<CharacterController>()) {
      cc->SetEnabled(true);
      characterCapsule = cc;
    }
    swimBodyAdded = false;
  }
  if (!EnabledCapsule() && !inWater) usesCharacterCapsule = false;
}

void PlayerController::DetectWaterAndEnterOrLeave() {
  ToggleScriptsOnEnterWater();
  SwapColliderForSwimming();
  // Both counters count steps since water was last met, and a water hit sets them back to 0. Tests
  // such as "< 5" therefore mean within the last few steps.
  noCollisionWithWaterTimer += 1;
  stepsSinceWaterLayerHit += 1;
  const Transform& t = GetTransform();
  const Vector3 p = t.Position();
  if (WaterLine(p + t.Up() * 0.5f, p) && HitIsWater()) stepsSinceWaterLayerHit = 0;

  if (CharacterController* cc = EnabledCapsule()) {
    const Bounds b = cc->GetBounds();
    currentHeadPosition = b.Max().y;
    currentFeetPosition = b.Min().y;
    colliderMin = b.Min();
    colliderMax = b.Max();
  } else if (Collider* c = rigidBody ? BodyCollider(GetGameObject()) : nullptr) {
    const Bounds b = c->GetBounds();
    currentHeadPosition = b.Max().y;
    currentFeetPosition = b.Min().y;
    colliderMin = b.Min();
    colliderMax = b.Max();
    // A tilted body has flatter bounds, so the upright head and feet heights are rebuilt from the
    // offsets and centred on the present bounds. With offsets 2 and 0 at height 10, upright is 12
    // and 10, middle 11; if the bounds' middle is 10, the shift is 1 and the results are 11 and 9.
    if (inWater) {
      uprightHeadHeight = headOffset + p.y;
      uprightFeetHeight = feetOffset + p.y;
      const float shift = (uprightHeadHeight + uprightFeetHeight) / 2 -
                          (currentHeadPosition + currentFeetPosition) / 2;
      rbFeetPositionInWater2 = uprightFeetHeight - shift;
      rbHeadPositionInWater2 = uprightHeadHeight - shift;
    } else {
      // Measured while out of the water, so that the last values before entry describe the body
      // before swimming tilts it.
      headOffset = currentHeadPosition - p.y;
      feetOffset = currentFeetPosition - p.y;
    }
  }
  // Together with colliderMin and colliderMax these give two crossing diagonals through the
  // bounds, used below when the vertical line finds nothing.
  crossCornerTop = {colliderMin.x, colliderMax.y, colliderMin.z};
  crossCornerBottom = {colliderMax.x, colliderMin.y, colliderMax.z};

  // Every vertical line below is lowered by this amount, so all the depth tests shift together.
  const float j = halfJumpInHeight;
  const float head = currentHeadPosition, feet = currentFeetPosition;
  const float mid = (head + feet) / 2;
  auto at = [&](float y) { return Vector3{p.x, y, p.z}; };

  // Water at the upper body, or (the head under water, where the lines start inside it and miss
  // it) a recent water trigger.
  enum class Reach { Reached, ByTrigger, NotReached } reach;
  // The line covers the upper half of the body: water hit there means the surface lies between
  // head and middle.
  if (WaterLine(at(head - j), at(mid - j)) && HitIsWater()) {
    reach = Reach::Reached;
  } else if (!WaterLine(at(head - j), at(feet - j))) {
    // A vertical line that misses means either open air or a body wholly under water. If the
    // diagonals miss as well, the lines cannot tell the two apart and the recent-contact test
    // below decides.
    const bool anyDiagonal = WaterLine(colliderMax, colliderMin) ||
                             WaterLine(colliderMin, colliderMax) ||
                             WaterLine(crossCornerBottom, crossCornerTop) ||
                             WaterLine(crossCornerTop, crossCornerBottom);
    if (!anyDiagonal)
      reach = Reach::ByTrigger;
    else
      reach = WaterLine(at(head - j), at(feet - j)) && !HitIsWater() ? Reach::ByTrigger
                                                                     : Reach::NotReached;
  } else {
    // Water first met on the full line, but not on the upper half, lies below the middle and is
    // too low to count. Another surface in the way hides the water, so the recent-contact test
    // decides.
    reach = HitIsWater() ? Reach::NotReached : Reach::ByTrigger;
  }
  if (reach == Reach::ByTrigger) {
    // Needs water contact less than five steps old, and either permission to enter or having been
    // clear of water. LeaveWater withdraws the permission, which keeps a jump out of the water
    // from being taken for a new entry at once.
    reach = noCollisionWithWaterTimer < 5 && (waterEntryAllowed || clearOfWater)
                ? Reach::Reached
                : Reach::NotReached;
  }
  // While swimming, waterDetected is held through steps that find nothing; it drops here just when
  // a jump-out has begun and water is seen below the middle. Out of the water it drops as soon as
  // nothing is reached.
  if (reach == Reach::Reached) {
    waterDetected = true;
  } else if (!inWater) {
    waterDetected = false;
  } else if (jumpOutStarted && WaterLine(at(mid - 0.2f - j), at(feet - j)) && HitIsWater()) {
    waterDetected = false;
  }

  // Deep enough means that no water surface shows between slightly above the middle and the feet.
  // With feet at 0, head at 2 and no lowering, the line runs from 1.3 to 0: a surface at 0.8 is
  // hit and is too shallow, while one at 1.6 leaves the start under water and the line misses.
  bool deep = false;
  if (waterDetected) {
    if (!WaterLine(at(mid + 0.3f - j), at(feet - j)))
      deep = true;
    else if (WaterLine(at(mid + 0.3f - j), at(feet - j)) && !HitIsWater())
      deep = true;
  }
  // During a jump-out the earlier answer is kept, because the rising body would otherwise count as
  // shallow part of the way up.
  if (deep)
    waterDeepEnough = true;
  else if (!jumpOutStarted || !inWater)
    waterDeepEnough = false;

  // All conditions must hold both to enter and to stay in. A jumping character enters while
  // falling after take-off, or from a wall; one moving upwards needs permission, a clear spell, or
  // to be swimming already. A jump-out begun at the surface ends the swim, through LeaveWater.
  const bool belongs = noCollisionWithWaterTimer < 5 &&
                       (!inJump || currentlyOnWall || (moveVelocity.y < 0 && !jumpTakeOff)) &&
                       waterDetected && waterDeepEnough && swimming.allowSwimming &&
                       !(jumpOutStarted && atWaterSurface) &&
                       (moveVelocity.y <= 0 || waterEntryAllowed || clearOfWater || inWater);
  if (belongs && !inWater)
    EnterWater();
  else if (!belongs && inWater)
    LeaveWater();
  // These timers grow by 0.2 per step whatever the frame time, so a limit of 5 is about 25 steps.
  // They advance after the change of state, so the step that resets one leaves it at 0.2.
  timeInWater += 0.2f;
  outOfWaterTimer += 0.2f;
}

void PlayerController::EnterWater() {
  timeInWater = 0;
  // Must be set before SwapColliderForSwimming, which reads it to choose its direction. The swap
  // in turn comes before the velocity is cleared below, so that a newly added rigid body starts at
  // rest too.
  inWater = true;
  swimStopped = false;
  SwapColliderForSwimming();
  climbVelocity = Vector3::Zero();
  moveSpeed = 0;
  currentlyOnWall = false;
  swimVelocity = Vector3::Zero();
  if (rigidBody) rigidBody->SetVelocity(Vector3::Zero());
  steepSlopeNormal = slideDirection = Vector3::Zero();
  inJump = waterEntryAllowed = inWallJump = false;
  // Remembers that the button was already down at entry, so that UpdateSwimAnimator goes straight
  // to the late swim state instead of playing a stroke from its start.
  jumpHeldOnEntry = Input::GetButton("Jump");
  // With exactly one axis locked, the character faces the way the stick is pushed at entry. The
  // sign is mirrored for the X lock: pushing right gives -1 there and 1 with the Z lock.
  const float h = Input::GetAxisRaw("Horizontal");
  const Movement::SideScrolling& ss = movement.sideScrolling;
  if (h != 0 && ss.lockMovementOnXAxis != ss.lockMovementOnZAxis) {
    const float v = ss.lockMovementOnXAxis ? (h > 0 ? -1.0f : 1.0f) : (h > 0 ? 1.0f : -1.0f);
    horizontalValue = facingSign = v;
  }
}

void PlayerController::LeaveWater() {
  outOfWaterTimer = 0;
  // Cleared before the swap, so that the CharacterController is back before the jump below starts.
  inWater = false;
  SwapColliderForSwimming();
  swimStopped = true;
  swimSpeed = 0;
  grounded.currentlyGrounded = true;
  inWallJump = inJump = turnBack = back2 = currentlyClimbingWall = jumpRequested = false;
  jumpAllowedOnSlope = doubleJumpAvailable = true;
  currentJumpNumber = numberOfJumps;
  // The jump must come after the jump flags and the jump count are reset, or the reset would wipe
  // out what StartJump sets. Leaving from below the surface starts no jump.
  if (atWaterSurface) StartJump();
  swimVelocity.y = 0;
  // Bars re-entry by recent contact alone until ResetSwimmingOutOfWater finds the character no
  // longer in a jump, or it has been clear of water.
  waterEntryAllowed = false;
}

// ---------------------------------------------------------------- input

void PlayerController::MixSwimmingInput() {
  const Transform& t = GetTransform();
  const Vector3 p = t.Position();
  const float angleOut = swimming.angleNeededToJumpOut;
  // The surface and a low enough pitch make a jump-out possible; the checks below take it back
  // unless water is the first thing met between just above the middle and the feet.
  if (atWaterSurface && yDeg < angleOut) jumpOutPossible = true;
  if (yDeg >= angleOut || !inWater) {
    jumpOutPossible = false;
  } else {
    const float mid = (currentHeadPosition + currentFeetPosition) / 2;
    const Vector3 from{p.x, mid + 0.5f, p.z}, to{p.x, currentFeetPosition, p.z};
    if (!WaterLine(from, to) || (WaterLine(from, to) && !HitIsWater())) jumpOutPossible = false;
  }

  const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
  // The stick counts as in the quadrant of the last directions when both axes agree with them.
  auto inQuadrant = [&](bool right, bool up) {
    if (right && up) return h > 0 && v > 0;
    if (!right && !up) return h < 0 && v < 0;
    return h != 0 && v != 0 && (h > 0) != (v > 0);
  };
  // The result is |own| - |other|, carrying the direction's sign: own 1 and other 0.5 give raw
  // 0.75 and result 0.5. The raw values of the two axes share a total of 1, so a stick at 0.8 and
  // 0.4 gives 0.7 and 0.3. A raw 0 returns 0 rather than a full push the other way.
  auto mix = [](float own, float other, bool positive, float& raw) {
    raw = (std::fabs(own) - std::fabs(other) + 1) / 2;
    if (!positive) raw = -raw;
    if (raw == 0) return 0.0f;
    return positive ? 2 * raw - 1 : 2 * raw + 1;
  };
  // Cuts off results that point against the axis's direction. A pure side push of 0.5 gives the
  // forward axis a raw 0.25 and a result of -0.5, which becomes 0 here, so it does not tilt the
  // body.
  auto clampToSign = [](float value, bool positive) {
    return positive ? std::max(value, 0.0f) : std::min(value, 0.0f);
  };

  // The side axis is judged by the directions from before this step. On a reversal from right to
  // left with no forward push, the mixed -1 is clamped to 0 for one step and comes through in the
  // next. The forward axis uses the directions already updated.
  const bool lastRight = swimLastHorizontalRight, lastUp = swimLastVerticalUp;
  if (h > 0) swimLastHorizontalRight = true;
  if (h < 0) swimLastHorizontalRight = false;
  swimHorizontalInput = mix(h, v, swimLastHorizontalRight, rawSideMix);
  swimHorizontalInput =
      inQuadrant(lastRight, lastUp) ? rawSideMix : clampToSign(swimHorizontalInput, lastRight);

  if (v > 0) swimLastVerticalUp = true;
  if (v < 0) swimLastVerticalUp = false;
  swimVerticalInput = mix(v, h, swimLastVerticalUp, rawForwardMix);
  swimVerticalInput = inQuadrant(swimLastHorizontalRight, swimLastVerticalUp)
                          ? rawForwardMix
                          : clampToSign(swimVerticalInput, swimLastVerticalUp);
}

void PlayerController::SteerWhileSwimming() {
  const Swimming& sw = swimming;
  const float dt = Time::DeltaTime();
  const bool jumpHeld = Input::GetButton("Jump");
  if (!jumpHeld) jumpHeldOnEntry = false;
  // The button must be seen released at the surface before a press asks for a jump-out. Jump also
  // drives the stroke, so without this, holding it while swimming up would launch the character on
  // arrival.
  if (atWaterSurface && yDeg < sw.angleNeededToJumpOut) {
    if (!jumpHeld) jumpOutArmed = true;
  } else {
    jumpOutArmed = false;
  }
  jumpOutRequested = jumpOutArmed && jumpHeld;
  if (jumpOutRequested) outOfWaterTimer = 0;

  const CameraController* rig = playerCamera ? CameraRig() : nullptr;
  const bool firstPerson = inFirstPersonMode && movement.firstPerson.onlyRotateWithCamera &&
                           (!rig || rig->goneThroughFirstPersonUpdate);
  const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
  // Outside first person the stick adds to the angles directly, by a fixed amount per step: a full
  // push at rotation speed 10 turns 3 degrees sideways and 2 in pitch. Clearing the shifts lets
  // first person begin without an old offset.
  if (!firstPerson) {
    const float yawStep = h * sw.swimRotationSpeed * 0.3f;
    const float pitchStep = v * sw.swimRotationSpeed * 0.2f;
    xDeg += sw.invertXRotation ? -yawStep : yawStep;
    yDeg += sw.invertYRotation ? -pitchStep : pitchStep;
    swimYawShift = swimPitchShift = 0;
    swimCameraPitch = swimCameraFpDeg = swimCameraPitchOffset = 0;
    return;
  }
  const Swimming::FirstPerson& fp = sw.firstPerson;
  // With the stick at rest the offset from the camera's direction fades out, so the body lines up
  // with the view again.
  if ((swimHorizontalInput == 0 && swimVerticalInput == 0) || !fp.allowShiftingWithJoystick) {
    swimYawShift = Lerp(swimYawShift, 0, fp.joystickDecelerationSpeed * dt);
    swimPitchShift = Lerp(swimPitchShift, 0, fp.joystickDecelerationSpeed * dt);
  } else {
    const float yawStep = swimHorizontalInput * fp.joystickMovementSpeed * 0.6f;
    const float pitchStep = swimVerticalInput * fp.joystickMovementSpeed * 0.4f;
    swimYawShift =
        std::clamp(swimYawShift + (sw.invertXRotation ? -yawStep : yawStep), -89.99f, 89.99f);
    swimPitchShift =
        std::clamp(swimPitchShift + (sw.invertYRotation ? -pitchStep : pitchStep), -89.99f, 89.99f);
  }
  if (rig) {
    // The 90 turns the view's angle into the body's: with both the rig angle and the offset at 0
    // the pitch is 90, which lays the up axis level. The limits are those left by the last
    // RotateWhileSwimming, as steering runs before it.
    swimCameraFpDeg = rig->yFpDeg2;
    swimCameraPitchOffset = fp.cameraAngleOffset + 90;
    swimCameraPitch = ClampAngle(swimCameraPitchOffset + swimCameraFpDeg, swimPitchLowerLimit,
                                 swimPitchUpperLimit);
  } else if (playerCamera) {
    // Angles from 180 upwards are brought to the negative side, so 350 becomes -10 and the shift
    // can be added without a jump at 0.
    const float pitch = playerCamera->EulerAngles().x;
    swimCameraPitch = pitch < 180 ? pitch : pitch - 360;
  }
  if (!fp.allowMovement) return;
  xDeg = (playerCamera ? playerCamera->EulerAngles().y : 0) + swimYawShift;
  yDeg = swimCameraPitch + swimPitchShift;
}

// ---------------------------------------------------------------- turning

void PlayerController::RotateWhileSwimming() {
  const Swimming& sw = swimming;
  const float dt = Time::DeltaTime();
  // Subtracting from 80 swaps the ends: a minimum of -20 gives the upper bound 100, a maximum of
  // 60 the lower bound 20.
  if (Input::GetAxis("Vertical") != 0) {
    swimPitchUpperLimit = 80.0f - static_cast<float>(sw.ySwimmingRotationMinLimit);
    swimPitchLowerLimit = 80.0f - static_cast<float>(sw.ySwimmingRotationMaxLimit);
  } else {
    float upper = 80.0f - static_cast<float>(sw.yIdleRotationMinLimit);
    // When the stick is let go outside the narrower idle range, the bound eases in from its last
    // value, so the clamp below draws the body back gradually instead of snapping it.
    if (yDeg > upper) upper = Lerp(swimPitchUpperLimit, upper, 3 * dt);
    swimPitchUpperLimit = upper;
    float lower = 80.0f - static_cast<float>(sw.yIdleRotationMaxLimit);
    if (yDeg < lower) lower = Lerp(swimPitchLowerLimit, lower, 3 * dt);
    swimPitchLowerLimit = lower;
  }
  if (yDeg >= 180) yDeg = 360 - yDeg;
  yDeg = ClampAngle(yDeg, swimPitchLowerLimit, swimPitchUpperLimit);
  // Tested after the clamp, so the final pitch counts. The flag lasts as long as the request does,
  // and the detection of the next step reads it.
  if (yDeg < sw.angleNeededToJumpOut && jumpOutRequested) {
    outOfWaterTimer = 0;
    jumpOutStarted = true;
  } else {
    jumpOutStarted = false;
  }

  const Movement::SideScrolling& ss = movement.sideScrolling;
  float yaw = xDeg;
  if (ss.lockMovementOnXAxis != ss.lockMovementOnZAxis) {
    const float s = swimHorizontalInput;
    // One push gives one turn: passing 0.25 sets the facing and disarms it, and it is armed again
    // once the side input is at most 0.25 and the forward input at most 0.5. This stops small
    // wavering from flipping the character.
    if (std::fabs(s) > 0.25f) {
      const float toward = s > 0.25f ? 1.0f : -1.0f;
      const float v = ss.lockMovementOnZAxis ? toward : -toward;
      if (sideTurnReady) horizontalValue = facingSign = v;
      sideTurnReady = false;
    } else if (std::fabs(swimVerticalInput) <= 0.5f) {
      sideTurnReady = true;
    }
    if (facingSign == 1 || facingSign == -1) {
      // Facing angles by axis, sign, flipAxisRotation and rotateInwards.
      static constexpr float kZ[2][4] = {{89.999f, 269.999f, 90.001f, 270.001f},
                                         {-89.999f, 90.001f, 269.001f, 449.001f}};
      static constexpr float kX[2][4] = {{0.001f, 180.001f, 359.999f, 539.999f},
                                         {179.999f, 359.999f, 180.001f, 360.001f}};
      const int sign = facingSign == 1 ? 0 : 1;
      // flipAxisRotation adds 1 and rotateInwards adds 2 to the column. Lerp works on plain
      // numbers, so the table also fixes which way round the body turns: from 89.999 to -89.999 it
      // passes 0, from 90.001 to 269.001 it passes 180, though both end close to the same heading.
      const int variant = (ss.flipAxisRotation ? 1 : 0) + (ss.rotateInwards ? 2 : 0);
      const float target = ss.lockMovementOnZAxis ? kZ[sign][variant] : kX[sign][variant];
      swimSideYaw = Lerp(swimSideYaw, target, sw.swimRotationSpeed * dt);
    }
    yaw = swimSideYaw;
  }
  swimTargetRotation = Quaternion::Euler(yDeg, yaw, 0);
  Transform& t = GetTransform();
  // For about the first 25 steps the body blends from its entry pose to the steered one; after
  // that it follows exactly.
  if (timeInWater < 5)
    t.SetLocalRotation(Quaternion::Slerp(t.LocalRotation(), swimTargetRotation, 15 * dt));
  else
    t.SetLocalRotation(swimTargetRotation);
}

// ---------------------------------------------------------------- moving and floating

void PlayerController::MoveWhileSwimming() {
  const Swimming& sw = swimming;
  const float dt = Time::DeltaTime();
  Transform& t = GetTransform();
  const bool jumpHeld = Input::GetButton("Jump");
  // Holding Jump is the stroke: speed rises towards swimMovementSpeed and fades to 0 when it is
  // released.
  swimSpeed = jumpHeld ? Lerp(swimSpeed, sw.swimMovementSpeed, sw.accelerationRate * dt)
                       : Lerp(swimSpeed, 0, sw.decelerationRate * dt);
  const Vector3 up = t.Up();
  if (inFirstPersonMode && !sw.firstPerson.allowMovement)
    swimVelocity = Vector3::Lerp(swimVelocity, Vector3::Zero(), dt * 3);
  else if ((atWaterSurface && yDeg < sw.angleNeededToJumpOut) || jumpOutPossible)
    swimVelocity = {up.x * swimSpeed, 0, up.z * swimSpeed};
  else
    swimVelocity = up * swimSpeed;

  const Vector3 p = t.Position();
  const float o = jumpOutHeightOffset;
  bool probed = false;
  float head = 0, feet = 0;
  if (EnabledCapsule()) {
    head = currentHeadPosition;
    feet = currentFeetPosition;
    probed = true;
  } else if (rigidBody) {
    // The bounds of a tilted body are too flat, so the rebuilt upright heights stand in for them.
    head = rbHeadPositionInWater2;
    feet = rbFeetPositionInWater2;
    probed = true;
  }
  if (probed) {
    const float mid = (head + feet) / 2;
    // The line starts a full body height above the middle, so that it begins in the air when the
    // surface is near. With feet at 0, head at 2 and no offset it runs from 3 down to 0.
    if (WaterLine({p.x, o + (head - feet) + mid, p.z}, {p.x, feet + o, p.z}) && HitIsWater()) {
      waterSurfaceFound = true;
      // This is the height the transform keeps while floating, not the water level. Water hit at
      // 10, body height 2, position 0.7 above the feet and no offset give 10 - 2 + 0.4 + 0.5 =
      // 8.9. The value is kept when later lines miss.
      waterSurfaceHeight = o + hitInfo.point.y - (head - feet) + (p.y - feet) / 1.75f + 0.5f;
    } else {
      atWaterSurface = false;
    }
  }

  if (waterSurfaceFound) {
    // Walking out: the body stands clearly above its floating height and touched something within
    // the last steps. A walkOutHeight of 1 asks for 0.27 above it.
    if (p.y >= waterSurfaceHeight + sw.walkOutHeight / 10 + 0.17f && stepsSinceControllerHit < 5 &&
        inWater) {
      outOfWaterTimer = 0;
      // The state changes in mid-step, so the collider is swapped at once and the rest of this
      // step already moves the restored one.
      inWater = false;
      SwapColliderForSwimming();
      if (yDeg >= kUprightPitch) {
        const Vector3 e = t.EulerAngles();
        t.SetEulerAngles({90, e.y, e.z});
      }
      swimSpeed = 0;
      swimStopped = true;
      grounded.currentlyGrounded = true;
      inWallJump = inJump = jumpInputReady = jumpAllowedOnSlope = turnBack = back2 = false;
      // Clearing the detection makes a return to the water prove itself anew. Unlike LeaveWater,
      // this exit starts no jump and leaves entry allowed, so wading back in works right away.
      currentlyClimbingWall = jumpRequested = waterDetected = waterDeepEnough = false;
      doubleJumpAvailable = true;
      currentJumpNumber = numberOfJumps;
      swimVelocity.y = 0;
      waterEntryAllowed = true;
    }
    if (p.y >= waterSurfaceHeight && yDeg < kUprightPitch)
      atWaterSurface = true;
    else if (yDeg >= kUprightPitch)
      atWaterSurface = false;
  } else if (yDeg >= kUprightPitch) {
    atWaterSurface = false;
  }

  // Also true for a body that rose to the surface without a stroke. The snap to the floating
  // height leaves out differences under 0.1, and is skipped after a recent contact so that it does
  // not force the body against what it touched.
  const bool holding =
      atWaterSurface || (waterSurfaceFound && waterSurfaceHeight <= p.y + 0.01f && !jumpHeld);
  if (holding && std::fabs(waterSurfaceHeight - p.y) >= 0.1f && stepsSinceControllerHit >= 5)
    t.SetPosition({p.x, waterSurfaceHeight, p.z});
  if (holding || jumpOutPossible) swimVelocity.y = 0;
  // What is left of the movement from before the entry dies away here; FloatInWater adds it at 0.8
  // of its strength.
  moveVelocity = Vector3::Lerp(moveVelocity, Vector3::Zero(), dt * 6);
  if (atWaterSurface) moveVelocity.y = 0;
}

void PlayerController::FloatInWater() {
  const float dt = Time::DeltaTime();
  Transform& t = GetTransform();
  const Vector3 p = t.Position();
  const Vector3 drift = swimming.idleFloatingDirection;
  const Vector3 flatDrift{drift.x, 0, drift.z};
  // At the surface an upward drift loses its vertical part, or it would lift the body out of the
  // water; a downward one stays whole.
  auto atSurfaceDrift = [&] { return drift.y > 0 ? flatDrift : drift; };
  bool drifting = false;
  Vector3 chosen;
  // No drift during a requested jump-out, so it cannot pull against the leap.
  if (!jumpOutRequested && waterDetected) {
    drifting = true;
    if (atWaterSurface) {
      chosen = atSurfaceDrift();
    } else if (p.y + 0.01f < waterSurfaceHeight) {
      chosen = drift;
    } else {
      // At floating height but not marked as being at the surface, a line decides: water found
      // below flattens the drift, while a miss or another surface leaves it whole.
      const float mid = (currentHeadPosition + currentFeetPosition) / 2;
      const float o = jumpOutHeightOffset;
      const Vector3 from{p.x, o + (currentHeadPosition - currentFeetPosition) + mid, p.z};
      const Vector3 to{p.x, currentFeetPosition + o, p.z};
      if (!WaterLine(from, to))
        chosen = drift;
      else
        chosen = WaterLine(from, to) && !HitIsWater() ? drift : atSurfaceDrift();
    }
  }

  if (CharacterController* cc = EnabledCapsule()) {
    cc->Move(swimVelocity * dt);
    if (drifting) cc->Move(chosen * dt);
    cc->Move(moveVelocity * 0.8f * dt);
  } else if (rigidBody) {
    // Leftover physics velocity would add to the move. The three parts are summed into one target,
    // since each would otherwise start from the same position p.
    rigidBody->SetVelocity(Vector3::Zero());
    rigidBody->MovePosition(
        p + (swimVelocity + (drifting ? chosen : Vector3::Zero()) + moveVelocity * 0.8f) * dt);
  }

  // The body's axis, and the last pose in which it was clear of geometry.
  const Vector3 up = t.Up();
  if (CharacterController* cc = EnabledCapsule()) {
    const Vector3 c = cc->GetBounds().center;
    colliderBottom = c - up * (cc->Height() / 2);
    colliderTop = c + up * (cc->Height() / 2);
  } else if (rigidBody) {
    if (auto* capsule = GetComponent<CapsuleCollider>()) {
      const Vector3 c = capsule->GetBounds().center;
      colliderBottom = c - up * (capsule->Height() / 2);
      colliderTop = c + up * (capsule->Height() / 2);
    } else if (auto* sphere = GetComponent<SphereCollider>()) {
      const Vector3 c = sphere->GetBounds().center;
      colliderBottom = c - up * sphere->Radius();
      colliderTop = c + up * sphere->Radius();
    } else if (auto* box = GetComponent<BoxCollider>()) {
      const Vector3 c = box->GetBounds().center;
      colliderBottom = c - up * (box->Size().y / 2);
      colliderTop = c + up * (box->Size().y / 2);
    }
  }
  const Vector3 b = colliderBottom, top = colliderTop;
  // The first line covers the inner 80% of the axis, the second the inner 70%: for ends at 0 and
  // 10 they run from 1 to 9 and from 1.5 to 8.5. A clear first line saves the pose, a blocked
  // second one restores it, and a touch near the ends does neither, which avoids jumping back at
  // every graze.
  if (!WaterLine((b * 9 + top) / 10, (top * 9 + b) / 10)) {
    lastFreeSwimPosition = t.Position();
    lastFreeSwimEuler = t.EulerAngles();
  } else if (WaterLine((b * 8.5f + top * 1.5f) / 10, (top * 8.5f + b * 1.5f) / 10)) {
    t.SetPosition(lastFreeSwimPosition);
    // The present yaw is kept, so the player can still turn away from the obstacle.
    t.SetEulerAngles({lastFreeSwimEuler.x, t.EulerAngles().y, lastFreeSwimEuler.z});
    swimTargetRotation = t.Rotation();
  }
}

// ---------------------------------------------------------------- the animation

void PlayerController::UpdateSwimAnimator() {
  if (!animator) return;
  const float dt = Time::DeltaTime();
  if (!AnimatorInState("Swimming")) animator->CrossFade("Swimming", 0, -1, 0);
  const bool jumpHeld = Input::GetButton("Jump");
  if (!jumpHeld) {
    // Releasing the button re-arms both stages, and the blend value sinks back towards 0.
    animator->SetSpeed(1);
    strokeStarted = glideStarted = false;
    // Steering and turning set outOfWaterTimer to 0 during a jump-out, and that holds back the
    // stroke stages below.
    swimStateValue = Lerp(swimStateValue, 0, 6 * dt);
  } else if (outOfWaterTimer > 0) {
    if (jumpHeldOnEntry) {
      // Entry with the button held starts at the clip's end with the value at 2, and marks both
      // stages as done so that neither restarts it.
      swimStateValue = 2;
      strokeStarted = glideStarted = true;
      animator->CrossFade("Swimming", 0, -1, 1);
      animator->SetSpeed(1);
      jumpHeldOnEntry = false;
    }
    // A fresh press restarts the clip and sets the value to 1; the next step then takes the other
    // branch.
    if (swimStateValue < 1) {
      animator->SetSpeed(1);
      if (!strokeStarted) {
        animator->CrossFade("Swimming", 0, -1, 0);
        swimStateValue = 1;
      }
      strokeStarted = true;
    } else {
      if (!glideStarted) {
        animator->CrossFade("Swimming", 0, -1, 0);
        animator->SetSpeed(0.1f);
        glideStarted = true;
      }
      if (strokeStarted) {
        animator->SetSpeed(1);
      } else if (swimStateValue < 2) {
        // Reached when the button is pressed again before the value has sunk below 1, say at 1.5.
        // It eases down to within 0.1 of 1 at slow speed, and then the stroke starts from the
        // beginning.
        swimStateValue = Lerp(swimStateValue, 1, 8 * dt);
        if (std::fabs(swimStateValue - 1) < 0.1f) {
          animator->CrossFade("Swimming", 0, -1, 0);
          animator->SetSpeed(1);
          strokeStarted = true;
        }
      }
      // The value moves on towards 2 once the clip has played through.
      if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1 && strokeStarted) {
        swimStateValue = Lerp(swimStateValue, 2, 6 * dt);
        animator->SetSpeed(1);
      }
    }
  }
  animator->SetFloat("swimState", swimStateValue);
}

// ---------------------------------------------------------------- out of water

void PlayerController::ResetSwimmingOutOfWater() {
  const float dt = Time::DeltaTime();
  Transform& t = GetTransform();
  const Vector3 e = t.EulerAngles();
  // The steering angles follow the real rotation while out of the water, so the next swim starts
  // from the present pose rather than the end of the last one.
  xDeg = e.y;
  yDeg = e.x;
  swimSideYaw = e.y;
  swimYawShift = swimPitchShift = 0;
  swimPitchUpperLimit = static_cast<float>(swimming.yIdleRotationMinLimit);
  swimPitchLowerLimit = static_cast<float>(swimming.yIdleRotationMaxLimit);
  if (swimHorizontalInput != 0) {
    facingSign = swimHorizontalInput > 0 ? 1.0f : -1.0f;
    sideTurnReady = false;
  } else {
    sideTurnReady = true;
  }
  jumpOutStarted = jumpOutArmed = jumpOutRequested = waterSurfaceFound = atWaterSurface = false;
  // Both ways out of the water set swimStopped and EnterWater clears it, so once swimming has
  // ended its velocity stays at zero.
  if (grounded.currentlyGrounded || swimVelocity.Magnitude() < 0.01f || swimStopped) {
    swimStopped = true;
    swimVelocity = Vector3::Zero();
    swimSpeed = 0;
  } else {
    swimVelocity = Vector3::Lerp(swimVelocity, Vector3::Zero(), 3 * dt);
    MoveBody(swimVelocity * dt);
  }
  // Covers the capsule as well, which the detection step does not do; the offsets are needed once
  // the swim body replaces it.
  headOffset = currentHeadPosition - t.Position().y;
  feetOffset = currentFeetPosition - t.Position().y;
  if (!inJump) waterEntryAllowed = true;
  // For about 25 steps the body is turned upright. The rotation from its up axis to the world's,
  // put before the current one, takes away the tilt and not the heading.
  if (outOfWaterTimer < 5) {
    const Quaternion upright = Quaternion::FromToRotation(t.Up(), Vector3::Up()) * t.Rotation();
    t.SetRotation(Quaternion::Slerp(t.Rotation(), upright, 15 * dt));
  }
}

void PlayerController::CheckLeavingWater() {
  // Limited to the first few steps after leaving, so that a later fall or landing is not restarted
  // from here.
  if (animator && !inWater && (AnimatorInState("Swimming") || AnimatorInState("Falling")) &&
      outOfWaterTimer < 1) {
    if (grounded.currentlyGrounded)
      animator->CrossFade("Movement", 0.0075f, -1, 0);
    else if (!currentlyOnWall && !currentlyClimbingWall)
      animator->CrossFade("Falling", 0.0075f, -1, 0);
    animator->SetSpeed(1);
  }

  const Vector3 up = Vector3::Up(), right = Vector3::Right();
  if (CharacterController* cc = EnabledCapsule()) {
    const Vector3 c = cc->GetBounds().center;
    // The extent points use the world axes, not the body's, so they do not swing round while the
    // body is still righting itself.
    colliderBottom2 = c - up * (cc->Height() * 0.5f);
    colliderTop2 = c + up * (cc->Height() * 0.5f);
    colliderLeft2 = c - right * (cc->Radius() * 0.5f);
    colliderRight2 = c + right * (cc->Radius() * 0.5f);
  } else if (rigidBody) {
    if (auto* capsule = GetComponent<CapsuleCollider>()) {
      const Vector3 c = capsule->GetBounds().center;
      colliderBottom2 = c - up * (capsule->Height() * 0.5f);
      colliderTop2 = c + up * (capsule->Height() * 0.5f);
      colliderLeft2 = c - right * capsule->Radius();
      colliderRight2 = c + right * capsule->Radius();
    } else if (auto* sphere = GetComponent<SphereCollider>()) {
      const Vector3 c = sphere->GetBounds().center;
      colliderBottom2 = c - up * sphere->Radius();
      colliderTop2 = c + up * sphere->Radius();
      colliderLeft2 = c - right * sphere->Radius();
      colliderRight2 = c + right * sphere->Radius();
    } else if (auto* box = GetComponent<BoxCollider>()) {
      const Vector3 c = box->GetBounds().center;
      colliderBottom2 = c - up * (box->Size().y * 0.5f);
      colliderTop2 = c + up * (box->Size().y * 0.5f);
      colliderLeft2 = c - right * (box->Size().x * 0.5f);
      colliderRight2 = c + right * (box->Size().x * 0.5f);
    }
  }

  // Rays from each lowered extent point toward the opposite one, as far as that point.
  const Vector3 lower{0, halfJumpInHeight, 0};
  const std::pair<Vector3, Vector3> rays[] = {{colliderBottom2, colliderTop2},
                                              {colliderTop2, colliderBottom2},
                                              {colliderLeft2, colliderRight2},
                                              {colliderRight2, colliderLeft2}};
  for (const auto& [from, to] : rays) {
    const Vector3 direction = to - from;
    // The first hit of any kind ends the search. Only water resets the counters, so a solid
    // surface met first leaves them running.
    if (kit::RayHit(from - lower, direction, direction.Magnitude(), collisionLayers, hitInfo)) {
      // At 0 the next detection step counts to 1, which passes its "< 5" test and lets recent
      // contact stand in for a line that misses.
      if (HitIsWater() && swimming.allowSwimming)
        noCollisionWithWaterTimer = stepsSinceWaterLayerHit = 0;
      break;
    }
  }
  if (inWater)
    clearOfWater = false;
  else if (noCollisionWithWaterTimer >= 5)
    clearOfWater = true;
}
