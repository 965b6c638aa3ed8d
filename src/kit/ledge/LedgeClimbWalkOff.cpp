// Walking off an edge: the detection that finds the edge being left and the point to hang from,
// the turn back to it, grabbing back on, the jump off instead of the turn, and the jump's flight.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/KitProbes.h"
#include "kit/ledge/LedgeClimbController.h"
#include "kit/movement/PlayerController.h"

using engine::Input;
using engine::Time;
using Vector3 = engine::Vector3;
using Quaternion = engine::Quaternion;

// Handles leaving a ledge from finding the edge to landing or hanging again. DetectWalkOff casts
// around the feet and, through ResolveWalkOff, sets turnBack, one grabBack side flag, the hang
// height and the target rotation, while ProbeTurnBackWall uses that flag to refine the hang point.
// StepTurnBackAndLedgeJump then acts on these: TurnBack either starts a jump by setting
// ledgeJumpVelocity or moves the character to the hang point and raises back2, GrabBackOn turns
// back2 into grabbedOn, and FlyLedgeJump moves and ends the jump. Line and Ray casts share
// probeHit, so a result must be read before the next cast replaces it.
bool LedgeClimbController::WalkOffHitCounts() const {
  if (!probeHit.collider) return false;
  const PlayerController* pc = GetComponent<PlayerController>();
  if (!pc) return true;
  return !kit::HitTagIs(probeHit, pc->climbableTag2) && !pc->fifthTest;
}

// Returns false when the raw stick is at rest: then the turn-back wall probes are skipped too.
bool LedgeClimbController::DetectWalkOff() {
  if (Input::GetAxisRaw("Horizontal") == 0 && Input::GetAxisRaw("Vertical") == 0) return false;
  // From here on the result is true even when no edge is looked for, and these early exits leave
  // the turn flags as they were.
  if (!currentStatesOfVariables.grounded || climbableTopCentre) return true;
  const uint32_t mask = MaskPlusWater();
  const Vector3 U = scaledUp, F = scaledForward, R = scaledRight, D = detectorOffset;
  const auto P = [&] { return Position(); };
  // Front space, then a drop ahead.
  if (Line(P() + D + U / 2, P() + D + U / 2 + F / 1.5f + grabBackFrontSpaceOffset, mask))
    return true;
  if (back2 || grabbedOn || climbingOver) return true;
  const auto dropNear = [&] {
    return Line(P() + D + U / 2 + F / 4 + grabBackBelowForwardOffset,
                P() + D - U * 1.5f + F / 4 + grabBackBelowForwardOffset - grabBackBelowUpOffset,
                mask);
  };
  const auto dropFar = [&] {
    return Line(P() + D + U / 2 + F / 1.5f + grabBackFrontSpaceOffset,
                P() + D - U * 1.5f + F / 1.5f + grabBackFrontSpaceOffset - grabBackBelowUpOffset,
                mask);
  };
  const bool jumpable = jumpOffSpaceBelow && walkingOffLedgeDetectors.allowJumpingOffLedges;
  const bool dropped = !dropNear() && !dropFar();
  if (!dropped && !jumpable) return true;
  // False only when an obstructed drop got this far because jumping is possible. TurnBack may then
  // still start the jump, but it refuses the turn.
  grabBackClear = !dropNear() && !dropFar();

  // s is -1 for left and +1 for right. A level counts when its outward line hits in both
  // directions, and the two lower levels also need the line running back under the edge. That back
  // line is tested at the top level last, whichever level matched. A match at the middle level
  // therefore takes four hits: outward, back, outward reversed, then back at the top level.
  const auto sideFound = [&](float s) {
    const Vector3 b0 = P() + D + grabBackBelowForwardOffset;
    const Vector3 levels[3] = {b0 - U / 10 + firstSideLedgeUpOffset,
                               b0 - U / 2 + secondSideLedgeUpOffset,
                               b0 - U + thirdSideLedgeUpOffset};
    const auto counts = [&](Vector3 a, Vector3 b) {
      return Line(a, b, mask) && WalkOffHitCounts();
    };
    bool level = false;
    for (int k = 0; k < 3 && !level; ++k) {
      const Vector3 L = levels[k];
      const Vector3 aFrom = L + F / 4;
      const Vector3 aTo = L + F / 2 + R * s / 4 + sideLedgeForwardOffset + sideLedgeSideOffset * s;
      if (!counts(aFrom, aTo)) continue;
      if (k > 0 && !counts(L + F / 3, L - F / 4 - R * s / 4 - sideLedgeForwardOffset)) continue;
      level = counts(aTo, aFrom);
    }
    if (!level) return false;
    const Vector3 L1 = levels[0];
    return counts(L1 + F / 3, L1 - F / 4 - R * s / 4 - sideLedgeForwardOffset);
  };
  bool resolved = false;
  if (sideFound(-1)) {
    ResolveWalkOff(WalkOffCase::Left, {}, {});
    resolved = true;
  } else if (sideFound(1)) {
    ResolveWalkOff(WalkOffCase::Right, {}, {});
    resolved = true;
  } else {
    const Vector3 b0 = P() + D + grabBackBelowForwardOffset;
    static constexpr float kDown[3] = {0.05f, 0.15f, 0.25f};
    for (int i = 0; i < 6 && !resolved; ++i) {
      // The first three lines reach F / 4 behind the origin and the last three F / 2, each trio at
      // the same three depths. For example, i = 4 gives the longer reach at 0.15 U down.
      const float back = i < 3 ? 4.0f : 2.0f;
      const Vector3 from = b0 + F / 3.5f - U * kDown[i % 3];
      const Vector3 to = b0 - F / back - U * kDown[i % 3];
      if (Line(from, to, mask) && kit::Steepness(probeHit.normal) > 45 && WalkOffHitCounts()) {
        // The point and normal go in by value because the casts inside ResolveWalkOff overwrite
        // probeHit.
        ResolveWalkOff(WalkOffCase::Straight, probeHit.point, probeHit.normal);
        resolved = true;
      }
    }
    if (!resolved) grabBackRight = grabBackStraight = grabBackLeft = turnBack = false;
  }
  // Raises turnBack even when no edge was resolved, since TurnBack tests for the jump only while
  // it is set. If the stick is not pushed far enough and there is nothing to grab, TurnBack drops
  // the flag again.
  if (jumpable) {
    canGrabBackOn = false;
    turnBack = true;
  }
  return true;
}

