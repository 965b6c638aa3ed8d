// PlayerController: climbing tagged surfaces. The grab check, the climbing input and the facing of
// the surface, the jump off and the push-off after any let-go, the height hold, gravity and
// animator while climbing, the climbing step with the centre snap, the surface edges, the side
// edges and the pull-up over the top.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "kit/climbing/ClimbingProbes.h"
#include "kit/common/KitProbes.h"
#include "kit/common/SwitchScripts.h"
#include "kit/movement/PlayerController.h"

using namespace engine;
namespace cp = kit::climbprobes;

namespace {

// For unit quaternions the dot product is the cosine of half the angle between them, so the limit
// 0.999999 lets rotations up to about 0.16 degrees apart count as equal. The climbing code uses
// this to ask whether a turn has settled.
bool SameRotation(Quaternion a, Quaternion b) {
  return Quaternion::Dot(a, b) > 0.999999f;
}

// Looks into the surface: a wall whose normal is (0, 0, -1) gives a body looking along (0, 0, 1).
Quaternion FacingAgainst(Vector3 normal) {
  return Quaternion::LookRotation(-normal, Vector3::Up());
}

// The pull-up divides by the distance that is left. Close to its target that distance may be zero,
// and this returns no direction at all instead of dividing by it.
Vector3 UnitOrZero(Vector3 v) {
  const float m = v.Magnitude();
  return m <= 0.00001f ? Vector3::Zero() : v / m;
}

}  // namespace

// Reads the tag of whatever hit hitInfo holds now, so call it straight after the cast it is meant
// to judge. Every cast in this class writes to the same hitInfo.
bool PlayerController::HitIsClimbable() const {
  return kit::HitTagIs(hitInfo, climbableTag2);
}

template <size_t N>
bool PlayerController::CastClimbColumn(const std::array<float, N>& levels, float fromSide,
                                       float toSide, float reach, bool anyHit) {
  // Tries the levels in table order and stops at the first accepted hit, which stays in hitInfo
  // for the caller to read its normal or object. An untagged hit is passed over unless anyHit is
  // set, and the next level is tried. The detector height and length widen the column: with a
  // length of 0.5, reach 2 casts 3 units ahead, and reach 0 leaves only the sideways part.
  const Transform& t = GetTransform();
  const Vector3 base = t.Position() + surfaceDetectorsUpOffset;
  const Vector3 up = t.Up() * (currentSurfaceDetectorsHeight + 1);
  const Vector3 ahead = t.Forward() * (reach * (currentSurfaceDetectorsLength + 1));
  const Vector3 r = t.Right();
  for (float f : levels) {
    const Vector3 b = base + up * f;
    if (kit::LineHit(b + r * fromSide, b + ahead + r * toSide, detectionLayers, hitInfo) &&
        (anyHit || HitIsClimbable()))
      return true;
  }
  return false;
}

// ---------------------------------------------------------------- grabbing

void PlayerController::ToggleScriptsOnGrab() {
  // Either list pointer may be null, and the empty list then stands in for it.
  static const std::vector<std::string> kNone;
  const auto& disable = currentScriptsToDisableOnGrab ? *currentScriptsToDisableOnGrab : kNone;
  const auto& enable = currentScriptsToEnableOnGrab ? *currentScriptsToEnableOnGrab : kNone;
  // Taken before the flag changes below, so missing names are reported at the first switch of a
  // climb and not again when the same lists are switched back.
  const kit::LogMissing log = scriptsSwitchedThisClimb ? kit::LogMissing::No : kit::LogMissing::Yes;
  if (ClimbingOrPullingUp()) {
    // grabScriptsSwitched turns the climbing state into an edge: the lists are applied once on
    // entering it and undone once on leaving, not at every step.
    if (!grabScriptsSwitched) {
      kit::SwitchScriptsByName(GetGameObject(), disable, enable, "grab", log);
      scriptsSwitchedThisClimb = true;
    }
    grabScriptsSwitched = true;
  } else {
    if (grabScriptsSwitched) {
      kit::SwitchScriptsBack(GetGameObject(), disable, enable, "grab", log);
      scriptsSwitchedThisClimb = true;
    }
    grabScriptsSwitched = false;
  }
  if (!ClimbingOrPullingUp()) scriptsSwitchedThisClimb = false;
}

void PlayerController::CheckGrabClimbableSurface() {
  ToggleScriptsOnGrab();
  AdvanceClimbingIndexToCheck();
  Transform& t = GetTransform();
  if (CastClimbColumn(cp::kUpward, cp::kGrabFront.fromSide, cp::kGrabFront.toSide,
                      cp::kGrabFront.reach, false)) {
    // On the wall a hit in front only confirms the hold and notes when the turn has settled. The
    // facing itself is left to DetectAndFaceClimbableWall, which also looks round corners.
    if (currentlyClimbingWall) {
      firstTest = wallIsClimbable = climbableWallInFront = true;
      if (SameRotation(t.Rotation(), rotationAfterDistanceCheck)) finishedRotatingToWall = true;
    } else {
      rotationToSurface = FacingAgainst(hitInfo.normal);
      surfaceFacingSource = 1;
      firstTest = climbableWallInFront = true;
      // Off the wall, the blocked flags found by the last edge check decide whether the surface
      // may be grabbed. The side flags count only when climbing stops at the sides.
      wallIsClimbable = !(blockedAbove || blockedBelow ||
                          (currentStopAtSides && (blockedOnLeft || blockedOnRight)));
    }
  } else if (!pullingUp) {
    wallIsClimbable = climbableWallInFront = firstTest = false;
    // A missing tagged surface ends the climb only if the body has not turned since the last
    // distance check and something solid stands in front. During a turn the column may miss for a
    // moment, and the hold must survive that. solidSurfaceInFront still has its value from the
    // previous call here, because it is worked out further down.
    if (SameRotation(t.Rotation(), rotationAfterDistanceCheck) && solidSurfaceInFront) {
      if (AnimatorInState("Climbing") && !currentlyClimbingWall)
        animator->CrossFade("Movement", 0, -1, 0);
      currentlyClimbingWall = false;
    }
    if (!currentlyClimbingWall) finishedRotatingToWall = false;
  }
  // Accepts any collider, tagged or not, and needs a hit in all three columns. These casts
  // overwrite hitInfo, so they have to stay below the code that reads the normal of the front hit.
  solidSurfaceInFront =
      CastClimbColumn(cp::kMiddleOut, 0, 0, 1, true) &&
      CastClimbColumn(cp::kMiddleOut, cp::kSolidRight.fromSide, cp::kSolidRight.toSide, 1, true) &&
      CastClimbColumn(cp::kMiddleOut, cp::kSolidLeft.fromSide, cp::kSolidLeft.toSide, 1, true);
  AdvanceClimbingIndexToCheck();
  // Looks twice as far ahead as the front check. The offset to the object's centre is kept flat,
  // so the centre snap does not change the height. On a miss the last offset stays as it was.
  if (CastClimbColumn(cp::kUpward, 0, 0, cp::kGrabFar.reach, false)) {
    secondTest = true;
    const Vector3 o = hitInfo.gameObject->GetTransform().Position();
    const Vector3 p = t.Position();
    offsetToClimbableObjectCenter = {o.x - p.x, 0, o.z - p.z};
  } else {
    secondTest = false;
  }
}

