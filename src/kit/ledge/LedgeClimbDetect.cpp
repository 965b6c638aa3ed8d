// The ledge climber's detection phases: the probe basis, the grab-state flags and the ledge ahead,
// the side blocking chains, the climbable top, the ledge tilt and the ground contact, and the
// collider measurement they cast from.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/KitProbes.h"
#include "kit/ledge/LedgeClimbController.h"
#include "kit/ledge/LedgeClimbProbes.h"

using engine::Vector3;

namespace {
// The window in which a ledge top reads as a wall and ends the front test without a fallback.
bool WallWindow(float angle) {
  return angle > 89 && angle < 91;
}
}  // namespace

// The scaled axes and offsets computed here are directions, not points. The detection phases add
// them to a freshly read position, so a phase that moves the character mid-step shifts the later
// probes with it without a rebuild.
void LedgeClimbController::BuildProbeBasis() {
  stepsSinceContact += 1;
  paddedOnLedgeHeight = onLedgeHeight + 0.06f;
  scaledHeight = overallScaleOfDetectors.height;
  scaledLength = overallScaleOfDetectors.length * 0.77f;
  scaledWidth = overallScaleOfDetectors.width * 0.77f;
  const Basis b = Pose();
  const OverallPositionOfDetectors& o = overallPositionOfDetectors;
  detectorOffset = b.u * o.upDistance + b.f * o.forwardDistance + b.r * o.sideDistance;
  // Lowers the hand level by the same tenth of the padded height that FrontChain adds to hangY
  // when it places a hanging character. For an upright character the two cancel, so raising
  // onLedgeHeight lifts the body without moving the probes off the ledge.
  ledgeDetectorOffset = b.u * o.upDistance - b.u * paddedOnLedgeHeight / 10 +
                        b.f * o.forwardDistance + b.r * o.sideDistance;
  // Scales slightly faster than the height itself: a height of 1 gives a factor of 1, a height of
  // 2 gives 2.25.
  scaledMovingDetectorsUp = movingDetectorsUpOffset * (scaledHeight + (scaledHeight - 1) * 0.25f);
  scaledUp = b.u * scaledHeight;
  scaledForward = b.f * scaledLength;
  scaledRight = b.r * scaledWidth;

  wallInFrontUp = scaledUp * (wallInFrontHeight + 1);
  surfaceForward = scaledForward * (switchSurfaceLength + 1);
  firstNoSurfaceForward = scaledForward * (switchSurfaceLength + firstNoSurfaceLength + 1);
  secondNoSurfaceForward = scaledForward * (switchSurfaceLength + secondNoSurfaceLength + 1);
  thirdNoSurfaceForward = scaledForward * (switchSurfaceLength + thirdNoSurfaceLength + 1);
  // The fraction grows with the width settings but stays below the full span: n = 0 gives 1/2, n =
  // 1 gives 2/3. Left spans are subtracted where they are used, so their forward offset goes in
  // with a minus sign and ends up pointing forward on both sides.
  const auto span = [&](Vector3 s, float width, float sign) {
    const float n = noSurfaceWidth + width;
    return (scaledRight * 2.67f + s + switchSurfaceForwardOffset * sign) * (n + 1) / (n + 2);
  };
  firstLeftSwitchSide = span(firstSwitchPointOffset, firstNoSurfaceWidth, -1);
  firstRightSwitchSide = span(firstSwitchPointOffset, firstNoSurfaceWidth, 1);
  secondRightSwitchSide = span(secondSwitchPointOffset, secondNoSurfaceWidth, 1);
  secondLeftSwitchSide = span(secondSwitchPointOffset, secondNoSurfaceWidth, -1);
  thirdRightSwitchSide = span(thirdSwitchPointOffset, thirdNoSurfaceWidth, 1);
  thirdLeftSwitchSide = span(thirdSwitchPointOffset, thirdNoSurfaceWidth, -1);

  landingEffect = walkingOffLedgeDetectors.jumpLandingEffect;
  // Starts the step with an empty hit record, because some phases read probeHit without checking
  // that their own last cast hit anything.
  probeHit = {};
}