// h and n are the edge hit and matter only for Straight; the side cases pass empty vectors.
void LedgeClimbController::ResolveWalkOff(WalkOffCase which, Vector3 h, Vector3 n) {
  const uint32_t mask = MaskPlusWater();
  const Vector3 U = scaledUp, F = scaledForward, R = scaledRight, D = detectorOffset;
  const auto P = [&] { return Position(); };
  if (which == WalkOffCase::Straight) {
    // Steps out from the wall by the same distance ProbeTurnBackWall uses for the hang point, then
    // looks down that column. A hit means the hanging space is blocked, so the turn is called off.
    const Vector3 q = h + n * scaledLength / 3.5f;
    const float py = P().y;
    if (Line({q.x, py + 0.5f * U.y, q.z}, {q.x, py - 1.5f * U.y - grabBackBelowUpOffset.y, q.z},
             mask)) {
      grabBackRight = grabBackStraight = grabBackLeft = turnBack = false;
      return;
    }
  }
  // The wall to turn towards.
  const Vector3 up = scaledMovingDetectorsUp;
  // Starts one F ahead and looks back, so the ray meets the face below the edge just left. The
  // second try sits slightly higher, at U / 20 down instead of U / 9.
  bool wall = Ray(P() + up + D - U / 9 + F, -F, 3, mask) && kit::Steepness(probeHit.normal) >= 45;
  if (!wall)
    wall = Ray(P() + up + D - U / 20 + F, -F, 3, mask) && kit::Steepness(probeHit.normal) >= 45;
  if (wall) {
    backHit = -probeHit.normal;
    turnBackRotation = Quaternion::LookRotation(backHit, Vector3::Up());
  } else {
    backHit = Vector3::Zero();
    turnBackRotation = Quaternion::LookRotation(-GetTransform().Forward(), Vector3::Up());
  }
  // Must come before the ledge top casts, which replace probeHit.
  turnBackWallAngle = Vector3::Angle(GetTransform().Right(), probeHit.normal);
  // The ledge top to hang from.
  const Vector3 K = grabBackLocationForwardOffset, S = grabBackLocationSideOffset,
                V = grabBackLocationUpOffset;
  const auto top = [&](Vector3 from, Vector3 to) {
    return Line(from, to, mask) && kit::Steepness(probeHit.normal) <= ledgeAngleLimit &&
           WalkOffHitCounts();
  };
  bool found = false;
  if (which == WalkOffCase::Straight) {
    found = top(P() + D + U - F / 2 + K + V, P() + D - U - F / 2 + K);
  } else {
    // Opposite in sign to the side that was found: Left searches 0.4 R to the right, Right 0.4 R
    // to the left. F / 3 behind is tried before F / 2, and the first acceptable top wins.
    const float t = which == WalkOffCase::Left ? 1.0f : -1.0f;
    for (const float back : {3.0f, 2.0f}) {
      if (top(P() + D + U - F / back + R * (0.4f * t) + S * t + K + V,
              P() + D - U - F / back + R * (0.4f * t) + S * t + K)) {
        found = true;
        break;
      }
    }
  }
  // Without a top the side flags, turnBack and hangY keep their earlier values, although the
  // target rotation has already been replaced.
  if (!found) return;
  const Vector3 f = GetTransform().Forward();
  const Vector3 hp = probeHit.point;
  // Hangs one scaledLength out from the top hit along the walking direction and 1.15 heights below
  // it. With the top at y = 3 and a scaledHeight of 2, hangY becomes 0.7.
  grabBackPoint = {hp.x + f.x * scaledLength, hp.y - 1.15f * scaledHeight,
                   hp.z + f.z * scaledLength};
  hangY = grabBackPoint.y;
  grabBackLeft = which == WalkOffCase::Left;
  grabBackRight = which == WalkOffCase::Right;
  grabBackStraight = which == WalkOffCase::Straight;
  turnBack = true;
  canGrabBackOn = false;
}

