// PlayerController: walking on land. Move input, body facing, ground speed and horizontal
// velocity, the crouch collider, side-scrolling locks, gravity, the first-person switch, and
// the one move per step that holds the character on the ground.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "kit/extras/CameraController.h"
#include "kit/movement/PlayerController.h"

using namespace engine;

namespace {

// The four vertical terms of the ground stick, chosen so that walking keeps touching the ground:
// - kGroundPressSpeed: the pressing move goes down at least this fast (units per second), so a
//   walking capsule meets the floor on every move even when gravity is set low.
// - ground-stick correction: a grounded character whose vertical speed is not negative gets the
//   speed that closes the gap down to the ground found below it within the step.
// - descent correction: the share of the horizontal velocity that runs downhill, times the
//   slope's rise per unit (that is, dot(v, n_horizontal) / n.y), so the body follows the slope.
// - standing vertical speed (rigid body): moveVelocity.y but never upward; the body-speed test
//   passes while the measured vertical speed is within kBodySpeedMargin of moveVelocity.y.
constexpr float kGroundPressSpeed = 2.0f;
constexpr float kBodySpeedMargin = 5.0f;
// Slope normals flatter than this have no meaningful rise per unit for the descent term.
constexpr float kMinNormalY = 0.01f;

// Side-scrolling facing yaw, indexed [lock: 0 X only, 1 Z only][sign: 0 +1, 1 -1][flip][inwards].
constexpr float kSideScrollYaw[2][2][2][2] = {
    {{{179.999f, 180.001f}, {359.999f, 360.001f}}, {{0.001f, -0.001f}, {180.001f, 179.999f}}},
    {{{89.999f, 90.001f}, {269.999f, 270.001f}}, {{-89.999f, -90.001f}, {90.001f, 89.999f}}},
};

}  // namespace

