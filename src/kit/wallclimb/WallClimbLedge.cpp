// The wall climber at a ledge: the ledge-face test below the feet, the walk-off check that finds
// the face to grab back on to, and the motion that turns the character back onto it.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/KitProbes.h"
#include "kit/wallclimb/WallClimbController_Standalone.h"
#include "kit/wallclimb/WallClimbProbes.h"

namespace kit {

using engine::Input;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using namespace wallclimb;

namespace {

constexpr float kSteepWall = 45;             // degrees from world up
constexpr float kFaceStandOff = 4.5454545f;  // hit normal / this: about 0.22 m out of the face
// Added once per motion step whatever the frame time, so the two limits below count steps: 0.5 is
// reached after about 25 steps, 0.2 after about 10.
constexpr float kTimerStep = 0.02f;
constexpr float kArrivedAngle = 0.1f;     // degrees
constexpr float kArrivedDistance = 0.3f;  // m
constexpr float kSnapLift = 0.012f;       // m above the grab-back-on height when snapping
constexpr float kMotionTime = 0.5f;       // grab-back-on timer limit without snapping
constexpr float kSnapMotionTime = 0.2f;   // ... and with it

}  // namespace

// --- The ledge-face test below the feet ---

bool WallClimbController_Standalone::LedgeFaceBelowFeet() {
  // The side groups are tried before the backward one. Each cast leaves its result in the member
  // hit, so a normal or point has to be read before the next cast.
  const Pose q = ReadPose();
  const Vector3 b = spaceBelowNeededToGrabBackOnForwardOffset;
  const Vector3 l = sideLedgeDetectorsLengthOffset;
  const Vector3 w = sideLedgeDetectorsWidthOffset;
  const Vector3 levelOffset[3] = {firstSideLedgeDetectorsOffset, secondSideLedgeDetectorsOffset,
                                  thirdSideLedgeDetectorsOffset};
  struct Level {
    Vector3 centre, frontLeft, frontRight, backRight, backLeft;
  };
  Level level[3];
  for (int i = 0; i < 3; ++i) {
    const Vector3 down = q.u * kLedgeLevelDrop[i];
    const Vector3 hk = levelOffset[i];
    level[i].centre = q.p + q.f / 2 - down + hk + b;
    level[i].frontLeft = q.p + q.f / 4 + l - q.r / 2 - w - down + hk + b;
    level[i].frontRight = q.p + q.f / 4 + l + q.r / 2 + w - down + hk + b;
    level[i].backRight = q.p - q.f / 2 - l + q.r / 2 - down + hk + b;
    level[i].backLeft = q.p - q.f / 2 - l - q.r / 2 - down + hk + b;
  }
  // Left group, then right: a level passes when the front point and the opposite back point are
  // reached from the centre (level 1 without the back point), then a confirming cast decides.
  for (float side : {-1.0f, 1.0f}) {
    auto front = [&](const Level& lv) { return side < 0 ? lv.frontLeft : lv.frontRight; };
    auto back = [&](const Level& lv) { return side < 0 ? lv.backRight : lv.backLeft; };
    bool passed = false;
    for (int i = 0; i < 3 && !passed; ++i) {
      const Level& lv = level[i];
      passed = CastClimbable(lv.centre, front(lv)) &&
               (i == 0 || CastClimbable(lv.centre, back(lv))) &&
               CastClimbable(front(lv), lv.centre);
    }
    // The top level's back line confirms whichever level passed, and makes up for the back test
    // that level 0 skips. If it fails, the lower levels of this side are not tried.
    if (passed && CastClimbable(level[0].centre, back(level[0]))) return true;
  }
  // Backward group: a steep climbable face across the front of the feet with room below it.
  for (const BackwardProbe& probe : kLedgeBackward) {
    const Vector3 from = q.p + q.f / 2 - q.u * probe.down + b;
    const Vector3 to = q.p - q.f * probe.back - q.u * probe.down + b;
    if (!CastClimbable(from, to) || !(Steepness(hit.normal) > kSteepWall)) continue;
    const Vector3 x = hit.point + hit.normal / kFaceStandOff;
    const Vector3 top(x.x, q.p.y + 0.5f * q.u.y, x.z);
    const Vector3 bottom(x.x, q.p.y - 1.5f * q.u.y - spaceBelowNeededToGrabBackOnHeightOffset.y,
                         x.z);
    // The first probe that finds a steep face settles the answer; if the room is blocked, the
    // remaining probes are not cast.
    return !Cast(top, bottom);
  }
  return false;
}

// Runs one step of the way back on to the wall. WalkOffLedgeCheck looks for a face while no turn
// is under way and raises turnBack, the middle part moves and turns the character, and back2 marks
// the arrival, which the last part makes into a grab.
void WallClimbController_Standalone::HandleWalkingOffLedge() {
  AdvanceEntryUnderTest();
  fifthTest = LedgeFaceBelowFeet();
  if (!turnBack) WalkOffLedgeCheck();

  if (turnBack) {
    if (animator && !animator->GetCurrentAnimatorStateInfo(0).IsName("Climbing"))
      animator->CrossFade("Climbing", 0, -1, 0);
    if (!allowGrabbingOnAfterWalkingOffLedge2 ||
        (!ledgeWallBehind && !ledgeWallOnRight && !ledgeWallOnLeft)) {
      turnBack = false;
      back2 = false;
    } else {
      const float dt = Time::DeltaTime();
      const Vector3 t0(grabBackOnPoint.x, grabBackOnHeight, grabBackOnPoint.z);
      const Vector3 t1(grabBackOnPoint.x, grabBackOnHeight + kSnapLift, grabBackOnPoint.z);
      const bool snap = snapToCenterOfObject2;
      const Vector3 target = snap ? t1 : t0;
      const Vector3 p = GetTransform().Position();
      const float angle = Quaternion::Angle(GetTransform().Rotation(), grabBackOnRotation);
      const bool arrived =
          angle <= kArrivedAngle && Vector3::Distance(p, target) <= kArrivedDistance;
      // The timer ends a motion that does not get close enough, and the grab then follows from
      // wherever the character stands.
      if (arrived || grabBackOnTimer >= (snap ? kSnapMotionTime : kMotionTime)) {
        back2 = true;
        grabBackOnTimer = 0;
        turnBack = false;
      } else {
        back2 = false;
        currentlyClimbingWall = false;
        grabBackOnTimer += kTimerStep;
        // Straight towards the target whatever moves the character, so the path does not
        // depend on where the world origin lies.
        if (snap || EnabledCapsule() || Body())
          SetPosition(Vector3::Lerp(p, target, engine::Clamp01(10 * dt)));
        // With less than 45 degrees left to turn, an open side moves the point a thirtieth of r
        // towards the other side. target is already computed, so the shift counts from the next
        // step.
        if (!snap && angle < 45) {
          const Vector3 r = ReadPose().r;
          if (noSurfaceOnLeft) grabBackOnPoint = grabBackOnPoint + r / 30;
          if (noSurfaceOnRight) grabBackOnPoint = grabBackOnPoint - r / 30;
        }
        targetRotation = grabBackOnRotation;
        // At 0.02 s per frame this covers 0.24 of the remaining angle, and the move above 0.2 of
        // the remaining distance; the clamp stops a long frame from overshooting.
        SetRotation(Quaternion::Slerp(GetTransform().Rotation(), grabBackOnRotation,
                                      engine::Clamp01(12 * dt)));
        grabBackOnLastPosition = GetTransform().Position();
      }
    }
  }

  if (allowGrabbingOnAfterWalkingOffLedge2 && (turnBack || back2)) {
    climbVelocity = Vector3::Zero();
    if (back2) {
      turnBack = false;
      if (!currentlyClimbingWall) {
        if (!snapToCenterOfObject2) {
          // x and z return to where the last motion step left them, undoing what moved the
          // character sideways since; the height stays.
          const Vector3 p = GetTransform().Position();
          SetPosition(Vector3(grabBackOnLastPosition.x, p.y, grabBackOnLastPosition.z));
        }
        targetRotation = grabBackOnRotation;
        SetRotation(grabBackOnRotation);
        currentlyClimbingWall = true;
      }
      back2 = false;
    }
  }
}

// --- Walking off a ledge: finding the face to grab back on to ---

bool WallClimbController_Standalone::SideLedgeGroup(float side) {
  // side is -1 for left and 1 for right. The outward line must be climbable from both ends, and
  // below the first level so must the line to the opposite back.
  const Pose q = ReadPose();
  const Vector3 sb = spaceBelowNeededToGrabBackOnForwardOffset;
  const Vector3 l = sideLedgeDetectorsLengthOffset;
  const Vector3 w = sideLedgeDetectorsWidthOffset;
  const Vector3 heights[3] = {firstSideLedgeDetectorsOffset, secondSideLedgeDetectorsOffset,
                              thirdSideLedgeDetectorsOffset};
  auto base = [&](int i) { return q.p + sb + heights[i] - q.u * kSideLedgeDrop[i]; };
  auto outer = [&](Vector3 bk) { return bk + q.f / 2 + l + (w + q.r / 4) * side; };
  auto backEnd = [&](Vector3 bk) { return bk - q.f / 4 - l - q.r / 4 * side; };
  for (int i = 0; i < 3; ++i) {
    const Vector3 bk = base(i);
    const bool passed = CastClimbable(bk + q.f / 4, outer(bk)) &&
                        (i == 0 || CastClimbable(bk + q.f / 3, backEnd(bk))) &&
                        CastClimbable(outer(bk), bk + q.f / 4);
    if (passed) {
      // The first level that passes ends the search, and the top level's back line then decides.
      const Vector3 b1 = base(0);
      return CastClimbable(b1 + q.f / 3, backEnd(b1));
    }
  }
  return false;
}

// Finds the face to climb back on to and fills in the target that HandleWalkingOffLedge moves
// towards. turnBack is raised at the very end, so an early exit starts no motion.
void WallClimbController_Standalone::WalkOffLedgeCheck() {
  const Vector3 sf = spaceInFrontNeededToGrabBackOnOffset;
  const Vector3 sh = spaceBelowNeededToGrabBackOnHeightOffset;
  const Vector3 sb = spaceBelowNeededToGrabBackOnForwardOffset;

  if ((Input::GetAxisRaw("Horizontal") == 0 && Input::GetAxisRaw("Vertical") == 0) ||
      wallIsClimbable)
    return;
  Pose q = ReadPose();
  if (Cast(q.p + q.u * 0.5f, q.p + q.u * 0.5f + q.f / 1.5f + sf) || currentlyClimbingWall) return;
  // The two drops start half of u above the feet and end 1.5 below, further with sh, so ground
  // within that range means there is no ledge to turn back from.
  if (Cast(q.p + q.u * 0.5f + q.f / 4 + sb, q.p - q.u * 1.5f + q.f / 4 + sb - sh)) return;
  if (Cast(q.p + q.u * 0.5f + q.f / 1.5f + sf, q.p - q.u * 1.5f + q.f / 1.5f + sf - sh)) return;

  enum class Found { Left, Right, Behind };
  Found found;
  if (SideLedgeGroup(-1)) {
    found = Found::Left;
  } else if (SideLedgeGroup(1)) {
    found = Found::Right;
  } else {
    bool won = false;
    for (const BackwardProbe& probe : kLedgeBackward) {
      q = ReadPose();
      if (CastClimbable(q.p + sb + q.f / 3.5f - q.u * probe.down,
                        q.p + sb - q.f * probe.back - q.u * probe.down) &&
          Steepness(hit.normal) > kSteepWall) {
        won = true;
        break;
      }
    }
    bool blocked = false;
    if (won) {
      const Vector3 x = hit.point + hit.normal / kFaceStandOff;
      blocked = Cast(Vector3(x.x, q.p.y + 0.5f * q.u.y, x.z),
                     Vector3(x.x, q.p.y - 1.5f * q.u.y - sh.y, x.z));
    }
    if (!won || blocked) {
      ledgeWallBehind = false;
      ledgeWallOnRight = false;
      ledgeWallOnLeft = false;
      turnBack = false;
      return;
    }
    found = Found::Behind;
  }

  fifthTest = true;
  q = ReadPose();
  bool measured = false;
  Vector3 n;
  // The rays start f ahead of the feet, 1/9 and then 1/20 of u below them, and look back. A
  // surface flatter than 45 degrees gives no wall direction and is passed over.
  for (float drop : kWallNormalRayDrop) {
    if (RayHit(q.p + q.f - q.u / drop, -q.f, kWallNormalRayLength, collisionLayers, hit) &&
        Steepness(hit.normal) >= kSteepWall) {
      n = hit.normal;
      measured = true;
      break;
    }
  }
  if (measured) {
    // The normal points out of the wall, so facing the wall means looking along -n: for n = (0, 0,
    // 1) the character turns towards -Z.
    rotationHit = -n;
    grabBackOnRotation = Quaternion::LookRotation(-n, Vector3::Up());
    wallNormalRotation = Quaternion::LookRotation(n, Vector3::Up());
  } else {
    rotationHit = Vector3::Zero();
    grabBackOnRotation = Quaternion::LookRotation(-q.f, Vector3::Up());
    wallNormalRotation = Quaternion::LookRotation(q.f, Vector3::Up());
  }

  const Vector3 base = q.p - q.u * 0.1f;
  const Vector3 fw = wallNormalRotation * Vector3::Forward();
  const Vector3 rw = wallNormalRotation * Vector3::Right();
  const float k = 1.0f / 3 + sideNoSurfaceDetectorsWidth2;
  // The centre line is cast first and again last. The repeat leaves hit on the centre of the face,
  // which the target below is built from; ending on a side line would shift it sideways.
  const Vector3 along[4] = {Vector3::Zero(), rw * k, -(rw * k), Vector3::Zero()};
  for (int i = 0; i < 4; ++i) {
    const Vector3 from = i == 0 || i == 3 ? base + fw : base + fw + along[i];
    const Vector3 to = i == 0 || i == 3 ? base : base + along[i];
    if (!CastClimbable(from, to)) return;
  }

  const bool snap = snapToCenterOfObject2;
  const Vector3 p = hit.point;
  const Vector3 m = hit.normal;
  const float a = snap ? 1.4f : 1.2f;
  // When m equals fw, the point lies a - 1 out of the face: a hit at z = 5 with fw along +Z gives
  // 5.4 with snapping and 5.2 without.
  const Vector3 target(p.x + a * fw.x - m.x, p.y + (-1.15f), p.z + a * fw.z - m.z);
  // A hit at height 10 with no detector offset gives 8.85, or 8.98 without snapping.
  float height = target.y - topNoSurfaceDetectorOffset.y;
  if (!snap) height = height + 0.13f;
  grabBackOnPoint = target;
  grabBackOnHeight = height;
  // here cancels out, leaving the horizontal way from the hit point to the object's position. This
  // has to come before centeringOnObject is set below, as that flag blocks it.
  if (!centeringOnObject) {
    const Vector3 o = hit.GetTransform()->Position();
    const Vector3 here = GetTransform().Position();
    offsetToSurfaceObject =
        Vector3((o.x - here.x) + (here.x - p.x), 0, (o.z - here.z) + (here.z - p.z));
  }
  if (snap) centeringOnObject = true;
  ledgeWallOnLeft = found == Found::Left;
  ledgeWallOnRight = found == Found::Right;
  ledgeWallBehind = found == Found::Behind;
  turnBack = true;
}

}  // namespace kit
