// The ledge climber's after-frame layout: the probe offsets of the climbing, moving, blocking and
// walking-off groups and of the switching probes, in the basis of the last physics step, and the
// debug lines of the four groups (one frame each).
#include "engine/core/DebugDraw.h"
#include "engine/math/Color.h"
#include "kit/ledge/LedgeClimbController.h"

using engine::Color;
using engine::Vector3;

namespace {
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kCyan{0, 1, 1, 1};
const Color kMagenta{1, 0, 1, 1};
const Color kYellow{1, 0.92156863f, 0.015686275f, 1};
}  // namespace

// Turns the settings into offset vectors that the probes add to the character's position. The
// offsets are written on each call, whatever the debug switches say; those gate only the drawing.
// Within a group the offsets come before the lines, so the lines show this frame's settings. The
// scaled basis vectors are read here but not refreshed.
void LedgeClimbController::LayoutDetectors() {
  const engine::Transform& t = GetTransform();
  const Vector3 U = scaledUp, F = scaledForward, R = scaledRight;
  const auto pos = [&] { return t.Position(); };
  const auto pl = [&] { return pos() + ledgeDetectorOffset; };
  const auto pd = [&] { return pos() + detectorOffset; };
  // scaledMovingDetectorsUp is only read in this method, so writing movingDetectorsUpOffset
  // further down does not by itself shift the lines drawn from pm.
  const auto pm = [&] { return pos() + scaledMovingDetectorsUp + ledgeDetectorOffset; };

  // Climbing group.
  const ClimbingDetectors& c = climbingDetectors;
  grabHeadroomUpOffset = U * c.spaceAboveHeadNeededToGrabOn;
  climbHeadroomUpOffset = U * c.spaceAboveHeadNeededToClimbUp;
  rodLedgeUpOffset = U * c.rodHoldingLedgeDetectorHeight;
  rodLedgeForwardOffset = F * c.rodHoldingLedgeDetectorForward;
  // A setting of 0.48 is the neutral height: it gives a zero offset, 0.58 raises the probe by a
  // tenth of U and smaller values lower it.
  ledgeUpOffset = U * (c.ledgeDetectorHeight - 0.48f);
  ledgeForwardOffset = F * c.ledgeDetectorForward;
  // A plain number and not a vector, already multiplied by scaledHeight: a setting of 0.75 at
  // scaledHeight 2 gives 2.0.
  ledgeTopProbeHeight = (c.topOfLedgeSurfaceDetectorHeight + 0.25f) * scaledHeight;
  surfaceLevelUpOffset = U * c.maxSurfaceLevelHeight;
  underPlatformSurfaceLevelUpOffset = U * c.underPlatformMaxSurfaceLevelHeight;
  // Built on the plain up vector, unlike its neighbours. The drawing below adds it to t.Up() and
  // multiplies the sum by scaledHeight, so using U here would change the scaling of the lines.
  nonLedgeSurfaceUpOffset = t.Up() * (c.nonLedgeSurfaceDetectorsHeight - 0.48f);
  nonLedgeSurfaceForwardOffset = F * c.nonLedgeSurfaceDetectorsForward;
  const Vector3 rod = rodLedgeUpOffset + rodLedgeForwardOffset;
  if (c.showClimbDetectionRays || showMainRaysOnly) {
    // Shrinks the share of the ledge offsets as the top probe rises: a height of 0.5 gives 0.355.
    // Above about 1.1 the share turns negative and the offsets work in reverse.
    const float k = 0.65f - ledgeTopProbeHeight * 0.59f;
    const float tp = ledgeTopProbeHeight;
    // a1 to a2 is the line ClimbOverLedge casts to find climbTopPoint: 2.5 U up and F / 1.25
    // ahead, down to 0.8 U and F / 1.75 plus the ledge and rod offsets. Change both places
    // together, or the drawing stops matching the probe.
    const Vector3 a1 = pl() + U + F / 1.25f + U * 1.5f + rod;
    const Vector3 a2 = pl() + U * 0.8f + F / 1.75f + (ledgeUpOffset + ledgeForwardOffset + rod);
    DrawLine(pl() + U, a1, kRed);
    DrawLine(a1, a2, kRed);
    DrawLine(pl() + U / 2 + F / 1.52f + U * 0.9f +
                 (ledgeUpOffset * k + ledgeForwardOffset * k + rod +
                  t.Forward() * (tp * scaledLength) * 0.14f + t.Up() * (tp * scaledHeight)),
             a2, kMagenta);
    DrawLine(a1, pl() + U + F + U * 1.25f + rod, kBlue);
    // Matches the headroom line in CheckClimbUp, which must be free before a climb over is
    // requested.
    DrawLine(pl() + U, pl() + U * 2.5f + climbHeadroomUpOffset, kBlue);
    DrawLine(pl() - F / 20, pl() - F / 20 + U * 1.5f + grabHeadroomUpOffset, kCyan);
  }
  // showMainRaysOnly works both ways: it draws the main lines even when their own switch is off,
  // and it hides secondary ones such as these even when theirs is on.
  if (!showMainRaysOnly && c.showSurfaceLevelRays) {
    const Vector3 top = pl() + U * 2.2f + F / 1.75f + surfaceLevelUpOffset;
    DrawLine(top, pl() + U * 0.8f + F / 1.75f, kMagenta);
    DrawLine(pl() + U * 1.5f + F / 1.75f + underPlatformSurfaceLevelUpOffset, top, kMagenta);
    DrawLine(pl() + U * 1.5f + F / 1.7f + underPlatformSurfaceLevelUpOffset,
             pl() + U * 0.8f + F / 1.7f, kGreen);
  }
  if (!showMainRaysOnly && c.showNonLedgeSurfaceDetectionRays) {
    const Vector3 v = (t.Up() + nonLedgeSurfaceUpOffset) * scaledHeight;
    DrawLine(pd() + v * 0.3f, pd() + v * 0.1f + F + nonLedgeSurfaceForwardOffset, kBlue);
    DrawLine(pd() + v * 0.6f, pd() + v * 0.6f + F / 2.5f + nonLedgeSurfaceForwardOffset, kBlue);
    DrawLine(pd() + v * 0.8f, pd() + v * 0.8f + F / 2.3f + nonLedgeSurfaceForwardOffset, kBlue);
  }

  // Moving group.
  const MovingDetectors& m = movingDetectors;
  movingDetectorsUpOffset = t.Up() * m.movingDetectorsHeight;
  firstFrontWallForwardOffset = F * m.firstFrontWallDetectorsForward;
  firstFrontWallSideOffset = R * m.firstFrontWallDetectorsWidth;
  firstBackWallForwardOffset = F * m.firstBackWallDetectorsForward;
  firstBackWallSideOffset = R * m.firstBackWallDetectorsWidth;
  secondFrontWallForwardOffset = F * m.secondFrontWallDetectorsForward;
  secondFrontWallSideOffset = R * m.secondFrontWallDetectorsWidth;
  secondBackWallForwardOffset = F * m.secondBackWallDetectorsForward;
  secondBackWallSideOffset = R * m.secondBackWallDetectorsWidth;
  frontLedgeTopForwardOffset = F * m.frontTopOfLedgeSurfaceDetectorsForward;
  backLedgeTopForwardOffset = F * m.backTopOfLedgeSurfaceDetectorsForward;
  groundDistanceUpOffset = U * m.minDistFromGroundHeight;
  groundDistanceSideOffset = R * m.minDistFromGroundWidth;
  if (m.showMovingRays || showMainRaysOnly) {
    for (const float s : {-1.0f, 1.0f}) {
      const Vector3 side = R * s / 2;
      // The heights add up to 2.7 U at the start and 0.5 U at the end, the same line CheckClimbUp
      // casts on both sides when a hanging body falls with no ledge ahead.
      DrawLine(pm() + U * 1.2f + F / 1.25f + U * 1.5f + side + frontLedgeTopForwardOffset,
               pm() + U + F / 1.75f - U / 2 + side + frontLedgeTopForwardOffset, kBlue);
      DrawLine(pm() + U * 1.2f - F / 1.75f + U * 1.5f + side + backLedgeTopForwardOffset,
               pm() + U - F / 2 - U / 2 + side + backLedgeTopForwardOffset, kBlue);
      DrawLine(pm() + U - F + side, pm() + U + F + side + secondFrontWallForwardOffset, kBlue);
      // The front lines start on one side and cross to the other, and a larger width lengthens
      // them. The back lines below start at the centre and subtract their width, so a larger
      // setting shortens them. Taking R as 1 and a width of 0.2, the front ends 1.2 out and the
      // back 0.8.
      DrawLine(
          pm() + U + F / 2 + side + firstFrontWallForwardOffset,
          pm() + U + F / 2 - R * s + firstFrontWallForwardOffset - firstFrontWallSideOffset * s,
          kBlue);
      DrawLine(pm() + U + F + side + secondFrontWallForwardOffset,
               pm() + U + F - R * s + secondFrontWallForwardOffset - secondFrontWallSideOffset * s,
               kBlue);
      DrawLine(pm() + U - F / 3 + firstBackWallForwardOffset,
               pm() + U - F / 3 + R * s + firstBackWallForwardOffset - firstBackWallSideOffset * s,
               kBlue);
      DrawLine(
          pm() + U - F / 2 + secondBackWallForwardOffset,
          pm() + U - F / 2 + R * s + secondBackWallForwardOffset - secondBackWallSideOffset * s,
          kBlue);
    }
  }
  if (m.showGroundRays || showMainRaysOnly) {
    for (const float s : {-1.0f, 1.0f}) {
      const Vector3 side = R * s / 4 + groundDistanceSideOffset * s;
      const Vector3 from = pd() + U + side;
      DrawLine(from, pd() - U / 4 + groundDistanceUpOffset + side, kRed);
      // The deeper line, U / 3 below instead of U / 4, appears only on a side that already reports
      // ground near. A positive groundDistanceUpOffset raises the end points and so shortens both.
      if (s < 0 ? leftGroundNear : rightGroundNear)
        DrawLine(from, pd() - U / 3 + groundDistanceUpOffset + side, kRed);
    }
    DrawLine(pd() + U, pd() - U / 3 + groundDistanceUpOffset, kRed);
  }

  // Blocking group.
  const BlockingDetectors& b = blockingDetectors;
  sideWallTurnUpOffset = U * b.preventRotatingToSideWallHeight;
  sideWallTurnSideOffset = R * b.preventRotatingToSideWallWidth;
  firstTurnLedgeSideOffset = R * b.firstAllowRotatingIfLedgeHitWidth;
  secondTurnLedgeSideOffset = R * b.secondAllowRotatingIfLedgeHitWidth;
  midSideWallForwardOffset = F * b.midSideWallDetectorsForward;
  midSideWallSideOffset = R * b.midSideWallDetectorsWidth;
  sideWallSideOffset = R * b.sideWallDetectorsWidth;
  frontSideBlockageUpOffset = U * b.frontSideBlockageDetectorsHeight;
  frontSideBlockageSideOffset = R * b.frontSideBlockageDetectorsWidth;
  frontSideBlockageForwardOffset = F * b.frontSideBlockageDetectorsForward;
  aboveHeadPlatformUpOffset = U * b.aboveHeadPlatformDetectorsHeight;
  aboveHeadPlatformForwardOffset = F * b.aboveHeadPlatformDetectorsForward;
  ledgeAngleUpOffset = U * b.ledgeAngleDetectorsHeight;
  ledgeAngleSideOffset = R * b.ledgeAngleDetectorsWidth;
  if (!showMainRaysOnly && b.showRotationBlockingRays) {
    for (const float s : {-1.0f, 1.0f}) {
      for (const float k : {1.0f, 1.25f, 1.5f, 1.75f})
        DrawLine(pl() + U * k + R * s / 10 + sideWallTurnUpOffset,
                 pl() + U * k + R * (s * 1.35f) + sideWallTurnUpOffset + sideWallTurnSideOffset * s,
                 kRed);
      // The wall offsets are part of both ledge lines, so changing the height or width of the side
      // wall probes also moves these. The lines' own widths come on top, from a base of R / 1.5
      // for the first and R for the second.
      const Vector3 wall = sideWallTurnUpOffset + sideWallTurnSideOffset * s;
      const Vector3 first = R * s / 1.5f + wall + firstTurnLedgeSideOffset * s;
      const Vector3 second = R * s + wall + secondTurnLedgeSideOffset * s;
      DrawLine(pl() + U * 1.75f + first, pl() + U * 0.8f + first, kGreen);
      DrawLine(pl() + U * 1.75f + second, pl() + U * 0.8f + second, kGreen);
    }
  }
  if (!showMainRaysOnly && b.showMovementBlockingRays) {
    for (const float s : {-1.0f, 1.0f}) {
      DrawLine(pl() + U + R * s / 10,
               pl() + U * 2 + F / 1.7f + R * s / 4 + midSideWallForwardOffset +
                   midSideWallSideOffset * s,
               kYellow);
      DrawLine(pl() + U + R * s / 10, pl() + U * 2 + R * s + sideWallSideOffset * s, kYellow);
    }
    for (const float s : {-1.0f, 1.0f}) {
      const Vector3 side = R * s / 4 + frontSideBlockageUpOffset + frontSideBlockageSideOffset * s;
      DrawLine(pl() + U * 1.5f + side,
               pl() + U * 1.5f + F * 1.2f + R * s / 4 + frontSideBlockageForwardOffset +
                   frontSideBlockageUpOffset + frontSideBlockageSideOffset * s,
               kGreen);
    }
    for (const float s : {-1.0f, 1.0f}) {
      // Reuses the height and width of the front side blockage probes, so tuning those carries the
      // platform lines along.
      const Vector3 side = R * s / 4 + frontSideBlockageUpOffset + frontSideBlockageSideOffset * s +
                           aboveHeadPlatformForwardOffset;
      DrawLine(pl() + U * 1.5f + F / 1.6f + side,
               pl() + U * 2.2f + F / 1.25f + side + aboveHeadPlatformUpOffset, kRed);
    }
  }
  if (!showMainRaysOnly && b.showAngleDetectionRays) {
    for (const float s : {-1.0f, 1.0f}) {
      const Vector3 start =
          pl() + F / 2 + U * 1.5f + R * s / 2 + ledgeAngleUpOffset + ledgeAngleSideOffset * s;
      // The lower end leaves out ledgeAngleUpOffset, so raising that setting lengthens this line,
      // while the forward one moves up as a whole.
      DrawLine(start, pl() + U + F / 2 - U / 2 + R * s / 2 + ledgeAngleSideOffset * s, kRed);
      DrawLine(start,
               pl() + U * 1.5f + F + R * s / 2 + ledgeAngleUpOffset + ledgeAngleSideOffset * s,
               kRed);
    }
  }

  // Walking-off group.
  const WalkingOffLedgeDetectors& w = walkingOffLedgeDetectors;
  // Shared with the jump test: CheckClimbUp shifts its far line by this offset and its near line
  // by grabBackBelowForwardOffset. Tuning the room for grabbing back on therefore also changes
  // where a jump off a ledge is allowed.
  grabBackFrontSpaceOffset = F * w.spaceInFrontNeededToGrabBackOn;
  firstSideLedgeUpOffset = U * w.firstSideLedgeDetectorsHeight;
  secondSideLedgeUpOffset = U * w.secondSideLedgeDetectorsHeight;
  thirdSideLedgeUpOffset = U * w.thirdSideLedgeDetectorsHeight;
  sideLedgeSideOffset = R * w.sideLedgeDetectorsWidth;
  sideLedgeForwardOffset = F * w.sideLedgeDetectorsLength;
  // The extra 0.07 keeps a small depth below even at a setting of 0.
  grabBackBelowUpOffset = U * (w.spaceBelowNeededToGrabBackOnHeight + 0.07f);
  grabBackBelowForwardOffset = F * w.spaceBelowNeededToGrabBackOnForward;
  grabBackLocationUpOffset = U * w.grabBackOnLocationHeight;
  grabBackLocationSideOffset = R * w.grabBackOnLocationWidth;
  grabBackLocationForwardOffset = F * w.grabBackOnLocationForward;
  jumpBelowUpOffset = U * w.spaceBelowNeededToJump;
  if (w.showGrabBackOnToLedgesRays || showMainRaysOnly) {
    const Vector3 front = F / 1.5f + grabBackFrontSpaceOffset;
    DrawLine(pd() + U * 0.5f, pd() + front + U * 0.5f, kRed);
    DrawLine(pd() + F / 4 + U * 0.5f + grabBackBelowForwardOffset,
             pd() + F / 4 - U * 1.5f - grabBackBelowUpOffset + grabBackBelowForwardOffset, kRed);
    DrawLine(pd() + front + U * 0.5f, pd() + front - U * 1.5f - grabBackBelowUpOffset, kRed);
    const Vector3 loc = grabBackLocationForwardOffset;
    DrawLine(pd() + U - F / 2 + loc + grabBackLocationUpOffset, pd() - U - F / 2 + loc, kYellow);
    for (const float s : {-1.0f, 1.0f}) {
      const Vector3 side = R * (s * 0.4f) + loc + grabBackLocationSideOffset * s;
      DrawLine(pd() + U - F / 2 + side + grabBackLocationUpOffset, pd() - U - F / 2 + side,
               kYellow);
    }
    const Vector3 bf = grabBackBelowForwardOffset;
    // Each pair holds a drop below the detector origin, as a share of U, and the setting's offset
    // that raises the line again: a drop of 0.5 with a height setting of 0.2 ends up 0.3 of U
    // below.
    const std::pair<float, Vector3> levels[3] = {{0.1f, firstSideLedgeUpOffset},
                                                 {0.5f, secondSideLedgeUpOffset},
                                                 {1.0f, thirdSideLedgeUpOffset}};
    for (const float s : {-1.0f, 1.0f}) {
      for (const auto& [k, h] : levels) {
        DrawLine(pd() + F / 4 - U * k + h + bf,
                 pd() + F / 2 - U * k + R * s / 4 + sideLedgeForwardOffset + h +
                     sideLedgeSideOffset * s + bf,
                 kRed);
        // Runs backwards and to the side opposite s. The length setting stretches it further back,
        // but the width setting has no part in it, unlike the line above.
        DrawLine(pd() + F / 3 - U * k + h + bf,
                 pd() - F / 4 - U * k - R * s / 4 - sideLedgeForwardOffset + h + bf, kRed);
      }
    }
  }
  if (!showMainRaysOnly && w.showJumpOffLedgesRays) {
    // These two are the lines CheckClimbUp tests for jumpOffSpaceBelow; both have to be free
    // there, so keep their end points in step.
    DrawLine(pd() + F / 3.8f + U * 0.5f + grabBackBelowForwardOffset,
             pd() + F / 3.8f - U * 0.5f - jumpBelowUpOffset + grabBackBelowForwardOffset, kCyan);
    DrawLine(pd() + F / 1.48f + U * 0.5f + grabBackFrontSpaceOffset,
             pd() + F / 1.48f - U * 0.5f + grabBackFrontSpaceOffset - jumpBelowUpOffset, kCyan);
  }
}