// ---------------------------------------------------------------- input and facing

void PlayerController::ReadClimbingInput() {
  const float dt = Time::DeltaTime();
  const Transform& t = GetTransform();
  const float rawH = Input::GetAxisRaw("Horizontal"), rawV = Input::GetAxisRaw("Vertical");
  const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
  const bool isGrounded = grounded.currentlyGrounded;
  // The order inside this branch matters: settle what down input means, turn to the surface,
  // correct the distance, then work out the velocity and move. The facing and distance steps can
  // change the transform whose axes the velocity is built from.
  if (currentlyClimbingWall && !pullingUp) {
    // True for one step when sideways input starts or changes sign, such as 0 to 1 or 1 to -1.
    // Holding the key gives nothing more, since the last raw value is then on the same side.
    if ((rawH > 0 && lastRawHorizontalInput <= 0) || (rawH < 0 && lastRawHorizontalInput >= 0))
      rawHorizontalInputTurned = true;
    lastRawHorizontalInput = rawH;
    // A climb starts with downClimbAllowed false. On the ground, down input that was already held
    // at the grab is therefore ignored until it is released or a sideways press starts. Without
    // this, grabbing while holding down would drop the player at once. In the air it is allowed
    // straight away.
    if (rawV >= 0 || (rawHorizontalInputTurned && !downClimbAllowed) || !isGrounded) {
      downClimbAllowed = true;
      if (rawV > 0 || !isGrounded) verticalClimbStarted = true;
    } else if (downClimbAllowed) {
      // Down on the floor, once allowed, either lets go or is refused. Letting go sets
      // timeSinceLetGo to 0, which opens the window in which PushOffAfterLettingGo moves the body
      // back along pushOffVelocity.
      if (currentDropOffAtFloor) {
        moveVelocity = swimVelocity = Vector3::Zero();
        swimStopped = true;
        swimSpeed = 0;
        timeSinceLetGo = 0;
        pushOffVelocity = -t.Forward() * currentDistanceToPushOff;
        currentJumpNumber = numberOfJumps;
        moveSpeed = 0;
        inWallJump = inJump = currentlyClimbingWall = false;
      } else {
        // Refusing also withdraws the permission, so the descent stays shut until the input is no
        // longer down or a sideways press starts.
        downClimbAllowed = verticalClimbStarted = false;
        blockedBelow = true;
      }
    }
    rawHorizontalInputTurned = false;
    // With down alone held and no way to descend, leftover velocities are cleared so that the body
    // does not creep on. Sideways input is exempt, because the player may still move along the
    // wall.
    if (rawV < 0 && rawH == 0 &&
        (!downClimbAllowed ||
         (blockedBelow && (!currentDropOffAtBottom || (isGrounded && !currentDropOffAtFloor))))) {
      climbVelocity = swimVelocity = moveVelocity = Vector3::Zero();
      swimStopped = true;
      swimSpeed = 0;
      moveSpeed = 0;
    }
    DetectAndFaceClimbableWall();
    KeepDistanceFromClimbableSurface();
    // Bursts need a positive length; without one the climb is steady.
    if (currentMoveInBursts && currentBurstLength > 0) {
      // The speed swings between the full climb speed and near zero. Lerp only closes a part of
      // the gap each time, so the direction flips within 0.1 of either end. With a full speed of
      // 4, a burst length of 1 and dt 0.02, the first step from rest takes 0.02 * 6 * 1 = 12% of
      // the gap, giving 0.48. At speed 2 the share has grown to 24%.
      const float target = burstSpeedingUp ? currentClimbMovementSpeed : 0.0f;
      currentClimbSpeed = Lerp(currentClimbSpeed, target,
                               dt * (currentClimbMovementSpeed + 2) *
                                   (currentClimbSpeed * 0.5f + 1) / currentBurstLength);
      if (currentClimbMovementSpeed - currentClimbSpeed < 0.1f)
        burstSpeedingUp = false;
      else if (currentClimbSpeed < 0.1f)
        burstSpeedingUp = true;
    } else {
      currentClimbSpeed = currentClimbMovementSpeed;
    }
    if (moveInput.Magnitude() == 0) {
      // Released input fades the velocity out: at dt 0.02 each step takes it 30% of the way to
      // zero.
      climbVelocity = Vector3::Slerp(climbVelocity, Vector3::Zero(), dt * 15);
    } else {
      const Vector3 U = t.Up(), R = t.Right();
      const float s = currentClimbSpeed;
      // Only movement into a blocked end is refused, so a player held at the top can still climb
      // down and one held at the bottom can still climb up.
      const bool verticalFree =
          downClimbAllowed && !(blockedAbove && v > 0) && !(blockedBelow && v < 0);
      const bool intoBlockedSide =
          currentStopAtSides && ((blockedOnRight && h > 0) || (blockedOnLeft && h < 0));
      const Movement::SideScrolling& ss = movement.sideScrolling;
      const bool locked = ss.lockMovementOnXAxis || ss.lockMovementOnZAxis;
      // A locked side-scrolling axis removes sideways climbing altogether. At a blocked side the
      // sideways part is dropped but the vertical part stays, so the player can still slide up or
      // down along the edge.
      if (currentClimbHorizontally && !locked) {
        if (intoBlockedSide)
          climbVelocity = currentClimbVertically && verticalFree ? U * (v * s) : Vector3::Zero();
        else if (currentClimbVertically && verticalFree)
          climbVelocity = (R * h + U * v) * s;
        else
          climbVelocity = R * (h * s);
      } else {
        climbVelocity = currentClimbVertically && verticalFree ? U * (v * s) : Vector3::Zero();
      }
    }
    MoveBody(climbVelocity * dt);
  } else {
    // Back to the starting state, so that the next climb must earn its down permission again and
    // its first burst builds up from zero.
    downClimbAllowed = verticalClimbStarted = false;
    burstSpeedingUp = true;
    rawHorizontalInputTurned = false;
    climbVelocity = Vector3::Zero();
    currentClimbSpeed = 0;
  }

  if (moveInput.Magnitude() != 0 || currentlyOnWall || inWallJump) {
    const Movement::SideScrolling& ss = movement.sideScrolling;
    float yaw = t.EulerAngles().y;
    // Maps the yaw to the range up to 180, so 270 becomes -90 and its sign tells left from right.
    if (yaw > 180) yaw -= 360;
    const bool in = ss.rotateInwards;
    if (ss.lockMovementOnZAxis && !ss.lockMovementOnXAxis) {
      horizontalValue = facingSign = yaw >= 0 ? 1.0f : -1.0f;
      // The thousandth of a degree picks the way round. From 89.999 to -89.999 the shorter turn is
      // 179.998 degrees through 0, while from 90.001 to -90.001 it goes through 180. Exactly 90
      // and -90 would leave both ways equally long.
      bodyRotation = yaw >= 0 ? (in ? 90.001f : 89.999f) : (in ? -90.001f : -89.999f);
    } else if (ss.lockMovementOnXAxis && !ss.lockMovementOnZAxis) {
      horizontalValue = facingSign = yaw >= 90 ? -1.0f : 1.0f;
      bodyRotation = yaw >= 90 ? (in ? 180.001f : 179.999f) : (in ? -0.001f : 0.001f);
    }
  }
  // Also recorded off the wall, so a key already held at the moment of the grab does not look like
  // a fresh sideways press.
  lastRawHorizontalInput = rawH;
}

