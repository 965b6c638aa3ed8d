// The ledge-switching surface probe sets: the triple cast's branches, the far slot's row gates,
// the short slot's flags, the level and wall limits, targets, the gate, the mirror image, and the
// dispatcher in a real hang.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "LedgeFixture.h"
#include "engine/math/Quaternion.h"

namespace ledge_test {
namespace {

using Side = LedgeClimbController::Side;
constexpr Side kL = LedgeClimbController::kLeft;
constexpr Side kR = LedgeClimbController::kRight;
constexpr int kB = 0, kC = 1, kA = 2, kD = 3, kE = 4, kShort = 5;

// With default settings, the character at the origin facing +z (right = +x, scaled width and
// length 0.77): the left rows stand at these x, the slots at these z (surfaceForward 1.001,
// origin 0.0385 back), and every base point at y -0.006 (lowered by 0.06 / 10).
constexpr float kSurfaceX[3] = {-1.001f, -1.771f, -2.541f};
constexpr float kSwitchX[3] = {-1.41834f, -2.18834f, -2.95834f};
constexpr float kSlotZ[6] = {1.67262f, 1.10551f, 0.53350f, -0.0385f, -0.61050f, -1.18251f};
constexpr float kNear = 1e-3f;

const Vector3 kSentinel{7, 7, 7};

class SurfaceProbeTest : public LedgeTest {
 public:
  // One physics step lays out the basis and, after it, the offsets; then the character stands at
  // the origin as if hanging, with no floor, so only the test's boxes meet a probe.
  void Hang(const std::function<void(LedgeClimbController&)>& settings = {}) {
    Character();
    if (settings) settings(*ledge);
    Step();
    player->GetTransform().SetPosition({});
    player->GetTransform().SetRotation(engine::Quaternion::Identity());
    ledge->grabbedOn = true;
    engine::CastRecorder::SetEnabled(true);
    engine::CastRecorder::Clear();
  }
  // A slab whose top stands at `top` under the point (x, z).
  void Slab(float x, float z, float top = 1.0f, Vector3 size = {0.3f, 0.2f, 0.3f},
            Vector3 euler = {}) {
    Box("Slab", {x, top - size.y / 2, z}, size, euler);
  }
  void Probe(Side side, int slot) {
    engine::CastRecorder::Clear();
    ledge->ProbeSurfaceSlot(side, slot);
  }
  static const std::vector<engine::CastRecord>& Casts() { return engine::CastRecorder::Records(); }
  // Casts standing in the column at x (vertical) or running along it (the wall scan).
  static int CastsAt(float x, bool vertical = true) {
    return static_cast<int>(std::count_if(Casts().begin(), Casts().end(), [&](const auto& c) {
      const bool isVertical = std::fabs(c.origin.z - c.end.z) < 1e-5f;
      return std::fabs(c.origin.x - x) < kNear && isVertical == vertical;
    }));
  }
  void FillResults(bool flag, Vector3 point) {
    for (auto& side : ledge->surfaceFound)
      for (auto& set : side) set.fill(flag);
    for (auto& side : ledge->flat)
      for (auto& set : side) set.fill(flag);
    for (auto& side : ledge->target)
      for (auto& set : side) set.fill(point);
  }
};

// The triple cast of one column: the up-check decides which cast follows, and the record keeps
// the deciding hit (an overhang's underside must not be taken for the ledge top).
TEST_F(SurfaceProbeTest, TripleCastBranchesAndTheirCastCounts) {
  struct Case {
    const char* name;
    bool overhang, top;
    float surfaceHeight;  // surfaceDetectorHeight: -0.9 lowers the top point under the low one
    int casts;
    bool found;
  } cases[] = {
      {"nothing: three misses", false, false, 0, 3, false},
      {"clear above, a top below: the cast from above decides", false, true, 0, 2, true},
      {"overhang only: the low cast misses", true, false, 0, 2, false},
      {"overhang over a top: the low cast finds it", true, true, 0, 2, true},
      {"low cast alone reaches the top", false, true, -0.9f, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Hang([&](LedgeClimbController& l) {
      l.ledgeSwitchingDetectors.surfaceDetectorHeight = c.surfaceHeight;
    });
    // First row of the short slot: its surface and switch columns under one box each.
    const float z = kSlotZ[kShort];
    for (const float x : {kSurfaceX[0], kSwitchX[0]}) {
      if (c.top) Slab(x, z);
      if (c.overhang) Box("Overhang", {x, 1.9f, z}, {0.3f, 0.2f, 0.3f});
    }
    ledge->flat[kL][0][kShort] = !c.found;
    ledge->surfaceFound[kL][0][kShort] = !c.found;
    Probe(kL, kShort);
    EXPECT_EQ(CastsAt(kSurfaceX[0]), c.casts);
    EXPECT_EQ(CastsAt(kSwitchX[0]), c.casts);
    EXPECT_EQ(ledge->surfaceFound[kL][0][kShort], c.found);
    EXPECT_EQ(ledge->flat[kL][0][kShort], c.found) << "the level top, not the overhang, decides";
  }
}

// Every far row is gated by its own surface test: a row without a ledge top casts nothing more
// and is never flat, even over a level switch point, and the rows after it still run.
TEST_F(SurfaceProbeTest, FarRowWithoutLedgeTopCastsNoMoreAndStaysUnflat) {
  for (const Side side : {kL, kR}) {
    SCOPED_TRACE(side == kL ? "left" : "right");
    Rebuild();
    Hang();
    const float s = side == kL ? 1.0f : -1.0f;  // the right side is the mirror image in x
    const float z = kSlotZ[kB];
    Slab(s * kSurfaceX[0], z);
    Slab(s * kSwitchX[0], z);
    Slab(s * kSwitchX[1], z);  // level switch point, but no ledge top in its row
    Slab(s * kSurfaceX[2], z);
    Slab(s * kSwitchX[2], z);
    FillResults(true, kSentinel);
    Probe(side, kB);
    EXPECT_TRUE(ledge->flat[side][0][kB]);
    EXPECT_FALSE(ledge->flat[side][1][kB]);
    EXPECT_TRUE(ledge->flat[side][2][kB]);
    EXPECT_EQ(CastsAt(s * kSurfaceX[1]), 3);
    EXPECT_EQ(CastsAt(s * kSwitchX[1]), 0);
    EXPECT_EQ(CastsAt(s * kSwitchX[1], false), 0) << "no wall scan in an ungated row";
    EXPECT_EQ(ledge->target[side][1][kB], kSentinel);
    EXPECT_NE(ledge->target[side][0][kB], kSentinel);
    EXPECT_NE(ledge->target[side][2][kB], kSentinel);
    // The far slot keeps no surface flags.
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(ledge->surfaceFound[side][row][kB]);
  }
}

TEST_F(SurfaceProbeTest, FarSlotCastsBetweenSixAndFortyTwo) {
  // An overhang over every row: up-check hit, low cast miss, and the row ends.
  Hang();
  Box("Overhang", {-1.9f, 1.9f, kSlotZ[kB]}, {2.4f, 0.2f, 0.3f});
  FillResults(false, kSentinel);
  Probe(kL, kB);
  EXPECT_EQ(Casts().size(), 6u);
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(ledge->flat[kL][row][kB]);

  // Every test down to its low cast, each row flat, no wall within reach: 14 casts a row, and
  // the fallback target 1.1 x 0.77 behind the switch point, 1.15 - 0.006 below it.
  Rebuild();
  Hang([](LedgeClimbController& l) {
    l.ledgeSwitchingDetectors.surfaceDetectorHeight = -0.9f;
    l.ledgeSwitchingDetectors.wallInFrontDetectorUpAmount = 20;
  });
  Slab(-2.0f, kSlotZ[kB], 1.0f, {2.6f, 0.2f, 0.3f});
  Probe(kL, kB);
  EXPECT_EQ(Casts().size(), 42u);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(ledge->flat[kL][row][kB]);
    const Vector3 t = ledge->target[kL][row][kB];
    EXPECT_NEAR(t.x, kSwitchX[row], kNear);
    EXPECT_NEAR(t.y, 1.0f - 1.15f + 0.006f, 1e-5f);
    EXPECT_NEAR(t.z, kSlotZ[kB] - 0.77f * 1.1f, kNear);
  }
}

TEST_F(SurfaceProbeTest, ShortSlotSetsFlagsOnlyInTwelveToEighteenCasts) {
  // Nothing there: every triple cast runs to its low cast, and old true flags are cleared.
  Hang();
  FillResults(true, kSentinel);
  Probe(kL, kShort);
  EXPECT_EQ(Casts().size(), 18u);
  for (int row = 0; row < 3; ++row) {
    EXPECT_FALSE(ledge->surfaceFound[kL][row][kShort]);
    EXPECT_FALSE(ledge->flat[kL][row][kShort]);
  }
  // A level floor under all six columns: found from above, no wall scan.
  Slab(-2.0f, kSlotZ[kShort], 1.0f, {2.6f, 0.2f, 0.3f});
  Probe(kL, kShort);
  EXPECT_EQ(Casts().size(), 12u);
  for (int row = 0; row < 3; ++row) {
    EXPECT_TRUE(ledge->surfaceFound[kL][row][kShort]);
    EXPECT_TRUE(ledge->flat[kL][row][kShort]);
  }
  for (const auto& c : Casts()) EXPECT_NEAR(c.origin.z, c.end.z, 1e-5f) << "vertical only";
}

// The switch point's top against ledgeAngleLimit (25): a steeper one is not flat, makes no wall
// scan and keeps the row's target.
TEST_F(SurfaceProbeTest, LevelEnoughTopsAndTheirTargets) {
  for (const float tilt : {24.0f, 26.0f}) {
    SCOPED_TRACE(tilt);
    Rebuild();
    Hang();
    Slab(kSwitchX[0], kSlotZ[kA], 1.0f, {0.3f, 0.2f, 0.3f}, {0, 0, tilt});
    FillResults(false, kSentinel);
    Probe(kL, kA);
    const bool level = tilt < 25;
    EXPECT_EQ(ledge->flat[kL][0][kA], level);
    EXPECT_EQ(CastsAt(kSwitchX[0], false) > 0, level) << "a wall scan only after a level top";
    EXPECT_EQ(ledge->target[kL][0][kA] == kSentinel, !level);
  }
}

// A wall cast ends the scan only on a face at least 45 degrees from up; the target then stands off
// that face by scaledLength / K along its normal, at the switch point's height.
TEST_F(SurfaceProbeTest, SteepEnoughWallsGiveTheWallHitTarget) {
  for (const float steep : {44.0f, 46.0f}) {
    SCOPED_TRACE(steep);
    Rebuild();
    Hang();
    Slab(kSwitchX[0], kSlotZ[kA], 1.0f, {0.3f, 0.1f, 0.3f});
    // A ramp facing the character whose top the level-0 wall cast (y 0.294) meets at z 0.1.
    const Vector3 euler{-steep, 0, 0};
    const Vector3 n = engine::Quaternion::Euler(euler) * Vector3::Up();
    ASSERT_LT(n.z, 0);
    const Vector3 onTop{kSwitchX[0], 0.294f, 0.1f};
    Box("Ramp", onTop - n * 0.3f, {0.3f, 0.6f, 0.6f}, euler);
    Probe(kL, kA);
    ASSERT_TRUE(ledge->flat[kL][0][kA]);
    std::vector<engine::CastRecord> walls;
    for (const auto& c : Casts())
      if (std::fabs(c.origin.x - kSwitchX[0]) < kNear && std::fabs(c.origin.z - c.end.z) > 1e-5f)
        walls.push_back(c);
    ASSERT_FALSE(walls.empty());
    ASSERT_TRUE(walls[0].hit) << "the ramp is in the level-0 cast's way";
    const Vector3 t = ledge->target[kL][0][kA];
    if (steep < 45) {
      EXPECT_EQ(walls.size(), 8u);
      EXPECT_NEAR(t.z, kSlotZ[kA] - 0.77f * 1.1f, kNear) << "fallback";
    } else {
      EXPECT_EQ(walls.size(), 1u);
      const Vector3 w = walls[0].hitPoint;
      const Vector3 expected = Vector3{w.x, 1.0f - 1.15f, w.z} + n * (0.77f / 3.8f);
      EXPECT_NEAR(t.x, expected.x, 1e-4f);
      EXPECT_NEAR(t.y, expected.y, 1e-4f);
      EXPECT_NEAR(t.z, expected.z, 1e-4f);
    }
  }
}

// Every slot with a target, on both sides: a wall facing the character across the level-0 wall
// cast gives the target scaledLength / K off its face, K the slot's own (the short slot has none).
TEST_F(SurfaceProbeTest, EachSlotStandsItsWallHitTargetOffTheWallByItsOwnDivisor) {
  struct Case {
    int slot;
    float divisor;
    float wallZ;  // inside the slot's lower wall band
  } cases[] = {
      {kB, 6.5f, (kSlotZ[kA] + kSlotZ[kB]) / 2},     {kC, 5.5f, (kSlotZ[kD] + kSlotZ[kC]) / 2},
      {kA, 3.8f, (kSlotZ[kE] + kSlotZ[kA]) / 2},     {kD, 2.9f, (kSlotZ[kShort] + kSlotZ[kD]) / 2},
      {kE, 2.6f, (kSlotZ[kShort] + kSlotZ[kA]) / 2},
  };
  for (const Side side : {kL, kR}) {
    const float sx = side == kL ? 1.0f : -1.0f;  // the tables hold the left x
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (side == kL ? "left" : "right") << " slot " << c.slot);
      Rebuild();
      Hang();
      Slab(sx * kSurfaceX[0], kSlotZ[c.slot]);  // the far slot's gate
      Slab(sx * kSwitchX[0], kSlotZ[c.slot]);
      Box("Wall", {sx * kSwitchX[0], 0.3f, c.wallZ + 0.025f}, {0.3f, 0.2f, 0.05f});
      FillResults(false, kSentinel);
      Probe(side, c.slot);
      ASSERT_TRUE(ledge->flat[side][0][c.slot]);
      const auto wall = std::find_if(Casts().begin(), Casts().end(), [](const auto& r) {
        return std::fabs(r.origin.z - r.end.z) > 1e-5f && r.hit;
      });
      ASSERT_NE(wall, Casts().end());
      const Vector3 w = wall->hitPoint;
      EXPECT_NEAR(w.z, c.wallZ, 1e-4f);
      const Vector3 t = ledge->target[side][0][c.slot];
      EXPECT_NEAR(t.x, w.x, 1e-4f);
      EXPECT_NEAR(t.y, 1.0f - 1.15f, 1e-4f);
      EXPECT_NEAR(t.z, w.z - 0.77f / c.divisor, 1e-4f);
    }
  }
}

