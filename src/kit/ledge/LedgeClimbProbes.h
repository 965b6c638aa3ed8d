// The ledge climber's probe families as tables; one cast loop per probe kind reads each. The
// order of a table is its casting order, which the cast-count tests observe.
#pragma once

#include <array>

namespace ledge {

// A point base + U*u + M*m + F*f + R*r, with U, F, R the scaled axes and M the scaled moving
// detectors' raise. The base is the hand point H = P + ledgeDetectorOffset, or the line level
// L = P + detectorOffset + 1.2U of the facing cases' line casts.
enum class Base { Hand, Line };
struct Point {
  Base base = Base::Hand;
  float u = 0, m = 0, f = 0, r = 0;
};
// A direction F*f + R*r + (U + M)*um; only its direction counts.
struct Dir {
  float f = 0, r = 0, um = 0;
};

struct RayProbe {
  Point origin;
  Dir dir;
  float length = 1;
};

// The wall test of letting go: the hanging character has lost the wall when all miss.
inline constexpr std::array<RayProbe, 11> kWallRays = {{
    {{Base::Hand, 0, 0.5f}, {1, 0}, 1},
    {{Base::Hand, 0.5f, 0.5f}, {1, 0}, 1},
    {{Base::Hand, 1.1f, 1.1f}, {1, 0}, 1},
    {{Base::Hand, 1.1f, 1}, {1, 0.5f}, 1},
    {{Base::Hand, 1.1f, 1}, {1, -0.5f}, 1},
    {{Base::Hand, 0.5f, 0.5f}, {0.25f, 0.5f}, 1},
    {{Base::Hand, 0.5f, 0.5f}, {0.25f, -0.5f}, 1},
    {{Base::Hand, 1.1f, 1.1f}, {1, 0.5f}, 1},
    {{Base::Hand, 1.1f, 1.1f}, {1, -0.5f}, 1},
    {{Base::Hand, 0.5f, 0.5f}, {0.25f, 0.5f, 0.5f}, 0.7f},
    {{Base::Hand, 0.5f, 0.5f}, {0.25f, -0.5f, 0.5f}, 0.7f},
}};

// Rays 1 to 5 of the high-wall test round the middle of the body (from C = H + (U + M) / 2),
// then the long forward ray from above them.
inline constexpr std::array<RayProbe, 6> kHighWallRays = {{
    {{Base::Hand, 0.5f, 0.5f}, {0.25f, 0}, 1},
    {{Base::Hand, 0.5f, 0.5f}, {0, 0.25f}, 1},
    {{Base::Hand, 0.5f, 0.5f}, {0, -0.25f}, 1},
    {{Base::Hand, 0.5f, 0.5f}, {0.25f, 0.25f, -1}, 1.5f},
    {{Base::Hand, 0.5f, 0.5f}, {0.25f, -0.25f, -1}, 1.5f},
    {{Base::Hand, 1.1f, 1.1f}, {1, 0}, 5},
}};

// The facing cases. A probe is a ray or a line cast with the result it needs; a case succeeds
// when all its probes give theirs, then takes the normal of its refining rays (first that hits)
// or of its last probe.
enum class Need { Miss, HitSteep, HitSteepNear };  // Near: within 1.0 of the hand point
enum class Gate {
  Always,
  RightFree,
  LeftFree,
  NoCloserSideWall,
  NoHighWallRightFree,
  NoHighWallLeftFree
};
enum class Veto { None, RightWallOnlyAbove, LeftWallOnlyAbove };  // read after the cast hits
struct FacingProbe {
  bool line = false;  // a line from `origin` to `to`, else a ray
  Point origin;
  Dir dir;
  float length = 1;
  Point to;
  Need need = Need::Miss;
};
struct FacingCase {
  int number;
  Gate gate;
  int probeCount;
  std::array<FacingProbe, 4> probes;
  int refineCount;
  std::array<RayProbe, 2> refine;
  Veto veto = Veto::None;
};

inline constexpr Point kA{Base::Hand, 1.1f, 1.1f};
inline constexpr Point kB{Base::Hand, 1.1f, 1};
inline constexpr Point kC{Base::Hand, 0.5f, 0.5f};
constexpr Point L(float f, float r) {
  return {Base::Line, 0, 0, f, r};
}
constexpr FacingProbe R(Point o, Dir d, float len, Need n) {
  return {false, o, d, len, {}, n};
}
constexpr FacingProbe Ln(Point from, Point to, Need n) {
  return {true, from, {}, 0, to, n};
}
inline constexpr float kThird = 1.0f / 3.0f;
inline constexpr float kTwoThirds = 1.0f / 1.5f;
inline constexpr float kFifth = 1.0f / 5.0f;

inline constexpr std::array<FacingCase, 21> kFacingCases = {{
    {1,
     Gate::Always,
     4,
     {R(kA, {1, 0}, 1, Need::Miss), R(kB, {1, 0.5f}, 1, Need::Miss),
      R(kB, {1, -0.5f}, 1, Need::Miss), R({Base::Hand, 0, 0.5f}, {0.25f, 0}, 1, Need::HitSteep)},
     2,
     {{{{Base::Hand, 0, 1}, {0.25f, 0}, 1}, {{Base::Hand, 0, 0.8f}, {0.25f, 0}, 1}}}},
    {2,
     Gate::NoCloserSideWall,
     3,
     {R(kC, {0.25f, 0.5f}, 5, Need::Miss), R(kC, {0.25f, -0.5f}, 5, Need::Miss),
      R(kC, {0.25f, 0}, 5, Need::HitSteepNear)},
     2,
     {{{{Base::Hand, 1, 1}, {0.25f, 0}, 5}, {{Base::Hand, 0.8f, 0.8f}, {0.25f, 0}, 5}}}},
    {3,
     Gate::RightFree,
     1,
     {R(kC, {0.25f, 0.5f}, 0.7f, Need::HitSteep)},
     2,
     {{{{Base::Hand, 1, 1}, {0.25f, 0.5f}, 0.7f},
       {{Base::Hand, 0.8f, 0.8f}, {0.25f, 0.5f}, 0.7f}}}},
    {4,
     Gate::LeftFree,
     1,
     {R(kC, {0.25f, -0.5f}, 0.7f, Need::HitSteep)},
     2,
     {{{{Base::Hand, 1, 1}, {0.25f, -0.5f}, 0.7f},
       {{Base::Hand, 0.8f, 0.8f}, {0.25f, -0.5f}, 0.7f}}}},
    {5,
     Gate::Always,
     3,
     {R(kA, {1, 0.5f}, 5, Need::Miss), R(kA, {1, -0.5f}, 2, Need::Miss),
      Ln(L(0, 0), L(kThird, 0), Need::HitSteep)},
     0,
     {}},
    {6,
     Gate::Always,
     3,
     {R(kA, {1, 0.5f}, 5, Need::Miss), R(kA, {1, -0.5f}, 2, Need::Miss),
      R(kA, {1, 0}, 2, Need::HitSteep)},
     0,
     {}},
    {7,
     Gate::RightFree,
     3,
     {Ln(L(kTwoThirds, -kFifth), L(kThird, kFifth), Need::Miss),
      R(kA, {1, -0.5f}, 0.5f, Need::Miss),
      Ln(L(kTwoThirds, kFifth), L(kThird, -kFifth), Need::HitSteep)},
     0,
     {}},
    {8,
     Gate::RightFree,
     2,
     {R(kA, {1, -0.5f}, 0.5f, Need::Miss), R(kB, {1, 0.5f}, 1, Need::HitSteep)},
     1,
     {{{kB, {1, 0}, 1}}}},
    {9,
     Gate::RightFree,
     3,
     {Ln(L(kTwoThirds, -kFifth), L(kThird, kFifth), Need::Miss), R(kA, {1, -0.5f}, 2, Need::Miss),
      Ln(L(kTwoThirds, kFifth), L(kThird, -kFifth), Need::HitSteep)},
     0,
     {}},
    {10,
     Gate::RightFree,
     2,
     {R(kA, {1, -0.5f}, 2, Need::Miss), R(kB, {1, 0.5f}, 1, Need::HitSteep)},
     0,
     {}},
    {12, Gate::LeftFree, 1, {R(kB, {1, -0.5f}, 1, Need::HitSteep)}, 0, {}},
    {13, Gate::Always, 1, {R(kA, {1, 0}, 1, Need::HitSteep)}, 0, {}},
    {14,
     Gate::RightFree,
     2,
     {R(kA, {1, -0.5f}, 0.5f, Need::Miss), R(kA, {1, 0.5f}, 1, Need::HitSteep)},
     0,
     {}},
    {15,
     Gate::RightFree,
     2,
     {R(kA, {1, -0.5f}, 2, Need::Miss), R(kA, {1, 0.5f}, 1, Need::HitSteep)},
     0,
     {}},
    {16, Gate::LeftFree, 1, {R(kA, {1, -0.5f}, 1, Need::HitSteep)}, 0, {}},
    {17,
     Gate::NoHighWallRightFree,
     1,
     {R(kC, {0.25f, 0.5f, 0.5f}, 0.7f, Need::HitSteep)},
     0,
     {},
     Veto::RightWallOnlyAbove},
    {18,
     Gate::NoHighWallLeftFree,
     1,
     {R(kC, {0.25f, -0.5f, 0.5f}, 0.7f, Need::HitSteep)},
     0,
     {},
     Veto::LeftWallOnlyAbove},
    {19, Gate::Always, 1, {Ln(L(kThird, kFifth), L(kThird, -kFifth), Need::HitSteep)}, 0, {}},
    {20, Gate::Always, 1, {Ln(L(kThird, -kFifth), L(kThird, kFifth), Need::HitSteep)}, 0, {}},
    {21,
     Gate::Always,
     1,
     {Ln(L(kTwoThirds, kFifth), L(kTwoThirds, -kFifth), Need::HitSteep)},
     0,
     {}},
    {22,
     Gate::Always,
     1,
     {Ln(L(kTwoThirds, -kFifth), L(kTwoThirds, kFifth), Need::HitSteep)},
     0,
     {}},
}};

// Side terms of the blocking and turn chains, for side s: the four heights of the horizontal
// turn probes.
inline constexpr std::array<float, 4> kTurnProbeHeights = {1, 1.25f, 1.5f, 1.75f};

// The wall probes of the stall handling: from D + kU*U to D + F/2 + kU*U.
inline constexpr std::array<float, 3> kStallWallHeights = {1, 1.1f, 1.2f};

// The hand-over casts of the riding test: heights between the collider's bottom b, centre c and
// top t, as (weight of b, weight of c, weight of t, divisor).
struct BodyLevel {
  float b, c, t, d;
};
inline constexpr std::array<BodyLevel, 9> kBodyLevels = {{
    {1, 0, 0, 1},
    {3, 1, 0, 4},
    {1, 1, 0, 2},
    {1, 3, 0, 4},
    {0, 1, 0, 1},
    {0, 3, 1, 4},
    {0, 1, 1, 2},
    {0, 1, 3, 4},
    {0, 0, 1, 1},
}};

// Ground contact: ray origins O + F*f + R*r, straight down.
struct GroundRay {
  float f, r;
};
inline constexpr std::array<GroundRay, 5> kGroundRays = {{
    {0, 0},
    {-0.1f, 0},
    {0.1f, 0},
    {0, -0.1f},
    {0, 0.1f},
}};

}  // namespace ledge
