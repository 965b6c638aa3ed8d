// The ledge climber's hanging phases: side targets and movement permission, the two shimmy
// steps, the corner and side-wall probes, turning to face the wall, the push away from ground
// under one side and the steep-side tests.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/KitProbes.h"
#include "kit/ledge/LedgeClimbController.h"
#include "kit/ledge/LedgeClimbProbes.h"

using engine::Input;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kSteepWall = 45;       // degrees from world up: a wall to face
constexpr float kNearWall = 1.0f;      // m from the hand point: case 2's front hit
// Compared with a squared length, so a target within 0.00001 units of the world origin on all axes
// counts as unset.
constexpr float kZeroTarget = 1e-10f;  // squared length below which a target counts as none
// Applied in full on each call of PushBackAndSteepSides, not scaled by the frame time.
constexpr float kSidePush = 0.1f;      // m: the push away from ground under one side
}  // namespace

// ---------------------------------------------------------------- side targets and permission

void LedgeClimbController::SideMovementPhase() {
  const Vector3 U = scaledUp, F = scaledForward, R = scaledRight;
  // True when something lies under side s. A larger d makes the line shorter: d = 4 ends a quarter
  // of U below the detector point, d = 3 a third below. The two reaches keep the permission flags
  // from flipping when the ground lies between them.
  const auto ground = [&](float s, float d) {
    const Vector3 p = Position() + detectorOffset;
    const Vector3 side = (groundDistanceSideOffset + R / 4) * s;
    return Line(p + U + side, p - U / d + side + groundDistanceUpOffset);
  };
  for (const float s : {-1.0f, 1.0f}) {
    if (ground(s, 4)) continue;  // ground close under this side: no new target
    const bool turnBlocked = s < 0 ? leftTurnBlocked : rightTurnBlocked;
    const bool unblocked = s < 0 ? leftSideUnblocked : rightSideUnblocked;
    const auto b = [&] { return Position() + scaledMovingDetectorsUp + ledgeDetectorOffset; };
    bool found = false;
    Vector3 target;
    // The casts behind the character come first and need both an open side and a free turn. The
    // first hit wins, so the order of the branches is their priority; the casts in front run only
    // when none of these hits.
    if (!turnBlocked && unblocked) {
      const Vector3 q1 = b() + U - F / 3 + firstBackWallForwardOffset;
      if (Line(q1, q1 + (R - firstBackWallSideOffset) * s)) {
        found = true;
        target = probeHit.point;
      } else if (Line(b() + U - F + R * s / 2, b() + U + F + R * s / 2)) {
        found = true;
        target = probeHit.point;
      } else {
        const Vector3 q2 = b() + U - F / 2 + secondBackWallForwardOffset;
        if (Line(q2, q2 + (R - secondBackWallSideOffset) * s)) {
          found = true;
          target = probeHit.point;
        } else if (Line(b() + U * 1.2f - F / 1.75f + U * 1.5f + R * s / 2 +
                            backLedgeTopForwardOffset,
                        b() + U - F / 2 - U / 2 + R * s / 2 + backLedgeTopForwardOffset)) {
          found = true;
          // This cast drops onto a ledge top, so the hit lies R/2 out to the side; pulling it back
          // by R/3 leaves the target R/6 out.
          target = probeHit.point - R * s / 3;
        }
      }
    }
    if (!found) {
      if (Line(b() + U * 1.2f + F / 1.25f + U * 1.5f + R * s / 2 + frontLedgeTopForwardOffset,
               b() + U + F / 1.75f - U / 2 + R * s / 2 + frontLedgeTopForwardOffset)) {
        found = true;
        target = probeHit.point;
      } else if (Line(b() + U + F / 2 + R * s / 2 + firstFrontWallForwardOffset,
                      b() + U + F / 2 - (R + firstFrontWallSideOffset) * s +
                          firstFrontWallForwardOffset)) {
        // The front wall casts start R/2 out on side s and run inward past the middle. Their hit
        // may therefore lie close to the character, and the shift by R/3 moves the target outward
        // so that there is still a way to go.
        found = true;
        target = probeHit.point + R * s / 3;
      } else if (Line(b() + U + F + R * s / 2 + secondFrontWallForwardOffset,
                      b() + U + F - (R + secondFrontWallSideOffset) * s +
                          secondFrontWallForwardOffset)) {
        found = true;
        target = probeHit.point + R * s / 3;
      }
    }
    // With no hit the side keeps its previous target, as it does when ground under it skips the
    // casts.
    if (found) (s < 0 ? leftMoveTarget : rightMoveTarget) = target;
  }

  // Remembers the last push toward a side that had no ground under it. Releasing the axis, or
  // pushing toward ground, leaves the memory unchanged.
  const float r = Input::GetAxisRaw("Horizontal");
  if (r > 0 && !ground(1, 3))
    lastPushedRight = true;
  else if (r < 0 && !ground(-1, 3))
    lastPushedRight = false;

  if (!ground(-1, 3) && !ground(1, 3)) leftGroundNear = rightGroundNear = false;
  // The remembered push tells which way the character came: after a push to the right, ground that
  // appears under the right side only marks the right. Setting one mark clears the other, so both
  // are never set here together.
  if (lastPushedRight) {
    if (!ground(-1, 4) && ground(1, 3)) {
      rightGroundNear = true;
      leftGroundNear = false;
    }
  } else if (!ground(1, 4) && ground(-1, 3)) {
    leftGroundNear = true;
    rightGroundNear = false;
  }

  if (rightGroundNear && !ground(-1, 4) && ground(1, 3)) {
    canMoveLeft = true;
    canMoveRight = false;
  } else if (leftGroundNear && !ground(1, 4) && ground(-1, 3)) {
    canMoveLeft = false;
    canMoveRight = true;
  } else if (!ground(-1, 3) && !ground(1, 3)) {
    canMoveLeft = canMoveRight = true;
  } else {
    // Also reached when ground lies under one side but that side isn't marked. Neither step may
    // run then, until the push in PushBackAndSteepSides or a change of the probes frees a side.
    canMoveLeft = canMoveRight = false;
  }

  // A side needs an unblocked way, or a ledge found both at the hand and on that side. A running
  // switch is exempt while ledge switching is allowed. This can only withdraw permission, so it
  // must follow the assignments above.
  if ((!ledgeSwitchInProgress && !switchJumpArcActive) ||
      !ledgeSwitchingDetectors.allowLedgeSwitching) {
    if (!leftSideUnblocked && !(leftLedgeDetected && ledgeDetected)) canMoveLeft = false;
    if (!rightSideUnblocked && !(rightLedgeDetected && ledgeDetected)) canMoveRight = false;
  }
}

