// The side switching grid: the kit character hangs in the air at the origin facing +z (grabbedOn
// set by hand, default settings unless a test says otherwise, layer 2), the grid steps are called
// directly and the engine's cast recorder lists what they cast.
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "LedgeFixture.h"

namespace ledge_test {
namespace {

using Side = LedgeClimbController::Side;
constexpr Side kLeft = LedgeClimbController::kLeft;
constexpr Side kRight = LedgeClimbController::kRight;
constexpr int kSets = LedgeClimbController::kRaySets;
constexpr int kSteps = LedgeClimbController::kGridSteps;
constexpr int kProbes = LedgeClimbController::kGridProbes;
constexpr int kSlots = LedgeClimbController::kSurfaceSlots;

class LedgeGridTest : public LedgeTest {
 public:
  // Two steps give a basis, a layout from it and a basis from that layout; then the character
  // is put back at the origin and the wall-in-front origins laid out there.
  void Hang(const std::function<void(LedgeClimbController&)>& settings = {}) {
    Character();
    if (settings) settings(*ledge);
    Step(2);
    player->GetTransform().SetPosition({});
    ASSERT_TRUE(player->GetTransform().Rotation() == engine::Quaternion::Identity());
    ledge->LayoutSwitchingDetectors();
    ledge->grabbedOn = true;
  }
  // The surface flags of the previous step that let grid step `step` of the set count: a ledge
  // top at slot step - 1 (step 1: a flat top at slot 0), none at slot `step`.
  void Edge(Side side, int set, int step) {
    ledge->surfaceFound[side][set] = {};
    ledge->flat[side][set] = {};
    ledge->flat[side][set][step - 1] = true;
    if (step > 1) ledge->surfaceFound[side][set][step - 1] = true;
  }
  std::vector<engine::CastRecord> Casts(const std::function<void()>& run) {
    engine::CastRecorder::Clear();
    engine::CastRecorder::SetEnabled(true);
    run();
    engine::CastRecorder::SetEnabled(false);
    return engine::CastRecorder::Records();
  }
  // A small box across one probe, `along` of the way from its start.
  void BoxOn(Side side, int set, int step, int probe, float along = 0.5f) {
    const auto g = ledge->GridProbe(side, set, step, probe);
    Box("Block", g.from + (g.to - g.from) * along, {0.06f, 0.06f, 0.06f});
  }
};

// --- the guard ---

TEST_F(LedgeGridTest, GuardCastsNothingAndKeepsAllThirtyResults) {
  Hang();
  struct Case {
    const char* name;
    std::function<void(LedgeClimbController&, bool)> apply;  // true: close the guard
  };
  const Case cases[] = {
      {"not hanging", [](LedgeClimbController& l, bool on) { l.grabbedOn = !on; }},
      {"switching off", [](LedgeClimbController& l,
                           bool on) { l.ledgeSwitchingDetectors.allowLedgeSwitching = !on; }},
      {"switch jump under way",
       [](LedgeClimbController& l, bool on) { l.ledgeSwitchInProgress = on; }},
  };
  // Values an unguarded run would reset (every surface flag is false).
  for (int side = 0; side < 2; ++side)
    for (int set = 0; set < kSets; ++set)
      for (int i = 0; i < kSteps; ++i) {
        ledge->timer[side][set][i] = 0.05f * static_cast<float>(1 + i + set * kSteps);
        ledge->possible[side][set][i] = (i + set + side) % 2 == 0;
      }
  const auto timers = ledge->timer;
  const auto possible = ledge->possible;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.apply(*ledge, true);
    EXPECT_TRUE(Casts([&] { ledge->CastSideGridProbes(); }).empty());
    EXPECT_EQ(ledge->timer, timers);
    EXPECT_EQ(ledge->possible, possible);
    c.apply(*ledge, false);
  }
  ledge->CastSideGridProbes();
  EXPECT_NE(ledge->possible, possible) << "with the guard open the same run resets them";
}

// --- the surface test ---

TEST_F(LedgeGridTest, FreeSetCountsOnlyWhereALedgeTopEndsBetweenItsTwoSlots) {
  Hang();
  ledge->rotationSteadyTime = 0.01f;
  struct Case {
    int step;
    std::array<bool, kSlots> found, flat;
    bool counts;
  };
  const Case cases[] = {
      {1, {}, {1, 0, 0, 0, 0, 0}, true},
      {1, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, true},  // slot 0 has no surface flag
      {1, {}, {}, false},
      {1, {0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, false},
      {1, {}, {1, 1, 0, 0, 0, 0}, false},
      {3, {0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, true},
      {3, {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}, true},  // other slots do not matter
      {3, {0, 0, 1, 0, 0, 0}, {}, false},                 // a surface at slot 2 but not a flat one
      {3, {}, {0, 0, 1, 0, 0, 0}, false},
      {3, {0, 0, 1, 1, 0, 0}, {0, 0, 1, 0, 0, 0}, false},
      {3, {0, 0, 1, 0, 0, 0}, {0, 0, 1, 1, 0, 0}, false},
      {5, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 1, 0}, true},
      {5, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1, 0}, false},
  };
  for (const Side side : {kLeft, kRight}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "side " << side << " step " << c.step << " counts " << c.counts);
      const int i = c.step - 1;
      ledge->surfaceFound[side][0] = c.found;
      ledge->flat[side][0] = c.flat;
      ledge->timer[side][0][i] = 0.5f;
      ledge->possible[side][0][i] = !c.counts;
      const auto casts = Casts([&] { ledge->CastGridStep(side, c.step); });
      EXPECT_EQ(casts.size(), 3u * kProbes) << "every probe misses, so all are cast first";
      EXPECT_EQ(ledge->timer[side][0][i], c.counts ? 0.5f + 0.01f : 0.0f);
      EXPECT_EQ(ledge->possible[side][0][i], c.counts);
    }
  }
}