void PlayerController::ReadMoveInput() {
  moveInput = {Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")};
  if (moveInput != Vector3::Zero()) {
    const float m = moveInput.Magnitude();
    const float scale = Min(1.0f, m);
    moveInput = moveInput / m * (scale * scale);
  }
}

// Chooses the yaw the body should face and turns towards it. UpdateHorizontalVelocity reads the
// same bodyRotation, so on the ground the character already moves in the new direction while the
// body is still turning.
void PlayerController::UpdateBodyRotation() {
  const Movement::SideScrolling& side = movement.sideScrolling;
  const Movement::FirstPerson& fp = movement.firstPerson;
  const bool xOnly = side.lockMovementOnXAxis && !side.lockMovementOnZAxis;
  const bool zOnly = side.lockMovementOnZAxis && !side.lockMovementOnXAxis;
  const bool anyLock = side.lockMovementOnXAxis || side.lockMovementOnZAxis;
  const float h = Input::GetAxis("Horizontal");
  const float v = Input::GetAxis("Vertical");
  const float dt = Time::DeltaTime();
  Transform& t = GetTransform();

  // With an axis lock the body keeps turning to its side-on yaw even without input. Otherwise
  // idling or climbing resets the ramp, so the next walk accelerates from the start.
  if ((moveInput == Vector3::Zero() && !anyLock) || ClimbingLike()) {
    accelerationRamp = 0;
  } else {
    const float inputAngle = std::atan2(h, v) * kRad2Deg;
    if (inWallJump || currentlyOnWall) {
      float yaw = t.EulerAngles().y;
      // Brings the yaw into the range above -180 up to 180, so 270 becomes -90 and the sign tests
      // below work.
      if (yaw > 180) yaw -= 360;
      if (xOnly || zOnly) {
        // On a wall the facing comes from the body's yaw rather than the keys, since the player
        // may be pressing towards the wall or away from it.
        const bool positive = xOnly ? !(yaw >= 90) : yaw >= 0;
        facingSign = horizontalValue = positive ? 1.0f : -1.0f;
        // The thousandths of a degree choose the side of a half turn. From 0.001 to 179.999 the
        // shorter way is with rising yaw; from -0.001 to 180.001 it is with falling yaw.
        const float inwards =
            xOnly ? (positive ? -0.001f : 180.001f) : (positive ? 90.001f : -90.001f);
        const float outwards =
            xOnly ? (positive ? 0.001f : 179.999f) : (positive ? 89.999f : -89.999f);
        bodyRotation = side.rotateInwards ? inwards : outwards;
      }
    } else if (h > 0) {
      facingSign = horizontalValue = 1;
    } else if (h < 0) {
      facingSign = horizontalValue = -1;
    }
    if (!currentlyOnWall) {
      if (xOnly || zOnly) {
        // Moving right with only X locked, no flip and no inward turn reads the first entry,
        // 179.999. horizontalValue keeps its last sign when there is no input, so the character
        // goes on facing the way it last moved.
        bodyRotation = kSideScrollYaw[zOnly ? 1 : 0][horizontalValue > 0 ? 0 : 1]
                                     [side.flipAxisRotation ? 1 : 0][side.rotateInwards ? 1 : 0];
      } else {
        // The input angle is relative to the camera: pressing right gives 90, and with the camera
        // at yaw 30 the body aims for 120.
        bodyRotation = inputAngle + CameraYaw();
      }
      const Quaternion target = Quaternion::Euler(0, bodyRotation, 0);
      if (!inWallJump) {
        const bool walkingBackwards =
            fp.walkBackwardsWhenDownKeyIsPressed && v < 0 && h == 0 && inFirstPersonMode;
        // In these cases the body does not turn towards the input: walking backwards keeps its
        // facing, and the first-person case takes its yaw from the camera further down.
        const bool skip = walkingBackwards || CameraHangsUnderPlayer() ||
                          (fp.onlyRotateWithCamera && inFirstPersonMode);
        if (!skip) t.SetRotation(Quaternion::Lerp(t.Rotation(), target, currentRotationSpeed * dt));
      } else {
        const float factor = anyLock
                                 ? currentRotationSpeed * dt
                                 : currentRotationSpeed * wallJumping.rotationSpeedMultiple * dt;
        t.SetRotation(Quaternion::Lerp(t.Rotation(), target, factor));
      }
      // The ramp grows by a fixed amount per call, not per second: an acceleration of 10 adds 0.1,
      // so full speed takes about ten calls.
      if (accelerationRamp < 1)
        accelerationRamp += currentAcceleration * 0.01f;
      else
        accelerationRamp = 1;
    }
  }
  // Runs after the smooth turn and replaces it, so body and camera stay aligned in first person.
  // The first call skips it because bodyRotationStarted is not set until the end.
  if (bodyRotationStarted && fp.onlyRotateWithCamera && inFirstPersonMode && !ClimbingLike() &&
      !currentlyOnWall)
    t.SetEulerAngles({0, CameraYaw(), 0});
  bodyRotationStarted = true;
}

// Works out moveSpeed from input, then derives the air speed and the smoothed ground speed from
// it. Without input moveSpeed is left alone here; UpdateHorizontalVelocity brings it down.
void PlayerController::UpdateMoveSpeed() {
  const float dt = Time::DeltaTime();
  const Movement::Running& run = movement.running;
  currentRunMultiple = 1;
  // The same name is read as a button and as an axis, so a trigger that reports only an axis value
  // can also make the character run.
  if (run.useRunningButton &&
      (Input::GetButton(run.runInputButton) || Input::GetAxis(run.runInputButton) != 0))
    currentRunMultiple = run.runSpeedMultiple;

  const float h = Input::GetAxisRaw("Horizontal");
  const float v = Input::GetAxisRaw("Vertical");
  // The weights ease towards the share of sideways and forward input. Pure sideways input heads
  // for 1 and 0, an even diagonal for 0.5 and 0.5, so a diagonal walks at the average of the two
  // speeds.
  sideInputWeight = Lerp(sideInputWeight, (std::fabs(h) - std::fabs(v) + 1) * 0.5f, dt * 8);
  forwardInputWeight = Lerp(forwardInputWeight, (std::fabs(v) - std::fabs(h) + 1) * 0.5f, dt * 8);

  if (moveInput.Magnitude() != 0) {
    const Movement::SideScrolling& side = movement.sideScrolling;
    float target;
    if (side.lockMovementOnXAxis || side.lockMovementOnZAxis) {
      target = std::fabs(h) * side.movementSpeedIfAxisLocked;
    } else {
      const float ahead = Input::GetAxis("Vertical") >= 0 ? currentForwardSpeed : currentBackSpeed;
      target = sideInputWeight * currentSideSpeed + forwardInputWeight * ahead;
    }
    if (crouching) target *= movement.crouching.crouchMovementSpeedMultiple;
    target *= currentRunMultiple;
    // The scaled result is stored and is the start of the next blend. From 0 towards 6 at a dt of
    // 0.02, full input gives 0.96, and a ramp of 0.5 halves that to 0.48.
    moveSpeed = Lerp(moveSpeed, target, dt * 8) * moveInput.Magnitude() * accelerationRamp;
  }
  if (HasAnimatorController()) animator->SetFloat("speed", moveSpeed);
  midAirMoveSpeed = moveSpeed * currentMidAirSpeedMultiple;
  // Grows on each call until UpdateHorizontalVelocity resets it for grounded input, so the longer
  // the keys are released, the harder the character brakes.
  stoppingDecay += speedDecayStep / 10;
  // Friction divides the blend rate, so zero must take the speed directly. Friction 3 at a dt of
  // 0.02 closes 16 percent of the gap per call, and higher friction makes starts and stops more
  // slippery.
  if (movement.movementFriction > 0)
    smoothedMoveSpeed = Lerp(smoothedMoveSpeed, moveSpeed, 24 / movement.movementFriction * dt);
  else
    smoothedMoveSpeed = moveSpeed;
}

// Rebuilds x and z from scratch on each call, so anything added to them, such as the slide, has to
// be added again afterwards.
void PlayerController::UpdateHorizontalVelocity() {
  const Transform& t = GetTransform();
  const Movement::FirstPerson& fp = movement.firstPerson;
  const float h = Input::GetAxis("Horizontal");
  const float v = Input::GetAxis("Vertical");
  const bool hasInput = moveInput.Magnitude() != 0;
  // The grounded flag alone is not enough: there must also be a contact within the last few steps
  // or ground under the centre. Otherwise the air rules apply.
  const bool onGround =
      grounded.currentlyGrounded &&
      (stepsSinceControllerHit < 5 || Physics::Raycast(groundProbeOrigin, Vector3::Down(),
                                                       currentGroundedDistance, detectionLayers));
  const Vector3 levelYaw = Quaternion::Euler(0, bodyRotation, 0) * Vector3::Forward();
  const bool reversed =
      (fp.walkBackwardsWhenDownKeyIsPressed && v < 0 && h == 0 && inFirstPersonMode) ||
      CameraHangsUnderPlayer();
  const bool followCamera = fp.onlyRotateWithCamera && inFirstPersonMode;

  if (onGround) {
    // Vertical speed starts from 0 on the ground, so gravity does not pile up while standing.
    // During take-off it is kept, or the jump speed would be lost before the character leaves the
    // floor.
    moveVelocity = {h, jumpTakeOff ? moveVelocity.y : 0.0f, v};
    const Vector3 euler = t.EulerAngles();
    const Vector3 heading = Quaternion::Euler(euler.x, bodyRotation, euler.z) * Vector3::Forward();
    const Vector3 d = followCamera ? levelYaw : reversed ? heading * -1.0f : heading;
    moveVelocity.x = d.x;
    moveVelocity.z = d.z;
    if (hasInput) {
      stoppingDecay = 0;
    } else {
      // Removes a growing share of the speed. Once stoppingDecay reaches 1 the result is zero or
      // below, and the next line turns that into a full stop.
      if (moveSpeed > 0) moveSpeed -= moveSpeed * stoppingDecay;
      if (moveSpeed <= 0) moveSpeed = 0;
    }
    // The smoothed speed is used rather than moveSpeed, so the character glides on for a while
    // after moveSpeed has dropped to 0.
    moveVelocity.x *= smoothedMoveSpeed;
    moveVelocity.z *= smoothedMoveSpeed;
    currentRotationSpeed = movement.rotationSpeed;
  } else {
    moveVelocity = {h, moveVelocity.y, v};
    if (hasInput) {
      // In the air the body's actual forward is used, not the wanted yaw, so the path bends only
      // as fast as the body turns.
      const Vector3 d = followCamera ? levelYaw : reversed ? t.Forward() * -1.0f : t.Forward();
      moveVelocity.x = d.x;
      moveVelocity.z = d.z;
    } else {
      // There is no gradual braking in the air: with the input gone the speed is dropped, and
      // landing does not bring it back.
      moveSpeed = 0;
    }
    moveVelocity.x *= midAirMoveSpeed;
    moveVelocity.z *= midAirMoveSpeed;
    currentRotationSpeed = movement.rotationSpeed * movement.midAirRotationSpeedMultiple;
  }
}

// Shrinks the collider while crouching and restores it afterwards. It also tracks where the bottom
// and top of the standing collider would be at the current height, which is the space needed to
// stand up.
void PlayerController::UpdateCrouchCollider() {
  canCrouchToAction = !crouching || RoomToStand();

  // The collider to resize and its height-like size (capsule height, sphere radius, box y).
  Collider* collider = nullptr;
  CapsuleCollider* capsule = nullptr;
  SphereCollider* sphere = nullptr;
  BoxCollider* box = nullptr;
  CharacterController* cc = EnabledCapsule();
  // The capsule controller takes priority. Only without it is a collider beside the rigid body
  // used, the first found of capsule, sphere and box.
  if (cc) {
    collider = cc;
  } else if (rigidBody) {
    if ((capsule = GetComponent<CapsuleCollider>()))
      collider = capsule;
    else if ((sphere = GetComponent<SphereCollider>()))
      collider = sphere;
    else if ((box = GetComponent<BoxCollider>()))
      collider = box;
  }
  if (collider) {
    // The helpers treat the box as the last remaining case, so they may only be called when a
    // collider was found.
    auto centre = [&]() {
      return cc        ? cc->Center()
             : capsule ? capsule->Center()
             : sphere  ? sphere->Center()
                       : box->Center();
    };
    auto size = [&]() {
      return cc        ? cc->Height()
             : capsule ? capsule->Height()
             : sphere  ? sphere->Radius()
                       : box->Size().y;
    };
    // Only the centre's y and the height-like size change; a box keeps its width and depth.
    auto resize = [&](float centreY, float height) {
      Vector3 c = centre();
      c.y = centreY;
      if (cc) {
        cc->SetCenter(c);
        cc->SetHeight(height);
      } else if (capsule) {
        capsule->SetCenter(c);
        capsule->SetHeight(height);
      } else if (sphere) {
        sphere->SetCenter(c);
        sphere->SetRadius(height);
      } else {
        box->SetCenter(c);
        box->SetSize({box->Size().x, height, box->Size().z});
      }
    };
    if (!crouching) {
      // The size is restored before it is recorded. In the other order the crouched size would be
      // stored as the standing one and the character would stay small.
      if (colliderShrunk) resize(standingColliderCenterY, standingColliderHeight);
      colliderShrunk = false;
      standingColliderCenterY = centre().y;
      standingColliderHeight = size();
      const Bounds b = collider->GetBounds();
      standingBoundsMin = b.Min();
      standingBoundsMax = b.Max();
      standingRecordY = GetTransform().Position().y;
    } else if (!colliderShrunk) {
      // Centre and height shrink by the same factor, so a collider resting on the origin keeps its
      // feet there: centre 1 and height 2 become 0.5 and 1, and the bottom stays at 0.
      const float k = movement.crouching.crouchColliderHeightMultiple;
      resize(standingColliderCenterY * k, standingColliderHeight * k);
      colliderShrunk = true;
    }
  }
  // While crouched the recorded bounds are not renewed, so they are shifted by the height moved
  // since. Bounds from 0 to 2 recorded at y 0 become 1.5 to 3.5 when the character stands at 1.5.
  const float rise = GetTransform().Position().y - standingRecordY;
  standingBottomY = standingBoundsMin.y + rise;
  standingTopY = standingBoundsMax.y + rise;
}

// Keeps a side-scrolling character on its plane by clearing the velocity on the locked axis and
// pinning the position, so small pushes from collisions cannot build up into drift.
void PlayerController::LockSideScrollingAxis() {
  const Movement::SideScrolling& side = movement.sideScrolling;
  // A rigid body on a wall, climbing, pulling itself up or wall jumping is not pinned, so the lock
  // does not pull it off the place those moves put it. Its velocity on the locked axis is still
  // cleared.
  const bool mayPin =
      EnabledCapsule() || (!currentlyOnWall && !currentlyClimbingWall && !pullingUp && !inWallJump);
  Transform& t = GetTransform();
  if (side.lockMovementOnXAxis) {
    moveVelocity.x = 0;
    if (mayPin) t.SetPosition({side.xValue, t.Position().y, t.Position().z});
  }
  if (side.lockMovementOnZAxis) {
    moveVelocity.z = 0;
    if (mayPin) t.SetPosition({t.Position().x, t.Position().y, side.zValue});
  }
  if (BodyInUse() && currentlyClimbingWall) {
    moveVelocity = steepSlopeNormal = slideDirection = Vector3::Zero();
    moveSpeed = 0;
  }
  // RecordContact stores this normal on touch and SlideDownSteepSlope steers by it. Clearing it
  // outside a slide keeps an old slope from steering a later one.
  if ((stepsSinceControllerHit >= 5 && !grounded.currentlyGrounded) || inJump || jumpTakeOff ||
      !slidingDownSlope)
    steepSlopeNormal = Vector3::Zero();
  // Touching a steep slope with nothing close below: do not fall faster than gravity.
  if (!groundCloseBelow && stepsSinceControllerHit < 5 && steepSlopeNormal != Vector3::Zero() &&
      moveVelocity.y < -gravity)
    moveVelocity.y = -gravity;
}

void PlayerController::ApplyGravity() {
  const bool held = currentlyOnWall || ClimbingLike();
  // A buffered jump on the ground skips gravity, so the step that starts the jump does not begin
  // by pulling the character down.
  if (!held && !(jumpRequested && grounded.currentlyGrounded))
    moveVelocity.y -= gravity * Time::DeltaTime();
  const float limit = -currentMaxFallingSpeed;
  if (EnabledCapsule()) {
    // The capsule's wanted speed is capped directly: with a limit of 20, a value of -20.3 becomes
    // -20. For a rigid body the measured speed decides when the cap applies.
    if (moveVelocity.y <= limit) moveVelocity.y = limit;
  } else if (rigidBody) {
    if (rigidBody->Velocity().y <= limit) moveVelocity.y = limit;
  }
  // Comes last so that it overrides both gravity and the cap: a blocked rise restarts from 0 and
  // falls from the next step on.
  if (riseBlocked) moveVelocity.y = 0;
}

void PlayerController::UpdateFirstPersonMode() {
  Movement::FirstPerson& fp = movement.firstPerson;
  // The camera's settings are copied over on each call, so while a camera rig is found, changes
  // made to the character's own values are overwritten.
  if (fp.useCameraControllerSettingsIfPossible) {
    if (const CameraController* rig = playerCamera ? CameraRig() : nullptr) {
      fp.alwaysUseFirstPerson = rig->firstPerson.alwaysUseFirstPerson;
      fp.switchToFirstPersonIfInputButtonPressed =
          rig->firstPerson.switchToFirstPersonIfInputButtonPressed;
      fp.firstPersonInputButton = rig->firstPerson.firstPersonInputButton;
      fp.startOffInFirstPersonModeForSwitching =
          rig->firstPerson.startOffInFirstPersonModeForSwitching;
      fp.onlyRotateWithCamera = rig->firstPerson.mouseOrbiting.mouseOrbitInFirstPersonMode;
    }
  }
  firstPersonButtonPressed = fp.switchToFirstPersonIfInputButtonPressed && firstPersonStart;
  inFirstPersonMode = fp.alwaysUseFirstPerson ||
                      (fp.switchToFirstPersonIfInputButtonPressed && firstPersonButtonPressed);
}

// ---------------------------------------------------------------- the move

void PlayerController::StickToGroundOnSlope() {
  const Transform& t = GetTransform();
  const bool isGrounded = grounded.currentlyGrounded;
  // Ends a take-off that is touching ground without a jump in progress; otherwise the flag would
  // keep the rest of this method from running.
  if ((isGrounded || groundCloseBelow) && jumpTakeOff && stepsSinceControllerHit < 5 && !inJump)
    jumpTakeOff = false;

  CharacterController* cc = EnabledCapsule();
  Rigidbody* rb = cc ? nullptr : rigidBody;
  const bool firstHit =
      Physics::Raycast(groundProbeOrigin, Vector3::Down(), hitInfo, 1, detectionLayers);
  // A capsule needs the ray straight below, whose hit is then used. A rigid body needs the ray
  // slightly ahead instead, so hitInfo describes the ground it is about to step on.
  if (rb || !firstHit) {
    const bool secondHit = Physics::Raycast(groundProbeOrigin + t.Forward() * 0.1f, Vector3::Down(),
                                            hitInfo, 1, detectionLayers);
    if (!rb || !secondHit) return;
  }
  if (!isGrounded || jumpTakeOff) return;
  const bool sloped = slopeAngle > 1 || slopeAngle < -1;
  // A capsule continues only on a slope, since level ground needs no correction. A rigid body
  // continues on level ground too, but must be on a walkable surface and not sliding or jumping.
  if (!(cc && sloped)) {
    if (!rb) return;
    const bool bodySpeedOk = std::fabs(rb->Velocity().y - moveVelocity.y) < kBodySpeedMargin;
    if (!(SurfaceAngle(hitInfo.normal) <= slopeLimit &&
          (stepsSinceControllerHit < 2 || bodySpeedOk) && !slidingDownSlope && !inJump &&
          !inWallJump))
      return;
  }
  const Vector3 n = hitInfo.normal;
  if (n.y > kMinNormalY) {
    // Only the downhill part counts; walking uphill gives a negative value and is left alone. With
    // normal (0.6, 0.8, 0) and x speed 4, it is 2.4, and 2.4 / 0.8 lowers y by 3, just as far as
    // the slope falls in that time.
    const float downhill = moveVelocity.x * n.x + moveVelocity.z * n.z;
    if (downhill > 0) moveVelocity.y -= downhill / n.y;
  }
  const bool ahead = Physics::Raycast(groundProbeOrigin + t.Forward() * 0.5f + t.Up(),
                                      Vector3::Down(), uphillHitAhead, 5, detectionLayers);
  const bool behind = Physics::Raycast(groundProbeOrigin - t.Forward() * 0.5f + t.Up(),
                                       Vector3::Down(), uphillHitBehind, 5, detectionLayers);
  if (!ahead || !behind) return;
  // Heading downhill gets a further pull of up to 1 unit per second, strongest on gentle slopes
  // where the normal points almost straight up.
  if (uphillHitAhead.point.y < uphillHitBehind.point.y) moveVelocity.y -= hitInfo.normal.y;
}

// Makes the step's move from the finished moveVelocity, so whatever adjusts that velocity must run
// first. Climbing and wall states return without moving here.
void PlayerController::ApplyGroundStick() {
  if (currentlyOnWall || currentlyClimbingWall) return;
  const float dt = Time::DeltaTime();
  const Transform& t = GetTransform();
  const Vector3 f = t.Forward() * (currentGroundedRadius / 2);
  const Vector3 r = t.Right() * (currentGroundedRadius / 2);
  const Vector3 shifts[] = {Vector3::Zero(), f * -1.0f, f, r * -1.0f, r};
  const bool isGrounded = grounded.currentlyGrounded;
  const bool onSteepSlope =
      slopeLimit < slopeAngle && contactSurfaceAngle < 89 && !jumpTakeOff && slopeGroundFound;

  auto footLinesHold = [&]() {
    // The lines reach further down on steeper ground, where the downhill foot is further from the
    // surface: at 45 degrees they are 1.5 times as long. All five must hit, so standing half over
    // an edge fails.
    const Vector3 down = groundCheckDownOffset * (slopeAngle / 90 + 1);
    for (const Vector3& s : shifts)
      if (!Physics::Linecast(groundProbeOrigin + s + groundCheckUpOffset,
                             groundProbeOrigin + s + down, hitInfo, detectionLayers))
        return false;
    return true;
  };
  auto bodyLineTouches = [&]() {
    const Vector3 p = t.Position();
    for (const Vector3& s : shifts)
      if (Physics::Linecast(p + s + groundCheckUpOffset, p + s + groundCheckDownOffset, hitInfo,
                            detectionLayers))
        return true;
    return false;
  };
  // Ground-stick correction: a non-negative vertical speed that would lift the character off
  // walkable ground below it becomes the speed that closes the gap within the step.
  auto groundStickCorrection = [&]() {
    // Reads the hit left by walkableBelow, which must therefore be the last cast before this runs.
    // With the origin at 1.0 and ground at 0.7 the gap is 0.2, and a dt of 0.02 gives a speed of
    // -10.
    const float gap = Max(0.0f, groundProbeOrigin.y - 0.1f - hitInfo.point.y);
    moveVelocity.y -= moveVelocity.y + gap / dt;
  };
  auto walkableBelow = [&]() {
    return Physics::Raycast(groundProbeOrigin, Vector3::Down(), hitInfo, 1, detectionLayers) &&
           SurfaceAngle(hitInfo.normal) <= slopeLimit;
  };

  if (CharacterController* cc = EnabledCapsule()) {
    if (isGrounded && moveVelocity.y >= 0 && (stepsSinceControllerHit > 5 || facingUphill) &&
        !slidingDownSlope && !jumpTakeOff && walkableBelow())
      groundStickCorrection();
    // Pressing needs either firm footing with a recent contact, or a steep or wedged stance that
    // is touching something. The next test then rules out jumps, except on steep slopes and in
    // wedges.
    bool press = false;
    if (stepsSinceControllerHit < 5 && isGrounded && footLinesHold())
      press = true;
    else if ((onSteepSlope || wedgedBetweenSteepSlopes) &&
             (bodyLineTouches() || stepsSinceControllerHit < 5))
      press = true;
    if (press &&
        ((isGrounded && !inJump && !inWallJump) || onSteepSlope || wedgedBetweenSteepSlopes)) {
      // A vertical speed of -0.3 becomes -2, while -6 stays as it is, so the press never slows a
      // fall.
      const Vector3 v{moveVelocity.x, Min(moveVelocity.y, -kGroundPressSpeed), moveVelocity.z};
      cc->Move(v * dt);
    } else {
      cc->Move(moveVelocity * dt);
    }
  } else if (Rigidbody* rb = rigidBody) {
    const Vector3 p = t.Position();
    const float bodyVy = rb->Velocity().y;
    const bool bodySpeedOk = std::fabs(bodyVy - moveVelocity.y) < kBodySpeedMargin;
    // Beyond the capsule's conditions, the body must really be moving vertically by more than 1
    // unit per second, so one at rest is not pushed around by tiny corrections.
    if (isGrounded && std::fabs(bodyVy) > 1 && moveVelocity.y >= 0 &&
        (stepsSinceControllerHit > 5 || facingUphill) && !slidingDownSlope && !jumpTakeOff &&
        walkableBelow() && (stepsSinceControllerHit < 2 || bodySpeedOk) && !inJump && !inWallJump)
      groundStickCorrection();
    const float standingVy = Min(moveVelocity.y, 0.0f);
    if (isGrounded && !jumpRequested && !jumpTakeOff && !slidingDownSlope &&
        stepsSinceControllerHit < 5 && footLinesHold()) {
      if (slopeAngle <= slopeLimit && (stepsSinceControllerHit < 2 || bodySpeedOk) && !inJump &&
          !inWallJump) {
        if ((pressingAgainstWall || contactAboveFeet) && !bodyObstructed && !wedgedBetweenWalls &&
            !obstructedWithoutGround) {
          // Against a wall the horizontal part is moved by position and kept out of the velocity,
          // so the body does not keep driving into the wall between steps.
          rb->SetVelocity({0, standingVy, 0});
          rb->MovePosition(p + Vector3{moveVelocity.x, 0, moveVelocity.z} * dt);
        } else {
          rb->SetVelocity({moveVelocity.x, standingVy, moveVelocity.z});
        }
      } else {
        rb->SetVelocity(moveVelocity);
      }
    } else {
      if ((pressingAgainstWall && bodyObstructed) || slopeLimit < slopeAngle || slidingDownSlope) {
        // On steep ground or in a slide the physics velocity carries the whole motion, including
        // the downward part that standing would limit.
        rb->SetVelocity(moveVelocity);
      } else if (wedgedBetweenWalls) {
        // Between walls the roles are swapped: sideways motion goes through the velocity and
        // vertical motion through the position.
        rb->SetVelocity({moveVelocity.x, 0, moveVelocity.z});
        rb->MovePosition(p + Vector3{0, moveVelocity.y, 0} * dt);
      } else {
        rb->SetVelocity(Vector3::Zero());
        rb->MovePosition(p + moveVelocity * dt);
      }
      // While wedged between walls every second step ends with the full velocity.
      if (!wedgedBetweenWalls || alternateStepPhase == 1) {
        // Outside a wedge the phase is held at 2, so the first wedged step gets the full velocity.
        // After that it alternates: 2 becomes 1 with the velocity set, and 1 becomes 2 without it.
        alternateStepPhase = 2;
      } else if (alternateStepPhase == 2) {
        alternateStepPhase = 1;
        rb->SetVelocity(moveVelocity);
      }
    }
  }

  // Closes any remaining gap of up to 0.1 units by setting the height directly. A requested or
  // running jump is excluded, as it would be pulled back to the floor before getting clear.
  if (movement.hardStickToGround) {
    const Vector3 p = GetTransform().Position();
    if (Physics::Linecast(p, p - GetTransform().Up() * 0.1f, hitInfo, detectionLayers) &&
        !jumpRequested && !jumpTakeOff && !inJump && !inWallJump)
      GetTransform().SetPosition({p.x, hitInfo.point.y, p.z});
  }
}