// ---------------------------------------------------------------- shimmy steps

void LedgeClimbController::MoveAlongLedge(Side side) {
  const bool left = side == kLeft;
  // Leaves speed, velocity and the burst flag as they are.
  if (!(left ? canMoveLeft : canMoveRight)) return;
  const float h = Input::GetAxis("Horizontal");
  const Vector3 target = left ? leftMoveTarget : rightMoveTarget;
  const bool stalled = left ? leftLedgeTopOnStall : rightLedgeTopOnStall;
  bool& accelerating = left ? burstAccelerating : altBurstAccelerating;
  const bool pushed = left ? h < 0 : h > 0;
  if (pushed && target.SqrMagnitude() >= kZeroTarget && !stalled) {
    if (!(left ? leftTurnBlocked : rightTurnBlocked)) {
      if (left)
        ChooseLeftSwitchTarget();
      else
        ChooseRightSwitchTarget();
    }
    // Asked after the target choice above, so a switch begun there suppresses the shimmy step in
    // the same call.
    if (!Switching()) {
      const MovingDetectors& m = movingDetectors;
      const float dt = engine::Time::DeltaTime();
      if (m.moveInBursts) {
        const float w = shimmySpeed;
        const float goal = accelerating ? m.moveSpeed : 0;
        // A burst length of zero or less jumps the speed to its goal (factor 1).
        const float factor =
            m.burstLength > 0 ? dt * ((m.moveSpeed + 2) * (w * 0.5f + 1) / m.burstLength) : 1.0f;
        // The speed closes a fraction of its gap to the goal, and that fraction grows with the
        // speed. With moveSpeed 2, burstLength 1, dt 0.02 and speed 0, the factor is 0.02 * 4 * 1
        // = 0.08 and the new speed 0.16. Such an approach only nears its goal, hence the 0.1
        // margins that turn the burst round: here above 1.9 and below 0.1.
        shimmySpeed = engine::Lerp(w, goal, factor);
        if (m.moveSpeed - shimmySpeed < 0.1f)
          accelerating = false;
        else if (shimmySpeed < 0.1f)
          accelerating = true;
      } else {
        shimmySpeed = m.moveSpeed;
      }
      const Vector3 f = GetTransform().Forward();
      const float y = hangY + paddedOnLedgeHeight / 10;
      // Stops half the collider's depth short of the target, so that the body's front rather than
      // its centre arrives there.
      const Vector3 aim{target.x - f.x * colliderHalfDepth, y, target.z - f.z * colliderHalfDepth};
      const Vector3 p = Position();
      const Vector3 toAim = (aim - p) + ledgeDetectorOffset;
      const Vector3 d = toAim == Vector3::Zero() ? Vector3::Zero() : toAim.Normalized();
      shimmyVelocity = d * shimmySpeed * moveInput.Magnitude();
      MoveBy(shimmyVelocity * dt);
      // Reads back where the move really ended and keeps that x and z, but pins the height to the
      // hang height, so a vertical part of the step or a collision can't make the character drift
      // off the ledge.
      const Vector3 moved = Position();
      SetPosition({moved.x, y, moved.z});
    }
  } else if (engine::Rigidbody* rb = Body(); rb && (h == 0 || stalled)) {
    rb->SetVelocity(Vector3::Zero());
    shimmyVelocity = Vector3::Zero();
  }
  // Releasing or reversing the axis rearms this side, so its next burst begins by speeding up.
  if (left ? h >= 0 : h <= 0) accelerating = true;
}