// Each slot's wall scan: eight levels up wallInFrontUp (0.79) from y 0.294, the lower four over
// one band of z and the upper four over another, in the switch column.
TEST_F(SurfaceProbeTest, WallScanBandsOfEachSlot) {
  const float zB = kSlotZ[kB], zC = kSlotZ[kC], zA = kSlotZ[kA], zD = kSlotZ[kD], zE = kSlotZ[kE],
              zS = kSlotZ[kShort];
  struct Case {
    int slot;
    float lowerFrom, lowerTo, upperFrom, upperTo;
  } cases[] = {
      {kB, zA, zB, zC, zB}, {kC, zD, zC, zA, zB}, {kA, zE, zA, zD, zB},
      {kD, zS, zD, zE, zB}, {kE, zS, zA, zS, zB},
  };
  const float levels[8] = {0, 0.375f, 0.75f, 1.125f, 1.45f, 1.8f, 2.1f, 2.405f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    Rebuild();
    Hang();
    Slab(kSurfaceX[0], kSlotZ[c.slot]);                            // the far slot's gate
    Slab(kSwitchX[0], kSlotZ[c.slot], 1.0f, {0.3f, 0.05f, 0.3f});  // between two wall levels
    Probe(kL, c.slot);
    std::vector<engine::CastRecord> walls;
    for (const auto& r : Casts())
      if (std::fabs(r.origin.z - r.end.z) > 1e-5f) walls.push_back(r);
    ASSERT_EQ(walls.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      const bool lower = i < 4;
      const auto& w = walls[i];
      EXPECT_NEAR(w.origin.x, kSwitchX[0], kNear);
      EXPECT_NEAR(w.origin.y, 0.294f + levels[i] * 0.79f, 1e-4f);
      EXPECT_NEAR(w.origin.z, lower ? c.lowerFrom : c.upperFrom, 1e-4f);
      EXPECT_NEAR(w.end.z, lower ? c.lowerTo : c.upperTo, 1e-4f);
      EXPECT_FALSE(w.hit);
    }
  }
}