void LedgeClimbController::UpdateGrabStateFlags() {
  CurrentStatesOfVariables& cs = currentStatesOfVariables;
  // Ledge grab possible: no ground close under the hang point.
  bool probesRan = false, allMissed = false;
  // With neither flag set no line is cast, and the result falls through to the branch that reports
  // a grab only while already hanging.
  if (climbableTopCentre || ledgeDetected) {
    probesRan = true;
    const Vector3 p = Position();
    // The place the body would hang: the current x and z with the stored hang height. The three
    // lines run from above the character to a third of its scaled height below that place, so
    // ground or water in between rules the grab out.
    const Vector3 v{p.x, hangY + paddedOnLedgeHeight / 10, p.z};
    const Vector3 from = p + detectorOffset + scaledUp;
    const Vector3 to = v + detectorOffset - scaledUp / 3 + groundDistanceUpOffset;
    const Vector3 side = scaledRight / 4 + groundDistanceSideOffset;
    allMissed = !Line(from, to, MaskPlusWater()) &&
                !Line(from - side, to - side, MaskPlusWater()) &&
                !Line(from + side, to + side, MaskPlusWater());
  }
  if (probesRan && allMissed) {
    cs.ledgeGrabPossible = true;
  } else {
    cs.ledgeGrabPossible = grabbedOn;
    // Re-arms grabbing back on for a free character when the grab probes did not run or one of
    // them hit. The flag is left alone when all three are clear.
    if (!grabbedOn) canGrabBackOn = true;
  }
  // Climb up possible.
  cs.climbUpPossible = false;
  // All three tops must be climbable before the headroom is tested, so a ledge narrower than the
  // hands' spread gives no climb. The line then rises from 1 to 2.5 scaled heights above hand
  // level, plus the configured headroom.
  if (climbableTopCentre && climbableTopLeft && climbableTopRight) {
    const Vector3 h = Position() + ledgeDetectorOffset;
    cs.climbUpPossible =
        !Line(h + scaledUp, h + scaledUp * 2.5f + climbHeadroomUpOffset, MaskPlusWater());
  }
  // Two independent ways to allow the move: a confirmed target with an unblocked side, or the
  // absence of all four obstacles (steep side, blocked turn, near ground, ledge top met on a
  // stall). The first overrides the second.
  cs.leftMovementPossible =
      (canMoveLeft && leftSideUnblocked) ||
      (!leftSideSteep && !leftTurnBlocked && !leftGroundNear && !leftLedgeTopOnStall);
  cs.rightMovementPossible =
      (canMoveRight && rightSideUnblocked) ||
      (!rightSideSteep && !rightTurnBlocked && !rightGroundNear && !rightLedgeTopOnStall);
  cs.currentlyOnLedge = grabbedOn;
  // The order of these two lines matters: a climb over can still have grabbedOn set, and then the
  // later line must win.
  if (grabbedOn || turnBack || back2) canGrabBackOn = false;
  if (climbingOver) canGrabBackOn = true;
}

