// The side switching grid: ten grid steps, five a side, each a row of one table run by one
// algorithm with the side sign s (-1 left, +1 right). Every sideways term carries s, and a - v
// equals a + (-1 * v) exactly, so each point is summed term by term in one order on both sides
// and the right grid is the bit-exact mirror of the left. The side terms of P2 and P3 are the
// exception: they are not mirrored, so the two swap places between the sides.
#include <array>
#include <cmath>

#include "kit/common/KitProbes.h"
#include "kit/ledge/LedgeClimbController.h"

using engine::Vector3;
using Grid = LedgeClimbController;

namespace {

// A forward shift: + v / divisor, - v / divisor, or no term at that place. The divisors stay
// divisions (0.585 is not 1.75 / 3 in single precision).
struct Shift {
  int sign = 0;  // 0: no term
  float divisor = 1;
};
constexpr Shift kNone{};
constexpr Shift Plus(float d) {
  return {1, d};
}
constexpr Shift Minus(float d) {
  return {-1, d};
}

Vector3 Shifted(Vector3 x, Shift sh, Vector3 v) {
  if (sh.sign > 0) return x + v / sh.divisor;
  if (sh.sign < 0) return x - v / sh.divisor;
  return x;
}

// One grid step: c places the column point sideways; [S] moves the switch-point column to slot k
// of the surface sets, [N] puts the no-surface columns at slot k - 1 (on the set's no-surface
// reach), [A] and [B] are the near and far ends of the forward sweeps.
struct StepRow {
  float c;
  Shift s, n, a, b;
};
constexpr std::array<StepRow, Grid::kGridSteps> kSteps = {{
    {1.33f, Plus(0.875f), Plus(0.585f), Plus(0.875f), Plus(0.585f)},
    {1.596f, Plus(1.75f), Plus(0.875f), kNone, Plus(0.875f)},
    {1.862f, kNone, Plus(1.75f), kNone, Plus(1.75f)},
    {2.128f, Minus(1.75f), kNone, Minus(0.875f), Plus(1.75f)},
    {2.394f, Minus(0.875f), Minus(1.75f), Minus(0.875f), Plus(1.75f)},
}};

// The 27 probes of a set in casting order. Ground: the three downward lines at the switch point,
// k the unmirrored quarter-width shift of P2 and P3. Column and Grid: one vertical line each, down
// then up. Wall: sideways from the stored wall-in-front origin; Forward and Backward: the sweeps
// between the near and far ends. For those three, k is the height in wallInFrontUp, 0 for none.
enum class Kind { Ground, ColumnDown, ColumnUp, GridDown, GridUp, Wall, Forward, Backward };
struct ProbeRow {
  Kind kind;
  float k = 0;
};
constexpr std::array<ProbeRow, Grid::kGridProbes> kProbes = {{
    {Kind::Ground, 0},       {Kind::Ground, -1},       {Kind::Ground, 1},
    {Kind::ColumnDown},      {Kind::ColumnUp},         {Kind::GridDown},
    {Kind::GridUp},          {Kind::Wall, 0},          {Kind::Wall, 0.375f},
    {Kind::Wall, 0.75f},     {Kind::Wall, 1.125f},     {Kind::Forward, 0},
    {Kind::Forward, 0.375f}, {Kind::Forward, 0.75f},   {Kind::Forward, 1.125f},
    {Kind::Forward, 1.45f},  {Kind::Forward, 1.8f},    {Kind::Forward, 2.1f},
    {Kind::Forward, 2.405f}, {Kind::Backward, 0},      {Kind::Backward, 0.375f},
    {Kind::Backward, 0.75f}, {Kind::Backward, 1.125f}, {Kind::Backward, 1.45f},
    {Kind::Backward, 1.8f},  {Kind::Backward, 2.1f},   {Kind::Backward, 2.405f},
}};

// The fields of one ray set.
struct SetFields {
  Vector3 Grid::*switchPoint;
  Vector3 Grid::*noSurfaceForward;
  Vector3 Grid::*surfaceSide;
  float Grid::*noSurfaceWidth;
  std::array<Vector3 Grid::*, 2> switchSide;  // left, right
};
constexpr std::array<SetFields, Grid::kRaySets> kSets = {{
    {&Grid::firstSwitchPointOffset,
     &Grid::firstNoSurfaceForward,
     &Grid::firstSurfaceSideOffset,
     &Grid::firstNoSurfaceWidth,
     {&Grid::firstLeftSwitchSide, &Grid::firstRightSwitchSide}},
    {&Grid::secondSwitchPointOffset,
     &Grid::secondNoSurfaceForward,
     &Grid::secondSurfaceSideOffset,
     &Grid::secondNoSurfaceWidth,
     {&Grid::secondLeftSwitchSide, &Grid::secondRightSwitchSide}},
    {&Grid::thirdSwitchPointOffset,
     &Grid::thirdNoSurfaceForward,
     &Grid::thirdSurfaceSideOffset,
     &Grid::thirdNoSurfaceWidth,
     {&Grid::thirdLeftSwitchSide, &Grid::thirdRightSwitchSide}},
}};

bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A probe with a non-finite end (settings that make a set's weight divisor 0) is not cast: the
// engine would report a miss there, and space nobody looked at must not count as free.
bool Blocks(const Grid::GridSegment& g, uint32_t mask, engine::RaycastHit& hit) {
  if (!Finite(g.from) || !Finite(g.to)) {
    hit = {};
    return true;
  }
  return kit::LineHit(g.from, g.to, mask, hit);
}

}  // namespace

LedgeClimbController::GridSegment LedgeClimbController::GridProbe(Side side, int set, int step,
                                                                  int probe) const {
  const float s = side == kLeft ? -1.0f : 1.0f;
  const StepRow& k = kSteps[step - 1];
  const ProbeRow& row = kProbes[probe - 1];
  const SetFields& f = kSets[set];
  const auto sided = [s](Vector3 v) { return v * s; };
  const Vector3 p = GetTransform().Position();
  const Vector3 U = scaledUp, R = scaledRight;
  const Vector3 grid = sided(this->*f.switchSide[side]);  // -left or +right grid offset
  const auto switchTail = [&](Vector3 x) {
    return Shifted(x, k.s, surfaceForward) + sided(R * 2.67f) + sided(this->*f.switchPoint) +
           switchSurfaceForwardOffset;
  };
  const auto raised = [&](Vector3 x) { return row.k == 0 ? x : x + wallInFrontUp * row.k; };

  switch (row.kind) {
    case Kind::Ground: {
      const Vector3 d = p + detectorOffset;
      Vector3 from = d + U, to = d - U / 3;
      if (row.k != 0) {
        from = from + R / 4 * row.k + groundDistanceSideOffset * row.k;
        to = to + R / 4 * row.k + groundDistanceUpOffset + groundDistanceSideOffset * row.k;
      } else {
        to = to + groundDistanceUpOffset;
      }
      return {switchTail(from), switchTail(to)};
    }
    case Kind::ColumnDown:
    case Kind::ColumnUp: {
      const float width = noSurfaceWidth + this->*f.noSurfaceWidth;
      const Vector3 l = p + ledgeDetectorOffset;
      const Vector3 far = Shifted(l, k.n, this->*f.noSurfaceForward) + sided(R * k.c) +
                          sided(this->*f.switchPoint) + switchSurfaceForwardOffset;
      const Vector3 q = (l + far * (width + 1)) / (width + 2);
      const Vector3 high = q + U * 2.2f + noSurfaceUpOffset;
      const Vector3 low = q + U * 0.3f - noSurfaceUpOffset;
      return row.kind == Kind::ColumnDown ? GridSegment{high, low} : GridSegment{low, high};
    }
    case Kind::GridDown:
    case Kind::GridUp: {
      const Vector3 base = Shifted(p + ledgeDetectorOffset, k.n, this->*f.noSurfaceForward) + grid;
      const Vector3 high = base + U * 2.2f + noSurfaceUpOffset;
      const Vector3 low = base + U * 0.3f - noSurfaceUpOffset;
      return row.kind == Kind::GridDown ? GridSegment{high, low} : GridSegment{low, high};
    }
    case Kind::Wall: {
      const Vector3 origin = side == kLeft ? leftWallInFrontOrigin : rightWallInFrontOrigin;
      const Vector3 e = Shifted(p + sided(this->*f.surfaceSide) + switchSurfaceForwardOffset +
                                    ledgeDetectorOffset,
                                k.s, surfaceForward) +
                        sided(R * 2) + sided(switchSurfaceSideOffset);
      return {raised(origin), raised(e) + wallInFrontRaise};
    }
    case Kind::Forward:
    case Kind::Backward: {
      const Vector3 m = p + ledgeDetectorOffset + wallInFrontRaise;
      const Vector3 nearEnd = raised(Shifted(m, k.a, this->*f.noSurfaceForward) + grid);
      const Vector3 farEnd = raised(Shifted(m, k.b, this->*f.noSurfaceForward) + grid);
      return row.kind == Kind::Forward ? GridSegment{nearEnd, farEnd}
                                       : GridSegment{farEnd, nearEnd};
    }
  }
  return {};
}

void LedgeClimbController::CastGridStep(Side side, int step) {
  if (ledgeSwitchInProgress || !ledgeSwitchingDetectors.allowLedgeSwitching || !grabbedOn) return;
  const int i = step - 1;
  for (int set = 0; set < kRaySets; ++set) {
    bool free = true;
    for (int n = 1; free && n <= kGridProbes; ++n)
      free = !Blocks(GridProbe(side, set, step, n), collisionLayers, probeHit);
    // The surface sets of the last step: a ledge top reaches slot k - 1 and ends before slot k
    // (slot 0 has no surface flag, so step 1 asks for its flat top alone).
    const auto& found = surfaceFound[side][set];
    const auto& top = flat[side][set];
    const bool edge = !found[step] && !top[step] && (step == 1 ? top[0] : found[i] && top[i]);
    float& t = timer[side][set][i];
    if (free && edge) {
      t += 0.01f;
      possible[side][set][i] = t > 0.1f || rotationSteadyTime > 0;
    } else {
      t = 0;
      possible[side][set][i] = false;
    }
  }
}

void LedgeClimbController::CastSideGridProbes() {
  for (const Side side : {kLeft, kRight})
    for (int step = 1; step <= kGridSteps; ++step) CastGridStep(side, step);
}