// Prepares the switching probes without drawing them. Results built on U, F or R are vectors that
// carry the character's scale; the plain lengths, widths and wallInFrontHeight stay bare numbers.
// The constants shift the zero of a setting, so a small setting can give a negative result.
void LedgeClimbController::LayoutSwitchingDetectors() {
  const LedgeSwitchingDetectors& s = ledgeSwitchingDetectors;
  const Vector3 U = scaledUp, F = scaledForward, R = scaledRight;
  // The first group subtracts 1, the second adds nothing and the third adds 1, so equal width
  // settings place the three surface probes one R apart.
  firstSurfaceSideOffset = R * (s.firstSurfaceDetectorWidth - 1);
  firstNoSurfaceLength = s.firstNoSurfaceDetectorLength;
  firstNoSurfaceWidth = s.firstNoSurfaceDetectorWidth + 0.773f;
  secondSurfaceSideOffset = R * s.secondSurfaceDetectorWidth;
  secondNoSurfaceLength = s.secondNoSurfaceDetectorLength;
  secondNoSurfaceWidth = s.secondNoSurfaceDetectorWidth;
  thirdSurfaceSideOffset = R * (s.thirdSurfaceDetectorWidth + 1);
  thirdNoSurfaceLength = s.thirdNoSurfaceDetectorLength;
  thirdNoSurfaceWidth = s.thirdNoSurfaceDetectorWidth - 0.2189f;
  switchSurfaceForwardOffset = F * (s.surfaceDetectorForward - 0.05f);
  switchSurfaceUpOffset = U * s.surfaceDetectorHeight;
  switchSurfaceLength = s.surfaceDetectorLength + 0.3f;
  switchSurfaceSideOffset = R * (s.surfaceDetectorWidth + 0.3f);
  switchPointSideOffset = R * (s.switchPointDetectorWidth - 0.2f);
  noSurfaceUpOffset = U * s.noSurfaceDetectorHeight;
  noSurfaceWidth = s.noSurfaceDetectorWidth - 0.5f;
  wallInFrontRaise = U * (s.wallInFrontDetectorUpAmount + 0.3f);
  wallInFrontHeight = s.wallInFrontDetectorHeight - 0.21f;
  const Vector3 p = GetTransform().Position();
  // Unlike the offsets, these two are full positions, valid for where the character stands now.
  // They need wallInFrontRaise, so it has to be written first.
  leftWallInFrontOrigin = p + ledgeDetectorOffset - R / 10 + wallInFrontRaise;
  rightWallInFrontOrigin = p + ledgeDetectorOffset + R / 10 + wallInFrontRaise;
  const auto q = [&] { return (s.switchPointDetectorWidth / 2.67f + 1) * 1.24f; };
  // Sums side offsets written above, so it must come after them. With the widths at 0, q() is 1.24
  // and the first point lies at -0.2 - 1 + 0.3 * 1.24 = -0.828 of R; the second comes to 0.172 and
  // the third to 1.172.
  firstSwitchPointOffset =
      switchPointSideOffset + firstSurfaceSideOffset + switchSurfaceSideOffset * q();
  secondSwitchPointOffset =
      switchPointSideOffset + secondSurfaceSideOffset + switchSurfaceSideOffset * q();
  thirdSwitchPointOffset =
      switchPointSideOffset + thirdSurfaceSideOffset + switchSurfaceSideOffset * q();
}