// Heights are in scaled heights above hand level. A1 and A5 share a top at 2.2, for ledges with
// open space above; B3 starts at 1.5, for ledges below a platform. Both descend to 0.8. A hang
// puts the ledge about 1.25 above hand level, inside both ranges, so a held ledge is found again
// in the next step.
LedgeClimbController::FrontLines LedgeClimbController::FrontProbeLines(Vector3 shift) const {
  const Basis b = Pose();
  const Vector3 l = b.p + ledgeDetectorOffset + shift;
  const Vector3 U = scaledUp, F = scaledForward;
  const float k = ledgeTopProbeHeight;
  const Vector3 led = ledgeUpOffset + ledgeForwardOffset;
  const Vector3 rod = rodLedgeUpOffset + rodLedgeForwardOffset;
  FrontLines f;
  f.a1From = l + U * 1.5f + F / 1.75f + underPlatformSurfaceLevelUpOffset;
  f.a1To = l + U * 2.2f + F / 1.75f + surfaceLevelUpOffset;
  f.a2From = l + U * 2.2f + surfaceLevelUpOffset;
  f.a3From = l + U * 1.5f + underPlatformSurfaceLevelUpOffset;
  f.a3To = f.a3From + F / 1.7f;
  f.a4From = l - F * 0.05f;
  f.a4To = f.a4From + U * 1.5f + grabHeadroomUpOffset;
  f.a5To = l + U * 0.8f + F / 1.75f;
  f.b3From = l + U * 1.5f + F / 1.7f + underPlatformSurfaceLevelUpOffset;
  f.b3To = l + U * 0.8f + F / 1.7f;
  // ledgeTopProbeHeight (k) raises the start and moves it forward while reducing the share of the
  // ledge offset: 0.65 of it at k = 0, 0.06 at k = 1. The end point always takes the full offset,
  // so the line tilts.
  f.fallFrom = l + U * 1.4f + F / 1.52f + led * (0.65f - 0.59f * k) + rod +
               b.f * (0.14f * k * scaledLength) + b.u * (k * scaledHeight);
  f.fallTo = l + U * 0.8f + F / 1.75f + led + rod;
  return f;
}

// One chain of the front test (and of the side tests, which shift every point): A1..A5 then
// B1..B3. Returns whether the front test ended (so no fallback runs).
bool LedgeClimbController::FrontChain(Vector3 shift, bool side, bool& flag) {
  const FrontLines f = FrontProbeLines(shift);
  // Water counts as an obstacle in the clearance lines, but the lines that look for the ledge
  // itself use the plain collision mask, so a water surface is not taken for a ledge unless that
  // mask includes it.
  const uint32_t plus = MaskPlusWater();

  // Returns 0: chain failed, 1: flag set / test ended, 2: window (front: ended, flag false).
  const auto accept = [&]() -> int {
    const float angle = kit::Steepness(probeHit.normal);
    // A refused surface does not end the test: after chain A the caller still tries chain B.
    if (angle > ledgeAngleLimit) return 0;
    if (side) {
      if (!WallWindow(angle)) flag = true;
      return 1;
    }
    // Reached only when ledgeAngleLimit is above 89, since the check above has already refused
    // steeper angles; the default of 25 never gets here.
    if (WallWindow(angle)) {
      flag = false;
      return 1;
    }
    // If the separately measured top is too steep, the test still ends, but the flag and hangY
    // keep their earlier values.
    if (ledgeAngleLimit >= ledgeSurfaceAngle) {
      flag = true;
      // A ledge at y = 10 with a scaled height of 1 gives hangY 8.75, and with onLedgeHeight 0 the
      // body is set to 8.756. Doing this on each accepted hit keeps a hanging character level with
      // a ledge whose height changes.
      hangY = probeHit.point.y - 1.25f * scaledHeight;
      const float y = hangY + paddedOnLedgeHeight / 10;
      if (grabbedOn && y != 0) {
        const Vector3 p = Position();
        SetPosition({p.x, y, p.z});
      }
    }
    return 1;
  };

  // Chain A (the side tests cast S1 = A1, S2 = A4, S3 = A5).
  bool toB = Line(f.a1From, f.a1To, plus);
  // toB means that something is in the way, so one hit is enough to give up chain A and the
  // remaining lines are skipped.
  if (!toB && !side) toB = Line(f.a2From, f.a1To, plus) || Line(f.a3From, f.a3To, plus);
  if (!toB) toB = Line(f.a4From, f.a4To, plus);
  if (!toB) {
    if (Line(f.a1To, f.a5To) && accept()) return true;
  }
  // Chain B (T1 = A4, T2 = B3 for the sides).
  if (Line(f.a4From, f.a4To, plus)) return false;
  if (!side && Line(f.a3From, f.a3To, plus)) return false;
  if (Line(f.b3From, f.b3To) && accept()) return true;
  return false;
}

