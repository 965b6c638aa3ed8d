// Switching between L5's two ledges with every probe real: hanging from ledge A at the spawn, the
// grid and the surface probes find ledge B beyond the gap on the left, and a full push to the left
// jumps the character across, also over something that blocks the hang or with nothing left to
// hold. Then the walking-off and switching scenarios of `runner-race kit`.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LedgeFixture.h"
#include "kit/course/Run.h"

namespace ledge_test {
namespace {

constexpr int kL = LedgeClimbController::kLeft;

class TwoLedgesTest : public LedgeTest {
 public:
  // The character at the spawn below ledge A, not yet hanging.
  void AtTheSpawn() {
    Area("L5");
    Character({0, 0.35f, 0});
  }
  // Grabs A and, once the grids have looked, starts a switch jump to B by a full push to the
  // left; the stick is let go again.
  void SwitchJumpLeft() {
    ASSERT_TRUE(FallAndGrab());
    Step(12);
    Stick(-1, 0);
    Step();
    ASSERT_TRUE(ledge->ledgeSwitchInProgress);
    Stick(0, 0);
  }
};

TEST_F(TwoLedgesTest, TheGridFindsTheOtherLedgeAndTheSwitchJumpCarriesTheCharacterThere) {
  AtTheSpawn();
  ASSERT_TRUE(FallAndGrab());
  // The grids read the surface flags of the step before, so the flag rises a step after them.
  int rose = -1;
  for (int i = 0; i < 12; ++i) {
    Step();
    if (rose < 0 && ledge->possible[kL][1][2]) rose = i;
  }
  ASSERT_GE(rose, 0) << "left, middle ray set, step 3 never rose";
  // The nearest ray set looks into the gap; the middle and far ones see B at the third column
  // (the slot level with the character) and nothing nearer the wall.
  for (int side = 0; side < 2; ++side)
    for (int set = 0; set < 3; ++set)
      for (int step = 0; step < 5; ++step) {
        const bool expected = side == kL && set > 0 && step == 2;
        EXPECT_EQ(ledge->possible[side][set][step], expected)
            << "side " << side << " set " << set << " step " << step + 1;
      }
  // The middle set's switch point stands (2.67 + 0.3 x 1.24 - 0.2) scaled widths to the left; the
  // target hangs 1.15 below B's top and 0.77 / 3.8 out from its face.
  const Vector3 hand{-(2.67f + 0.3f * 1.24f - 0.2f) * 0.77f, kTop - 1.15f, kFace - 0.77f / 3.8f};
  const Vector3 t = ledge->target[kL][1][2];
  EXPECT_LT(Vector3::Distance(t, hand), 0.1f) << t.x << " " << t.y << " " << t.z;

  Stick(-1, 0);
  Step();
  ASSERT_TRUE(ledge->ledgeSwitchInProgress) << "the push chose no switch";
  const Vector3 goal = t + Vector3{0, ledge->paddedOnLedgeHeight / 10, 0};
  EXPECT_EQ(ledge->switchJumpTarget, goal);
  Stick(0, 0);
  float highest = Pos().y;
  for (int i = 0; i < 60 && ledge->ledgeSwitchInProgress; ++i) {
    Step();
    highest = std::max(highest, Pos().y);
  }
  EXPECT_FALSE(ledge->ledgeSwitchInProgress);
  EXPECT_GT(highest, goal.y + 0.3f) << "the arc rises above the target";
  EXPECT_LT(Vector3::Distance(Pos(), goal), 0.3f);
  EXPECT_EQ(animator->GetFloat("ledgeSpeed"), 0);
  Step(10);
  EXPECT_TRUE(ledge->grabbedOn) << "hangs from B";
  EXPECT_LT(Pos().x, -1.5f);
  EXPECT_NEAR(Pos().y, kHangY, 1e-3f);
}

// Something under the feet blocks a hang (the character lets go), but not while a switch jump is
// under way: a slab laid under A, the gap and B just after the jump starts is let alone through
// the whole jump, and lets the character go as soon as it hangs from B.
TEST_F(TwoLedgesTest, ABlockedHangHoldsThroughTheSwitchJumpAndLetsGoOnceItEnds) {
  AtTheSpawn();
  ASSERT_NO_FATAL_FAILURE(SwitchJumpLeft());
  const Vector3 p = Pos();
  Box("Under", {-1.5f, p.y - 0.3f, p.z}, {5, 0.1f, 0.3f});
  int steps = 0;
  while (ledge->ledgeSwitchInProgress && steps < 60) {
    Step();
    ++steps;
    ASSERT_TRUE(ledge->grabbedOn) << "step " << steps << " of the jump";
  }
  ASSERT_FALSE(ledge->ledgeSwitchInProgress);
  EXPECT_GT(steps, 5);
  EXPECT_LT(Pos().x, -1.5f) << "at B";
  Step();
  EXPECT_FALSE(ledge->grabbedOn);
}

// A switch jump at speed 0 holds the character where it starts. Both ledges taken away and ground
// close under both sides: no wall, no ledge ahead, no side to move to, which lets go of a hang at
// once, but not while the jump is under way; forbidding switches ends the jump, and then it does.
TEST_F(TwoLedgesTest, NothingToHoldLetsGoOnlyOnceAHeldSwitchJumpEnds) {
  AtTheSpawn();
  ledge->ledgeSwitchingDetectors.switchJumpSpeed = 0;
  ASSERT_NO_FATAL_FAILURE(SwitchJumpLeft());
  for (engine::BoxCollider* box : Scene().FindObjectsOfType<engine::BoxCollider>())
    if (box->GetGameObject().Name().starts_with("Ledge")) box->SetEnabled(false);
  Box("Ground", Pos() + Vector3{0, -0.25f, 0}, {6, 0.1f, 6});
  for (int i = 0; i < 10; ++i) {
    Step();
    ASSERT_TRUE(ledge->grabbedOn) << "step " << i;
    ASSERT_TRUE(ledge->ledgeSwitchInProgress);
    ASSERT_FALSE(ledge->ledgeDetected);
    ASSERT_FALSE(ledge->canMoveLeft || ledge->canMoveRight);
  }
  ledge->ledgeSwitchingDetectors.allowLedgeSwitching = false;
  Step(2);
  EXPECT_FALSE(ledge->ledgeSwitchInProgress);
  EXPECT_FALSE(ledge->grabbedOn);
}

TEST(LedgeScenarios, WalkingOffAndSwitchingMeetTheirExpectations) {
  engine::Log::SetEchoToStderr(false);
  for (const char* name : {"ledge-walk-off", "ledge-jump-off", "ledge-switch"}) {
    SCOPED_TRACE(name);
    const content::KitScenario* s = content::FindKitScenario(name);
    ASSERT_NE(s, nullptr);
    std::vector<std::string> lines;
    const content::KitRunResult r =
        content::RunKitScenario(*s, {}, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_TRUE(r.ran) << r.error;
    EXPECT_TRUE(r.met) << (lines.empty() ? "" : lines.back());
  }
}

}  // namespace
}  // namespace ledge_test