// Repeats the six straight lines, shifted to the side ResolveWalkOff chose, and takes the first
// steep hit pushed out along its normal. If none hits, the point comes from grabBackPoint, pulled
// back by a fifteenth of scaledLength. With no side flag set, the old point stays.
void LedgeClimbController::ProbeTurnBackWall() {
  Vector3 shift;
  if (grabBackStraight)
    shift = Vector3::Zero();
  else if (grabBackRight)
    shift = scaledRight * -0.4f;
  else if (grabBackLeft)
    shift = scaledRight * 0.4f;
  else
    return;
  const uint32_t mask = MaskPlusWater();
  const Vector3 U = scaledUp, F = scaledForward;
  static constexpr float kDown[3] = {0.05f, 0.15f, 0.25f};
  for (int i = 0; i < 6; ++i) {
    const Vector3 o = Position() + detectorOffset + grabBackBelowForwardOffset;
    const float back = i < 3 ? 0.25f : 0.5f;
    if (Line(o + F / 3.5f - U * kDown[i % 3] + shift, o - F * back - U * kDown[i % 3] + shift,
             mask) &&
        kit::Steepness(probeHit.normal) > 45) {
      turnBackHangPoint = probeHit.point + probeHit.normal * scaledLength / 3.5f;
      return;
    }
  }
  const Vector3 f = GetTransform().Forward();
  turnBackHangPoint = {grabBackPoint.x - f.x * scaledLength / 15, hangY + paddedOnLedgeHeight / 10,
                       grabBackPoint.z - f.z * scaledLength / 15};
}

void LedgeClimbController::StepTurnBackAndLedgeJump() {
  // The order lets one step finish a turn and grab on, or start a jump and move with it. TurnBack
  // must run first because it sets both back2 and ledgeJumpVelocity.
  TurnBack();
  GrabBackOn();
  FlyLedgeJump();
}

