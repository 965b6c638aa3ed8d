// PlayerController: drawing each climbing entry's detectors as one-frame debug lines while its
// show flags are on. Nothing here changes a climbing decision.
#include "engine/core/DebugDraw.h"
#include "kit/movement/PlayerController.h"

using namespace engine;

// Draws from the stored settings of every entry, not from the working values CopyClimbingSettings
// loads, so entries the character is not using show too. The small constants added to the settings
// repeat the ones in that method; change one in a single place and the lines stop matching the
// offsets in use.
void PlayerController::ComputeClimbingDetectorPositions() {
  const Transform& t = GetTransform();
  const Vector3 P = t.Position(), U = t.Up(), R = t.Right(), F = t.Forward();
  for (const Climbing& e : climbing) {
    const WalkingOffOfClimbableSurface& w = e.walkingOffOfClimbableSurface;
    const Vector3 up = U * (e.climbingSurfaceDetectorsUpAmount + 0.2f);
    const Vector3 V = U * (e.climbingSurfaceDetectorsHeight - 0.18f + 1);
    const Vector3 D = F * (e.climbingSurfaceDetectorsLength - 0.5f + 1);
    const Vector3 bottom = U * (e.bottomNoSurfaceDetectorHeight + 0.15f);
    const Vector3 top = U * (e.topNoSurfaceDetectorHeight + 0.15f);
    if (e.showClimbingDetectors) {
      // With height 0.18 and up amount 0, the six lines sit from 0.3875 to 1.325 above P, 0.1875
      // apart.
      for (float k : {0.1875f, 0.375f, 0.5625f, 0.75f, 0.9375f, 1.125f})
        DebugDraw::Line(P + up + V * k, P + up + D + V * k, Color::Red());
    }
    if (e.showEdgeOfObjectDetctors) {
      const Vector3 Wr = R / 3.0f + R * e.topAndBottomNoSurfaceDetectorsWidth;
      for (const Vector3 row : {bottom + U * 0.1875f, top + U * 1.125f})
        for (const float side : {0.0f, -1.0f, 1.0f})
          DebugDraw::Line(P + row + Wr * side, P + row + Wr * side + D, Color::Cyan());
      // The height setting stretches only the 1.125 above the top offset. Bs has no part of it, so
      // raising the setting leaves the lowest level in place.
      const Vector3 Ts = top + U * (1.125f * (e.sideNoSurfaceDetectorsHeight - 0.15f + 1));
      const Vector3 Bs = bottom + U * 0.1875f;
      const Vector3 Ws = R / 3.0f + R * (e.sideNoSurfaceDetectorsWidth - 0.25f);
      const Vector3 levels[] = {Ts * 0.99f, (Ts * 3 + Bs) / 4 * 0.99f, (Ts + Bs) / 3 * 0.99f,
                                (Ts + Bs * 3) / 4 * 0.99f, Bs * 0.99f};
      for (const float side : {1.0f, -1.0f})
        for (const Vector3& L : levels)
          DebugDraw::Line(P + L + Ws * side, P + L + D + Ws * side, Color::Cyan());
    }
    if (w.showWalkingOffLedgeRays) {
      const Vector3 I = F * (w.spaceInFrontNeededToGrabBackOn + 0.03f);
      const Vector3 Bu = U * (w.spaceBelowNeededToGrabBackOnHeight + 0.07f);
      const Vector3 Bf = F * (w.spaceBelowNeededToGrabBackOnForward + 0.06f);
      const Vector3 Sw = R * w.sideLedgeDetectorsWidth, Sl = F * w.sideLedgeDetectorsLength;
      const Vector3 Gu = U * w.grabBackOnLocationHeight, Gs = R * w.grabBackOnLocationWidth;
      const Vector3 Gf = F * w.grabBackOnLocationForward;
      DebugDraw::Line(P + U * 0.5f, P + F / 1.5f + U * 0.5f + I, Color::Red());
      // Bu lengthens only the lower end while Bf carries the whole line forward: with both
      // settings 0 it runs from 0.5 above P to 1.57 below, 0.31 ahead.
      DebugDraw::Line(P + F / 4.0f + U * 0.5f + Bf, P + F / 4.0f - U * 1.5f - Bu + Bf,
                      Color::Red());
      DebugDraw::Line(P + F / 1.5f + U * 0.5f + I, P + F / 1.5f - U * 1.5f + I - Bu, Color::Red());
      for (const float side : {0.0f, -1.0f, 1.0f}) {
        const Vector3 s = R * (0.4f * side) + Gs * side;
        DebugDraw::Line(P + U - F / 3.0f + s + Gf + Gu, P - U - F / 3.0f + s + Gf, Color::Yellow());
      }
      const std::pair<float, float> pairs[] = {{0.1f, w.firstSideLedgeDetectorsHeight},
                                               {0.5f, w.secondSideLedgeDetectorsHeight},
                                               {1.0f, w.thirdSideLedgeDetectorsHeight}};
      for (const float side : {-1.0f, 1.0f}) {
        for (const auto& [d, h] : pairs) {
          // h raises a pair from its base depth d: the second pair with h = 0.2 starts 0.3 below
          // P.
          const Vector3 C = U * h - U * d + Bf;
          DebugDraw::Line(P + F / 4.0f + C, P + F / 3.0f + R * (side / 4) + Sl + Sw * side + C,
                          Color::Red());
          DebugDraw::Line(P + F / 3.0f + C, P - F / 4.0f - R * (side / 4) - Sl + C, Color::Red());
        }
      }
    }
    if (e.showPullUpDetector) {
      // Shifts both ends alike, so the setting moves the line without changing its slant.
      const Vector3 pull = F * e.pullUpLocationForward;
      DebugDraw::Line(P + U * 2.5f + F * 0.8f + pull, P + U * 0.8f + F / 1.75f + pull,
                      Color::Red());
    }
  }
}