// --- the timer ---

TEST_F(LedgeGridTest, TimerAloneTurnsTrueOnTheEleventhCountingStepAHitResets) {
  Hang();
  for (int set = 0; set < kSets; ++set) Edge(kLeft, set, 2);
  ledge->rotationSteadyTime = 0;
  for (int n = 1; n <= 10; ++n) {
    ledge->CastLeftGridStep2();
    ASSERT_FALSE(ledge->possible[kLeft][0][1]) << n;
  }
  EXPECT_LT(ledge->timer[kLeft][0][1], 0.1f) << "ten additions of 0.01 stay under 0.1";
  ledge->CastLeftGridStep2();
  EXPECT_TRUE(ledge->possible[kLeft][0][1]);
  EXPECT_FLOAT_EQ(ledge->timer[kLeft][0][1], 0.109999985f);

  // While the rotation holds steady the first counting step is enough.
  for (int set = 0; set < kSets; ++set) Edge(kRight, set, 4);
  ledge->rotationSteadyTime = 0.01f;
  ledge->CastRightGridStep4();
  for (int set = 0; set < kSets; ++set) {
    EXPECT_TRUE(ledge->possible[kRight][set][3]) << set;
    EXPECT_EQ(ledge->timer[kRight][set][3], 0.01f) << set;
  }
  // A hit resets its own set only, steady rotation or not.
  BoxOn(kRight, 1, 4, 1);
  ledge->CastRightGridStep4();
  EXPECT_FALSE(ledge->possible[kRight][1][3]);
  EXPECT_EQ(ledge->timer[kRight][1][3], 0);
  EXPECT_TRUE(ledge->possible[kRight][0][3]);
  EXPECT_TRUE(ledge->possible[kRight][2][3]);
  EXPECT_EQ(ledge->timer[kRight][2][3], 0.01f + 0.01f);
}

// --- casting order and early stop ---