void PlayerController::DetectAndFaceClimbableWall() {
  Transform& t = GetTransform();
  const float dt = Time::DeltaTime();
  const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
  // Off the wall the climb state is primed for the next grab. A lastClimbHeight of 0 tells
  // HoldClimbHeight that there is nothing to compare with yet, and awaitingClimbInput forces the
  // surface to be probed in the first climbing step.
  if (!currentlyClimbingWall || pullingUp) {
    lastClimbHeight = 0;
    heldClimbHeight = t.Position().y;
    awaitingClimbInput = true;
    return;
  }
  // Probes when the last facing turn has come to rest or the horizontal input has just started or
  // flipped, and then only with some speed or sideways input. This keeps a turn that is still
  // running from being given a new target at every step.
  const bool probe =
      awaitingClimbInput ||
      ((SameRotation(t.Rotation(), rotationBeforeFacingTurn) || horizontalInputTurned) &&
       (currentClimbSpeed > 0 || h != 0));
  if (probe) {
    // Must follow a successful cast at once, because it takes the facing from the normal in
    // hitInfo.
    auto take = [&](float code) {
      rotationToSurface = FacingAgainst(hitInfo.normal);
      surfaceFacingSource = code;
    };
    auto cast = [&](const cp::FacingGroup& g) {
      return CastClimbColumn(cp::kMiddleOut, g.probe.fromSide, g.probe.toSide, g.probe.reach,
                             false);
    };
    const bool turned = !SameRotation(t.Rotation(), rotationAfterDistanceCheck);
    // While moving sideways on a climbable wall, a short sideways probe looks for a face standing
    // in the way, as in an inner corner. Its result is used only if the input really points that
    // way. A miss leaves the present facing alone.
    if ((h > 0 || turned) && wallIsClimbable) {
      if (cast(cp::kFacingRight) && h > 0) take(cp::kFacingRight.code);
    } else if ((h < 0 || turned) && wallIsClimbable) {
      if (cast(cp::kFacingLeft) && h < 0) take(cp::kFacingLeft.code);
    } else {
      bool found = false;
      // The first group that hits wins, so the face straight ahead is preferred and the crossing
      // probes are reached only if the straight ones miss.
      for (const cp::FacingGroup& g : cp::kFacingGrid) {
        if (cast(g)) {
          take(g.code);
          found = true;
          break;
        }
      }
      // Letting go needs three things together: no probe hit, at least 5 steps since the last
      // controller hit, and a grab check that no longer sees a climbable wall. One missed probe is
      // not enough.
      if (!found && stepsSinceControllerHit >= 5 && !wallIsClimbable) currentlyClimbingWall = false;
    }
  }
  if (currentClimbSpeed > 0 || h != 0 || v != 0) awaitingClimbInput = false;
  horizontalInputTurned =
      (h > 0 && lastHorizontalInput <= 0) || (h < 0 && lastHorizontalInput >= 0);
  lastHorizontalInput = h;
  // Stored before the turn below. On the next call an equal rotation therefore means that the turn
  // has practically stopped, which is what the probe condition above tests.
  rotationBeforeFacingTurn = t.Rotation();
  if (surfaceFacingSource != 0) {
    // The first turn to a new wall uses its own speed, doubled. Once finishedRotatingToWall is
    // set, following the surface goes at the climbing rotation speed.
    const float rate = finishedRotatingToWall ? currentClimbRotationSpeed * dt
                                              : currentRotationToSurfaceSpeed * 2 * dt;
    t.SetRotation(Quaternion::Slerp(t.Rotation(), rotationToSurface, rate));
  }
  // Removes pitch and roll after the turn, so a sloping surface changes only the heading of the
  // body.
  if (currentStayUpright) t.SetEulerAngles({0, t.EulerAngles().y, 0});
}

void PlayerController::KeepDistanceFromClimbableSurface() {
  Transform& t = GetTransform();
  if (currentPushAgainstWallIfStuck) {
    auto castSet = [&](float reach) {
      // Three close heights, tried in turn, so that a small gap in the surface at one of them does
      // not count as no surface.
      for (const float k : {1.0f, 1.1f, 1.2f}) {
        const Vector3 from = t.Position() + t.Up() * k;
        if (kit::LineHit(from, from + t.Forward() * reach, detectionLayers, hitInfo)) return true;
      }
      return false;
    };
    // Height is left out because the cast starts at least 1 unit above the position along the
    // body's up axis. A full distance would be mostly that height.
    auto flatDistance = [&] {
      const Vector3 p = t.Position();
      return Vector3::Distance({hitInfo.point.x, 0, hitInfo.point.z}, {p.x, 0, p.z});
    };
    const Movement::SideScrolling& ss = movement.sideScrolling;
    auto input = [&](float d) {
      const float h = Input::GetAxisRaw("Horizontal"), v = Input::GetAxisRaw("Vertical");
      return ((h > d || h < -d) && !ss.lockMovementOnXAxis && !ss.lockMovementOnZAxis) || v > d ||
             v < -d;
    };
    // Pulls the body in by 1/30 when it has drifted off the wall with no recent controller
    // contact. Drift means 0.35 or more, or 0.05 beyond the starting distance: a climb that
    // started at 0.25 is corrected from 0.30 on. A starting distance of 0 means not measured yet.
    if (castSet(1)) {
      distanceToSurface = flatDistance();
      if (currentlyClimbingWall && stepsSinceControllerHit >= 5 &&
          (distanceToSurface >= 0.35f ||
           (startDistanceToSurface != 0 && distanceToSurface >= startDistanceToSurface + 0.05f)))
        t.SetPosition(t.Position() + t.Forward() / 30.0f);
      if (!currentlyClimbingWall)
        startDistanceToSurface = 0;
      else if (startDistanceToSurface == 0)
        startDistanceToSurface = distanceToSurface;
    }
    if (verticalClimbStarted) {
      if (!stuckOnSurface)
        stuckWithoutContact = false;
      else if (stepsSinceControllerHit > 25)
        stuckWithoutContact = true;
      if (currentlyClimbingWall && currentClimbSpeed > 0 && input(0)) {
        // The last recorded position was taken before the climbing move, so being within 0.00001
        // of it now means that the move had no effect. With recent contact and clear input, that
        // marks the body as stuck.
        const bool samePlace = (t.Position() - positionAfterDistanceCheck).SqrMagnitude() < 1e-10f;
        if (samePlace && stepsSinceControllerHit < 5) {
          if (castSet(0.5f)) distanceToSurface = flatDistance();
          if (input(0.1f)) stuckOnSurface = true;
        }
        // Any real turn, or a height change over 0.001, proves the body is free again. So does
        // fresh contact after a stuck spell that had gone more than 25 steps without any.
        if (!SameRotation(t.Rotation(), rotationAfterDistanceCheck) ||
            std::fabs(t.Position().y - positionAfterDistanceCheck.y) > 0.001f ||
            (stuckWithoutContact && stepsSinceControllerHit < 2))
          stuckOnSurface = stuckWithoutContact = false;
        if (EnabledCapsule() && stuckOnSurface) {
          const Vector3 p = t.Position();
          if (castSet(0.5f)) {
            const float d = distanceToSurface;
            // Places the body out along the normal in proportion to the measured distance, by a
            // factor of about 1.035: a distance of 0.2 gives about 0.207. A distance of 0 would
            // put it on the surface itself, so 1/3.5 is used instead. The height is kept, so that
            // freeing the body does not move it up or down the wall.
            const Vector3 X =
                d == 0 ? hitInfo.point + hitInfo.normal / 3.5f
                       : hitInfo.point + hitInfo.normal * (d * 0.07f / (0.2601f * 0.2601f));
            t.SetPosition({X.x, p.y, X.z});
          } else if (stepsSinceControllerHit < 2 ||
                     ((p - positionAfterDistanceCheck).SqrMagnitude() < 1e-10f &&
                      SameRotation(t.Rotation(), rotationAfterDistanceCheck))) {
            t.SetPosition(p - t.Forward() / 100.0f);
          }
        }
      }
    }
    // Taken after every correction above but before the caller moves the body, so the next call
    // compares against the climbing move and not against its own nudges.
    positionAfterDistanceCheck = t.Position();
  }
  // Recorded even with the stuck handling off, since the grab check, the facing and the edge
  // checks all compare with it to tell whether the body is still turning.
  rotationAfterDistanceCheck = t.Rotation();
}