// ---------------------------------------------------------------- corners and side walls

void LedgeClimbController::ProbeCornersAndSideWalls() {
  const Vector3 U = scaledUp, F = scaledForward, R = scaledRight, M = scaledMovingDetectorsUp;
  const auto hand = [&] { return Position() + ledgeDetectorOffset; };
  for (const float s : {1.0f, -1.0f}) {
    // Set only when the lower ray misses and the higher one hits. Cases 17 and 18 read the flags
    // as vetoes, so they must be current before FaceWall runs.
    bool& flag = s > 0 ? rightWallOnlyAbove : leftWallOnlyAbove;
    if (Ray(hand() + U + M * 0.5f, F / 4 + R * s / 2, 0.7f))
      flag = false;
    else
      flag = Ray(hand() + M + U * 1.1f, F + R * s / 2, 1);
  }
  // Stays false as soon as one of the rays round the body hits; only the last, long ray can set
  // it, and that ray is cast only after all the others missed.
  onlyHighWallAhead = false;
  for (size_t i = 0; i < ledge::kHighWallRays.size(); ++i) {
    const ledge::RayProbe& r = ledge::kHighWallRays[i];
    const Vector3 origin = hand() + U * r.origin.u + M * r.origin.m;
    const bool hit = Ray(origin, F * r.dir.f + R * r.dir.r + (U + M) * r.dir.um, r.length);
    if (i + 1 < ledge::kHighWallRays.size()) {
      if (hit) break;
    } else {
      onlyHighWallAhead = hit;
    }
  }
  const float raw = Input::GetAxisRaw("Horizontal");
  sideWallCloser = false;
  if (raw != 0) {
    const float s = raw > 0 ? 1.0f : -1.0f;
    if (Ray(hand() + (U + M) * 1.1f, R * s / 2, 5)) {
      const Vector3 sideHit = probeHit.point;
      // A separate record keeps the front hit apart from probeHit, which the side ray has just
      // filled. If either ray misses, or there is no input, sideWallCloser stays false and case 2
      // remains open.
      engine::RaycastHit front;
      if (kit::RayHit(hand() + (U + M) * 0.5f, F / 4, 5, collisionLayers, front)) {
        const Vector3 p = Position();
        sideWallCloser =
            Vector3::Distance(p, front.point) > Vector3::Distance(p + GetTransform().Up(), sideHit);
      }
    }
  }
}

// ---------------------------------------------------------------- facing the wall