// Rows that fail keep their targets; rows that pass are rewritten, in every slot with targets.
TEST_F(SurfaceProbeTest, FailedRowKeepsItsTarget) {
  Hang();
  for (const int slot : {kB, kC, kA, kD, kE}) {
    Slab(kSurfaceX[1], kSlotZ[slot]);
    Slab(kSwitchX[1], kSlotZ[slot]);
  }
  FillResults(true, kSentinel);
  ledge->CastSurfaceAngleProbes();
  for (const int slot : {kB, kC, kA, kD, kE}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(ledge->flat[kL][0][slot]);
    EXPECT_TRUE(ledge->flat[kL][1][slot]);
    EXPECT_EQ(ledge->target[kL][0][slot], kSentinel);
    EXPECT_NE(ledge->target[kL][1][slot], kSentinel);
    EXPECT_EQ(ledge->target[kR][1][slot], kSentinel);
  }
}

// Any of the three gate conditions: not a cast, and every result keeps its value.
TEST_F(SurfaceProbeTest, GateKeepsEveryResult) {
  const std::function<void(LedgeClimbController&)> gates[] = {
      [](LedgeClimbController& l) { l.ledgeSwitchInProgress = true; },
      [](LedgeClimbController& l) { l.ledgeSwitchingDetectors.allowLedgeSwitching = false; },
      [](LedgeClimbController& l) { l.grabbedOn = false; },
  };
  for (const auto& close : gates) {
    Rebuild();
    Hang();
    Slab(-2.0f, 0, 1.0f, {2.6f, 0.2f, 4.0f});
    FillResults(true, kSentinel);
    ledge->flat[kR][2][kE] = false;
    close(*ledge);
    ledge->CastSurfaceAngleProbes();
    EXPECT_TRUE(Casts().empty());
    EXPECT_FALSE(ledge->flat[kR][2][kE]);
    EXPECT_TRUE(ledge->flat[kL][0][kA]);
    EXPECT_EQ(ledge->target[kL][0][kA], kSentinel);
  }
}