// ---------------------------------------------------------------- jump and push-off

void PlayerController::JumpOffClimbableSurface() {
  Transform& t = GetTransform();
  if ((currentlyClimbingWall || turnBack || back2) && Input::GetButtonDownForStep("Jump")) {
    moveVelocity = swimVelocity = Vector3::Zero();
    swimStopped = true;
    swimSpeed = 0;
    timeSinceLetGo = 0;
    // Must come before the push-off is worked out. In the middle of a turn back the body may still
    // face away from the wall, and its forward axis would then push it the wrong way.
    if (turnBack || back2) t.SetRotation(rotationFacingSurface);
    pushOffVelocity = -t.Forward() * currentDistanceToPushOff;
    currentJumpNumber = numberOfJumps;
    moveSpeed = 0;
    inWallJump = inJump = turnBack = back2 = false;
    // The ground and jump flags are set before StartJump runs, so it starts from the state of a
    // body standing on the ground. The climb is ended only after it.
    grounded.currentlyGrounded = true;
    jumpAllowedOnSlope = doubleJumpAvailable = true;
    jumpRequested = false;
    StartJump();
    currentlyClimbingWall = false;
  }
  // Runs whether or not a jump was made, because it also serves the let-go at the floor and at the
  // bottom edge.
  PushOffAfterLettingGo();
}

void PlayerController::PushOffAfterLettingGo() {
  // Whoever lets go sets the timer to 0. Until it reaches 0.3 the climbing flag is forced off, so
  // the surface just left cannot be grabbed back at once. The push fades meanwhile, losing 16% a
  // step at dt 0.02.
  timeSinceLetGo += kTimerStep;
  if (timeSinceLetGo >= 0.3f) return;
  currentlyClimbingWall = false;
  const float dt = Time::DeltaTime();
  pushOffVelocity = Vector3::Slerp(pushOffVelocity, Vector3::Zero(), dt * 8);
  MoveBody(pushOffVelocity * dt);
}

// ---------------------------------------------------------------- corrections and gravity

namespace {
// Undoes sudden jumps in height. The limit is 0.05 times the climb speed, so at speed 4 a change
// of 0.2 or more since the last call is put back to the held height, while a smaller one is
// accepted as the new held height. The pull-up is exempt, since it raises the body on purpose.
void HoldClimbHeight(PlayerController& pc) {
  if (!pc.currentlyClimbingWall || pc.pullingUp) {
    pc.lastClimbHeight = 0;
    return;
  }
  Transform& t = pc.GetTransform();
  const Vector3 p = t.Position();
  if (std::fabs(p.y - pc.lastClimbHeight) >= pc.currentClimbMovementSpeed * 0.25f * 0.2f &&
      pc.lastClimbHeight != 0)
    t.SetPosition({p.x, pc.heldClimbHeight, p.z});
  else
    pc.heldClimbHeight = p.y;
  pc.lastClimbHeight = t.Position().y;
}
}  // namespace

void PlayerController::ApplyPositionCorrection() {
  HoldClimbHeight(*this);
  if (ClimbingOrPullingUp()) {
    // The body's own velocity is cleared once on entering the climb. The flag keeps later steps
    // from clearing it again until the climb has ended.
    if (BodyInUse() && !climbVelocityCleared) rigidBody->SetVelocity(Vector3::Zero());
    climbVelocityCleared = true;
  } else {
    climbVelocityCleared = false;
  }
}

void PlayerController::ApplyPositionCorrectionAfterMove() {
  HoldClimbHeight(*this);
}

void PlayerController::UpdateGravityWhileClimbing() {
  Rigidbody* rb = BodyInUse();
  if (!rb) return;
  const bool held = currentlyOnWall || ClimbingLike() || inWater;
  // Gravity is noted only while nothing holds the body, before the code below switches it off.
  // Otherwise the switched-off state would be taken for the body's own setting, and gravity would
  // not come back after the climb.
  if (rb->UseGravity() && !held) rigidBodyUsedGravity = true;
  if (held) {
    gravityOffWhileClimbing = true;
    rb->SetUseGravity(false);
  } else if (rigidBodyUsedGravity && gravityOffWhileClimbing) {
    rb->SetUseGravity(true);
    gravityOffWhileClimbing = false;
  }
  // A body that has no gravity while free is remembered as such, so a climb does not give it any.
  if (!rb->UseGravity() && !held) rigidBodyUsedGravity = false;
}

// ---------------------------------------------------------------- the climbing step

void PlayerController::UpdateClimbing() {
  SnapToClimbableObjectCenter();
  GrabBackOnAfterWalkingOff();
  CheckClimbEdgesAndLetGo();
  // Either step above may have ended the climb. Clearing the pull-up flags here keeps a half-done
  // pull-up from carrying over into the next climb.
  if (!currentlyClimbingWall) {
    climbVelocity = Vector3::Zero();
    pullUpRising = pullUpTargetPending = pullingUp = false;
  }
}

void PlayerController::SnapToClimbableObjectCenter() {
  if (currentSnapToCenter && (turnBack || back2)) snappingToCenter = true;
  // The timer limits the snap to 0.6 from the start of the hold. During a turn back it runs only
  // once a climbable wall is seen, and leaving all three states rearms it.
  if (currentlyClimbingWall && !pullingUp) {
    snapToCenterTimer += kTimerStep;
  } else if (turnBack) {
    if (wallIsClimbable || currentlyClimbingWall) snapToCenterTimer += kTimerStep;
  } else if (back2) {
    snapToCenterTimer += kTimerStep;
  } else {
    snappingToCenter = false;
    snapToCenterTimer = 0;
    return;
  }
  if (!snappingToCenter || snapToCenterTimer >= 0.6f) return;
  if (turnBack && turnBackMoveTimer < 0.1f) return;
  const float s = turnBack || back2 ? 13.0f : 15.0f;
  // Moves by a share of the remaining offset: 30% at dt 0.02 with factor 15, 26% with factor 13.
  // The grab check measures the offset anew, so the steps shrink as the centre comes near.
  MoveBody(offsetToClimbableObjectCenter * (s * Time::DeltaTime()));
}

