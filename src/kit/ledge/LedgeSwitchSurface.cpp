// The surface probe sets of ledge switching: at six depths along forward (slots) on each side, for
// each of the three ray sets, whether a ledge top is there (surface), whether its switch point is
// level enough to hang from (flat), and where a switch jump to it should carry the character
// (target). One algorithm over a table of slots; the side sign mirrors every sideways term.
#include <array>
#include <cstdint>

#include "kit/common/KitProbes.h"
#include "kit/ledge/LedgeClimbController.h"

using engine::RaycastHit;
using engine::Vector3;

namespace {

// A multiple of the forward reach surfaceForward: reach / divisor, added (+1), subtracted (-1) or
// absent (0). Kept as a division so the mirrored sides and the table agree to the bit.
struct Reach {
  int8_t sign = 0;
  float divisor = 1;
};

enum class SlotKind : uint8_t {
  Far,       // each row gated by its own surface test; no surface flags
  Standard,  // surface flags of all rows first, then each row's switch point, walls and target
  Short,     // surface and flat flags only: no wall scan, no target
};

struct SlotParams {
  SlotKind kind;
  Reach depth;
  Reach lowerStart, lowerEnd;  // wall band of the levels 0 .. 1.125
  Reach upperStart, upperEnd;  // wall band of the levels 1.45 .. 2.405
  float targetDivisor;         // the wall-hit target stands scaledLength / K off the wall
};

constexpr Reach kNo{0, 1};
constexpr Reach Plus(float d) {
  return {1, d};
}
constexpr Reach Minus(float d) {
  return {-1, d};
}

// Slots 0..5 = B, C, A, D, E, Short, from the farthest forward to the farthest back.
constexpr std::array<SlotParams, LedgeClimbController::kSurfaceSlots> kSlots{{
    {SlotKind::Far, Plus(0.585f), Plus(1.75f), Plus(0.585f), Plus(0.875f), Plus(0.585f), 6.5f},
    {SlotKind::Standard, Plus(0.875f), kNo, Plus(0.875f), Plus(1.75f), Plus(0.585f), 5.5f},
    {SlotKind::Standard, Plus(1.75f), Minus(1.75f), Plus(1.75f), kNo, Plus(0.585f), 3.8f},
    {SlotKind::Standard, kNo, Minus(0.875f), kNo, Minus(1.75f), Plus(0.585f), 2.9f},
    {SlotKind::Standard, Minus(1.75f), Minus(0.875f), Plus(1.75f), Minus(0.875f), Plus(0.585f),
     2.6f},
    {SlotKind::Short, Minus(0.875f), kNo, kNo, kNo, kNo, 0},
}};

// Wall scan levels in multiples of wallInFrontUp; the first four use the lower band.
constexpr std::array<float, 8> kWallLevels{0, 0.375f, 0.75f, 1.125f, 1.45f, 1.8f, 2.1f, 2.405f};
constexpr int kLowerLevels = 4;

constexpr float kWallSteepness = 45;   // degrees; a flatter hit does not end the wall scan
constexpr float kTargetDrop = -1.15f;  // x scaledHeight: hang height below the switch point

Vector3 Add(Vector3 a, Reach r, Vector3 reach) {
  if (r.sign == 0) return a;
  return r.sign > 0 ? a + reach / r.divisor : a - reach / r.divisor;
}

}  // namespace

void LedgeClimbController::CastSurfaceAngleProbes() {
  for (const Side side : {kLeft, kRight})
    for (int slot = 0; slot < kSurfaceSlots; ++slot) ProbeSurfaceSlot(side, slot);
}