void LedgeClimbController::DetectLedgeInFront() {
  const Basis b = Pose();
  // Ledge top angle, straight down ahead of the hands.
  const Vector3 from = b.p + scaledMovingDetectorsUp * 2 + ledgeDetectorOffset + scaledUp * 2.5f +
                       scaledForward / 1.75f;
  // A miss reads as 90 degrees, so with the default limit of 25 a missing top is treated like a
  // wall.
  ledgeSurfaceAngle =
      Ray(from, -scaledUp * 0.9f, 5, kit::WithoutLayer(collisionLayers, kit::kWaterLayer))
          ? kit::Steepness(probeHit.normal)
          : 90;

  if (!FrontChain({}, false, ledgeDetected)) {
    ledgeDetected = false;
    // Only a free character gets an estimated height; in the other states hangY must survive a
    // missed probe. The estimate does not set ledgeDetected. With no usable top it is one scaled
    // height below the character: y = 3 and height 1 give 2.
    if (!grabbedOn && !climbingOver && !turnBack && !back2) {
      const FrontLines f = FrontProbeLines();
      if (Line(f.fallFrom, f.fallTo) && ledgeAngleLimit >= ledgeSurfaceAngle)
        hangY = probeHit.point.y - 1.25f * scaledHeight;
      else
        hangY = Position().y - scaledHeight;
    }
  }
  // Runs after the front chain, which may just have moved the character, so these lines start from
  // the corrected height.
  for (const float s : {-1.0f, 1.0f}) {
    bool& flag = s < 0 ? leftLedgeDetected : rightLedgeDetected;
    if (!FrontChain(scaledRight * (0.1f * s), true, flag)) flag = false;
  }
}

// ---------------------------------------------------------------- side blocking

void LedgeClimbController::ProbeSideBlocking() {
  for (const float s : {-1.0f, 1.0f}) {
    const Vector3 h = Position() + ledgeDetectorOffset;
    const Vector3 r = scaledRight;
    bool unblocked;
    const Vector3 m1From = h + scaledUp + r * s / 10;
    const bool m1 = Line(m1From, h + scaledUp * 2 + scaledForward / 1.7f + r * s / 4 +
                                     midSideWallForwardOffset + midSideWallSideOffset * s);
    const bool m2 = !m1 && Line(m1From, h + scaledUp * 2 + r * s + sideWallSideOffset * s);
    // Nothing beside the hands is the simple case. After a hit, the side still counts as unblocked
    // if the higher forward line is clear, something lies overhead, and the last line hits it:
    // there a hit means yes.
    if (!m1 && !m2) {
      unblocked = true;
    } else {
      const Vector3 side = r * s / 4 + frontSideBlockageUpOffset + frontSideBlockageSideOffset * s;
      const Vector3 m3From = h + scaledUp * 1.5f + side;
      if (Line(m3From, h + scaledUp * 1.5f + scaledForward * 1.2f + r * s / 4 +
                           frontSideBlockageForwardOffset + frontSideBlockageUpOffset +
                           frontSideBlockageSideOffset * s)) {
        unblocked = false;
      } else if (!Ray(Position() + scaledMovingDetectorsUp * 2 + ledgeDetectorOffset +
                          scaledUp * 1.5f + scaledForward / 1.6f + r * s / 4,
                      scaledUp, 2, MaskPlusWater())) {
        unblocked = false;
      } else {
        const Vector3 base = frontSideBlockageUpOffset + frontSideBlockageSideOffset * s +
                             aboveHeadPlatformForwardOffset;
        unblocked = Line(h + scaledUp * 1.5f + scaledForward / 1.6f + r * s / 4 + base,
                         h + scaledUp * 2.2f + scaledForward / 1.25f + r * s / 4 + base +
                             aboveHeadPlatformUpOffset,
                         MaskPlusWater());
      }
    }
    (s < 0 ? leftSideUnblocked : rightSideUnblocked) = unblocked;
  }
  for (const float s : {-1.0f, 1.0f}) {
    bool& flag = s < 0 ? leftTurnBlocked : rightTurnBlocked;
    if (grabbedOn && !Switching()) {
      const Vector3 h = Position() + ledgeDetectorOffset;
      const Vector3 r = scaledRight;
      bool allHit = true;
      for (const float k : ledge::kTurnProbeHeights) {
        const Vector3 up = scaledUp * k + sideWallTurnUpOffset;
        if (!Line(h + up + r * s / 10, h + up + r * (s * 1.35f) + sideWallTurnSideOffset * s)) {
          allHit = false;
          break;
        }
      }
      // A turn is blocked when a wall is met at every probe height and neither downward line finds
      // a ledge on it to hold.
      if (allHit) {
        const Vector3 wall = sideWallTurnUpOffset + sideWallTurnSideOffset * s;
        const Vector3 t5 = r * s + wall + secondTurnLedgeSideOffset * s;
        const Vector3 t6 = r * s / 1.5f + wall + firstTurnLedgeSideOffset * s;
        if (!Line(h + scaledUp * 1.75f + t5, h + scaledUp * 0.8f + t5, MaskPlusWater()) &&
            !Line(h + scaledUp * 1.75f + t6, h + scaledUp * 0.8f + t6, MaskPlusWater())) {
          flag = true;
          continue;
        }
      }
    }
    // Failing the test above does not clear the flag by itself. It keeps its last value until the
    // hit record left in probeHit is no steeper than ledgeAngleLimit.
    if (kit::Steepness(probeHit.normal) <= ledgeAngleLimit) flag = false;
  }
}

