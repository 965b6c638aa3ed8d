// The player controller's climbing probes as tables; one cast loop per probe kind reads them. The
// order of each table is the casting order.
#pragma once

#include <array>

namespace kit::climbprobes {

// Levels of a surface-detector column, in parts of its height.
inline constexpr std::array<float, 6> kUpward = {0.1875f, 0.375f, 0.5625f, 0.75f, 0.9375f, 1.125f};
inline constexpr std::array<float, 6> kMiddleOut = {0.5625f, 0.375f,  0.1875f,
                                                    0.75f,   0.9375f, 1.125f};

// A column probe from B(f) + R * fromSide to B(f) + F * reach + R * toSide.
struct ColumnProbe {
  float fromSide;
  float toSide;
  float reach;  // in forward reaches (0: a sideways probe)
};

// The grab check's sets.
inline constexpr ColumnProbe kGrabFront{0, 0, 1};
inline constexpr ColumnProbe kSolidMiddle{0, 0, 1};
inline constexpr ColumnProbe kSolidRight{1 / 4.25f, 1 / 4.5f, 1};
inline constexpr ColumnProbe kSolidLeft{-1 / 4.25f, -1 / 4.25f, 1};
inline constexpr ColumnProbe kGrabFar{0, 0, 2};

// The facing routine's groups and the code a counting probe gives.
struct FacingGroup {
  ColumnProbe probe;
  float code;
};
inline constexpr FacingGroup kFacingRight{{0, 1 / 3.0f, 0}, 4};
inline constexpr FacingGroup kFacingLeft{{0, -1 / 3.0f, 0}, 4};
inline constexpr std::array<FacingGroup, 5> kFacingGrid = {{
    {{0, 0, 1}, 1},                  // centre
    {{1 / 4.5f, 1 / 4.5f, 1}, 1},    // near right
    {{-1 / 4.5f, -1 / 4.5f, 1}, 1},  // near left
    {{0.5f, -0.5f, 1}, 2},           // crossing to the left
    {{-0.5f, 0.5f, 1}, 3},           // crossing to the right
}};

// Cross probes of the side checks, from the near side to the far other side.
inline constexpr std::array<float, 6> kCrossLevels = {0.1875f, 0.375f,  0.5625f,
                                                      0.75f,   0.9375f, 1.125f};
// Search order of the cross probes after the two columns.
inline constexpr std::array<int, 6> kCrossSearch = {2, 1, 0, 3, 4, 5};

}  // namespace kit::climbprobes
