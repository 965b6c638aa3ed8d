// The wall climber on the surface: the grab check and the contact grab, the scripts switched
// while climbing, the climbing input, facing the surface and keeping close to it.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/SwitchScripts.h"
#include "kit/wallclimb/WallClimbController_Standalone.h"
#include "kit/wallclimb/WallClimbProbes.h"

namespace kit {

using engine::Input;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using namespace wallclimb;

namespace {

// A drop-off sets pushOffTimer to 0, and below this value TryContactGrab refuses, so the wall just
// left is not grabbed again at once.
constexpr float kPushOffGrabBlock = 0.3f;
// A hit normal this close to world up gives no usable facing (the look rotation degenerates).
constexpr float kVerticalNormalY = 0.999f;
// Distance keeping (m): drift limits, the reference slack, the pull and the backing-off steps.
constexpr float kDriftLimit = 0.35f;
constexpr float kDriftSlack = 0.05f;

struct Segment {
  Vector3 from, to;
};

// A SideTerm of {1, 4.25f} gives r / 4.25 to the right, {-1, 3} gives r / 3 to the left. Side 0
// skips the division, so its divisor does not matter.
Vector3 SideOffset(Vector3 right, SideTerm t) {
  return t.side == 0 ? Vector3::Zero() : right / t.divisor * t.side;
}

// S(k) = P + O + U * c * k and the probe's ends. The grab check adds the forward reach before the
// sideways term, the facing routine after it.
enum class TermOrder { LengthFirst, SideFirst };
// With c = 1, k = 0.5625 puts s 0.5625 of u above p + o. A lengthScale of 0 leaves out the forward
// reach, so the probe can run purely sideways. The two orders add the same terms and can differ in
// rounding alone.
Segment ColumnSegment(Vector3 p, Vector3 u, Vector3 r, Vector3 f, Vector3 o, float c, float l,
                      float k, const ColumnProbe& probe, TermOrder order) {
  const Vector3 s = p + o + u * c * k;
  Segment seg;
  seg.from = probe.from.side == 0 ? s : s + SideOffset(r, probe.from);
  if (order == TermOrder::LengthFirst) {
    seg.to = probe.lengthScale == 0 ? s : s + f * probe.lengthScale * l;
    if (probe.to.side != 0) seg.to = seg.to + SideOffset(r, probe.to);
  } else {
    seg.to = probe.to.side == 0 ? s : s + SideOffset(r, probe.to);
    if (probe.lengthScale != 0) seg.to = seg.to + f * (probe.lengthScale * l);
  }
  return seg;
}

float HorizontalDistance(Vector3 a, Vector3 b) {
  return Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
}

}  // namespace

// --- The grab check ---

bool WallClimbController_Standalone::SetFacingTarget(Vector3 normal) {
  // 0.999 is about 2.6 degrees from straight up or down. On refusal targetRotation keeps its last
  // value, and the callers then leave faceSurfaceRequest alone too.
  if (std::fabs(normal.y) > kVerticalNormalY) return false;
  targetRotation = Quaternion::LookRotation(-normal, Vector3::Up());
  return true;
}

// Sets the flags that the contact grab and the climbing input rely on. The near group decides
// whether something climbable is ahead, the next three whether any surface spans the front, and
// the far group measures the offset to the surface's object. Scripts are switched first, from the
// state that earlier steps left.
void WallClimbController_Standalone::CheckGrabClimbableSurface() {
  SwitchScriptsOnGrab();
  AdvanceEntryUnderTest();

  // Casts the six probes of a group in the given height order; the first that counts ends it.
  auto castGroup = [this](const ColumnProbe& probe, const auto& heights, bool climbable) {
    const Pose q = ReadPose();
    const float c = climbingSurfaceDetectorsHeight2 + 1;
    const float l = climbingSurfaceDetectorsLength2 + 1;
    for (float k : heights) {
      const Segment s = ColumnSegment(q.p, q.u, q.r, q.f, climbingSurfaceDetectorsUpOffset, c, l, k,
                                      probe, TermOrder::LengthFirst);
      if (climbable ? CastClimbable(s.from, s.to) : Cast(s.from, s.to)) return true;
    }
    return false;
  };

  if (!castGroup(kGrabAhead, kColumnUpward, true)) {
    if (!pullingUp) {
      wallIsClimbable = false;
      climbableWallInFront = false;
      firstTest = false;
      // surfaceAcrossFront still holds the previous call's result here. A surface that spans the
      // front but has nothing climbable ahead ends the climb at once; empty space ahead does not,
      // and is left to DetectAndFaceClimbableWall.
      if (NotTurning() && surfaceAcrossFront) {
        if (animator && !currentlyClimbingWall &&
            animator->GetCurrentAnimatorStateInfo(0).IsName("Climbing"))
          animator->CrossFade(startStateHash, 0, -1, 0);
        currentlyClimbingWall = false;
      }
      if (!currentlyClimbingWall) finishedRotatingToWall = false;
    }
  } else if (currentlyClimbingWall) {
    // While climbing, the edge flags do not take wallIsClimbable away; they limit the movement in
    // ReadClimbingInput instead.
    firstTest = true;
    wallIsClimbable = true;
    climbableWallInFront = true;
    if (NotTurning()) finishedRotatingToWall = true;
  } else {
    if (SetFacingTarget(hit.normal)) faceSurfaceRequest = 1;
    firstTest = true;
    climbableWallInFront = true;
    wallIsClimbable = !(noSurfaceAbove || noSurfaceBelow ||
                        (stopAtSides2 && (noSurfaceOnLeft || noSurfaceOnRight)));
  }

  surfaceAcrossFront = castGroup(kGrabCentre, kColumnMiddleOut, false) &&
                       castGroup(kGrabRight, kColumnMiddleOut, false) &&
                       castGroup(kGrabLeft, kColumnMiddleOut, false);

  AdvanceEntryUnderTest();
  // Reaches twice as far as the near group: 2 f instead of 1 with a detector length setting of 0.
  // On a miss offsetToSurfaceObject keeps its last value.
  if (!castGroup(kGrabFar, kColumnUpward, true)) {
    secondTest = false;
    return;
  }
  secondTest = true;
  const Vector3 object = hit.GetTransform()->Position();
  const Vector3 p = GetTransform().Position();
  offsetToSurfaceObject = Vector3(object.x - p.x, 0, object.z - p.z);
}

// --- The contact grab ---

void WallClimbController_Standalone::TryContactGrab(const engine::GameObject* touched,
                                                    bool fromCapsule) {
  if (!touched || !touched->CompareTag(climbableTag2) || !wallIsClimbable ||
      pushOffTimer < kPushOffGrabBlock)
    return;
  if (Input::GetAxisRaw("Horizontal") == 0 && Input::GetAxisRaw("Vertical") == 0) return;
  // This and the velocity reset below belong to the moment of the grab, so both have to run before
  // currentlyClimbingWall is set.
  if (snapToCenterOfObject2 && !centeringOnObject && !currentlyClimbingWall) {
    centeringOnObject = true;
    centeringTimer = 0;
  }
  if (engine::Rigidbody* rb = Body(); rb && !currentlyClimbingWall)
    rb->SetVelocity(Vector3::Zero());
  currentlyClimbingWall = true;
  if (fromCapsule) climbVelocity = Vector3::Zero();
}

// Contacts reach switched-off components too; a switched-off climber takes no hold.
void WallClimbController_Standalone::OnControllerColliderHit(
    const engine::ControllerColliderHit& h) {
  if (!Enabled()) return;
  stepsWithoutContact = 0;
  TryContactGrab(h.gameObject, true);
}

void WallClimbController_Standalone::OnCollisionStay(const engine::Collision& c) {
  if (!Enabled()) return;
  if (c.contactCount > 0) stepsWithoutContact = 0;
  TryContactGrab(c.gameObject, false);
}

// --- Scripts switched while climbing ---

void WallClimbController_Standalone::SwitchScriptsOnGrab() {
  static const std::vector<std::string> kNoNames;
  const auto& disable = scriptsToDisableOnGrab2 ? *scriptsToDisableOnGrab2 : kNoNames;
  const auto& enable = scriptsToEnableOnGrab2 ? *scriptsToEnableOnGrab2 : kNoNames;
  engine::GameObject& self = GetGameObject();
  // The turn back at a ledge counts as well: currentlyClimbingWall is false during it, and without
  // turnBack the scripts would be switched back for those steps.
  const bool active = currentlyClimbingWall || turnBack || back2 || pullingUp;
  if (active) {
    if (!scriptsSwitchedForClimbing) {
      // Missing names are reported once per climb, on the way in.
      SwitchScriptsByName(self, disable, enable, "grab",
                          scriptsSwitched ? LogMissing::No : LogMissing::Yes);
      scriptsSwitched = true;
    }
    scriptsSwitchedForClimbing = true;
  } else {
    if (scriptsSwitchedForClimbing) {
      // The disable list back on first, then the enable list off: a name in both ends off.
      SwitchScriptsByName(self, kNoNames, disable, "grab", LogMissing::No);
      SwitchScriptsByName(self, enable, kNoNames, "grab", LogMissing::No);
      scriptsSwitched = true;
    }
    scriptsSwitchedForClimbing = false;
    scriptsSwitched = false;
  }
  scriptMissing = false;
}

// --- Climbing input ---

void WallClimbController_Standalone::ReadClimbingInput() {
  // One climbing step: the floor rules, then facing and distance, then speed and direction, and
  // the move last. Facing comes before the direction because r and u are read from the turned
  // pose.
  const float h = Input::GetAxisRaw("Horizontal");
  const float v = Input::GetAxisRaw("Vertical");
  // Off the wall, or in a pull-up, the state goes back to its start, so the next climb begins at
  // speed 0 with a rising burst. lastHorizontalInput still follows the axis, so a held key is not
  // taken for a new press.
  if (!currentlyClimbingWall || pullingUp) {
    verticalClimbAllowed = false;
    climbedOffFloor = false;
    horizontalInputReversed = false;
    burstRising = true;
    climbVelocity = Vector3::Zero();
    currentClimbSpeed = 0;
    lastHorizontalInput = h;
    return;
  }
  const float H = Input::GetAxis("Horizontal");
  const float V = Input::GetAxis("Vertical");
  const float dt = Time::DeltaTime();
  const bool onGround = grounded.currentlyGrounded;

  if ((h > 0 && lastHorizontalInput <= 0) || (h < 0 && lastHorizontalInput >= 0))
    horizontalInputReversed = true;
  lastHorizontalInput = h;

  // v = 0 allows vertical climbing on the ground but does not count as having left the floor;
  // climbedOffFloor needs upward input or no ground, and it gates the stuck handling in
  // AdjustPositionOnClimbableSurface.
  if (v >= 0 || (horizontalInputReversed && !verticalClimbAllowed) || !onGround) {
    verticalClimbAllowed = true;
    if (v > 0 || !onGround) climbedOffFloor = true;
  } else if (verticalClimbAllowed) {
    if (dropOffAtFloor2) {
      pushOffTimer = 0;
      pushOffVelocity = -ReadPose().f * distanceToPushOffAfterLettingGo2;
      currentlyClimbingWall = false;
    } else {
      verticalClimbAllowed = false;
      climbedOffFloor = false;
      noSurfaceBelow = true;
    }
  }

  horizontalInputReversed = false;
  // Pure downward input with nowhere to go drops the old velocity at once. It is kept if vertical
  // climbing is allowed and there is surface below, or a drop-off at the bottom can still happen.
  if (v < 0 && h == 0 &&
      !(verticalClimbAllowed &&
        (!noSurfaceBelow || (dropOffAtBottom2 && (!onGround || dropOffAtFloor2)))))
    climbVelocity = Vector3::Zero();

  DetectAndFaceClimbableWall();
  // Runs before the new climbVelocity is computed, so its stuck test judges the velocity of the
  // last step.
  AdjustPositionOnClimbableSurface();

  const float m = climbMovementSpeed2;
  const float b = burstLength2;
  // A burst needs a length: without one the climb is steady.
  if (!moveInBursts2 || !(b > 0)) {
    currentClimbSpeed = m;
  } else {
    const float s = currentClimbSpeed;
    // With m = 2, b = 1, s = 0 and dt = 0.02 the fraction is 0.02 * 4 * 1 = 0.08, which lifts the
    // speed to 0.16. The rate grows with the speed, so a burst starts gently.
    const float fraction = dt * ((m + 2) * (s * 0.5f + 1) / b);
    currentClimbSpeed = engine::Lerp(s, burstRising ? m : 0.0f, fraction);
    // A fraction below 1 approaches the end value without reaching it, so the direction changes
    // within 0.1 of it.
    if (m - currentClimbSpeed < 0.1f)
      burstRising = false;
    else if (currentClimbSpeed < 0.1f)
      burstRising = true;
  }

  if (inputDirection == Vector3::Zero()) {
    climbVelocity = Vector3::Slerp(climbVelocity, Vector3::Zero(), engine::Clamp01(15 * dt));
  } else {
    const Pose q = ReadPose();
    const bool locked = sideScrolling.lockMovementOnXAxis || sideScrolling.lockMovementOnZAxis;
    const bool pushingSide =
        stopAtSides2 && ((noSurfaceOnRight && H > 0) || (noSurfaceOnLeft && H < 0));
    const bool pushingEnd = (noSurfaceAbove && V > 0) || (noSurfaceBelow && V < 0);
    Vector3 dir;
    if (climbHorizontally2 && climbVertically2 && !locked) {
      // An edge takes away its own axis and leaves the other: up and right at an open right side
      // still climbs up. With both blocked the climber stands.
      if (pushingSide && (!verticalClimbAllowed || pushingEnd))
        dir = Vector3::Zero();
      else if (!verticalClimbAllowed)
        dir = q.r * H;
      else if (pushingSide)
        dir = q.u * V;
      else if (pushingEnd)
        dir = q.r * H;
      else
        dir = q.r * H + q.u * V;
    } else if (climbHorizontally2 && !climbVertically2 && !locked) {
      const bool blocked =
          stopAtSides2 && ((noSurfaceOnRight && H >= 0) || (noSurfaceOnLeft && H <= 0));
      dir = blocked ? Vector3::Zero() : q.r * H;
    } else if (climbVertically2) {
      dir = (!verticalClimbAllowed || pushingEnd) ? Vector3::Zero() : q.u * V;
    } else {
      dir = Vector3::Zero();
    }
    climbVelocity = dir * currentClimbSpeed;
  }

  MoveCharacter(climbVelocity * dt);

  float yaw = GetTransform().EulerAngles().y;
  // Wraps yaw to -180..180 for the tests below: 270 becomes -90, which with the Z lock gives
  // horizontalValue -1.
  if (yaw > 180) yaw -= 360;
  const bool lockX = sideScrolling.lockMovementOnXAxis;
  const bool lockZ = sideScrolling.lockMovementOnZAxis;
  const bool inwards = sideScrolling.rotateInwards;
  if (lockX && !lockZ) {
    if (yaw >= 90) {
      horizontalValue = -1;
      bodyRotation = inwards ? 180.001f : 179.999f;
    } else {
      horizontalValue = 1;
      bodyRotation = inwards ? -0.001f : 0.001f;
    }
  } else if (lockZ && !lockX) {
    if (yaw >= 0) {
      horizontalValue = 1;
      bodyRotation = inwards ? 90.001f : 89.999f;
    } else {
      horizontalValue = -1;
      bodyRotation = inwards ? -90.001f : -89.999f;
    }
  }
  lastHorizontalInput = h;
}

// --- Facing the climbable surface ---

void WallClimbController_Standalone::DetectAndFaceClimbableWall() {
  const engine::Transform& t = GetTransform();
  if (!currentlyClimbingWall) {
    lastClimbHeight = 0;
    heldClimbHeight = t.Position().y;
    rotatingToSurface = true;
    return;
  }
  const float h = Input::GetAxis("Horizontal");
  const float v = Input::GetAxis("Vertical");
  const Quaternion rotation = t.Rotation();
  // lastRotation is saved at the end of AdjustPositionOnClimbableSurface, after this method's own
  // turn, so a difference here comes from something else turning the character.
  const bool turning = !Quaternion::EqualsNoFlip(rotation, lastRotation);

  // Casts one family; the first climbable hit ends it.
  auto castFamily = [this](const ColumnProbe& probe) {
    const Pose q = ReadPose();
    const float c = climbingSurfaceDetectorsHeight2 + 1;
    const float l = climbingSurfaceDetectorsLength2 + 1;
    for (float k : kColumnMiddleOut) {
      const Segment s = ColumnSegment(q.p, q.u, q.r, q.f, climbingSurfaceDetectorsUpOffset, c, l, k,
                                      probe, TermOrder::SideFirst);
      if (CastClimbable(s.from, s.to)) return true;
    }
    return false;
  };
  auto facingHit = [this](float code) {
    if (SetFacingTarget(hit.normal)) faceSurfaceRequest = code;
  };

  // Once rotatingToSurface is cleared, a new probe waits until the last call's turn has changed
  // nothing, or the horizontal axis was just reversed, and the climber has speed or horizontal
  // input.
  const bool probe =
      rotatingToSurface ||
      ((Quaternion::EqualsNoFlip(rotation, rotationBeforeFacingTurn) || horizontalAxisReversed) &&
       (currentClimbSpeed > 0 || h != 0));
  if (probe) {
    if (wallIsClimbable && (h > 0 || turning)) {
      if (castFamily(kFacingRightSide.probe) && h > 0) facingHit(kFacingRightSide.code);
    } else if (wallIsClimbable && h < 0) {
      if (castFamily(kFacingLeftSide.probe)) facingHit(kFacingLeftSide.code);
    } else {
      bool found = false;
      for (const FacingFamily& family : kFacingForward) {
        if (castFamily(family.probe)) {
          facingHit(family.code);
          found = true;
          break;
        }
      }
      if (!found && stepsWithoutContact >= 5 && !wallIsClimbable) currentlyClimbingWall = false;
    }
    if (currentClimbSpeed > 0 || h != 0 || v != 0) rotatingToSurface = false;
  }

  horizontalAxisReversed = (h > 0 && lastHorizontalAxis <= 0) || (h < 0 && lastHorizontalAxis >= 0);
  lastHorizontalAxis = h;
  rotationBeforeFacingTurn = rotation;

  if (faceSurfaceRequest != 0) {
    const float dt = Time::DeltaTime();
    // At dt = 0.02, climbRotationSpeed2 = 6 turns 0.12 of the remaining angle per step; the same
    // speed on the approach counts double, 0.24.
    const float rate = finishedRotatingToWall ? climbRotationSpeed2 * dt
                                              : 2 * rotationToClimbableObjectSpeed2 * dt;
    SetRotation(
        Quaternion::Slerp(GetTransform().Rotation(), targetRotation, engine::Clamp01(rate)));
  }
  if (stayUpright2) SetRotation(Quaternion::Euler(0, GetTransform().EulerAngles().y, 0));
}

// --- Distance to the climbable surface ---

void WallClimbController_Standalone::AdjustPositionOnClimbableSurface() {
  // Pulls a climber that drifts off back to the surface, then frees one that is pressed against it
  // and cannot move. A step is judged against the position stored at the end of the last call.
  if (pushAgainstWallIfPlayerIsStuck2) {
    const bool lockedAxis = sideScrolling.lockMovementOnXAxis || sideScrolling.lockMovementOnZAxis;
    auto input = [lockedAxis](float a) {
      const float h = Input::GetAxisRaw("Horizontal");
      const float v = Input::GetAxisRaw("Vertical");
      return ((h > a || h < -a) && !lockedAxis) || (v > a || v < -a);
    };
    // One family of probes at the three heights; the first hit ends it. reach is F's fraction.
    auto castFamily = [this](float reachDivisor) {
      const Pose q = ReadPose();
      for (float m : kDistanceProbeHeights) {
        const Vector3 from = q.p + q.u * m;
        const Vector3 to =
            reachDivisor == 1 ? q.p + q.f + q.u * m : q.p + q.f / reachDivisor + q.u * m;
        if (Cast(from, to)) return true;
      }
      return false;
    };

    if (castFamily(1)) {
      const Pose q = ReadPose();
      const float d = HorizontalDistance(hit.point, q.p);
      surfaceDistance = d;
      if (!currentlyClimbingWall) {
        referenceSurfaceDistance = 0;
      } else {
        if ((d >= kDriftLimit ||
             (referenceSurfaceDistance != 0 && d >= referenceSurfaceDistance + kDriftSlack)) &&
            stepsWithoutContact >= 5)
          SetPosition(q.p + q.f / 30);
        if (referenceSurfaceDistance == 0) referenceSurfaceDistance = d;
      }
    }

    if (climbedOffFloor) {
      if (!stuckAgainstSurface)
        stuckWithoutContact = false;
      else if (stepsWithoutContact > 25)
        stuckWithoutContact = true;

      // A climber that the edge flags hold back has no climb velocity: it stands still by rule,
      // not stuck, and placing it out from the wall every step would walk it off the wall.
      const bool triesToMove = climbVelocity != Vector3::Zero();
      if (currentlyClimbingWall && currentClimbSpeed > 0 && input(0)) {
        // ReadClimbingInput moves the character after this method, so a position equal to
        // lastPosition means that the last move had no effect. Recent contact tells being pressed
        // on the wall from hanging free.
        if (GetTransform().Position() == lastPosition && stepsWithoutContact < 5) {
          if (castFamily(2))
            surfaceDistance = HorizontalDistance(hit.point, GetTransform().Position());
          if (!rotatingToSurface && input(0.1f) && triesToMove) stuckAgainstSurface = true;
        }
        const engine::Transform& t = GetTransform();
        // Checked after the flag is set, so it can be cleared in the same step: a turn, more than
        // 1 mm of height, or a lack of velocity shows that the climber is not stuck.
        if (!Quaternion::EqualsNoFlip(t.Rotation(), lastRotation) ||
            std::fabs(t.Position().y - lastPosition.y) > 0.001f ||
            (stuckWithoutContact && stepsWithoutContact < 2) || !triesToMove) {
          stuckAgainstSurface = false;
          stuckWithoutContact = false;
        }
        if (EnabledCapsule() && stuckAgainstSurface) {
          if (castFamily(2)) {
            const Vector3 x = hit.point;
            const Vector3 n = hit.normal;
            const float s = surfaceDistance;
            // The factors reduce to about n * s * 1.035: for s = 0.3 the target lies about 0.31
            // out from the hit point, slightly further than now. s = 0 would divide by zero and
            // takes n / 3.5, about 0.29.
            const Vector3 target =
                s == 0 ? x + n / 3.5f : x + (n / (s / ((s / 0.2601f) * 0.07f))) * (s / 0.2601f);
            const Vector3 p = GetTransform().Position();
            SetPosition(Vector3(target.x, p.y, target.z));
          } else {
            const Pose q = ReadPose();
            if (q.p == lastPosition || stepsWithoutContact < 2) SetPosition(q.p - q.f / 100);
          }
        }
      }
    }
    // Stored after the corrections above, so they do not count as movement in the next call.
    lastPosition = GetTransform().Position();
  }
  // Outside the option's block, because DetectAndFaceClimbableWall compares with it in any case.
  lastRotation = GetTransform().Rotation();
}

}  // namespace kit