void LedgeClimbController::TurnBack() {
  if (!turnBack) {
    turnBackParentCaptured = false;
    return;
  }
  const WalkingOffLedgeDetectors& w = walkingOffLedgeDetectors;
  engine::Transform& tr = GetTransform();
  // A moving parent carries the hang point, the hang height and the target rotation.
  if (const engine::Transform* parent = tr.Parent()) {
    // Captured once per turn. Later steps add the parent's total movement to these stored values,
    // so the offset does not pile up from step to step.
    if (!turnBackParentCaptured) {
      parentPositionAtCapture = parent->Position();
      turnBackHangPointAtCapture = turnBackHangPoint;
      hangHeightAtCapture = hangY;
      parentRotationAtCapture = parent->Rotation();
      turnBackRotationAtCapture = turnBackRotation;
      turnBackParentCaptured = true;
    }
    const Vector3 moved = parent->Position() - parentPositionAtCapture;
    turnBackHangPoint = turnBackHangPointAtCapture + moved;
    if (!(climbableTopCentre && ledgeDetected)) hangY = hangHeightAtCapture + moved.y;
    turnBackRotation = turnBackRotationAtCapture *
                       (parent->Rotation() * Quaternion::Inverse(parentRotationAtCapture));
  } else {
    turnBackParentCaptured = false;
  }
  // Jumping off instead.
  if (w.allowJumpingOffLedges && moveInput.Magnitude() >= w.inputPercentageNeededToJump / 100 &&
      walkOffJumpAllowed) {
    pendingGrab = climbOverRequested = grabbedOn = back2 = climbingOver = false;
    ledgeJumpVelocity = tr.Forward() * w.jumpDistance + tr.Up() * w.jumpHeight;
    turnBack = false;
    return;
  }
  // Also ends a turnBack that was raised for the jump alone.
  if (!(w.allowGrabbingBackOnToLedges && grabBackClear &&
        (grabBackStraight || grabBackRight || grabBackLeft))) {
    turnBack = back2 = false;
    return;
  }
  ledgeJumpVelocity = Vector3::Zero();
  // Once turning has begun, a later push of the stick can no longer make it a jump.
  walkOffJumpAllowed = false;
  const float hang = hangY + paddedOnLedgeHeight / 10;
  const Vector3 goal{turnBackHangPoint.x, hang, turnBackHangPoint.z};
  const float d = Vector3::Distance(Position(), goal);
  const float a = Quaternion::Angle(tr.Rotation(), turnBackRotation);
  bool complete;
  if (stayUpright) {
    // Done when close and aligned, or when the timer reaches 0.5 whatever the distance. At 0.02 a
    // step that takes about 25 steps. Without stayUpright there is no time limit.
    complete = !(d > 0.3f && turnBackTimer < 0.5f) && (a <= 0.1f || turnBackTimer >= 0.5f);
  } else {
    turnBackTimer = 0;
    complete = d <= 0.3f && a <= 0.1f;
  }
  if (complete) {
    if (stayUpright) turnBackTimer = 0;
    canGrabBackOn = false;
    back2 = true;
    turnBack = false;
    return;
  }
  if (stayUpright) turnBackTimer += 0.02f;
  pendingGrab = climbOverRequested = grabbedOn = back2 = climbingOver = false;
  const float dt = Time::DeltaTime();
  // Linear for both movers: a slerp of positions would swing round the world origin.
  if (EnabledCapsule() || Body()) SetPosition(Vector3::Lerp(Position(), goal, dt * 10));
  tr.SetRotation(Quaternion::Slerp(tr.Rotation(), turnBackRotation, dt * 12));
  grabPoint = Position() + ledgeDetectorOffset;
}

void LedgeClimbController::GrabBackOn() {
  if (!walkingOffLedgeDetectors.allowGrabbingBackOnToLedges) return;
  if (back2) {
    turnBack = false;
    if (!grabbedOn) {
      // TurnBack stored grabPoint on an earlier step, so with a moving parent it is taken again
      // from the current position.
      if (turnBackParentCaptured) grabPoint = Position() + ledgeDetectorOffset;
      SetPosition({grabPoint.x, hangY + paddedOnLedgeHeight / 10, grabPoint.z});
      grabbedOn = true;
      canGrabBackOn = false;
    }
  }
  if (!turnBack && !back2) return;
  shimmySpeed = 0;
  if (!Input::GetButtonDownForStep("Jump")) {
    ApplyGrabScripts();
    return;
  }
  // Reads turnBack before it is cleared below.
  GiveBackGrabScripts(turnBack);
  pushOffTime = 0;
  scriptListsApplied = true;
  pushOffVelocity = -GetTransform().Forward() * distanceToPushOffOfLedgeAfterLettingGo;
  if (engine::Animator* an = AnimatorOf()) an->SetSpeed(1);
  pendingGrab = climbOverRequested = climbingOver = grabbedOn = turnBack = false;
}