// ---------------------------------------------------------------- climbable top

void LedgeClimbController::DetectClimbableTop() {
  const Basis b = Pose();
  const Vector3 d = b.p + detectorOffset;
  const Vector3 n = (b.u + nonLedgeSurfaceUpOffset) * scaledHeight;
  // Something at shin level with both higher lines clear is a step to walk over, not a ledge to
  // climb. The early return leaves climbTopPoint as it was.
  if (Line(d + n * 0.3f, d + n * 0.1f + scaledForward + nonLedgeSurfaceForwardOffset,
           MaskPlusWater()) &&
      !Line(d + n * 0.6f, d + n * 0.6f + scaledForward / 2.5f + nonLedgeSurfaceForwardOffset) &&
      !Line(d + n * 0.8f, d + n * 0.8f + scaledForward / 2.3f + nonLedgeSurfaceForwardOffset) &&
      !grabbedOn) {
    // Only a low step ahead of a free character.
    climbableTopCentre = climbableTopLeft = climbableTopRight = false;
    return;
  }
  const Vector3 rod = rodLedgeUpOffset + rodLedgeForwardOffset;
  const float sides[3] = {0, -0.25f, 0.25f};
  bool* flags[3] = {&climbableTopCentre, &climbableTopLeft, &climbableTopRight};
  for (int i = 0; i < 3; ++i) {
    const Vector3 h = Position() + ledgeDetectorOffset;
    const Vector3 side = scaledRight * sides[i];
    const Vector3 c1To = h + scaledUp * 2.5f + scaledForward / 1.25f + rod + side;
    bool f = false;
    // The path over the edge must be open first: up and forward from the body, then further
    // forward and slightly down. Only then is the fallback line cast to find the top, judged by
    // the one angle DetectLedgeInFront measured ahead of the centre.
    if (!Line(h + scaledUp + side, c1To) &&
        !Line(c1To, h + scaledUp * 2.25f + scaledForward + rod + side)) {
      const FrontLines c3 = FrontProbeLines(side);
      f = Line(c3.fallFrom, c3.fallTo) && ledgeAngleLimit >= ledgeSurfaceAngle;
    }
    // Must be read before the next pass casts again and overwrites probeHit.
    if (i == 0 && f) climbTopPoint = probeHit.point;
    *flags[i] = f;
  }
}

