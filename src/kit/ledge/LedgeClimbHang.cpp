// The ledge climber's grab and release: the climb checks that arm a grab or a climb over,
// letting go, climbing over onto the top and the handling of a shimmy that stalls.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/KitProbes.h"
#include "kit/ledge/LedgeClimbController.h"
#include "kit/ledge/LedgeClimbProbes.h"
#include "kit/movement/PlayerController.h"

using engine::Input;
using engine::Quaternion;
using engine::Vector3;

namespace {
// Added once per ClimbOverLedge call, so climbOverTime counts calls and not elapsed time: 50 calls
// make 1.0, however long a frame lasts.
constexpr float kClimbTimerStep = 0.02f;
constexpr float kAngleSteady = 0.1f;  // degrees: a rotation this close to the last one is steady
}  // namespace

// ---------------------------------------------------------------- climb checks

void LedgeClimbController::CheckClimbUp() {
  const bool grounded = currentStatesOfVariables.grounded;
  const float rawH = Input::GetAxisRaw("Horizontal"), rawV = Input::GetAxisRaw("Vertical");
  // Steps 1 to 3 need a raw axis off zero. With the stick at rest, requests already set stay set
  // and jumpOffSpaceBelow keeps its last result; step 4 still runs.
  if (rawH != 0 || rawV != 0) {
    const Basis b = Pose();
    const Vector3 d = b.p + detectorOffset;
    const Vector3 U = scaledUp, F = scaledForward, R = scaledRight;
    // 1. Grab back on, falling past a ledge.
    const PlayerController* pc = GetComponent<PlayerController>();
    if (!grounded && canGrabBackOn && !turnBack && !back2 && (!pc || !pc->climbableWallInFront)) {
      // The end point takes its height from hangY and not from the character, while the lines
      // start at the character. A hit on one of the three, at the centre or to either side, means
      // ground is near and rules out the grab.
      const Vector3 y{b.p.x, hangY + (onLedgeHeight + 0.06f) / 10, b.p.z};
      const Vector3 to = y + detectorOffset - U / 3 + groundDistanceUpOffset;
      const Vector3 side = R / 4 + groundDistanceSideOffset;
      const Vector3 from = d + U;
      const bool ground = Line(from, to, MaskPlusWater()) ||
                          Line(from - side, to - side, MaskPlusWater()) ||
                          Line(from + side, to + side, MaskPlusWater());
      bool falling = false;
      if (!ground) {
        if (engine::CharacterController* cc = EnabledCapsule(); cc && cc->Velocity().y <= 0)
          falling = true;
        else if (Body() && !bodyRising)
          falling = true;
      }
      bool arm = false;
      if (falling) {
        if (climbableTopCentre || ledgeDetected) {
          arm = true;
        } else if (Body() && grabbedOn && !Switching()) {
          const Vector3 base = b.p + scaledMovingDetectorsUp + ledgeDetectorOffset;
          for (const float s : {1.0f, -1.0f}) {
            const Vector3 side2 = R * s / 2 + frontLedgeTopForwardOffset;
            if (Line(base + U * 2.7f + F / 1.25f + side2, base + U * 0.5f + F / 1.75f + side2)) {
              arm = true;
              break;
            }
          }
        }
      }
      // While a grab is pending, grabPoint is left alone, so later steps of the same fall cannot
      // move it.
      if (arm && !pendingGrab) {
        grabPoint = b.p + ledgeDetectorOffset;
        pendingGrab = true;
      }
    }
    // 2. Room to jump off a ground ledge.
    jumpOffSpaceBelow = false;
    // The percentage becomes a stick magnitude: 75 asks for 0.75. Both lines must then be free,
    // the near one at about 0.26 of F and the far one at about 0.68; a larger jumpBelowUpOffset
    // demands a deeper drop.
    if (grounded && walkingOffLedgeDetectors.allowJumpingOffLedges &&
        moveInput.Magnitude() >= walkingOffLedgeDetectors.inputPercentageNeededToJump / 100 &&
        walkOffJumpAllowed) {
      jumpOffSpaceBelow =
          !Line(d + F / 3.8f + U / 2 + grabBackBelowForwardOffset,
                d + F / 3.8f - U / 2 - jumpBelowUpOffset + grabBackBelowForwardOffset) &&
          !Line(d + F / 1.48f + U / 2 + grabBackFrontSpaceOffset,
                d + F / 1.48f - U / 2 + grabBackFrontSpaceOffset - jumpBelowUpOffset);
    }
    // 3. Climb over.
    const ClimbingDetectors& c = climbingDetectors;
    // A released stick lets the check run; a held one passes only for the automatic climb on the
    // ground, outside a hang. climbInputHeld is still the previous call's value here, because step
    // 4 comes later.
    const bool runs =
        !climbInputHeld || (c.automaticallyClimbOverGroundLedgeIfColliding && grounded &&
                            c.allowClimbingOverLedgesIfOnGround && !grabbedOn);
    if (runs && climbableTopCentre && climbableTopLeft && climbableTopRight && !turnBack &&
        !back2) {
      const Vector3 h = b.p + ledgeDetectorOffset;
      if (!Line(h + U, h + U * 2.5f + climbHeadroomUpOffset, MaskPlusWater())) {
        if (grabbedOn) {
          if (rawV >= 0.5f && c.allowClimbingOverLedgesIfInAir) climbOverRequested = true;
        } else if (c.allowClimbingOverLedgesIfOnGround) {
          climbOverRequested = true;
        }
      }
    }
  }
  // 4. The stick must come back between two climb overs.
  const float m = moveInput.Magnitude();
  // With a = 1.0, m = 0.7 lies under 0.8 and frees the latch, while m = 0.9 holds it. With a = 0.1
  // neither test can apply, so the vertical axis decides at 0.5. A sideways push of 0.25 or more
  // is tested first and holds the latch even when the setting waives the return.
  const float a = std::fabs(freeMoveInputMagnitude);
  if (std::fabs(Input::GetAxis("Horizontal")) >= 0.25f)
    climbInputHeld = true;
  else if (climbingDetectors.climbOverLedgesWithoutLettingGoOfJoystickFirst)
    climbInputHeld = false;
  else if (m < a - 0.2f)
    climbInputHeld = false;
  else if (a > 0.2f)
    climbInputHeld = true;
  else
    climbInputHeld = Input::GetAxis("Vertical") >= 0.5f;
}