int PlayerController::FindLedgeBelow(bool walkOff) {
  // Returns 0 for no ledge, 1 for one on the left, 2 for one on the right and 3 for one straight
  // below. Every probe writes hitInfo, so callers must not expect an earlier hit to survive this
  // call.
  const Transform& t = GetTransform();
  const Vector3 P = t.Position(), F = t.Forward(), U = t.Up(), R = t.Right();
  const Vector3 B = spaceBelowToGrabBackOnForwardOffset, L = sideLedgeDetectorsForwardOffset;
  const Vector3 W = sideLedgeDetectorsSideOffset;
  const Vector3 S[3] = {firstSideLedgeDetectorsOffset - U * 0.1f,
                        secondSideLedgeDetectorsOffset - U * 0.5f,
                        thirdSideLedgeDetectorsOffset - U};
  auto counts = [&](Vector3 a, Vector3 b) {
    return kit::LineHit(a, b, detectionLayers, hitInfo) && HitIsClimbable();
  };
  // The two layouts of the same probe family.
  const float fo = walkOff ? 0.25f : 0.5f, fs = walkOff ? 0.5f : 0.25f;
  const float rs = walkOff ? 0.25f : 0.5f, fb = walkOff ? -0.25f : -0.5f;
  const float fd = walkOff ? 1.0f / 3 : 0.5f;  // start of the back diagonals
  auto O = [&](int k) { return P + F * fo + S[k] + B; };
  auto Od = [&](int k) { return P + F * fd + S[k] + B; };
  auto Side = [&](int k, float s) { return P + F * fs + R * (rs * s) + S[k] + B + L + W * s; };
  auto Back = [&](int k, float s) { return P + F * fb + R * (rs * s) + S[k] + B - L; };
  // The left is tried before the right, and both before the straight case. At each side the first
  // of three depths that passes is enough. It needs tagged hits in both directions between the
  // front and the side point, and the two lower depths need a back diagonal as well. The diagonal
  // at the top depth must then hit in any case.
  for (const float s : {-1.0f, 1.0f}) {
    bool level = false;
    for (int k = 0; k < 3 && !level; ++k) {
      level = counts(O(k), Side(k, s)) && (k == 0 || counts(Od(k), Back(k, -s))) &&
              counts(Side(k, s), O(k));
    }
    if (level && counts(Od(0), Back(0, -s))) return s < 0 ? 1 : 2;
  }
  // Straight: a steep tagged face below the front edge with nothing just outside it.
  static constexpr float kBelow[6][2] = {{-0.05f, -0.25f}, {-0.15f, -0.25f}, {-0.25f, -0.25f},
                                         {-0.05f, -0.5f},  {-0.15f, -0.5f},  {-0.25f, -0.5f}};
  const Vector3 Z = P + F * (walkOff ? 1 / 3.5f : 0.5f);
  for (const auto& [h, e] : kBelow) {
    // Each line runs from in front of the feet back underneath them, so it meets the face the
    // player has just walked over. The first steep tagged hit settles the result, and later
    // entries are not tried.
    if (counts(Z + U * h + B, P + F * e + U * h + B) && SurfaceAngle(hitInfo.normal) > 45) {
      // X lies 0.22 outside the face. If the vertical line there meets something, there is ground
      // or an obstacle beside the face and no room to hang, so the result is 0.
      const Vector3 X = hitInfo.point + hitInfo.normal / 4.5454545f;
      const Vector3 D = spaceBelowToGrabBackOnUpOffset;
      const bool under = kit::LineHit({X.x, P.y + 0.5f * U.y, X.z},
                                      {X.x, P.y - 1.5f * U.y - D.y, X.z}, detectionLayers, hitInfo);
      return under ? 0 : 3;
    }
  }
  return 0;
}

void PlayerController::GrabBackOnAfterWalkingOff() {
  AdvanceClimbingIndexToCheck();
  fifthTest = FindLedgeBelow(false) != 0;
  if (!turnBack) {
    const Transform& t = GetTransform();
    const Vector3 P = t.Position(), F = t.Forward(), U = t.Up();
    const Vector3 A = spaceInFrontToGrabBackOnOffset, B = spaceBelowToGrabBackOnForwardOffset;
    const Vector3 D = spaceBelowToGrabBackOnUpOffset;
    auto free = [&](Vector3 a, Vector3 b) { return !kit::LineHit(a, b, detectionLayers, hitInfo); };
    // Requires movement input, no wall ahead, and open space both just in front of the feet and
    // further out. The ledge search has many casts and runs only when all of this holds. A result
    // of -1 then means not tried and leaves the state alone, unlike 0, which clears it.
    const bool ready =
        (Input::GetAxisRaw("Horizontal") != 0 || Input::GetAxisRaw("Vertical") != 0) &&
        !wallIsClimbable && free(P + U * 0.5f, P + U * 0.5f + F / 1.5f + A) && !back2 &&
        !currentlyClimbingWall &&
        free(P + F * 0.25f + U * 0.5f + B, P + F * 0.25f - U * 1.5f - D + B) &&
        free(P + F / 1.5f + U * 0.5f + A, P + F / 1.5f - U * 1.5f + A - D);
    const int found = ready ? FindLedgeBelow(true) : -1;
    if (found == 0) {
      straightTurnBack = leftSideTurnBack = rightSideTurnBack = turnBack = false;
    } else if (found > 0) {
      fifthTest = true;
      bool used = false;
      // Casts back toward the player from one unit ahead, slightly below the feet, to find the
      // face of the ledge. The two depths, about 0.11 and 0.05, give a thin edge a second chance.
      // If neither finds a steep face, the reverse of the walking direction serves as the facing.
      for (const float lift : {1 / 9.0f, 1 / 20.0f}) {
        if (kit::RayHit(P - U * lift + F, -F, 3, detectionLayers, hitInfo) &&
            SurfaceAngle(hitInfo.normal) >= 45) {
          used = true;
          break;
        }
      }
      if (used) {
        const Vector3 n = hitInfo.normal;
        rotationHit = -n;
        rotationFacingSurface = Quaternion::LookRotation(-n, Vector3::Up());
        rotationFromSurface = Quaternion::LookRotation(n, Vector3::Up());
      } else {
        rotationHit = Vector3::Zero();
        rotationFacingSurface = Quaternion::LookRotation(-F, Vector3::Up());
        rotationFromSurface = Quaternion::LookRotation(F, Vector3::Up());
      }
      const Vector3 qf = rotationFromSurface * Vector3::Forward();
      const Vector3 qr = rotationFromSurface * Vector3::Right();
      const Vector3 C = P - U * 0.1f;
      const float s = 1.0f / 3 + currentSideNoSurfaceDetectorsWidth;
      // The centre line appears twice on purpose: the first time it rejects cheaply, and the last
      // time it leaves the centre hit in hitInfo, from which the hang point is taken below. All
      // lines must hit a tagged surface, so the ledge has to be wide enough on both sides.
      const std::pair<Vector3, Vector3> hang[] = {
          {C + qf, C}, {C + qf + qr * s, C + qr * s}, {C + qf - qr * s, C - qr * s}, {C + qf, C}};
      bool hangs = true;
      for (const auto& [a, b] : hang) {
        if (!(kit::LineHit(a, b, detectionLayers, hitInfo) && HitIsClimbable())) {
          hangs = false;
          break;
        }
      }
      if (hangs) {
        const Vector3 h = hitInfo.point, n = hitInfo.normal;
        const float k = currentSnapToCenter ? 1.4f : 1.2f;
        // Where qf equals the normal, the body ends up k - 1 away from the face: 0.4 with the
        // centre snap and 0.2 without it.
        hangTarget = {h.x + qf.x * k - n.x, h.y - 1.15f, h.z + qf.z * k - n.z};
        hangHeight =
            hangTarget.y - topNoSurfaceDetectorOffset.y + (currentSnapToCenter ? 0 : 0.13f);
        if (!snappingToCenter && hitInfo.gameObject && !wallIsClimbable && !currentlyClimbingWall) {
          const Vector3 o = hitInfo.gameObject->GetTransform().Position();
          // Measured from the hit point and not from the player, who is still standing on top of
          // the ledge at this moment.
          offsetToClimbableObjectCenter = {o.x - h.x, 0, o.z - h.z};
          if (currentSnapToCenter) snappingToCenter = true;
        }
        straightTurnBack = found == 3;
        leftSideTurnBack = found == 1;
        rightSideTurnBack = found == 2;
        turnBack = true;
      }
    }
  }
  TurnBackTowardSurface();
}

