// The wall climber's detectors as debug lines, every entry's own, each group switched by one of
// the entry's show settings. Nothing here casts or changes the climb.
#include "engine/core/DebugDraw.h"
#include "engine/math/Color.h"
#include "kit/wallclimb/WallClimbController_Standalone.h"
#include "kit/wallclimb/WallClimbProbes.h"

namespace kit {

using engine::Color;
using engine::DebugDraw;
using engine::Vector3;
using namespace wallclimb;

namespace {
// The three heights of the side-ledge rays below the feet.
constexpr float kLedgeRayDrop[3] = {0.1f, 0.5f, 1.0f};
// The grab-back-on location lines: centre, left, right.
constexpr float kGrabBackOnSides[3] = {0, -1, 1};
// The fixed part of the sideways shift. The entry's width setting is added on top, so a width of 0
// still draws three separate lines.
constexpr float kGrabBackOnSpread = 0.4f;  // m to each side
}  // namespace

// For each entry in turn, the settings become world-space offsets in the debug fields, and the
// lines are drawn from those fields before the next entry overwrites them. After the loop the
// fields hold the last entry's values; with an empty list they keep what they had.
void WallClimbController_Standalone::ComputeClimbingDetectorPositions() {
  for (size_t i = 0; i < climbing.size(); ++i) {
    const Climbing& e = climbing[i];
    const WalkingOffOfClimbableSurface& w = e.walkingOffOfClimbableSurface;
    const Pose q = ReadPose();
    const Vector3 P = q.p, U = q.u, R = q.r, F = q.f;

    debugShowClimbingDetectors = e.showClimbingDetectors;
    // Offsets are built on the character's own axes, so the lines tilt and turn with it. The
    // constants added here and below are base amounts: a setting of 0 still lifts this column by
    // 0.2 along U.
    debugClimbingSurfaceDetectorsUpOffset = U * (e.climbingSurfaceDetectorsUpAmount + 0.2f);
    debugClimbingSurfaceDetectorsHeight = e.climbingSurfaceDetectorsHeight + (-0.18f);
    // The base of -0.5 meets the + 1 in L below, so a setting of 0 draws rays of 0.5 F and a
    // setting of 0.3 draws 0.8 F.
    debugClimbingSurfaceDetectorsLength = e.climbingSurfaceDetectorsLength + (-0.5f);
    debugShowEdgeOfObjectDetctors = e.showEdgeOfObjectDetctors;
    debugBottomNoSurfaceDetectorOffset = U * (e.bottomNoSurfaceDetectorHeight + 0.15f);
    debugTopNoSurfaceDetectorOffset = U * (e.topNoSurfaceDetectorHeight + 0.15f);
    debugTopAndBottomNoSurfaceDetectorsWidthOffset = R * e.topAndBottomNoSurfaceDetectorsWidth;
    debugSideNoSurfaceDetectorsHeight = e.sideNoSurfaceDetectorsHeight + (-0.15f);
    debugSideNoSurfaceDetectorsWidthOffset = R * (e.sideNoSurfaceDetectorsWidth + (-0.25f));
    debugShowPullUpDetector = e.showPullUpDetector;
    debugPullUpLocationOffset = F * e.pullUpLocationForward;
    debugShowWalkingOffLedgeRays = w.showWalkingOffLedgeRays;
    debugSpaceInFrontNeededToGrabBackOnOffset = F * (w.spaceInFrontNeededToGrabBackOn + 0.03f);
    debugFirstSideLedgeDetectorsOffset = U * w.firstSideLedgeDetectorsHeight;
    debugSecondSideLedgeDetectorsOffset = U * w.secondSideLedgeDetectorsHeight;
    debugThirdSideLedgeDetectorsOffset = U * w.thirdSideLedgeDetectorsHeight;
    debugSideLedgeDetectorsWidthOffset = R * w.sideLedgeDetectorsWidth;
    debugSideLedgeDetectorsLengthOffset = F * w.sideLedgeDetectorsLength;
    debugSpaceBelowNeededToGrabBackOnHeightOffset =
        U * (w.spaceBelowNeededToGrabBackOnHeight + 0.07f);
    debugSpaceBelowNeededToGrabBackOnForwardOffset =
        F * (w.spaceBelowNeededToGrabBackOnForward + 0.06f);
    debugGrabBackOnLocationHeightOffset = U * w.grabBackOnLocationHeight;
    debugGrabBackOnLocationWidthOffset = R * w.grabBackOnLocationWidth;
    debugGrabBackOnLocationForwardOffset = F * w.grabBackOnLocationForward;

    const Vector3 S = debugClimbingSurfaceDetectorsUpOffset;
    const float c = debugClimbingSurfaceDetectorsHeight + 1;
    const Vector3 L = F * (debugClimbingSurfaceDetectorsLength + 1);
    const Vector3 Bo = debugBottomNoSurfaceDetectorOffset;
    const Vector3 To = debugTopNoSurfaceDetectorOffset;
    const Vector3 Wtb = debugTopAndBottomNoSurfaceDetectorsWidthOffset;
    // Climbing and edge rays share L, so the climbing length setting also changes how far the edge
    // rays reach.
    auto forward = [&](Vector3 start, Color color) { DebugDraw::Line(start, start + L, color); };

    if (debugShowClimbingDetectors) {
      // The height setting scales the spacing through c (0.82 at a setting of 0), while S shifts
      // the whole column without stretching it.
      for (float k : kColumnUpward) forward(P + S + U * c * k, Color::Red());
    }

    if (debugShowEdgeOfObjectDetctors) {
      for (auto [offset, up] : {std::pair{Bo, kBottomRowUp}, std::pair{To, kTopRowUp}}) {
        for (float side : kEdgeRowSides) {
          Vector3 start = P + offset;
          // The sign of side applies to the fixed third and to the width setting alike, so a
          // positive width pushes a ray outward on either side.
          if (side != 0) start = start + R / 3 * side + Wtb * side;
          forward(start + U * up, Color::Cyan());
        }
      }
      // Only the top of the side column follows the side height setting. With all settings at 0 it
      // lies at (0.15 + 1.125 * 0.85) * 0.99, about 1.095 U above P.
      const Vector3 T = (To + U * 1.125f * (debugSideNoSurfaceDetectorsHeight + 1)) * 0.99f;
      const Vector3 B = (Bo + U * kBottomRowUp) * 0.99f;
      // At a width setting of 0 this is R * (1/3 - 0.25), about 0.083 R from the centre line.
      const Vector3 D = R / 3 + debugSideNoSurfaceDetectorsWidthOffset;
      const Vector3 heights[5] = {T, (T * 3 + B) / 4, (T + B) / 3, (T + B * 3) / 4, B};
      for (float side : {1.0f, -1.0f})
        for (const Vector3& h : heights) forward(P + h + D * side, Color::Cyan());
    }

    if (debugShowWalkingOffLedgeRays) {
      const Vector3 Sf = debugSpaceInFrontNeededToGrabBackOnOffset;
      const Vector3 Bh = debugSpaceBelowNeededToGrabBackOnHeightOffset;
      const Vector3 Bf = debugSpaceBelowNeededToGrabBackOnForwardOffset;
      DebugDraw::Line(P + U * 0.5f, P + F / 1.5f + U * 0.5f + Sf, Color::Red());
      // The near drop line: Bf slides it forward whole, and Bh lowers only its bottom end. At
      // settings of 0 it stands 0.31 F ahead and runs from 0.5 U above P to 1.57 U below.
      DebugDraw::Line(P + F / 4 + U * 0.5f + Bf, P + F / 4 - U * 1.5f - Bh + Bf, Color::Red());
      // Starts exactly where the forward line ends, so the two form a corner. Sf has to be in
      // both, or they would come apart.
      DebugDraw::Line(P + F / 1.5f + U * 0.5f + Sf, P + F / 1.5f - U * 1.5f + Sf - Bh,
                      Color::Red());

      const Vector3 Gh = debugGrabBackOnLocationHeightOffset;
      const Vector3 Gw = debugGrabBackOnLocationWidthOffset;
      const Vector3 Gf = debugGrabBackOnLocationForwardOffset;
      for (float side : kGrabBackOnSides) {
        Vector3 top = P + U - F / 3;
        Vector3 bottom = P - U - F / 3;
        if (side != 0) {
          top = top + R * kGrabBackOnSpread * side;
          bottom = bottom + R * kGrabBackOnSpread * side;
        }
        top = top + Gf;
        bottom = bottom + Gf;
        if (side != 0) {
          top = top + Gw * side;
          bottom = bottom + Gw * side;
        }
        // Gh goes on the top end only, so the height setting lengthens the line upward from a
        // fixed bottom: 0.5 gives 1.5 U above P to 1 U below, 2.5 U in all.
        DebugDraw::Line(top + Gh, bottom, Color::Yellow());
      }

      const Vector3 Ll = debugSideLedgeDetectorsLengthOffset;
      const Vector3 Lw = debugSideLedgeDetectorsWidthOffset;
      const Vector3 heightOffset[3] = {debugFirstSideLedgeDetectorsOffset,
                                       debugSecondSideLedgeDetectorsOffset,
                                       debugThirdSideLedgeDetectorsOffset};
      // Left rays (forward-left, back-right) at the three heights, then the right ones.
      for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < 3; ++k) {
          // The height setting works against the drop: 0.3 on the second ray gives -0.5 + 0.3, so
          // it lies 0.2 U below P.
          const Vector3 V = -U * kLedgeRayDrop[k] + heightOffset[k];
          DebugDraw::Line(P + F / 4 + V + Bf, P + F / 3 + V + R / 4 * side + Ll + Lw * side + Bf,
                          Color::Red());
          // Runs to the back on the opposite side: for side -1 the term - R / 4 * side points
          // right. Ll is subtracted here, so a longer setting stretches this ray backward as it
          // stretches the other one forward.
          DebugDraw::Line(P + F / 3 + V + Bf, P - F / 4 + V - R / 4 * side - Ll + Bf, Color::Red());
        }
      }
    }

    if (debugShowPullUpDetector) {
      const Vector3 Pu = debugPullUpLocationOffset;
      // Slants down and back towards the character, from 2.5 U up and 0.8 F ahead to 0.8 U up and
      // about 0.57 F ahead. Pu is in both ends, so the setting moves the line without changing its
      // length or slope.
      DebugDraw::Line(P + U + F / 1.25f + U * 1.5f + Pu, P + U * 0.8f + F / 1.75f + Pu,
                      Color::Red());
    }
  }
}

}  // namespace kit
