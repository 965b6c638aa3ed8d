// The player controller's wall probes as tables; one cast loop per probe kind reads them. The
// order of each table is the casting order.
#pragma once

#include <array>

namespace kit::probes {

// Heights of the seven lines of a wall column, in parts of the column's height (k = 3/16 * n).
inline constexpr std::array<float, 7> kWallColumnLevels = {0,     0.1875f, 0.375f, 0.5625f,
                                                           0.75f, 0.9375f, 1.125f};

// The wall columns: where each one's far end lies sideways, in thirds of the width.
struct WallColumn {
  float side;  // -1 left, 0 straight, +1 right
};
inline constexpr WallColumn kWallCentre{0};
inline constexpr WallColumn kWallLeft{-1};
inline constexpr WallColumn kWallRight{1};
inline constexpr std::array<WallColumn, 3> kWallColumns = {kWallCentre, kWallLeft, kWallRight};

// Reference points laid around the body by DetectWallsForWallJump.
enum class BodyPoint {
  Centre,
  Left,
  Right,
  LeftOuter,
  RightOuter,
  LeftFar,
  RightFar,
  Back,
  Front,
  BackOuter,
  FrontOuter,
  FrontFar,
  Count
};

// A point a * wa + b * wb.
struct Blend {
  BodyPoint a;
  float wa;
  BodyPoint b;
  float wb;
};
constexpr Blend At(BodyPoint p) {
  return {p, 1, p, 0};
}
constexpr Blend Mid(BodyPoint a, BodyPoint b) {
  return {a, 0.5f, b, 0.5f};
}
// (x * a + (10 - x) * b) / 10.
constexpr Blend Tenths(BodyPoint a, float x, BodyPoint b) {
  return {a, x / 10, b, (10 - x) / 10};
}

struct BodyLine {
  Blend from, to;
};
using BP = BodyPoint;
// The two diagonals through the outer ring.
inline constexpr BodyLine kDiagonalA = {Mid(BP::BackOuter, BP::RightOuter),
                                        Mid(BP::FrontOuter, BP::LeftOuter)};
inline constexpr BodyLine kDiagonalB = {Mid(BP::BackOuter, BP::LeftOuter),
                                        Mid(BP::FrontOuter, BP::RightOuter)};

// A decision chain: the first line whose outcome (hit or miss) matches `on` gives `result`; when
// none decides, the chain gives false.
struct Decision {
  BodyLine line;
  bool on;  // true: decides when it hits; false: when it misses
  bool result;
};
inline constexpr std::array<Decision, 7> kBodyObstructed = {{
    {{Tenths(BP::Back, 8.5f, BP::Front), Tenths(BP::Front, 8.5f, BP::Back)}, true, true},
    {{Tenths(BP::Left, 8.5f, BP::Right), Tenths(BP::Right, 8.5f, BP::Left)}, true, true},
    {kDiagonalA, false, false},
    {kDiagonalB, false, false},
    {{At(BP::Back), At(BP::Front)}, true, false},
    {{At(BP::Centre), At(BP::RightOuter)}, true, false},
    {{At(BP::Centre), At(BP::LeftOuter)}, false, true},
}};

// Pairs for wedgedBetweenWalls: the second line is cast only when the first hits.
struct LinePair {
  BodyLine first, second;
};
inline constexpr std::array<LinePair, 4> kWedgedPairs = {{
    {{At(BP::Centre), At(BP::RightOuter)}, {At(BP::Centre), At(BP::LeftOuter)}},
    {kDiagonalA, kDiagonalB},
    {{At(BP::Centre), At(BP::RightOuter)}, {At(BP::Centre), Mid(BP::FrontFar, BP::LeftFar)}},
    {{At(BP::Centre), At(BP::LeftOuter)}, {At(BP::Centre), Mid(BP::FrontFar, BP::RightFar)}},
}};

// Lines at the body's centre height, cast until the first hit, for obstructedWithoutGround.
inline constexpr std::array<BodyLine, 5> kCentreHeightLines = {{
    {Tenths(BP::Back, 9.5f, BP::Front), Tenths(BP::Front, 9.5f, BP::Back)},
    kDiagonalA,
    kDiagonalB,
    {Tenths(BP::Left, 9.5f, BP::Right), Tenths(BP::Right, 9.5f, BP::Left)},
    {Tenths(BP::Right, 9.5f, BP::Left), Tenths(BP::Left, 9.5f, BP::Right)},
}};

}  // namespace kit::probes