// ---------------------------------------------------------------- letting go

void LedgeClimbController::LetGoOfLedge() {
  const Basis b = Pose();
  const Vector3 h = b.p + ledgeDetectorOffset;
  const Vector3 U = scaledUp, F = scaledForward, R = scaledRight, M = scaledMovingDetectorsUp;
  ledgeLost = false;
  // The ledge counts as lost until one wall ray hits. During a turn the rays are skipped and the
  // ledge counts as kept.
  if (grabbedOn && turnMode == 0) {
    ledgeLost = true;
    for (const ledge::RayProbe& r : ledge::kWallRays) {
      const Vector3 origin = h + U * r.origin.u + M * r.origin.m;
      const Vector3 dir = F * r.dir.f + R * r.dir.r + (U + M) * r.dir.um;
      if (Ray(origin, dir, r.length)) {
        ledgeLost = false;
        break;
      }
    }
  }
  const bool switching =
      (ledgeSwitchInProgress || switchJumpArcActive) && ledgeSwitchingDetectors.allowLedgeSwitching;
  bool release = false;
  // A hang that is still rotating is not dropped here: 0.05 degrees since lastRotation passes as
  // steady, 0.5 does not.
  if (!ledgeDetected && !climbableTopCentre && !canMoveLeft && !canMoveRight && grabbedOn &&
      !switching && Quaternion::Angle(lastRotation, GetTransform().Rotation()) <= kAngleSteady) {
    release = true;  // idle with no ledge ahead
  } else if (Input::GetButtonDownForStep("Jump") && (grabbedOn || climbingOver)) {
    // climbingOver is tested as well because ClimbOverLedge clears grabbedOn on its first step;
    // with grabbedOn alone, Jump could not break off a climb.
    release = true;
  } else {
    if (!ledgeLost) {
      if (!grabbedOn || turnBack || back2) return;
      // The hang is blocked when the space below the hands holds something.
      const Vector3 to = Vector3{b.p.x, hangY + paddedOnLedgeHeight / 10, b.p.z} + detectorOffset -
                         U / 4.01f + groundDistanceUpOffset;
      if (!Line(b.p + detectorOffset + U, to)) return;
    }
    if (Switching()) return;
    release = true;
  }
  if (release) ReleaseLedge(!ledgeLost);
}

// ---------------------------------------------------------------- climbing over