bool LedgeClimbController::TryFacingCase(int index, Vector3& normal) {
  // The index is a table position, not the case number: there is no case 11, so index 10 holds
  // case 12.
  const ledge::FacingCase& fc = ledge::kFacingCases[index];
  const Vector3 U = scaledUp, F = scaledForward, R = scaledRight, M = scaledMovingDetectorsUp;
  const auto point = [&](const ledge::Point& pt) {
    const Vector3 base = pt.base == ledge::Base::Hand ? Position() + ledgeDetectorOffset
                                                      : Position() + detectorOffset + U * 1.2f;
    return base + U * pt.u + M * pt.m + F * pt.f + R * pt.r;
  };
  const auto dir = [&](const ledge::Dir& d) { return F * d.f + R * d.r + (U + M) * d.um; };
  // The probes share probeHit, and the normal is read from it after the loop. Each table row must
  // therefore end with a probe that needs a hit.
  for (int i = 0; i < fc.probeCount; ++i) {
    const ledge::FacingProbe& pr = fc.probes[i];
    const bool hit = pr.line ? Line(point(pr.origin), point(pr.to))
                             : Ray(point(pr.origin), dir(pr.dir), pr.length);
    if (pr.need == ledge::Need::Miss) {
      if (hit) return false;
      continue;
    }
    if (!hit) return false;
    if (pr.need == ledge::Need::HitSteepNear &&
        Vector3::Distance(probeHit.point, Position() + ledgeDetectorOffset) > kNearWall)
      return false;
    if (fc.veto == ledge::Veto::RightWallOnlyAbove && rightWallOnlyAbove) return false;
    if (fc.veto == ledge::Veto::LeftWallOnlyAbove && leftWallOnlyAbove) return false;
    if (kit::Steepness(probeHit.normal) < kSteepWall) return false;
  }
  // Saved before the refining rays run, since they cast through the same probeHit.
  normal = probeHit.normal;
  // Refining rays: the first that hits gives the normal; when all miss, the case's own steep
  // hit does (an empty record would turn the character toward nothing).
  for (int i = 0; i < fc.refineCount; ++i) {
    const ledge::RayProbe& r = fc.refine[i];
    if (Ray(point(r.origin), dir(r.dir), r.length)) {
      normal = probeHit.normal;
      break;
    }
  }
  return true;
}

// Picks a facing from the table when the character has settled or the input turned, then rotates a
// step toward it on each call. Between picks targetFacing and turnMode persist, so a turn begun
// earlier carries on.
void LedgeClimbController::FaceWall() {
  if (Switching()) return;
  const float h = Input::GetAxis("Horizontal");
  const Quaternion rot = GetTransform().Rotation();
  const bool run = refreshFacingOnHang ||
                   ((Quaternion::EqualsNoFlip(rot, facingPhaseRotation) || inputDirectionChanged) &&
                    (shimmySpeed > 0 || h != 0));
  if (run) {
    bool found = false;
    // The first case that succeeds wins, so table order is also priority. A closed gate skips the
    // case without casting.
    for (size_t i = 0; i < ledge::kFacingCases.size() && !found; ++i) {
      const ledge::FacingCase& fc = ledge::kFacingCases[i];
      bool tried = true;
      switch (fc.gate) {
        case ledge::Gate::Always:
          break;
        case ledge::Gate::RightFree:
          tried = !rightTurnBlocked;
          break;
        case ledge::Gate::LeftFree:
          tried = !leftTurnBlocked;
          break;
        case ledge::Gate::NoCloserSideWall:
          tried = !sideWallCloser;
          break;
        case ledge::Gate::NoHighWallRightFree:
          tried = !onlyHighWallAhead && !rightTurnBlocked;
          break;
        case ledge::Gate::NoHighWallLeftFree:
          tried = !onlyHighWallAhead && !leftTurnBlocked;
          break;
      }
      Vector3 n;
      if (tried && TryFacingCase(static_cast<int>(i), n)) {
        // The normal points out of the wall; its negative makes the character look into it.
        targetFacing = Quaternion::LookRotation(-n, Vector3::Up());
        turnMode = static_cast<float>(fc.number);
        found = true;
      }
    }
    if (!found) {
      // No wall to face and no side to move to: the character lets go. The scripts are given back
      // before grabbedOn is cleared, because the call takes its old value.
      if (!canMoveLeft && !canMoveRight) {
        turnMode = 23;
        GiveBackGrabScripts(grabbedOn);
        if (engine::Animator* a = AnimatorOf()) a->SetSpeed(1);
        pendingGrab = climbOverRequested = climbingOver = grabbedOn = false;
      } else {
        turnMode = 0;
      }
    }
    // Until the character moves or gets input, the refresh stays on and the cases are tried on
    // every call.
    if (shimmySpeed > 0 || h != 0) refreshFacingOnHang = snapLedgeTiltOnHang = false;
  }
  if ((h > 0 && lastHorizontalInput <= 0) || (h < 0 && lastHorizontalInput >= 0))
    inputDirectionChanged = true;
  else if (Quaternion::EqualsNoFlip(GetTransform().Rotation(), facingPhaseRotation) &&
           ledgeDetected && leftLedgeDetected && rightLedgeDetected)
    inputDirectionChanged = false;
  lastHorizontalInput = h;
  // Must be stored before the Slerp below. While a turn is under way, the next call then finds a
  // different rotation and doesn't pick again; once the Slerp no longer changes anything, the two
  // match and picking resumes.
  facingPhaseRotation = GetTransform().Rotation();
  if (turnMode != 23 && turnMode != 0) {
    GetTransform().SetRotation(
        Quaternion::Slerp(GetTransform().Rotation(), targetFacing,
                          movingDetectors.rotationSpeed * engine::Time::DeltaTime()));
  }
  // Uses whichever cast ran last, which may belong to an earlier phase when no case was tried. A
  // zero normal has no angle and is recorded as 0, which counts as upward; a vertical wall at
  // exactly 90 doesn't.
  wallNormalAngle =
      probeHit.normal == Vector3::Zero() ? 0 : Vector3::Angle(probeHit.normal, Vector3::Up());
  wallNormalUpward = wallNormalAngle < 90;
}

