// Choosing a ledge to switch to from injected probe results, and the switch jump itself, from a
// hang on L1. The results are written straight into the result arrays and the chooser is called
// directly, so the probes' own casting plays no part here.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LedgeFixture.h"

namespace ledge_test {
namespace {

using Side = LedgeClimbController::Side;

// What one column of one ray set reports: L ledge found (flat top), S surface hit, R grid ready.
struct Mark {
  int set, column;
  std::string flags;
};

class SwitchTest : public LedgeTest {
 public:
  void Hang() {
    Area("L1");
    Character({0, 0.35f, 0});
    ASSERT_TRUE(FallAndGrab());
    Step(3);
    ASSERT_TRUE(ledge->grabbedOn);
  }
  // The stick as the step would have sampled it, latched without a physics step.
  void Push(float h) {
    Stick(h, 0);
    FrameWithoutStep();
    const float m = std::min(1.0f, std::fabs(h));
    ledge->moveInput = h == 0 ? Vector3{} : Vector3{h / std::fabs(h) * m * m, 0, 0};
  }
  // Clears every result, then sets the marked ones; every row's point is told apart by its place.
  void Inject(Side side, const std::vector<Mark>& marks) {
    ledge->timer = {};
    ledge->possible = {};
    ledge->surfaceFound = {};
    ledge->flat = {};
    for (int s = 0; s < 3; ++s)
      for (int c = 1; c <= 5; ++c) ledge->target[side][s][c - 1] = PointOf(side, s, c);
    for (const Mark& m : marks) {
      const int slot = m.column - 1;
      for (const char f : m.flags) {
        if (f == 'L') ledge->flat[side][m.set][slot] = true;
        if (f == 'S') ledge->surfaceFound[side][m.set][slot] = true;
        if (f == 'R') ledge->possible[side][m.set][slot] = true;
      }
    }
  }
  Vector3 PointOf(Side side, int set, int column) const {
    const float sign = side == LedgeClimbController::kLeft ? -1.0f : 1.0f;
    return Pos() + Vector3{sign * (0.6f + 0.3f * column), 0.1f * set, 0};
  }
  void Choose(Side side) {
    if (side == LedgeClimbController::kLeft)
      ledge->ChooseLeftSwitchTarget();
    else
      ledge->ChooseRightSwitchTarget();
  }
};

TEST_F(SwitchTest, ChoosesTheOutermostCompleteColumnOfTheFirstSetThatHasOne) {
  constexpr Side kL = LedgeClimbController::kLeft, kR = LedgeClimbController::kRight;
  struct Case {
    const char* name;
    Side side;
    float stick;
    std::vector<Mark> marks;
    int set, column;  // the row chosen; set -1: none
  };
  const std::vector<Case> cases = {
      {"outermost complete column wins", kL, -1, {{0, 2, "LSR"}, {0, 4, "LSR"}}, 0, 4},
      {"an incomplete outer column takes its set away",
       kL,
       -1,
       {{0, 3, "LSR"}, {0, 5, "S"}, {1, 2, "LSR"}},
       1,
       2},
      {"a ledge in the short column blocks its set", kL, -1, {{0, 5, "LSR"}, {0, 6, "L"}}, -1, 0},
      {"a surface in the short column blocks its set",
       kL,
       -1,
       {{0, 5, "LSR"}, {0, 6, "S"}, {2, 1, "LR"}},
       2,
       1},
      {"the first set beats the second", kL, -1, {{0, 1, "LR"}, {1, 5, "LSR"}}, 0, 1},
      {"grid not ready", kL, -1, {{0, 3, "LS"}}, -1, 0},
      {"no ledge found", kL, -1, {{0, 3, "SR"}}, -1, 0},
      {"from column 2 on the surface hit is needed", kL, -1, {{0, 2, "LR"}}, -1, 0},
      {"stick at 0.94 with 95 needed", kL, -0.94f, {{0, 1, "LR"}}, -1, 0},
      // The shaped stick (its magnitude squared) must reach 0.95 as well.
      {"stick at 0.96", kL, -0.96f, {{0, 1, "LR"}}, -1, 0},
      {"stick at 0.98", kL, -0.98f, {{0, 1, "LR"}}, 0, 1},
      {"right side", kR, 1, {{0, 3, "LSR"}, {0, 5, "S"}, {1, 2, "LSR"}}, 1, 2},
      {"right results, stick to the left", kR, -1, {{0, 1, "LR"}}, -1, 0},
      {"left results, stick to the right", kL, 1, {{0, 1, "LR"}}, -1, 0},
  };
  Hang();
  const Vector3 p = Pos();
  const float lift = ledge->paddedOnLedgeHeight / 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ledge->ledgeSwitchInProgress = false;
    Push(c.stick);
    Inject(c.side, c.marks);
    // Whatever this side shows, the other side's results must not be read.
    Choose(c.side == kL ? kR : kL);
    EXPECT_FALSE(ledge->ledgeSwitchInProgress) << "the other side chose";
    Choose(c.side);
    ASSERT_EQ(ledge->ledgeSwitchInProgress, c.set >= 0);
    if (c.set < 0) continue;
    const Vector3 t = PointOf(c.side, c.set, c.column) + Vector3{0, lift, 0};
    EXPECT_EQ(ledge->switchJumpTarget, t);
    EXPECT_EQ(ledge->switchJumpGoal, t);
    const double dx = t.x - p.x, dy = t.y - p.y, dz = t.z - p.z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    EXPECT_NEAR(ledge->switchJumpDistance, d, 1e-5);
    // The apex: the midpoint raised by U x (height / 5) x (speed / d x 3 / 6), defaults 5 and 4.
    const double raise = 1.0 * (4 / d * 3 / 6);
    EXPECT_NEAR(ledge->switchJumpApex.x, (p.x + t.x) / 2 + ledge->scaledUp.x * raise, 1e-5);
    EXPECT_NEAR(ledge->switchJumpApex.y, (p.y + t.y) / 2 + ledge->scaledUp.y * raise, 1e-5);
    EXPECT_NEAR(ledge->switchJumpApex.z, (p.z + t.z) / 2 + ledge->scaledUp.z * raise, 1e-5);
  }
}

// Each of these leaves a complete first-set column 1 unchosen (a switch speed of 0 does start
// a jump: SwitchJumpTest.SpeedZeroHoldsTheCharacterUntilItLetsGo).
TEST_F(SwitchTest, ChoosesNothingWhileBusyOrWhenTheJumpCouldNotBeMade) {
  struct Case {
    const char* name;
    void (*apply)(LedgeClimbController&);
  };
  const Case cases[] = {
      {"turning back", [](LedgeClimbController& l) { l.turnBack = true; }},
      {"grabbing back on", [](LedgeClimbController& l) { l.back2 = true; }},
      {"not hanging", [](LedgeClimbController& l) { l.grabbedOn = false; }},
      {"switch speed below 0",
       [](LedgeClimbController& l) { l.ledgeSwitchingDetectors.switchJumpSpeed = -2; }},
      {"target where the character is",
       [](LedgeClimbController& l) {
         l.target[LedgeClimbController::kLeft][0][0] =
             l.GetTransform().Position() - Vector3{0, l.paddedOnLedgeHeight / 10, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Hang();
    Push(-1);
    Inject(LedgeClimbController::kLeft, {{0, 1, "LR"}});
    c.apply(*ledge);
    const Vector3 before = ledge->switchJumpTarget;
    ledge->ChooseLeftSwitchTarget();
    EXPECT_FALSE(ledge->ledgeSwitchInProgress);
    EXPECT_EQ(ledge->switchJumpTarget, before);
    // The step that follows stays where it was: no jump, and nothing infinite reaches the
    // animator.
    Stick(0, 0);
    Step();
    EXPECT_FALSE(ledge->ledgeSwitchInProgress);
    EXPECT_TRUE(std::isfinite(animator->Speed()));
  }
}

// Hanging from ledge A (x from -1 to 1) of L1's make, with ledge B 1.5 to the left across a gap
// (x from -4.5 to -2.5), its top dy higher; over A and B the hang height hold of the ledge top
// probe applies, over the gap the arc is free.
class SwitchJumpTest : public SwitchTest {
 public:
  static constexpr float kToB = -3;  // m along x from the hang to the jump's target
  Vector3 Start(float dy, float speed = 4) {
    Box("Pit", {0, -3.5f, 0}, {12, 1, 12});
    const auto ledgeBlock = [&](const char* name, float x, float top) {
      Box(name, {x, (top - 3) / 2, kFace + 1}, {2, top + 3, 2});
    };
    ledgeBlock("A", 0, kTop);
    ledgeBlock("B", -3.5f, kTop + dy);
    Character({0, 0.35f, 0});
    ledge->ledgeSwitchingDetectors.switchJumpSpeed = speed;
    EXPECT_TRUE(FallAndGrab());
    Step(3);
    Push(-1);
    Inject(LedgeClimbController::kLeft, {{0, 1, "LR"}});
    const float lift = ledge->paddedOnLedgeHeight / 10;
    const Vector3 t = Pos() + Vector3{kToB, dy, 0};
    ledge->target[LedgeClimbController::kLeft][0][0] = t - Vector3{0, lift, 0};
    ledge->ChooseLeftSwitchTarget();
    EXPECT_TRUE(ledge->ledgeSwitchInProgress);
    Stick(0, 0);
    return ledge->switchJumpTarget;
  }
};

TEST_F(SwitchJumpTest, RisesAboveTheTargetAndLandsOnIt) {
  struct Case {
    const char* name;
    float dy;
  };
  for (const Case c : {Case{"higher ledge", 0.4f}, Case{"level", 0}, Case{"lower ledge", -0.4f}}) {
    SCOPED_TRACE(c.name);
    Rebuild();
    const Vector3 t = Start(c.dy);
    const float start = Pos().y;
    float highest = start;
    int steps = 0;
    bool first = true;
    while (ledge->ledgeSwitchInProgress && steps < 300) {
      Step();
      ++steps;
      if (first && c.dy > 0) {
        EXPECT_EQ(Pos().y, t.y) << "snapped up to the target at once";
      }
      if (first && c.dy < 0) {
        EXPECT_GT(Pos().y, t.y) << "no snap down";
      }
      first = false;
      highest = std::max(highest, Pos().y);
      ASSERT_TRUE(ledge->grabbedOn) << "step " << steps;
    }
    ASSERT_FALSE(ledge->ledgeSwitchInProgress) << "the jump ends";
    EXPECT_GT(steps, 3);
    EXPECT_GT(highest, t.y + 0.05f) << "the arc rises above the target";
    EXPECT_LT(Vector3::Distance(Pos(), t), 0.3f);
    EXPECT_FALSE(ledge->switchJumpDescending);
    EXPECT_EQ(animator->GetFloat("ledgeSpeed"), 0);
    EXPECT_NEAR(ledge->hangY, t.y - 0.1f * ledge->scaledUp.y, 1e-5f);
  }
}

TEST_F(SwitchJumpTest, LettingGoOrForbiddingSwitchesAbortsIt) {
  struct Case {
    const char* name;
    bool jump;
  };
  for (const Case c : {Case{"the Jump button", true}, Case{"switching forbidden", false}}) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Start(0);
    Step(3);
    ASSERT_TRUE(ledge->ledgeSwitchInProgress);
    ASSERT_TRUE(ledge->switchJumpArcActive);
    if (c.jump)
      engine::Input::SimulateButtonDown("Jump");
    else
      ledge->ledgeSwitchingDetectors.allowLedgeSwitching = false;
    Step();
    engine::Input::SimulateButtonUp("Jump");
    EXPECT_FALSE(ledge->ledgeSwitchInProgress);
    EXPECT_FALSE(ledge->switchJumpArcActive);
    EXPECT_FALSE(ledge->switchJumpDescending);
    EXPECT_EQ(ledge->grabbedOn, !c.jump);
  }
}

// With the stick still toward the jump, its first step cross-fades to "LedgeMovement" with
// "ledgeSpeed" -2 (left) at the jump's pace; the arc then leaves it, and the landing sets 0.
TEST_F(SwitchJumpTest, AnimatorShowsTheJumpTowardItsSide) {
  Start(0);
  Stick(-1, 0);
  Step();
  EXPECT_EQ(animator->GetFloat("ledgeSpeed"), -2);
  EXPECT_NEAR(animator->Speed(), 4 / ledge->switchJumpDistance * 3 * 0.25f, 1e-5f);
  ASSERT_TRUE(ledge->switchJumpArcActive);
  Step();
  EXPECT_EQ(animator->GetFloat("ledgeSpeed"), -2);
  Stick(0, 0);
  ASSERT_TRUE(StepUntil([this] { return !ledge->ledgeSwitchInProgress; }, 300));
  EXPECT_EQ(animator->GetFloat("ledgeSpeed"), 0);
}

// Speed 0: the rate and the arc are 0, so the jump starts and holds the character where it is
// until it lets go; letting go gives the animator its speed of 1 back.
TEST_F(SwitchJumpTest, SpeedZeroHoldsTheCharacterUntilItLetsGo) {
  Start(0, 0);
  const Vector3 start = Pos();
  Step(60);
  ASSERT_TRUE(ledge->ledgeSwitchInProgress);
  ASSERT_TRUE(ledge->grabbedOn);
  EXPECT_LT(Vector3::Distance(Pos(), start), 1e-4f);
  EXPECT_TRUE(std::isfinite(animator->Speed()));
  engine::Input::SimulateButtonDown("Jump");
  Step();
  engine::Input::SimulateButtonUp("Jump");
  EXPECT_FALSE(ledge->grabbedOn);
  EXPECT_FALSE(ledge->ledgeSwitchInProgress);
  EXPECT_EQ(animator->Speed(), 1);
}

}  // namespace
}  // namespace ledge_test