TEST_F(LedgeGridTest, OneCallCastsAllEightHundredTenProbesInTableOrderWhenNothingIsInTheWay) {
  Hang();
  const auto casts = Casts([&] { ledge->CastSideGridProbes(); });
  ASSERT_EQ(casts.size(), 2u * kSteps * kSets * kProbes);
  size_t i = 0;
  for (const Side side : {kLeft, kRight})
    for (int step = 1; step <= kSteps; ++step)
      for (int set = 0; set < kSets; ++set)
        for (int probe = 1; probe <= kProbes; ++probe, ++i) {
          const auto g = ledge->GridProbe(side, set, step, probe);
          SCOPED_TRACE(testing::Message()
                       << "side " << side << " step " << step << " set " << set << " P" << probe);
          EXPECT_EQ(casts[i].origin, g.from);
          EXPECT_LT((casts[i].end - g.to).Magnitude(), 1e-4f);
          EXPECT_EQ(casts[i].layerMask, ledge->collisionLayers);
        }
}

TEST_F(LedgeGridTest, ASetStopsAtItsFirstHitAndTheOthersStillRun) {
  struct Case {
    Side side;
    int step, set, probe;  // the probe the box lies across
    float along = 0.5f;
  };
  const Case cases[] = {
      {kLeft, 1, 0, 1},
      {kRight, 2, 1, 14},       // the sweep at 0.75: its backward twin P22 is never reached
      {kLeft, 3, 2, 8, 0.73f},  // past the nearer sets' wall probes, short of their P1-P3
      {kRight, 5, 0, 4},        // the column point, cast down before up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "side " << c.side << " step " << c.step << " set " << c.set << " P" << c.probe);
    Rebuild();
    Hang();
    BoxOn(c.side, c.set, c.step, c.probe, c.along);
    const auto casts = Casts([&] { ledge->CastGridStep(c.side, c.step); });
    ASSERT_EQ(casts.size(), 2u * kProbes + static_cast<size_t>(c.probe));
    const size_t stop = static_cast<size_t>(c.set * kProbes + c.probe - 1);
    for (size_t i = 0; i < casts.size(); ++i) EXPECT_EQ(casts[i].hit, i == stop) << i;
    if (c.set < kSets - 1) {
      EXPECT_EQ(casts[stop + 1].origin, ledge->GridProbe(c.side, c.set + 1, c.step, 1).from);
    }
  }
}

// --- mirroring ---

void Uneven(LedgeClimbController& l) {
  LedgeClimbController::LedgeSwitchingDetectors& s = l.ledgeSwitchingDetectors;
  s.firstSurfaceDetectorWidth = 0.13f;
  s.firstNoSurfaceDetectorLength = 0.21f;
  s.firstNoSurfaceDetectorWidth = 0.07f;
  s.secondSurfaceDetectorWidth = -0.11f;
  s.secondNoSurfaceDetectorLength = 0.3f;
  s.secondNoSurfaceDetectorWidth = 0.4f;
  s.thirdSurfaceDetectorWidth = 0.17f;
  s.thirdNoSurfaceDetectorLength = -0.1f;
  s.thirdNoSurfaceDetectorWidth = 0.25f;
  s.surfaceDetectorForward = 0.19f;
  s.surfaceDetectorLength = 0.23f;
  s.surfaceDetectorWidth = 0.09f;
  s.switchPointDetectorWidth = 0.31f;
  s.noSurfaceDetectorHeight = 0.15f;
  s.noSurfaceDetectorWidth = 0.35f;
  s.wallInFrontDetectorUpAmount = 0.12f;
  s.wallInFrontDetectorHeight = 0.33f;
  l.movingDetectors.minDistFromGroundHeight = 0.07f;
  l.movingDetectors.minDistFromGroundWidth = 0.05f;
  l.overallScaleOfDetectors = {1.1f, 0.9f, 1.05f};
  l.overallPositionOfDetectors = {0.2f, 0.1f, 0};
  l.onLedgeHeight = 0.4f;
}

Vector3 Reflected(Vector3 v) {
  return {-v.x, v.y, v.z};
}