void LedgeClimbController::ProbeSurfaceSlot(Side side, int slot) {
  if (ledgeSwitchInProgress || !ledgeSwitchingDetectors.allowLedgeSwitching || !grabbedOn) return;
  const SlotParams& k = kSlots[slot];
  // Left subtracts every sideways term, right adds it: v * -1 is exact, so a + v * -1 == a - v.
  const float sigma = side == kLeft ? -1.0f : 1.0f;
  const Vector3 U = scaledUp, R = scaledRight, SR = surfaceForward;
  const Vector3 O = GetTransform().Position() + switchSurfaceForwardOffset + ledgeDetectorOffset;
  const Vector3 D = Add(O, k.depth, SR);
  const std::array<Vector3, kRaySets> rowSurface{firstSurfaceSideOffset, secondSurfaceSideOffset,
                                                 thirdSurfaceSideOffset};
  const std::array<Vector3, kRaySets> rowSwitch{firstSwitchPointOffset, secondSwitchPointOffset,
                                                thirdSwitchPointOffset};
  const auto surfaceBase = [&](int row) {
    return D + rowSurface[row] * sigma + R * 2 * sigma + switchSurfaceSideOffset * sigma;
  };
  const auto switchBase = [&](int row) { return D + R * 2.67f * sigma + rowSwitch[row] * sigma; };

  // Up-check low -> top; clear above: top -> bottom decides on a hit; else low -> middle decides.
  // The record keeps the deciding hit.
  const auto tripleCast = [&](Vector3 x, RaycastHit& record) {
    const Vector3 low = x + U * 1.5f + underPlatformSurfaceLevelUpOffset;
    const Vector3 top = x + U * 2.2f + switchSurfaceUpOffset;
    if (!kit::LineHit(low, top, collisionLayers, record) &&
        kit::LineHit(top, x + U * 0.3f - switchSurfaceUpOffset, collisionLayers, record))
      return true;
    return kit::LineHit(low, x + U * 0.8f, collisionLayers, record);
  };
  const auto surfaceTest = [&](int row) { return tripleCast(surfaceBase(row), probeHit); };
  // Found and level enough; a NaN steepness fails.
  const auto switchPointTest = [&](int row) {
    return tripleCast(switchBase(row), switchProbeHit) &&
           kit::Steepness(switchProbeHit.normal) <= ledgeAngleLimit;
  };
  // The first steep hit of the ladder gives the target; none: behind the switch point.
  const auto wallScanAndTarget = [&](int row) {
    const Vector3 base = O + wallInFrontRaise + R * 2.67f * sigma + rowSwitch[row] * sigma;
    const Vector3 s = switchProbeHit.point;
    for (int i = 0; i < static_cast<int>(kWallLevels.size()); ++i) {
      const Vector3 h = base + wallInFrontUp * kWallLevels[i];
      const bool lower = i < kLowerLevels;
      if (Line(Add(h, lower ? k.lowerStart : k.upperStart, SR),
               Add(h, lower ? k.lowerEnd : k.upperEnd, SR)) &&
          kit::Steepness(probeHit.normal) >= kWallSteepness) {
        const Vector3 w = probeHit.point;
        target[side][row][slot] = Vector3{w.x, s.y + scaledHeight * kTargetDrop, w.z} +
                                  probeHit.normal / (k.targetDivisor / scaledLength);
        return;
      }
    }
    const Vector3 f = GetTransform().Forward();
    target[side][row][slot] = Vector3{s.x - f.x * scaledLength, s.y + scaledHeight * kTargetDrop,
                                      s.z - f.z * scaledLength} +
                              Vector3{(0 - f.x) * scaledLength / 10, paddedOnLedgeHeight / 10,
                                      (0 - f.z) * scaledLength / 10};
  };

  switch (k.kind) {
    case SlotKind::Far:
      for (int row = 0; row < kRaySets; ++row) {
        bool& rowFlat = flat[side][row][slot];
        rowFlat = surfaceTest(row) && switchPointTest(row);
        if (rowFlat) wallScanAndTarget(row);
      }
      break;
    case SlotKind::Standard:
    case SlotKind::Short:
      for (int row = 0; row < kRaySets; ++row) surfaceFound[side][row][slot] = surfaceTest(row);
      for (int row = 0; row < kRaySets; ++row) {
        bool& rowFlat = flat[side][row][slot];
        rowFlat = switchPointTest(row);
        if (rowFlat && k.kind == SlotKind::Standard) wallScanAndTarget(row);
      }
      break;
  }
}
