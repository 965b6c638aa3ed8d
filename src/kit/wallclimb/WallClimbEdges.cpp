// The wall climber's edge checks: the bottom and top rows (with the drop-off and the pull-up
// start), then the right and the left side blocks. They only report, except for the drop-off.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/wallclimb/WallClimbController_Standalone.h"
#include "kit/wallclimb/WallClimbProbes.h"

namespace kit {

using engine::Input;
using engine::Vector3;
using namespace wallclimb;

void WallClimbController_Standalone::CheckClimbEdgesAndLetGo() {
  // Collider geometry for the head-room probe.
  {
    const Vector3 u = ReadPose().u;
    if (engine::CharacterController* cc = EnabledCapsule()) {
      colliderCentre = cc->GetBounds().center;
      colliderTop = colliderCentre + u * (cc->Height() * 0.5f);
    } else if (Body()) {
      // A body without a collider has no geometry to take: the last values stay.
      if (const engine::Collider* first = GetComponent<engine::Collider>()) {
        colliderCentre = first->GetBounds().center;
        if (const auto* capsule = GetComponent<engine::CapsuleCollider>())
          colliderTop = colliderCentre + u * (capsule->Height() * 0.5f);
        else if (const auto* sphere = GetComponent<engine::SphereCollider>())
          colliderTop = colliderCentre + u * sphere->Radius();
        else if (const auto* box = GetComponent<engine::BoxCollider>())
          colliderTop = colliderCentre + u * (box->Size().y * 0.5f);
      }
    }
  }
  if (pullingUp) return;

  const float l = climbingSurfaceDetectorsLength2 + 1;
  // One member of the bottom or top row: side 0 centre, -1 left, +1 right.
  auto rowProbe = [this, l](Vector3 rowOffset, float up, float side, Vector3& from, Vector3& to) {
    const Pose q = ReadPose();
    from = q.p + rowOffset;
    if (side != 0) from = from + q.r / 3 * side + topAndBottomNoSurfaceDetectorsWidthOffset * side;
    from = from + q.u * up;
    to = from + q.f * l;
  };
  auto castRow = [&](Vector3 rowOffset, float up, bool foreign) {
    for (float side : kEdgeRowSides) {
      Vector3 from, to;
      rowProbe(rowOffset, up, side, from, to);
      const bool counts = foreign ? CastForeign(from, to) : Cast(from, to);
      if (foreign && !counts) return false;
      if (!foreign && counts) return true;
    }
    return foreign;  // all foreign, or none hit
  };
  auto climbableAt = [&](Vector3 rowOffset, float up, float side) {
    Vector3 from, to;
    rowProbe(rowOffset, up, side, from, to);
    return CastClimbable(from, to);
  };
  const bool onGround = grounded.currentlyGrounded;

  // Bottom row: nothing there, or only foreign colliders, is the bottom edge.
  const Vector3 bottom = bottomNoSurfaceDetectorOffset;
  const bool bottomEdge =
      !castRow(bottom, kBottomRowUp, false) || castRow(bottom, kBottomRowUp, true);
  if (!bottomEdge) {
    // The floor stop of the climbing input stays while the climber stands on the ground.
    if (!(currentlyClimbingWall && onGround && !dropOffAtBottom2)) noSurfaceBelow = false;
  } else {
    noSurfaceBelow = true;
    if (currentlyClimbingWall && dropOffAtBottom2 && NotTurning() && wallIsClimbable &&
        Input::GetAxisRaw("Vertical") < 0) {
      pushOffTimer = 0;
      pushOffVelocity = -ReadPose().f * distanceToPushOffAfterLettingGo2;
      if (animator) {
        animator->CrossFade(startStateHash, 0, -1, 0);
        animator->SetFloat("climbState", 0);
      }
      currentlyClimbingWall = false;
    }
  }

  // Top row.
  const Vector3 top = topNoSurfaceDetectorOffset;
  const bool topEdge = !castRow(top, kTopRowUp, false) || castRow(top, kTopRowUp, true);
  if (topEdge) {
    topEdgeReached = true;
    noSurfaceAbove = true;
    if (currentlyClimbingWall && pullUpAtTop2 && NotTurning() && wallIsClimbable &&
        Input::GetAxisRaw("Vertical") > 0) {
      const Pose q = ReadPose();
      const Vector3 o = pullUpLocationOffset;
      if (Cast(q.p + q.u + q.f / 1.25f + q.u * 1.5f + o, q.p + q.u * 0.8f + q.f / 1.75f + o)) {
        pullUpRising = true;
        findPullUpPoint = true;
        pullingUp = true;
      }
    }
  } else {
    topEdgeReached = false;
    // The surface goes on upwards where the centre probe, or both side probes, find it.
    const bool goesOn = (climbableAt(top, kTopRowUp, 0) || climbableAt(top, kTopRowUp, -1)) &&
                        (climbableAt(top, kTopRowUp, 0) || climbableAt(top, kTopRowUp, 1));
    if (!goesOn) {
      noSurfaceAbove = true;
    } else {
      const Vector3 u = ReadPose().u;
      noSurfaceAbove = Cast(colliderCentre, colliderTop + u / 6);
    }
  }

  AdvanceEntryUnderTest();
  SideEdgeBlock(1);
  AdvanceEntryUnderTest();
  SideEdgeBlock(-1);
}

void WallClimbController_Standalone::SideEdgeBlock(float side) {
  const Pose q = ReadPose();
  const Vector3 L = q.f * (climbingSurfaceDetectorsLength2 + 1);
  const Vector3 T =
      (topNoSurfaceDetectorOffset + q.u * 1.125f * (sideNoSurfaceDetectorsHeight2 + 1)) * 0.99f;
  const Vector3 B = (bottomNoSurfaceDetectorOffset + q.u * kBottomRowUp) * 0.99f;
  const Vector3 searchHeights[5] = {T, (T * 3 + B) / 4, (T + B) / 3, (T + B * 3) / 4, B};
  const Vector3 testHeights[5] = {T, (T * 3 + B) / 4, (T + B) / 2, (T + B * 3) / 4, B};
  const Vector3 D = q.r / 3 + sideNoSurfaceDetectorsWidthOffset;
  const Vector3 E = q.r / 3 + topAndBottomNoSurfaceDetectorsWidthOffset;
  const Vector3 S = climbingSurfaceDetectorsUpOffset;
  const float c = climbingSurfaceDetectorsHeight2 + 1;
  auto diagonal = [&](float k) {
    const Vector3 at = q.p + S;
    return CastClimbable(at + q.u * c * k + q.r / 2 * side + q.f / 4,
                         at + L + q.u * c * k - q.r / 2 * side + q.f / 4);
  };
  auto column = [&](const Vector3(&heights)[5], int i, Vector3 offset) {
    const Vector3 from = q.p + heights[i] + offset * side;
    return std::pair{from, from + L};
  };
  bool& testFlag = side > 0 ? thirdTest : fourthTest;
  bool& edgeFlag = side > 0 ? noSurfaceOnRight : noSurfaceOnLeft;

  // Upper corner: the top row's centre and this side's member, then the two upper diagonals.
  const Vector3 topCentre = q.p + topNoSurfaceDetectorOffset + q.u * 1.125f;
  const Vector3 topCorner = q.p + topNoSurfaceDetectorOffset + E * side + q.u * 1.125f;
  const bool corner = CastClimbable(topCentre, topCentre + L) ||
                      CastClimbable(topCorner, topCorner + L) || diagonal(0.9375f) ||
                      diagonal(1.125f);
  if (!corner && !topEdgeReached) {
    edgeFlag = true;
    return;
  }

  // Side search: the side column, the corner column, then the diagonals.
  bool found = false;
  for (int i = 0; i < 5 && !found; ++i) {
    auto [from, to] = column(searchHeights, i, D);
    found = CastClimbable(from, to);
  }
  for (int i = 0; i < 5 && !found; ++i) {
    auto [from, to] = column(searchHeights, i, E);
    found = CastClimbable(from, to);
  }
  for (float k : kColumnMiddleOut) {
    if (found) break;
    found = diagonal(k);
  }
  if (found) {
    testFlag = true;
    edgeFlag = false;
    return;
  }

  // Nothing climbable: the side is open when all five lines are empty or all are foreign.
  bool anyHit = false;
  for (int i = 0; i < 5 && !anyHit; ++i) {
    auto [from, to] = column(testHeights, i, D);
    anyHit = Cast(from, to);
  }
  if (!anyHit) {
    testFlag = false;
    edgeFlag = true;
    return;
  }
  bool allForeign = true;
  for (int i = 0; i < 5 && allForeign; ++i) {
    auto [from, to] = column(testHeights, i, D);
    allForeign = CastForeign(from, to);
  }
  if (allForeign) {
    testFlag = false;
    edgeFlag = true;
  } else {
    edgeFlag = false;
  }
}

}  // namespace kit
