// The wall climber's probe patterns as tables, one cast loop per probe kind reads them. The order
// of each table is the casting order, which tests observe through the cast count.
#pragma once

#include <array>

namespace kit::wallclimb {

// Height fractions of the surface-detector column (sixteenths of its height).
inline constexpr std::array<float, 6> kColumnUpward = {0.1875f, 0.375f,  0.5625f,
                                                       0.75f,   0.9375f, 1.125f};
// Middle first, then downwards, then upwards.
inline constexpr std::array<float, 6> kColumnMiddleOut = {0.5625f, 0.375f,  0.1875f,
                                                          0.75f,   0.9375f, 1.125f};

// A sideways term s * (R / divisor); side 0 adds nothing.
struct SideTerm {
  float side = 0;
  float divisor = 1;
};

// A column probe from S(k) + from to S(k) + to + F * lengthScale * l.
struct ColumnProbe {
  SideTerm from;
  SideTerm to;
  float lengthScale = 1;  // 0: the probe does not reach forward
};

// Ground probes: offsets from the probe origin as F * (r * f) + R * (r * r).
struct GroundOffset {
  float f;
  float r;
};
inline constexpr std::array<GroundOffset, 17> kGroundProbes = {{
    {0, 0},
    {-0.5f, 0},
    {0.5f, 0},
    {0, -0.5f},
    {0, 0.5f},
    {-0.5f, -0.5f},
    {0.5f, 0.5f},
    {-0.5f, 0.5f},
    {0.5f, -0.5f},
    {-1, 0},
    {1, 0},
    {0, -1},
    {0, 1},
    {-0.75f, -0.75f},
    {0.75f, 0.75f},
    {-0.75f, 0.75f},
    {0.75f, -0.75f},
}};

// The grab check's groups.
inline constexpr ColumnProbe kGrabAhead = {{}, {}, 1};
inline constexpr ColumnProbe kGrabCentre = {{}, {}, 1};
// The right group leans inwards: its ends sit at R / 4.5, its starts at R / 4.25.
inline constexpr ColumnProbe kGrabRight = {{1, 4.25f}, {1, 4.5f}, 1};
inline constexpr ColumnProbe kGrabLeft = {{-1, 4.25f}, {-1, 4.25f}, 1};
inline constexpr ColumnProbe kGrabFar = {{}, {}, 2};

// The facing routine's families: the two side families and the five forward ones, each with the
// code that a hit gives the facing request.
struct FacingFamily {
  ColumnProbe probe;
  float code;
};
inline constexpr FacingFamily kFacingRightSide = {{{}, {1, 3}, 0}, 4};
inline constexpr FacingFamily kFacingLeftSide = {{{}, {-1, 3}, 0}, 4};
inline constexpr std::array<FacingFamily, 5> kFacingForward = {{
    {{{}, {}, 1}, 1},                  // straight
    {{{1, 4.5f}, {1, 4.5f}, 1}, 1},    // right offset
    {{{-1, 4.5f}, {-1, 4.5f}, 1}, 1},  // left offset
    {{{1, 2}, {-1, 2}, 1}, 2},         // diagonal from the right
    {{{-1, 2}, {1, 2}, 1}, 3},         // diagonal from the left
}};

// Probes that look a fixed way from the feet: from P + F * fromF - U * down to
// P - F * backF - U * down (both shifted by the entry's offset).
struct BackwardProbe {
  float down;
  float back;
};
// The ledge face test's backward group (from F / 2 ahead).
inline constexpr std::array<BackwardProbe, 6> kLedgeBackward = {{
    {0.05f, 0.25f},
    {0.15f, 0.25f},
    {0.25f, 0.25f},
    {0.05f, 0.5f},
    {0.15f, 0.5f},
    {0.25f, 0.5f},
}};

// The ledge face test's three levels: how far below the feet, and which height offset.
inline constexpr std::array<float, 3> kLedgeLevelDrop = {0.1f, 0.5f, 1.0f};

// Rays that measure the wall normal under a ledge: from P + F - U / divisor along -F.
inline constexpr std::array<float, 2> kWallNormalRayDrop = {9.0f, 20.0f};
inline constexpr float kWallNormalRayLength = 3.0f;

// Walking off a ledge: the heights below the feet of the side ledge detectors.
inline constexpr std::array<float, 3> kSideLedgeDrop = {0.1f, 0.5f, 1.0f};

// Distance keeping: the three heights of the drift, stuck and push probes.
inline constexpr std::array<float, 3> kDistanceProbeHeights = {1.0f, 1.1f, 1.2f};

// Edge rows of the top and bottom checks: side sign of the R / 3 + width term.
inline constexpr std::array<float, 3> kEdgeRowSides = {0, -1, 1};
inline constexpr float kBottomRowUp = 0.1875f;
inline constexpr float kTopRowUp = 1.125f;

}  // namespace kit::wallclimb