// ---------------------------------------------------------------- push-back and steep sides

void LedgeClimbController::PushBackAndSteepSides() {
  const Vector3 U = scaledUp, F = scaledForward, R = scaledRight;
  if (grabbedOn && !Switching()) {
    // The same line as ground(s, 4) in SideMovementPhase. It reads the position anew, so the
    // second test below already sees a push made by the first.
    const auto ground = [&](float s) {
      const Vector3 p = Position() + detectorOffset;
      const Vector3 side = R * s / 4 + groundDistanceSideOffset * s;
      return Line(p + U + side, p - U / 4 + side + groundDistanceUpOffset);
    };
    if (!ground(1) && ground(-1) && !leftGroundNear)
      SetPosition(Position() + GetTransform().Right() * kSidePush);
    if (!ground(-1) && ground(1) && !rightGroundNear)
      SetPosition(Position() - GetTransform().Right() * kSidePush);
  }
  // A side is steep when nothing blocks the way forward above the ledge, the surface below is
  // tilted beyond ledgeAngleLimit, and a second downward line slightly farther out (R/1.85 instead
  // of R/2) hits as well. A tilt equal to the limit still passes as walkable.
  for (const float s : {-1.0f, 1.0f}) {
    bool& steep = s < 0 ? leftSideSteep : rightSideSteep;
    bool& canMove = s < 0 ? canMoveLeft : canMoveRight;
    const auto hand = [&] { return Position() + ledgeDetectorOffset; };
    const auto t = [&] {
      return hand() + F / 2 + U * 1.5f + ledgeAngleUpOffset + ledgeAngleSideOffset * s;
    };
    steep = false;
    if (Line(t() + R * s / 2,
             hand() + U * 1.5f + F + R * s / 2 + ledgeAngleUpOffset + ledgeAngleSideOffset * s))
      continue;
    if (!Line(t() + R * s / 2, hand() + U + F / 2 - U / 2 + R * s / 2 + ledgeAngleSideOffset * s) ||
        !(kit::Steepness(probeHit.normal) > ledgeAngleLimit))
      continue;
    if (Line(t() + R * s / 1.85f,
             hand() + U + F / 2 - U / 2 + R * s / 1.85f + ledgeAngleSideOffset * s)) {
      // Only withdraws permission. SideMovementPhase assigns both flags afresh, so running it
      // after this would undo the block.
      canMove = false;
      steep = true;
    }
  }
}