void LedgeClimbController::ClimbOverLedge() {
  // Two flags hold the phase: climbOverRequested marks the rise, climbingOver without it marks the
  // move onto the top. With neither set, the timer and the parent capture are reset so that the
  // next climb starts afresh.
  if (climbOverRequested) {
    climbingOver = true;
  } else if (!climbingOver) {
    climbOverTime = 0;
    climbOverParentCaptured = false;
    return;
  }
  climbOverTime += kClimbTimerStep;
  ApplyGrabScripts();

  const Vector3 rod = rodLedgeUpOffset + rodLedgeForwardOffset;
  if (grabbedOn) {
    const Vector3 h = Position() + ledgeDetectorOffset;
    // Runs once per climb, since grabbedOn is cleared below. On a miss, or in a climb that did not
    // start from a hang, climbTopPoint keeps the value it had.
    if (Line(
            h + scaledUp * 2.5f + scaledForward / 1.25f + rod,
            h + scaledUp * 0.8f + scaledForward / 1.75f + ledgeUpOffset + ledgeForwardOffset + rod))
      climbTopPoint = probeHit.point;
    grabbedOn = false;
  }
  if (const engine::Transform* parent = GetTransform().Parent()) {
    if (!climbOverParentCaptured) {
      parentPositionAtCapture = parent->Position();
      climbTopPointAtCapture = climbTopPoint;
      climbOverParentCaptured = true;
    }
    // The top point follows a moving parent. Captured at x = 10 with the parent at 2, it becomes
    // 13 once the parent is at 5. Starting from the captured pair on each step keeps the shifts
    // from adding up twice.
    climbTopPoint = climbTopPointAtCapture + (parent->Position() - parentPositionAtCapture);
  } else {
    climbOverParentCaptured = false;
  }
  const float pull = climbingDetectors.pullUpSpeed;
  // Bounds a climb that cannot reach its goal. With pull 4 and onLedgeHeight 1.84, 1.9 / 19 takes
  // off a tenth and the limit is 4 * 0.25 * 0.9 = 0.9, about 45 calls.
  const float timeout = std::fabs(pull * 0.25f * ((0 - (onLedgeHeight + 0.06f)) / 19 + 1));
  const float reach = scaledHeight * 0.2f;
  const float dt = engine::Time::DeltaTime();
  const auto moveTowards = [&](Vector3 goal) {
    const Vector3 dir = ((goal - Position()) + detectorOffset).Normalized();
    shimmyVelocity = dir * pull * scaledHeight;
    MoveBy(shimmyVelocity * dt);
  };
  bool secondLeg = !climbOverRequested;
  if (climbOverRequested) {
    const Vector3 p = Position();
    const Vector3 g1{p.x, climbTopPoint.y + scaledUp.y / 10, p.z};
    moveTowards(g1);
    // A body's move lands in the next simulation step; the test reads where it is now.
    if (Vector3::Distance(Position(), g1) <= reach || climbOverTime > timeout) {
      // Dropping the request here lets the forward leg start in the same call. After a timeout the
      // finish test below passes too, so the climb ends at once.
      pendingGrab = climbOverRequested = grabbedOn = false;
      secondLeg = true;
    }
  }
  if (secondLeg && !climbOverRequested) {
    GetTransform().SetEulerAngles({0, GetTransform().EulerAngles().y, 0});
    moveTowards(climbTopPoint + scaledForward / 10);
  }
  const float d2 =
      Vector3::Distance(Position() + detectorOffset, climbTopPoint + scaledForward / 10);
  if (d2 <= reach || climbOverTime > timeout) {
    GiveBackGrabScripts(climbingOver);
    if (dustEffect) {
      if (engine::GameObject* dust = GetScene().Instantiate(*dustEffect)) {
        const engine::Quaternion own = dust->GetTransform().Rotation();
        dust->GetTransform().SetPositionAndRotation(Position() + Vector3{0, 0.05f, 0}, own);
      }
    }
    climbingOver = false;
    climbOverRequested = false;
  }
}

// ---------------------------------------------------------------- shimmy stalls