// A scene reflected in x gives the right sets the left sets' flags, reflected targets and
// reflected casts, in the same order.
TEST_F(SurfaceProbeTest, MirroredSceneGivesTheMirroredRightSets) {
  struct Shape {
    Vector3 center, size, euler;
  };
  const Shape scene[] = {
      {{-1.9f, 0.5f, 1.6f}, {2.6f, 1.0f, 1.4f}, {}},  // a block ahead with its face
      {{kSwitchX[1], 0.9f, kSlotZ[kD]}, {0.3f, 0.2f, 0.3f}, {0, 10, 20}},  // tilted tops
      {{kSwitchX[2], 0.9f, kSlotZ[kE]}, {0.3f, 0.2f, 0.3f}, {5, 0, 30}},
      {{kSurfaceX[0], 0.2f, kSlotZ[kShort]}, {0.3f, 0.4f, 0.3f}, {}},
      {{kSwitchX[0], 0.3f, -0.3f}, {0.3f, 0.6f, 0.4f}, {-50, 0, 0}},  // a wall for D and E
  };
  struct Run {
    std::vector<engine::CastRecord> casts;
    LedgeClimbController::SwitchFamily<bool, 6> surface, flat;
    LedgeClimbController::SwitchFamily<Vector3, 5> target;
  };
  const auto run = [&](Side side) {
    Rebuild();
    Hang();
    const float s = side == kL ? 1.0f : -1.0f;
    for (const Shape& p : scene)
      Box("Shape", {s * p.center.x, p.center.y, p.center.z}, p.size,
          {p.euler.x, s * p.euler.y, s * p.euler.z});
    Run r;
    engine::CastRecorder::Clear();
    for (int slot = 0; slot < LedgeClimbController::kSurfaceSlots; ++slot)
      ledge->ProbeSurfaceSlot(side, slot);
    r.casts = Casts();
    r.surface = ledge->surfaceFound;
    r.flat = ledge->flat;
    r.target = ledge->target;
    return r;
  };
  const Run left = run(kL);
  const Run right = run(kR);
  ASSERT_EQ(left.casts.size(), right.casts.size());
  int hits = 0;
  for (size_t i = 0; i < left.casts.size(); ++i) {
    SCOPED_TRACE(i);
    const auto &a = left.casts[i], &b = right.casts[i];
    EXPECT_EQ(a.origin.x, -b.origin.x);
    EXPECT_EQ(a.origin.y, b.origin.y);
    EXPECT_EQ(a.origin.z, b.origin.z);
    EXPECT_NEAR(a.end.x, -b.end.x, 1e-6f);
    EXPECT_NEAR(a.end.y, b.end.y, 1e-6f);
    EXPECT_NEAR(a.end.z, b.end.z, 1e-6f);
    EXPECT_EQ(a.hit, b.hit);
    hits += a.hit;
  }
  EXPECT_GT(hits, 10) << "the scene meets the probes";
  int flats = 0;
  for (int row = 0; row < 3; ++row)
    for (int slot = 0; slot < 6; ++slot) {
      SCOPED_TRACE(testing::Message() << "row " << row << " slot " << slot);
      EXPECT_EQ(left.surface[kL][row][slot], right.surface[kR][row][slot]);
      EXPECT_EQ(left.flat[kL][row][slot], right.flat[kR][row][slot]);
      flats += left.flat[kL][row][slot];
      if (slot == kShort) continue;
      const Vector3 a = left.target[kL][row][slot], b = right.target[kR][row][slot];
      EXPECT_NEAR(a.x, -b.x, 1e-5f);
      EXPECT_NEAR(a.y, b.y, 1e-5f);
      EXPECT_NEAR(a.z, b.z, 1e-5f);
    }
  EXPECT_GE(flats, 4);
  const auto wallHits = std::count_if(left.casts.begin(), left.casts.end(), [](const auto& c) {
    return c.hit && std::fabs(c.origin.z - c.end.z) > 1e-5f;
  });
  EXPECT_GE(wallHits, 2) << "wall-hit targets among them";
}

