// The ledge climber's switching debug rays: for each of the three ray sets, where its switching
// probes look, drawn after each frame from the set's vectors alone (no cast, no probe result).
// The three sets are one pattern over their five vectors: left half, then right half (side sign
// -1, +1), groups A (no-surface posts), B (surface and switch-point posts), C (no-surface grid)
// and D (switch-point grid). The sums follow the grid probes' order, so a red post lies exactly
// on the grid step's vertical no-surface probes.
#include "engine/math/Color.h"
#include "kit/ledge/LedgeClimbController.h"

using engine::Color;
using engine::Vector3;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kCyan{0, 1, 1, 1};
const Color kBlue{0, 0, 1, 1};

constexpr float kSides[2] = {-1, 1};  // left, right

// A depth along a forward vector X: sign x X / divisor, or no term at all (divisor 0).
struct Depth {
  float sign, divisor;
};
// Levels 1 to 5 (the grid steps' far terms), then the switch-point grid's nearest start.
constexpr Depth kLevels[6] = {{1, 0.585f}, {1, 0.875f}, {1, 1.75f},
                              {1, 0},      {-1, 1.75f}, {-1, 0.875f}};
constexpr int kPostLevels = 5;
constexpr Depth kFarthest = kLevels[0];

Vector3 Plus(Vector3 a, Vector3 x, Depth d) {
  if (d.divisor == 0) return a;
  return d.sign < 0 ? a - x / d.divisor : a + x / d.divisor;
}

// The wall-in-front ladder; the lowest rung adds no term.
constexpr float kHeights[8] = {0, 0.375f, 0.75f, 1.125f, 1.45f, 1.8f, 2.1f, 2.405f};
Vector3 Raise(Vector3 a, Vector3 rise, float h) {
  return h == 0 ? a : a + rise * h;
}

// Multiples of scaledUp: post tops, post bottoms, the under-platform level.
constexpr float kTop = 2.2f, kBottom = 0.3f, kUnder = 1.5f;
constexpr float kSurfaceSideFactor = 2, kSwitchSideFactor = 2.67f;

}  // namespace

void LedgeClimbController::DrawFirstSwitchingRays() {
  if (showMainRaysOnly || !ledgeSwitchingDetectors.showFirstLedgeSwitchingRays) return;
  DrawSwitchingSet({firstNoSurfaceForward, firstLeftSwitchSide, firstRightSwitchSide,
                    firstSurfaceSideOffset, firstSwitchPointOffset},
                   true);
}

void LedgeClimbController::DrawSecondSwitchingRays() {
  if (showMainRaysOnly || !ledgeSwitchingDetectors.showSecondLedgeSwitchingRays) return;
  DrawSwitchingSet({secondNoSurfaceForward, secondLeftSwitchSide, secondRightSwitchSide,
                    secondSurfaceSideOffset, secondSwitchPointOffset},
                   true);
}

// The third set draws each no-surface post once, so 194 lines instead of 204.
void LedgeClimbController::DrawThirdSwitchingRays() {
  if (showMainRaysOnly || !ledgeSwitchingDetectors.showThirdLedgeSwitchingRays) return;
  DrawSwitchingSet({thirdNoSurfaceForward, thirdLeftSwitchSide, thirdRightSwitchSide,
                    thirdSurfaceSideOffset, thirdSwitchPointOffset},
                   false);
}

void LedgeClimbController::DrawSwitchingSet(const SwitchingSetVectors& v, bool postsTwice) const {
  const Vector3 o = GetTransform().Position() + ledgeDetectorOffset;
  const Vector3 U = scaledUp, Rt = scaledRight, M = surfaceForward;
  const Vector3 F = switchSurfaceForwardOffset;
  // The no-surface side: the left span is subtracted, the right one added (two vectors).
  const auto noSurfaceSide = [&](Vector3 a, int side) {
    return side == kLeft ? a - v.leftSide : a + v.rightSide;
  };

  // A: the no-surface posts, where the grid steps cast down and back up.
  for (int side : {kLeft, kRight}) {
    for (int i = 0; i < kPostLevels; ++i) {
      const Vector3 base = noSurfaceSide(Plus(o, v.noSurfaceForward, kLevels[i]), side);
      const Vector3 top = base + U * kTop + noSurfaceUpOffset;
      const Vector3 bottom = base + U * kBottom - noSurfaceUpOffset;
      DrawLine(top, bottom, kRed);
      if (postsTwice) DrawLine(bottom, top, kRed);
    }
  }

  // B: per depth, the surface post (cyan) and the switch-point post (blue), each a line down
  // and a line up from the under-platform level.
  for (int side : {kLeft, kRight}) {
    const float s = kSides[side];
    for (int i = 0; i < kPostLevels; ++i) {
      const Vector3 cs = Plus(o + v.surfaceSide * s + F, M, kLevels[i]) +
                         Rt * kSurfaceSideFactor * s + switchSurfaceSideOffset * s;
      const Vector3 cw =
          Plus(o, M, kLevels[i]) + Rt * kSwitchSideFactor * s + v.switchPoint * s + F;
      for (const auto& [base, colour] : {std::pair{cs, kCyan}, std::pair{cw, kBlue}}) {
        const Vector3 top = base + U * kTop + switchSurfaceUpOffset;
        DrawLine(top, base + U * kBottom - switchSurfaceUpOffset, colour);
        DrawLine(base + U * kUnder + underPlatformSurfaceLevelUpOffset, top, colour);
      }
    }
  }

  // C: the no-surface grid, each row joining two neighbouring depths at every height, as the
  // grid steps sweep forward.
  const Vector3 raised = o + wallInFrontRaise;
  for (int side : {kLeft, kRight}) {
    for (int r = 0; r < kPostLevels - 1; ++r) {
      for (float h : kHeights) {
        const auto at = [&](Depth d) {
          return Raise(noSurfaceSide(Plus(raised, v.noSurfaceForward, d), side), wallInFrontUp, h);
        };
        DrawLine(at(kLevels[r + 1]), at(kLevels[r]), kRed);
      }
    }
  }

  // D: the switch-point grid, every row running out to the farthest depth; F is added on both
  // sides.
  for (int side : {kLeft, kRight}) {
    const float s = kSides[side];
    const Vector3 g = (Rt * kSwitchSideFactor + v.switchPoint + F * s) * s;
    for (int r = 1; r < 6; ++r) {
      for (float h : kHeights) {
        const auto at = [&](Depth d) { return Raise(Plus(raised, M, d) + g, wallInFrontUp, h); };
        DrawLine(at(kLevels[r]), at(kFarthest), kBlue);
      }
    }
  }
}
