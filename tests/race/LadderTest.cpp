// Ladders: the closest-point rule, entry refusals, the ride along the line and the exit.
#include <vector>

#include "RaceSceneFixture.h"

namespace race_test {
namespace {

using engine::Vector3;

TEST(LadderLine, ClosestPointIsTheProjectionOnTheUnboundedLineKeepingTheStartDepth) {
  struct Case {
    Vector3 start, finish, p, expected;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {10, 0, 0}, {5, -2, 3}, {5, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, {-3, -1, 0}, {-3, 0, 0}},  // behind the start: before it
      {{0, 0, 0}, {10, 0, 0}, {14, 1, 0}, {14, 0, 0}},   // past the finish
      {{0, 0, 2}, {10, 0, -4}, {5, -1, 0}, {5, 0, 2}},   // keeps the start's own z
      {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {5, 5, 0}},
      {{2, 3, 0}, {8, 3, 0}, {2, 3, 0}, {2, 3, 0}},  // at the start: zero-length offset
  };
  for (const Case& c : cases) {
    const Vector3 r = ClosestPointOnDeviceLine(c.start, c.finish, c.p);
    EXPECT_NEAR(r.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(r.z, c.expected.z, 1e-4f);
  }
}

struct LadderScene : RaceScene {
  static constexpr float kLineY = 5.0f;
  LadderPlatform* ladder = nullptr;
  Controller* c = nullptr;

  void Build(float multiplier) {
    // The line runs from x 5 to x 25 at height 5; its trigger fills the space below it down to
    // just above a standing runner's head, and the exit trigger stands round the finish end.
    ladder = AddLadder({5, kLineY, 0}, {25, kLineY, 0}, multiplier, {15, 3.75f, 0}, {20, 2.5f, 2},
                       {25, 3.5f, 0}, {1, 3, 2});
    c = AddRunner({0, kStandingY, 0});
    StartRace();
  }
};

TEST_F(LadderScene, LadderCarriesTheRunnerAlongItsLineAndLetsGoAtItsExit) {
  Build(0.5f);
  const float multiplierBefore = c->speedMultiplier;
  scene.Step(40);
  Tap();  // jumps up into the ladder's volume
  ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() == PlayerState::OnLadder; }, 100));
  EXPECT_NEAR(Position(c).y, kLineY - LadderControl::hangDistance, 1e-4f);
  EXPECT_EQ(Position(c).z, 0.0f);
  EXPECT_TRUE(c->GetCurrentAnim()->GetBool("OnLadder"));
  EXPECT_EQ(c->GetLastPlatform(), ladder);

  scene.Step(20);
  ASSERT_EQ(c->GetState(), PlayerState::OnLadder);
  // Carried along the line at the ladder's speed, with no gravity.
  EXPECT_NEAR(Velocity(c).x, c->moveSpeed * 0.5f, 1e-4f);
  EXPECT_NEAR(Velocity(c).y, 0.0f, 1e-4f);
  EXPECT_NEAR(Position(c).y, kLineY - LadderControl::hangDistance, 1e-3f);

  ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() != PlayerState::OnLadder; }, 400));
  EXPECT_EQ(c->GetState(), PlayerState::OnAir);
  EXPECT_GT(Position(c).x, 23.5f);
  EXPECT_FALSE(c->GetCurrentAnim()->GetBool("OnLadder"));
  EXPECT_FLOAT_EQ(c->speedMultiplier, multiplierBefore);

  // The same ladder cannot take it again before it lands; landing clears that.
  ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() == PlayerState::OnGround; }, 200));
  EXPECT_EQ(c->GetLastPlatform(), nullptr);
}

TEST_F(LadderScene, JumpOnTheLadderOnlyLetsGo) {
  Build(1.0f);
  scene.Step(40);
  Tap();
  ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() == PlayerState::OnLadder; }, 100));
  c->ApplyAreaForce(1.0f, 1.0f, false);  // not even an area force holds the exit back
  c->lastJumpTime = engine::Time::Now();
  Tap();
  EXPECT_EQ(c->GetState(), PlayerState::OnAir);
  EXPECT_LE(Velocity(c).y, 0.0f);  // no jump impulse
  scene.Step();
  EXPECT_LT(Velocity(c).y, 0.0f);
}

TEST_F(LadderScene, EntryIsRefusedFromAboveTooCloseAndFromTheLastPlatform) {
  Build(1.0f);
  LadderControl* control = c->GetGameObject().GetComponent<LadderControl>();
  struct Case {
    const char* name;
    Vector3 position;
    bool interaction;
    bool lastIsLadder;
    bool taken;
    float hangY;  // the offset includes depth, which is then dropped
  };
  const std::vector<Case> cases = {
      {"above the line", {10, kLineY + 1, 0}, true, false, false, 0},
      {"closer than the hang distance", {10, kLineY - 0.5f, 0}, true, false, false, 0},
      {"no interaction", {10, kLineY - 2, 0}, false, false, false, 0},
      {"came from this ladder", {10, kLineY - 2, 0}, true, true, false, 0},
      {"two below the line", {10, kLineY - 2, 0}, true, false, true, kLineY - 0.9f},
      {"below and in front of the line",
       {10, kLineY - 2, 1.5f},
       true,
       false,
       true,
       kLineY - 0.9f * 0.8f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->GetTransform().SetPosition(k.position);
    c->SetInteractionState(k.interaction);
    if (k.lastIsLadder) {
      c->SetLastPlatform(ladder);
    } else {
      c->ResetLastPlatform();
    }
    c->UpdateState(PlayerState::OnAir);
    control->StartLadder(*ladder);
    EXPECT_EQ(c->GetState() == PlayerState::OnLadder, k.taken);
    if (k.taken) {
      // Moved up along the offset from the closest point, into the runners' plane.
      EXPECT_NEAR(Position(c).x, 10, 1e-4f);
      EXPECT_NEAR(Position(c).y, k.hangY, 1e-4f);
      EXPECT_EQ(Position(c).z, 0.0f);
    }
  }
}

TEST_F(LadderScene, ZeroMultiplierIsLoggedAtStartAndRidesAsOne) {
  Build(0.0f);
  EXPECT_TRUE(log.Contains("ladderMultiplier of 'ladder' is 0; treated as 1"));
  scene.Step(40);
  Tap();
  ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() == PlayerState::OnLadder; }, 100));
  scene.Step(5);
  EXPECT_NEAR(Velocity(c).x, c->moveSpeed, 1e-4f);
  ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() != PlayerState::OnLadder; }, 400));
  EXPECT_EQ(c->speedMultiplier, 1.0f);
}

}  // namespace
}  // namespace race_test