void LedgeClimbController::ResolveShimmyStall() {
  const CurrentStatesOfVariables& cs = currentStatesOfVariables;
  const auto h = [] { return Input::GetAxisRaw("Horizontal"); };
  if (rightSideUnblocked || (h() < 0 && cs.leftMovementPossible)) rightLedgeTopOnStall = false;
  if (leftSideUnblocked || (h() > 0 && cs.rightMovementPossible)) leftLedgeTopOnStall = false;
  if (!shimmyStalled || climbingOver)
    stallLasting = false;
  else if (stepsSinceContact > 25)
    stallLasting = true;

  const auto wallProbe = [&]() {
    const Vector3 d = Position() + detectorOffset;
    // The first hit returns at once, so probeHit still holds that wall's point and normal when the
    // callers read them.
    for (const float k : ledge::kStallWallHeights)
      if (Line(d + scaledUp * k, d + scaledForward / 2 + scaledUp * k)) return true;
    return false;
  };
  // A stick at rest does not gate the checks, but a push towards a side without room does: h() = 1
  // with rightMovementPossible false skips them. A climb over runs them regardless.
  const bool gated = !grabbedOn || Switching() || !(shimmySpeed > 0) ||
                     (h() != 0 && !((h() > 0 && cs.rightMovementPossible) ||
                                    (h() < 0 && cs.leftMovementPossible)));
  if (climbingOver || !gated) {
    bool toWallDistance = false;
    if (climbableTopCentre && climbableTopLeft && climbableTopRight) {
      leftLedgeTopOnStall = rightLedgeTopOnStall = false;
      toWallDistance = true;
    }
    if (!toWallDistance) {
      const Vector3 p = Position();
      const float moved = Vector3::Distance(p, lastStepPosition);
      if (moved > 0.0001f && moved < 0.01f && p.y == lastStepPosition.y) {
        const auto topProbe = [&](float s) {
          const FrontLines f = FrontProbeLines(scaledRight * s / 4);
          return Line(f.fallFrom, f.fallTo) && kit::Steepness(probeHit.normal) <= ledgeAngleLimit;
        };
        if (h() >= 0 && !rightSideUnblocked && ledgeDetected && rightLedgeDetected && topProbe(1))
          rightLedgeTopOnStall = true;
        if (h() <= 0 && !leftSideUnblocked && ledgeDetected && leftLedgeDetected && topProbe(-1))
          leftLedgeTopOnStall = true;
      }
    }
    if (Position() == lastStepPosition) {
      // Measured without height and only while contact is recent; the push off the wall further
      // down reuses this distance.
      if (stepsSinceContact < 5 && wallProbe()) {
        const Vector3 p = Position();
        stallWallDistance =
            Vector3::Distance({probeHit.point.x, 0, probeHit.point.z}, {p.x, 0, p.z});
      }
      if ((h() > 0.1f && cs.rightMovementPossible) || (h() < -0.1f && cs.leftMovementPossible))
        shimmyStalled = true;
    }
    // A turn, a height change above 0.001 or fresh contact after a lasting stall ends the stall.
    // Sideways motion alone does not.
    if (!Quaternion::EqualsNoFlip(GetTransform().Rotation(), lastStepRotation) ||
        std::fabs(Position().y - lastStepPosition.y) > 0.001f ||
        (stallLasting && stepsSinceContact < 2)) {
      shimmyStalled = false;
      stallLasting = false;
    }
    if (EnabledCapsule() && !climbingOver && shimmyStalled) {
      if (ledgeDetected && leftLedgeDetected && rightLedgeDetected && wallProbe()) {
        const float d = stallWallDistance;
        const Vector3 n = probeHit.normal;
        // The divisor reduces to 0.2601 / 0.07, about 3.72, so the offset is roughly 1.035 times d
        // along the normal: d = 0.5 gives about 0.517. A zero d would make the division 0 / 0,
        // hence the separate branch with a fixed share of scaledLength.
        const Vector3 offset =
            d == 0 ? n * scaledLength / 3.5f : n / (d / (d / 0.2601f * 0.07f)) * (d / 0.2601f);
        SetPosition({probeHit.point.x + offset.x, Position().y, probeHit.point.z + offset.z});
      } else if ((Position() == lastStepPosition &&
                  Quaternion::EqualsNoFlip(GetTransform().Rotation(), lastStepRotation)) ||
                 stepsSinceContact < 2) {
        SetPosition(Position() - GetTransform().Forward() / 100);
      }
    } else if (EnabledCapsule() && climbingOver) {
      // A climb that stands still, or one in its rise against a wall angle above 95, is eased back
      // and up, provided contact is recent.
      if (stepsSinceContact < 5 &&
          (Position() == lastStepPosition || (wallNormalAngle > 95 && climbOverRequested))) {
        SetPosition(Position() - GetTransform().Forward() / 25 + GetTransform().Up() / 15);
      }
    }
  }
  // Saved last, after the corrections above. Saved earlier, a nudge made here would look like the
  // character's own motion on the next call and hide a stall.
  lastStepPosition = Position();
  lastStepRotation = GetTransform().Rotation();
}