// ---------------------------------------------------------------- tilt and ground

void LedgeClimbController::MeasureTiltAndGround() {
  const Basis b = Pose();
  // Without a ledge on both sides, or during a switch jump, the last tilt is kept.
  if (leftLedgeDetected && rightLedgeDetected && !Switching()) {
    const Vector3 h = b.p + ledgeDetectorOffset;
    bool hit = Line(h + scaledUp * 1.5f + scaledForward / 1.7f + underPlatformSurfaceLevelUpOffset,
                    h + scaledUp * 0.8f + scaledForward / 1.7f);
    if (!hit)
      hit = Line(h + scaledUp * 2.2f + scaledForward / 1.75f + surfaceLevelUpOffset,
                 h + scaledUp * 0.8f + scaledForward / 1.75f);
    if (hit) {
      // A level ledge has its normal at 90 degrees to the character's right, so a reading of 100
      // means a tilt of 10. Unless snapping is on, a 0.02 s step closes 12 percent of the
      // difference.
      const float a = Vector3::Angle(b.r, probeHit.normal);
      if (snapLedgeTiltOnHang)
        ledgeTiltAngle = a - 90;
      else
        ledgeTiltAngle = engine::Lerp(ledgeTiltAngle, a - 90, engine::Time::DeltaTime() * 6);
    }
  }
  // Without any collider there is nothing to stand on: not grounded.
  bool grounded = false;
  if (const engine::Collider* c = GetComponent<engine::Collider>()) {
    // Starts 0.1 above the collider's lowest point so that the ray does not begin inside the
    // floor. With the default distance of 0.2 it reaches 0.1 below the feet.
    const Vector3 o{b.p.x, c->GetBounds().Min().y + 0.1f, b.p.z};
    for (const ledge::GroundRay& g : ledge::kGroundRays) {
      if (Ray(o + b.f * g.f + b.r * g.r, Vector3::Down(), maxGroundedDistance)) {
        grounded = true;
        break;
      }
    }
  }
  currentStatesOfVariables.grounded = grounded;
}

// ---------------------------------------------------------------- collider measurement

void LedgeClimbController::MeasurePlayerCollider() {
  const engine::Transform& t = GetTransform();
  const Vector3 scale = t.LocalScale();
  const Vector3 fs = t.Forward() * scale.z;
  const Vector3 us = t.Up() * scale.y;
  const auto place = [&](Vector3 c, float forward, float up) {
    colliderCenterPoint = c;
    colliderBackPoint = c - fs * forward;
    colliderFrontPoint = c + fs * forward;
    colliderBottomPoint = c - us * up;
    colliderTopPoint = c + us * up;
  };
  // An enabled character controller takes precedence over a rigidbody's colliders. With neither,
  // the points stay as they were.
  if (engine::CharacterController* cc = EnabledCapsule()) {
    place(cc->GetBounds().center, cc->Radius(), cc->Height() * 0.5f);
  } else if (Body()) {
    // A body with no collider at all keeps the last measurement.
    if (const engine::Collider* any = GetComponent<engine::Collider>()) {
      const Vector3 c = any->GetBounds().center;
      // Set before the shape is known: a collider that is not a capsule, sphere or box updates the
      // centre alone.
      colliderCenterPoint = c;
      if (const auto* cap = GetComponent<engine::CapsuleCollider>())
        place(c, cap->Radius(), cap->Height() * 0.5f);
      else if (const auto* sph = GetComponent<engine::SphereCollider>())
        place(c, sph->Radius(), sph->Radius());
      else if (const auto* box = GetComponent<engine::BoxCollider>())
        place(c, box->Size().z * 0.5f, box->Size().y * 0.5f);
    }
  }
  // For a measured shape this is its half depth times the local z scale: radius 0.5 at scale 2
  // gives 1.
  colliderHalfDepth = Vector3::Distance(colliderCenterPoint, colliderFrontPoint);
}