void PlayerController::TurnBackTowardSurface() {
  Transform& t = GetTransform();
  const float dt = Time::DeltaTime();
  if (turnBack) {
    if (animator && !AnimatorInState("Climbing")) animator->CrossFade("Climbing", 0, -1, 0);
    if (!currentAllowGrabbingOnAfterWalkingOff ||
        !(straightTurnBack || leftSideTurnBack || rightSideTurnBack)) {
      turnBack = back2 = false;
    } else {
      const Vector3 target{hangTarget.x, hangHeight + (currentSnapToCenter ? 0.012f : 0.0f),
                           hangTarget.z};
      const bool aligned = Quaternion::Angle(t.Rotation(), rotationFacingSurface) <= 0.1f;
      const float limit = currentSnapToCenter ? 0.2f : 0.5f;
      const bool there = Vector3::Distance(t.Position(), target) <= 0.3f && aligned;
      // Ends the turn on arrival, within 0.3 units and 0.1 degrees, or when the time limit is
      // reached, so a body that cannot get there does not hang in this state. back2 then makes the
      // code below take hold of the wall in the same call.
      if (there || turnBackMoveTimer >= limit) {
        turnBackMoveTimer = 0;
        turnBack = false;
        back2 = true;
      } else {
        turnBackMoveTimer += kTimerStep;
        currentlyClimbingWall = back2 = false;
        // Straight toward the hang point: the path must not depend on where the level sits.
        // Without the snap only a capsule or a body is moved; the snap moves any character.
        if (currentSnapToCenter || EnabledCapsule() || GetComponent<Rigidbody>())
          t.SetPosition(Vector3::Lerp(t.Position(), target, 10 * dt));
        // Shifts the target away from a blocked side by 1/30 a step. It waits until the body is
        // within 45 degrees of the wall, because only then does its right axis run roughly along
        // the surface.
        if (!currentSnapToCenter && Quaternion::Angle(t.Rotation(), rotationFacingSurface) < 45) {
          if (blockedOnLeft) hangTarget += t.Right() / 30.0f;
          if (blockedOnRight) hangTarget -= t.Right() / 30.0f;
        }
        // Keeps the normal facing code aimed at the same wall, so it does not turn the body back
        // once the climb takes over.
        rotationToSurface = rotationFacingSurface;
        t.SetRotation(Quaternion::Slerp(t.Rotation(), rotationFacingSurface, 12 * dt));
        turnBackPosition = t.Position();
      }
    }
  }
  if (currentAllowGrabbingOnAfterWalkingOff && (turnBack || back2)) {
    climbVelocity = swimVelocity = moveVelocity = Vector3::Zero();
    swimSpeed = moveSpeed = 0;
    swimStopped = true;
    if (back2) {
      turnBack = false;
      if (!currentlyClimbingWall) {
        // Without the snap, the flat position goes back to the one reached by the last turn step,
        // while the present height is kept.
        if (!currentSnapToCenter) {
          const Vector3 p = t.Position();
          t.SetPosition({turnBackPosition.x, p.y, turnBackPosition.z});
        }
        rotationToSurface = rotationFacingSurface;
        t.SetRotation(rotationFacingSurface);
        currentlyClimbingWall = true;
      }
      back2 = false;
    }
  }
}

// ---------------------------------------------------------------- edges and pull-up

void PlayerController::CheckClimbEdgesAndLetGo() {
  Transform& t = GetTransform();
  const Vector3 U = t.Up(), R = t.Right(), F = t.Forward();
  // The centre and top are refreshed before anything else because the head room test below uses
  // them. A character controller takes precedence over the colliders of a rigid body.
  if (CharacterController* cc = EnabledCapsule()) {
    climbColliderCenter = cc->GetBounds().center;
    climbColliderTop = climbColliderCenter + U * (cc->Height() * 0.5f);
  } else if (rigidBody) {
    if (const auto* c = GetComponent<Collider>()) climbColliderCenter = c->GetBounds().center;
    if (auto* capsule = GetComponent<CapsuleCollider>())
      climbColliderTop = climbColliderCenter + U * (capsule->Height() * 0.5f);
    else if (auto* sphere = GetComponent<SphereCollider>())
      climbColliderTop = climbColliderCenter + U * sphere->Radius();
    else if (auto* box = GetComponent<BoxCollider>())
      climbColliderTop = climbColliderCenter + U * (box->Size().y * 0.5f);
  }
  // A pull-up carries the body past the edge, where these probes would report lost surfaces. The
  // edge flags therefore keep their values until it ends.
  if (pullingUp) return;

  const Vector3 P = t.Position();
  const Vector3 D = F * (currentSurfaceDetectorsLength + 1);
  const Vector3 W = R / 3.0f + topAndBottomNoSurfaceDetectorsSideOffset;
  // A row has no surface when all three probes miss or all three hit foreign objects.
  auto rowHasNoSurface = [&](Vector3 level) {
    int misses = 0, foreign = 0;
    for (const float side : {0.0f, -1.0f, 1.0f}) {
      const Vector3 from = P + level + W * side;
      if (!kit::LineHit(from, from + D, detectionLayers, hitInfo))
        ++misses;
      else if (!HitIsClimbable())
        ++foreign;
    }
    return misses == 3 || foreign == 3;
  };
  const float rawV = Input::GetAxisRaw("Vertical");
  const bool settled = SameRotation(t.Rotation(), rotationAfterDistanceCheck);

  const Vector3 B = bottomNoSurfaceDetectorOffset + U * 0.1875f;
  if (rowHasNoSurface(B)) {
    blockedBelow = true;
    // Letting go at the lower edge needs a settled rotation and a wall still in front, so a probe
    // that misses during a turn does not drop the player.
    if (currentlyClimbingWall && currentDropOffAtBottom && settled && wallIsClimbable && rawV < 0) {
      moveVelocity = swimVelocity = Vector3::Zero();
      swimStopped = true;
      swimSpeed = 0;
      timeSinceLetGo = 0;
      pushOffVelocity = -F * currentDistanceToPushOff;
      currentJumpNumber = numberOfJumps;
      inWallJump = inJump = false;
      moveSpeed = 0;
      if (animator) {
        animator->CrossFade("Movement", 0, -1, 0);
        animator->SetFloat("climbState", 0);
      }
      currentlyClimbingWall = false;
    }
  } else if (!(currentlyClimbingWall && grounded.currentlyGrounded && !currentDropOffAtBottom)) {
    // Not reached while climbing on the ground with the bottom drop off, so the block that
    // ReadClimbingInput set at the floor is not lifted here.
    blockedBelow = false;
  }

  const Vector3 T = topNoSurfaceDetectorOffset + U * 1.125f;
  const Vector3 pullFrom = P + U * 2.5f + F * 0.8f + pullUpLocationOffset;
  const Vector3 pullTo = P + U * 0.8f + F / 1.75f + pullUpLocationOffset;
  if (rowHasNoSurface(T)) {
    noSurfaceAtTop = blockedAbove = true;
    // The pull-up starts only if there is something to land on: a steep line from 2.5 above and
    // 0.8 ahead down to 0.8 above and about 0.57 ahead must hit. Without a landing the top is
    // merely blocked.
    if (currentlyClimbingWall && currentPullUpAtTop && settled && wallIsClimbable && rawV > 0 &&
        kit::LineHit(pullFrom, pullTo, detectionLayers, hitInfo))
      pullingUp = pullUpTargetPending = pullUpRising = true;
  } else {
    noSurfaceAtTop = false;
    auto cast = [&](float side) {
      const Vector3 from = P + T + W * side;
      return kit::LineHit(from, from + D, detectionLayers, hitInfo) && HitIsClimbable();
    };
    // The centre probe alone is enough; if it misses, both outer ones must see the surface. A
    // single outer hit leaves the top blocked.
    const bool room = cast(0) || (cast(-1) && cast(1));
    // Head room: the line from the body's centre to just above its top must be free.
    blockedAbove = room ? kit::LineHit(climbColliderCenter, climbColliderTop + U / 6.0f,
                                       detectionLayers, hitInfo)
                        : true;
  }
  AdvanceClimbingIndexToCheck();
  // The sides come after the top row because CheckClimbSide reads noSurfaceAtTop.
  CheckClimbSide(1);
  AdvanceClimbingIndexToCheck();
  CheckClimbSide(-1);
}