TEST_F(LedgeGridTest, RightGridIsTheExactMirrorOfTheLeftP2AndP3Swapped) {
  Hang(Uneven);
  for (int step = 1; step <= kSteps; ++step)
    for (int set = 0; set < kSets; ++set)
      for (int probe = 1; probe <= kProbes; ++probe) {
        SCOPED_TRACE(testing::Message() << "step " << step << " set " << set << " P" << probe);
        const int twin = probe == 2 ? 3 : probe == 3 ? 2 : probe;
        const auto left = ledge->GridProbe(kLeft, set, step, twin);
        const auto right = ledge->GridProbe(kRight, set, step, probe);
        const Vector3 a = Reflected(left.from), b = Reflected(left.to);
        EXPECT_TRUE(a.x == right.from.x && a.y == right.from.y && a.z == right.from.z);
        EXPECT_TRUE(b.x == right.to.x && b.y == right.to.y && b.z == right.to.z);
      }
}

TEST_F(LedgeGridTest, AReflectedSceneGivesTheRightGridTheLeftGridsResults) {
  struct Block {
    Vector3 center, size;
  };
  std::vector<Block> blocks;
  LedgeClimbController::SwitchFamily<bool, kSteps> possible{};
  LedgeClimbController::SwitchFamily<float, kSteps> timers{};
  size_t casts = 0;
  for (const Side side : {kLeft, kRight}) {
    SCOPED_TRACE(side);
    Rebuild();
    Hang(Uneven);
    if (side == kLeft) {
      // Obstacles on the left: across P9 of the second set at step 3, across P16 of the first
      // set at step 1, and a post standing in P6 of the third set at step 4.
      const auto mid = [&](int set, int step, int probe) {
        const auto g = ledge->GridProbe(kLeft, set, step, probe);
        return (g.from + g.to) / 2;
      };
      blocks = {{mid(1, 3, 9), {0.05f, 0.05f, 0.05f}},
                {mid(0, 1, 16), {0.05f, 0.05f, 0.05f}},
                {mid(2, 4, 6), {0.08f, 3, 0.08f}}};
    }
    for (const Block& b : blocks)
      Box("Block", side == kLeft ? b.center : Reflected(b.center), b.size);
    Edge(side, 0, 1);
    Edge(side, 1, 1);
    ledge->flat[side][1][2] = ledge->surfaceFound[side][1][2] = true;  // and step 3
    Edge(side, 2, 4);
    ledge->rotationSteadyTime = 0.01f;
    const auto records = Casts([&] {
      for (int step = 1; step <= kSteps; ++step) ledge->CastGridStep(side, step);
    });
    if (side == kLeft) {
      casts = records.size();
      possible = ledge->possible;
      timers = ledge->timer;
      ASSERT_LT(casts, 5u * kSets * kProbes) << "the obstacles block some sets";
      ASSERT_TRUE(possible[kLeft][1][0]) << "and one set counts";
    } else {
      EXPECT_EQ(records.size(), casts);
      EXPECT_EQ(ledge->possible[kRight], possible[kLeft]);
      EXPECT_EQ(ledge->timer[kRight], timers[kLeft]);
    }
  }
}