// In a real hang the physics step runs the sets: on L1 the ledge top lies ahead of the character
// (slots B, C, A) on both sides for the first row, whose switch points are on the 4 m block; C's
// first wall cast meets the face, so its target stands off the face at the top's height - 1.15.
TEST_F(SurfaceProbeTest, HangingOnALedgeFillsBothSidesEachStep) {
  Area("L1");
  Character({0, 0.35f, 0});
  ASSERT_TRUE(FallAndGrab());
  Step();
  const Vector3 p = Pos();
  for (const Side side : {kL, kR}) {
    SCOPED_TRACE(side == kL ? "left" : "right");
    for (const int slot : {kB, kC, kA}) EXPECT_TRUE(ledge->flat[side][0][slot]) << slot;
    for (const int slot : {kD, kE, kShort}) EXPECT_FALSE(ledge->flat[side][0][slot]) << slot;
    for (int slot = 0; slot < 6; ++slot) EXPECT_FALSE(ledge->flat[side][2][slot]) << slot;
    const Vector3 t = ledge->target[side][0][kC];
    EXPECT_NEAR(t.z, kFace - 0.77f / 5.5f, 1e-4f);
    EXPECT_NEAR(t.y, kTop - 1.15f, 1e-4f);
    EXPECT_NEAR(t.x, p.x + (side == kL ? 1 : -1) * kSwitchX[0], 1e-3f);
  }
}

}  // namespace
}  // namespace ledge_test