void LedgeClimbController::FlyLedgeJump() {
  const WalkingOffLedgeDetectors& w = walkingOffLedgeDetectors;
  const bool grounded = currentStatesOfVariables.grounded;
  const float dt = Time::DeltaTime();
  if (ledgeJumpAirborne && (stepsSinceContact >= 2 || (!grounded && !w.disableScriptsWhileJumping)))
    ledgeJumpFreeFlight = true;
  // Runs after the set above and overrides it: with stepsSinceContact at 1, free flight ends up
  // false even if it was just raised.
  if ((ledgeJumpFreeFlight && stepsSinceContact < 2) || ledgeJumpVelocity == Vector3::Zero())
    ledgeJumpFreeFlight = false;
  const float y = Position().y;
  verticalStep = y - previousHeight;
  previousHeight = y;
  if (engine::CharacterController* cc = EnabledCapsule())
    bodyVelocity = cc->Velocity();
  else if (engine::Rigidbody* rb = Body())
    bodyVelocity = rb->Velocity();

  // Ground below the ground check's origin; without a collider there is none.
  bool below = false;
  if (const engine::Collider* c = GetComponent<engine::Collider>()) {
    const Vector3 p = Position();
    // Starts 0.1 above the collider's bottom, so it finds ground up to 0.9 beneath it.
    below = Ray({p.x, c->GetBounds().Min().y + 0.1f, p.z}, Vector3::Down(), 1,
                kit::WithoutLayer(collisionLayers, kit::kWaterLayer));
  }
  const bool body = Body() != nullptr;
  if ((below && stepsSinceContact < 5 && grounded) ||
      (body && ((below && stepsSinceContact < 5) || grounded))) {
    if (ledgeJumpAirborne && !w.disableScriptsWhileJumping) {
      ledgeJumpAirborne = false;
      ledgeJumpVelocity = Vector3::Zero();
    }
  }
  bool landed = true;  // false: skip the landing test, straight to the effect
  // Stops the flight when the character rises too fast. With jumpHeight 7 the limit is 0.2 per
  // step; a rise of 0.14 passes, while 0.25 goes to the else branch and cancels the jump.
  if (w.jumpHeight / 7 > 5 * verticalStep &&
      (ledgeJumpVelocity.Magnitude() > 0.1f || ledgeJumpFreeFlight)) {
    turnBack = false;
    bool fly = true;
    if (!grounded) {
      ledgeJumpAirborne = true;
      landingEffectPending = true;
    } else if (!ledgeJumpAirborne) {
      fly = false;
    }
    if (fly) {
      if (w.disableScriptsWhileJumping && bodyVelocity.y != 0) ApplyGrabScripts();
      if (climbableTopCentre && ledgeDetected) {
        ledgeJumpVelocity = Vector3::Zero();
      } else {
        ledgeJumpVelocity.x = engine::Lerp(ledgeJumpVelocity.x, 0, w.jumpDecelerationRate * dt);
        ledgeJumpVelocity.z = engine::Lerp(ledgeJumpVelocity.z, 0, w.jumpDecelerationRate * dt);
        if (w.useGravity) ledgeJumpVelocity.y -= w.gravity * dt;
        MoveBy(ledgeJumpVelocity * dt);
      }
    }
  } else {
    if (!(stepsSinceContact <= 5 && body)) {
      ledgeJumpAirborne = false;
      ledgeJumpVelocity = Vector3::Zero();
    }
    landed = false;
  }
  if (landed) {
    const bool hangAhead = climbableTopCentre && ledgeDetected;
    const bool flying = !grounded && (ledgeJumpAirborne || grabbedOn) && ledgeJumpFreeFlight &&
                        (!hangAhead || grabbedOn);
    if (!flying && !jumpOffSpaceBelow && ledgeJumpAirborne && !(stepsSinceContact <= 5 && body)) {
      // The velocity has to be compared before it is zeroed below.
      if (w.disableScriptsWhileJumping) GiveBackGrabScripts(ledgeJumpVelocity != Vector3::Zero());
      ledgeJumpAirborne = false;
      ledgeJumpVelocity = Vector3::Zero();
    }
  }
  // landingEffectPending is raised in flight and cleared here, so a flight spawns one effect at
  // most, and only once grounded.
  if (!ledgeJumpAirborne && landingEffectPending && landingEffect && grounded) {
    ledgeJumpVelocity = Vector3::Zero();
    if (engine::GameObject* fx = GetScene().Instantiate(*landingEffect)) {
      const Quaternion own = fx->GetTransform().Rotation();
      fx->GetTransform().SetPositionAndRotation(Position() + Vector3{0, 0.05f, 0}, own);
    }
    landingEffectPending = false;
  }
}