void PlayerController::CheckClimbSide(float side) {
  const Transform& t = GetTransform();
  // R is mirrored by side, 1 for right and -1 for left, so one body of code serves both. test and
  // blocked are references to the members of that side.
  const Vector3 P = t.Position(), U = t.Up(), R = t.Right() * side, F = t.Forward();
  const Vector3 D = F * (currentSurfaceDetectorsLength + 1);
  bool& test = side > 0 ? thirdTest : fourthTest;
  bool& blocked = side > 0 ? blockedOnRight : blockedOnLeft;
  auto line = [&](Vector3 from, Vector3 to) {
    return kit::LineHit(from, to, detectionLayers, hitInfo);
  };
  const Vector3 W = t.Right() / 3.0f + topAndBottomNoSurfaceDetectorsSideOffset;
  const Vector3 T = topNoSurfaceDetectorOffset + U * 1.125f;
  // Starts half a unit out on this side and runs inward across the body while going ahead, so it
  // can meet faces that the straight probes pass by.
  auto cross = [&](float k) {
    const Vector3 h = surfaceDetectorsUpOffset + U * (k * (currentSurfaceDetectorsHeight + 1));
    return line(P + h + R / 2.0f + F / 4.0f, P + h - R / 2.0f + F / 4.0f + D) && HitIsClimbable();
  };
  // Pre-check: the upper probes of this side see the surface, unless at the top.
  const bool upper = (line(P + T, P + T + D) && HitIsClimbable()) ||
                     (line(P + T + W * side, P + T + W * side + D) && HitIsClimbable()) ||
                     cross(0.9375f) || cross(1.125f);
  // No upper probe sees the surface although the top row does, so this side is blocked without
  // further casts. At the top edge such misses are expected and say nothing about the side.
  if (!upper && !noSurfaceAtTop) {
    blocked = true;
    return;
  }
  const Vector3 Ts =
      topNoSurfaceDetectorOffset + U * (1.125f * (currentSideNoSurfaceDetectorsHeight + 1));
  const Vector3 Bs = bottomNoSurfaceDetectorOffset + U * 0.1875f;
  const Vector3 searchLevels[] = {Ts * 0.99f, (Ts * 3 + Bs) / 4 * 0.99f, (Ts + Bs) / 3 * 0.99f,
                                  (Ts + Bs * 3) / 4 * 0.99f, Bs * 0.99f};
  const Vector3 sideColumn = t.Right() * (side / 3.0f) + sideNoSurfaceDetectorsSideOffset * side;
  const Vector3 rowColumn = W * side;
  auto columnHit = [&](Vector3 column, Vector3 level) {
    return line(P + level + column, P + level + column + D) && HitIsClimbable();
  };
  bool found = false;
  for (const Vector3& column : {sideColumn, rowColumn})
    for (const Vector3& level : searchLevels)
      if (!found && columnHit(column, level)) found = true;
  for (int i : cp::kCrossSearch)
    if (!found && cross(cp::kCrossLevels[i])) found = true;
  // One tagged hit at any height is enough to keep the side open.
  if (found) {
    test = true;
    blocked = false;
    return;
  }
  const Vector3 shapeLevels[] = {Ts * 0.99f, (Ts * 3 + Bs) / 4 * 0.99f, (Ts + Bs) / 2 * 0.99f,
                                 (Ts + Bs * 3) / 4 * 0.99f, Bs * 0.99f};
  int misses = 0, foreign = 0;
  for (const Vector3& level : shapeLevels) {
    if (!line(P + level + sideColumn, P + level + sideColumn + D))
      ++misses;
    else if (!HitIsClimbable())
      ++foreign;
  }
  // With no tagged hit found, the side closes only if the five probes agree: all miss or all hit
  // foreign objects. Three misses and two foreign hits leave it open, and test then keeps its old
  // value.
  if (misses == 5 || foreign == 5) {
    test = false;
    blocked = true;
  } else {
    blocked = false;
  }
}