// The debug drawing's red posts (drawn down, then up again for the first two sets) are meant to
// show where the grid casts its no-surface column: post level i of a side is P6 and P7 of grid
// step i, to the bit.
TEST_F(LedgeGridTest, DebugRedPostsAreTheGridsNoSurfaceColumns) {
  Hang(Uneven);
  // The draw calls go through plain functions: a call through a member-function pointer here
  // trips the undefined-behaviour sanitizer's type check on the fixture (a compiler fault).
  struct Drawing {
    void (*draw)(LedgeClimbController&);
    bool LedgeClimbController::LedgeSwitchingDetectors::*show;
    bool twice;
  };
  const Drawing drawings[kSets] = {
      {[](LedgeClimbController& l) { l.DrawFirstSwitchingRays(); },
       &LedgeClimbController::LedgeSwitchingDetectors::showFirstLedgeSwitchingRays, true},
      {[](LedgeClimbController& l) { l.DrawSecondSwitchingRays(); },
       &LedgeClimbController::LedgeSwitchingDetectors::showSecondLedgeSwitchingRays, true},
      {[](LedgeClimbController& l) { l.DrawThirdSwitchingRays(); },
       &LedgeClimbController::LedgeSwitchingDetectors::showThirdLedgeSwitchingRays, false},
  };
  const auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  for (int set = 0; set < kSets; ++set) {
    const Drawing& d = drawings[set];
    ledge->ledgeSwitchingDetectors.*d.show = true;
    engine::DebugDraw::Clear();
    d.draw(*ledge);
    const auto lines = engine::DebugDraw::Lines();
    ledge->ledgeSwitchingDetectors.*d.show = false;
    const size_t per = d.twice ? 2 : 1;
    ASSERT_GE(lines.size(), 2 * kSteps * per);
    for (const Side side : {kLeft, kRight})
      for (int step = 1; step <= kSteps; ++step) {
        SCOPED_TRACE(testing::Message() << "set " << set << " side " << side << " step " << step);
        const size_t i = (static_cast<size_t>(side) * kSteps + step - 1) * per;
        const auto down = ledge->GridProbe(side, set, step, 6);
        EXPECT_TRUE(same(lines[i].start, down.from) && same(lines[i].end, down.to));
        if (d.twice) {
          const auto up = ledge->GridProbe(side, set, step, 7);
          EXPECT_TRUE(same(lines[i + 1].start, up.from) && same(lines[i + 1].end, up.to));
        }
      }
  }
}

// --- a weight divisor of zero ---

// noSurfaceWidth -0.5 and the second set's width -1.5: the column point divides by 0 and the
// second set's grid offsets too. The engine reports a miss for such a cast; the grid must not
// take unchecked space for free.
TEST_F(LedgeGridTest, NonFiniteProbeBlocksItsSet) {
  Hang([](LedgeClimbController& l) {
    l.ledgeSwitchingDetectors.noSurfaceDetectorWidth = 0;
    l.ledgeSwitchingDetectors.secondNoSurfaceDetectorWidth = -1.5f;
  });
  ASSERT_EQ(ledge->noSurfaceWidth + ledge->secondNoSurfaceWidth + 2, 0);
  ledge->rotationSteadyTime = 0.01f;
  for (const Side side : {kLeft, kRight}) {
    SCOPED_TRACE(side);
    for (int set = 0; set < kSets; ++set) Edge(side, set, 1);
    ledge->timer[side][1][0] = 0.5f;
    ledge->possible[side][1][0] = true;
    const auto casts = Casts([&] { ledge->CastGridStep(side, 1); });
    EXPECT_EQ(casts.size(), 2u * kProbes + 3) << "P1 to P3 are finite and cast, P4 is not";
    for (const auto& c : casts)
      EXPECT_TRUE(std::isfinite(c.origin.SqrMagnitude()) && std::isfinite(c.end.SqrMagnitude()));
    EXPECT_FALSE(ledge->possible[side][1][0]);
    EXPECT_EQ(ledge->timer[side][1][0], 0);
    EXPECT_TRUE(ledge->possible[side][0][0]);
    EXPECT_TRUE(ledge->possible[side][2][0]);
  }
}

// --- within the physics step ---

// The detectors run the grid before the surface sets: flags the surface sets leave at the end of
// step n decide the grid of step n + 1.
TEST_F(LedgeGridTest, SurfaceFlagsOfOneStepDecideTheGridOfTheNext) {
  Hang();
  ledge->RunLedgeSwitchingDetectors();  // the rotation is steady from here on
  ASSERT_GT(ledge->rotationSteadyTime, 0);
  Edge(kLeft, 0, 1);  // as the surface sets of step n left them
  ledge->RunLedgeSwitchingDetectors();
  EXPECT_TRUE(ledge->possible[kLeft][0][0]) << "step n + 1 reads them before they are redone";
  ledge->flat[kLeft][0] = {};  // the surface sets of step n + 1 find no ledge
  EXPECT_TRUE(ledge->possible[kLeft][0][0]);
  ledge->RunLedgeSwitchingDetectors();
  EXPECT_FALSE(ledge->possible[kLeft][0][0]);
}

}  // namespace
}  // namespace ledge_test