void PlayerController::PullUpAtTop() {
  if (!pullingUp) {
    pullUpTimer = 0;
    return;
  }
  Transform& t = GetTransform();
  pullUpTimer += kTimerStep;
  // The time limit scales with the speed: a pull-up speed of 4 allows 1 on the timer. It counts
  // only while onWallOrClimbing is set, and it ends a pull-up whose body is held back before the
  // target.
  const float limit = std::fabs(currentPullUpSpeed * 0.25f);
  auto timeUp = [&] { return pullUpTimer > limit && onWallOrClimbing; };
  // The landing point is fixed once, at the start. The cast is relative to the body, so repeating
  // it during the rise would move the target along with the player.
  if (pullUpTargetPending) {
    const Vector3 P = t.Position(), U = t.Up(), F = t.Forward();
    if (kit::LineHit(P + U * 2.5f + F * 0.8f + pullUpLocationOffset,
                     P + U * 0.8f + F / 1.75f + pullUpLocationOffset, detectionLayers, hitInfo))
      pullUpTarget = hitInfo.point;
    pullUpTargetPending = false;
  }
  const float dt = Time::DeltaTime();
  // Uses the body's own x and z, so the rise goes straight up and the distance to it is pure
  // height, ending a tenth above the landing point.
  auto riseTarget = [&] {
    const Vector3 P = t.Position();
    return Vector3{P.x, pullUpTarget.y + t.Up().y / 10, P.z};
  };
  if (pullUpRising) {
    pullUpVelocity = UnitOrZero(riseTarget() - t.Position()) * currentPullUpSpeed;
    MoveBody(pullUpVelocity * dt);
  }
  bool forward = false;
  // Once the rise is over, pullUpRising stays false and the forward part runs at each step, even
  // if the body drops below the rise height again. In the step where the rise ends, both moves are
  // made.
  if (Vector3::Distance(t.Position(), riseTarget()) <= 0.2f || timeUp()) {
    pullUpTargetPending = pullUpRising = false;
    forward = true;
  } else if (!pullUpRising) {
    forward = true;
  }
  if (forward) {
    // The body is set upright first, because its forward axis is used to aim a tenth beyond the
    // landing point.
    t.SetEulerAngles({0, t.EulerAngles().y, 0});
    pullUpVelocity =
        UnitOrZero(pullUpTarget + t.Forward() / 10.0f - t.Position()) * currentPullUpSpeed;
    MoveBody(pullUpVelocity * dt);
  }
  if (Vector3::Distance(t.Position(), pullUpTarget + t.Forward() / 10.0f) <= 0.2f || timeUp()) {
    currentlyClimbingWall = wallIsClimbable = pullUpRising = pullingUp = false;
  }
}

// ---------------------------------------------------------------- animator

void PlayerController::UpdateClimbAnimator() {
  if (!animator) return;
  const float dt = Time::DeltaTime();
  const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
  // Bursts need a positive length; without one the playback runs at its own speed.
  const float playback =
      currentBurstLength > 0 ? (currentClimbMovementSpeed + 3) / (6 * currentBurstLength) : 1.0f;
  const Movement::SideScrolling& ss = movement.sideScrolling;
  const bool locked = ss.lockMovementOnXAxis || ss.lockMovementOnZAxis;
  const bool sidePasses =
      !currentStopAtSides || !((blockedOnRight && !(h < 0)) || (blockedOnLeft && !(h > 0)));
  if (!pullingUp) {
    if (ClimbingLike()) {
      // climbState also serves as the memory that the fade has been started, so the fade does not
      // restart at every step.
      if (animator->GetFloat("climbState") < 1) {
        animator->CrossFade("Climbing", 0, -1, 0);
        animator->SetFloat("climbState", 1);
      }
    } else {
      if (((grounded.currentlyGrounded && animator->GetFloat("climbState") != 0) ||
           AnimatorInState("Climbing")) &&
          !inJump)
        animator->CrossFade("Movement", 0, -1, 0);
      animator->SetFloat("climbState", 0);
    }
    if (currentlyClimbingWall) {
      if (currentClimbHorizontally && !locked)
        animator->SetFloat("climbState", sidePasses
                                             ? std::fabs(h) + 1
                                             : Lerp(animator->GetFloat("climbState"), 1, dt * 8));
      if (!AnimatorInState("Climbing")) animator->CrossFade("Climbing", 0, -1, 0);
    }
    const bool moving = currentlyClimbingWall && currentClimbMovementSpeed > 0;
    if (h > 0 && moving && !(blockedOnRight && currentStopAtSides)) {
      animator->SetSpeed(playback);
      // The animation restarts on a change of direction, for which the stored target remembers the
      // last one, or when a burst has slowed to almost nothing.
      if (climbSpeedHorizontalTarget <= 0 || currentClimbSpeed < 0.1f)
        animator->CrossFade("Climbing", 0.5f, -1, 0);
      climbSpeedHorizontalTarget = 1;
    } else if (h < 0 && moving && !(blockedOnLeft && currentStopAtSides)) {
      animator->SetSpeed(playback);
      if (climbSpeedHorizontalTarget >= 0 || currentClimbSpeed < 0.1f)
        animator->CrossFade("Climbing", 0.5f, -1, 0);
      climbSpeedHorizontalTarget = -1;
    } else {
      animator->SetFloat("climbSpeedHorizontal",
                         Lerp(animator->GetFloat("climbSpeedHorizontal"), 0, dt * 15));
    }
    // Each new vertical stroke swaps between arm values 1 and 2. The animator value follows
    // gradually, so the change of arm is blended.
    auto switchArm = [&] { armToClimbWithTarget = armToClimbWithTarget == 1 ? 2.0f : 1.0f; };
    if (v > 0 && moving && !blockedAbove) {
      animator->SetSpeed(playback);
      if (climbSpeedVerticalTarget <= 0 || currentClimbSpeed < 0.1f) {
        animator->CrossFade("Climbing", 0.5f, -1, 0);
        switchArm();
      }
      climbSpeedVerticalTarget = 1;
    } else if (v < 0 && moving && downClimbAllowed && !blockedBelow) {
      animator->SetSpeed(playback);
      if (climbSpeedVerticalTarget >= 0 || currentClimbSpeed < 0.1f) {
        animator->CrossFade("Climbing", 0.5f, -1, 0);
        switchArm();
      }
      climbSpeedVerticalTarget = -1;
    } else {
      animator->SetFloat("climbSpeedVertical",
                         Lerp(animator->GetFloat("climbSpeedVertical"), 0, dt * 15));
    }
    animator->SetFloat("armToClimbWith",
                       Lerp(animator->GetFloat("armToClimbWith"), armToClimbWithTarget, dt * 15));
    if (moving) {
      if (v != 0 && currentClimbVertically && verticalClimbStarted && (!blockedAbove || v < 0) &&
          (!blockedBelow || v > 0))
        animator->SetFloat("climbSpeedVertical", Lerp(animator->GetFloat("climbSpeedVertical"),
                                                      climbSpeedVerticalTarget, dt * 15));
      if (h != 0 && currentClimbHorizontally && !locked && sidePasses)
        animator->SetFloat("climbSpeedHorizontal", Lerp(animator->GetFloat("climbSpeedHorizontal"),
                                                        climbSpeedHorizontalTarget, dt * 15));
    } else {
      animator->SetFloat("climbSpeedVertical", 0);
      animator->SetFloat("climbSpeedHorizontal", 0);
    }
    // The pull-up set its own playback speed. The first step after it puts back 1, and this comes
    // last so that it overrides the climbing playback set above.
    if (pullUpAnimationStarted) {
      animator->SetSpeed(1);
      pullUpAnimationStarted = false;
    }
    return;
  }
  // Reached only during a pull-up. The flag lets the animation start once and not from the
  // beginning at every step.
  if ((animator->GetFloat("climbState") == 0 && AnimatorInState("Climbing")) ||
      pullUpAnimationStarted)
    return;
  animator->SetSpeed(onWallOrClimbing ? std::fabs(currentPullUpSpeed * 0.25f)
                                      : currentPullUpSpeed * 0.25f);
  animator->SetFloat("climbState", 0);
  animator->CrossFade("Climbing", 0, -1, 0);
  pullUpAnimationStarted = true;
}
