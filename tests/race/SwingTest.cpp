// Swings: the pendulum's half swings and stop-time prediction, and the racer's ride on the bar.
#include <cmath>
#include <vector>

#include "RaceSceneFixture.h"
#include "engine/math/Curve.h"
#include "race/Swing.h"
#include "race/SwingControl.h"
#include "race/SwingRotate.h"

namespace race_test {
namespace {

using engine::Vector3;

constexpr float kSpeed = 110;  // 2.2 degrees a frame on a flat curve: never lands on 40 exactly
constexpr float kDegPerFrame = kSpeed * kStep;

struct SwingScene : RaceScene {
  SwingRotate* pivot = nullptr;
  Swing* bar = nullptr;

  // A pivot at `at` with its bar 3 below it; extremes 40 and -40, flat speed curve.
  void AddSwing(Vector3 at, float startAngle = 0, int direction = 1, float exitX = 1,
                bool enabled = true) {
    engine::Scene::BuildScope build(scene);
    auto* go = scene.CreateGameObject("swing");
    go->GetTransform().SetPosition(at);
    go->GetTransform().SetEulerAngles({0, 0, startAngle});
    pivot = go->AddComponent<SwingRotate>();
    pivot->startEular = {0, 0, 40};
    pivot->finishEular = {0, 0, -40};
    pivot->speed = kSpeed;
    pivot->speedCurve = engine::Curve::Constant(-1, 1, 1);
    pivot->startDirection = direction;
    pivot->SetEnabled(enabled);
    auto* barObject = scene.CreateGameObject("bar", &go->GetTransform());
    barObject->SetLayer(kDeviceLayer);
    barObject->GetTransform().SetLocalPosition({0, -3, 0});
    auto* box = barObject->AddComponent<engine::BoxCollider>();
    box->SetSize({1, 1, 2});
    box->SetIsTrigger(true);
    bar = barObject->AddComponent<Swing>();
    bar->exitDirection = {exitX, 0, 0};
    bar->exitForce = {6, 12, 0};
    bar->exitGravity = 25;
  }
  float Angle() const { return pivot->CurrentAngle(); }
  Vector3 BarPosition() const { return bar->GetTransform().Position(); }
};

// --- Pendulum ---

TEST_F(SwingScene, HalfSwingGoesOneFramePastEachExtremeRestsThenSnapsExactlyAndTurns) {
  AddSwing({0, 10, 0});
  scene.Step();
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side == 0 ? "positive extreme" : "negative extreme");
    const float extreme = side == 0 ? 40.0f : -40.0f;
    const int d = side == 0 ? 1 : -1;
    ASSERT_TRUE(scene.StepUntil([&] { return (Angle() - extreme) * d > 0; }, 200));
    const float firstPast = Angle();
    EXPECT_EQ(pivot->targetAngle, extreme);
    scene.Step();
    EXPECT_NEAR(Angle(), firstPast + d * kDegPerFrame, 1e-3f);  // one frame beyond
    const float beyond = Angle();
    scene.Step();
    EXPECT_EQ(Angle(), beyond);  // rests a frame
    EXPECT_EQ(pivot->SwingDirection(), d);
    scene.Step();
    // Snapped onto the extreme and already one step on the way back.
    EXPECT_NEAR(Angle(), extreme - d * kDegPerFrame, 1e-3f);
    EXPECT_EQ(pivot->SwingDirection(), -d);
    EXPECT_EQ(pivot->targetAngle, -extreme);
  }
}

// Each frame turns the pivot about z alone; the snap onto an extreme sets its pose to the
// extreme's angle about z and nothing else.
TEST_F(SwingScene, TheSnapOntoAnExtremeLeavesOnlyTheZAngle) {
  AddSwing({0, 10, 0});
  pivot->GetTransform().SetEulerAngles({0, 20, 0});
  scene.Step();
  EXPECT_NEAR(pivot->GetTransform().EulerAngles().y, 20, 1e-3f) << "kept while it swings";
  ASSERT_TRUE(scene.StepUntil([&] { return Angle() > 40; }, 200));
  scene.Step(3);  // one frame beyond, a frame's rest, the snap and a step back
  const Vector3 e = pivot->GetTransform().EulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.y, 0, 1e-3f);
  EXPECT_NEAR(Angle(), 40 - kDegPerFrame, 1e-3f);
}

TEST_F(SwingScene, ReadingsAbove180AreNegativeAndThePositionIsPlusMinusOneAtTheExtremes) {
  AddSwing({0, 10, 0}, 0, 1, 1, false);
  scene.Step();
  struct Case {
    float euler, position;
  };
  for (const Case& c : std::vector<Case>{{350, -0.25f}, {40, 1}, {320, -1}, {0, 0}}) {
    pivot->GetTransform().SetEulerAngles({0, 0, c.euler});
    EXPECT_NEAR(pivot->GetSwingPosition(), c.position, 1e-5f) << c.euler;
  }
  pivot->GetTransform().SetEulerAngles({0, 0, 350});
  EXPECT_TRUE(SwingRotate::HasPassed(pivot->GetTransform().EulerAngles().z, -5, -1));
  EXPECT_FALSE(SwingRotate::HasPassed(pivot->GetTransform().EulerAngles().z, -5, 1));
}

TEST_F(SwingScene, StopTimeMatchesTheFramesTheMotionNeedsToReachTheStopAngle) {
  struct Case {
    const char* name;
    int direction;
    float exitX;
    float stopAngle;
  };
  const std::vector<Case> cases = {
      {"towards +40, leaving to +x: the other extreme", 1, 1, -40},
      {"towards +40, leaving to -x: the current target", 1, -1, 40},
      {"towards +40, exit x 0: the positive extreme", 1, 0, 40},
      {"towards -40, leaving to +x: the current target", -1, 1, -40},
      {"towards -40, leaving to -x: the other extreme", -1, -1, 40},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    AddSwing({0, 10, 0}, 10, k.direction, k.exitX);
    scene.Step(3);
    const SwingStopData stop = bar->GetStopData();
    EXPECT_EQ(stop.stopAngle, k.stopAngle);
    EXPECT_EQ(stop.extraTime, pivot->fullSwingTime);
    // Frames until the half swing towards the stop angle first passes it.
    int frames = 0;
    while (!(pivot->targetAngle == k.stopAngle &&
             SwingRotate::HasPassed(Angle(), k.stopAngle, pivot->SwingDirection()))) {
      scene.Step();
      ASSERT_LT(++frames, 400);
    }
    EXPECT_NEAR(stop.stopTime, frames * kStep, kStep + 1e-4f) << frames;
    scene.DestroyImmediate(&pivot->GetGameObject());
  }
}

TEST_F(SwingScene, FullSwingTimeIsBothHalfSwingsEndToEnd) {
  AddSwing({0, 10, 0});
  scene.Step();
  // 80 degrees at 2.2 a frame: 37 steps to pass, one more counted, each way.
  EXPECT_NEAR(pivot->fullSwingTime, 2 * 38 * kStep, 1e-4f);
}

TEST_F(SwingScene, PauseHoldsTheMotionAndAHalfSwingAtItsEndTurnsOnlyAfterIt) {
  AddSwing({0, 10, 0});
  scene.Step();
  ASSERT_TRUE(scene.StepUntil([&] { return Angle() > 40; }, 200));
  scene.Step();  // one frame beyond: the half swing has reached its end
  const float held = Angle();
  scene.SetApplicationPaused(true);
  EXPECT_TRUE(pivot->isPaused);
  const float timeBefore = engine::Time::Now();
  scene.Step(10);
  EXPECT_GT(engine::Time::Now(), timeBefore);
  EXPECT_EQ(Angle(), held);
  EXPECT_EQ(pivot->SwingDirection(), 1);
  EXPECT_EQ(pivot->targetAngle, 40);
  scene.SetApplicationPaused(false);
  scene.Step();
  EXPECT_EQ(pivot->SwingDirection(), -1);
  EXPECT_NEAR(Angle(), 40 - kDegPerFrame, 1e-3f);

  // Paused mid-swing: it stops where it is.
  scene.Step(5);
  scene.SetApplicationPaused(true);
  scene.Step();
  const float mid = Angle();
  scene.Step(5);
  EXPECT_EQ(Angle(), mid);
  scene.SetApplicationPaused(false);
  scene.Step(2);
  EXPECT_LT(Angle(), mid);
}

TEST_F(SwingScene, SettingsTheMotionCannotRunWithReturnAndLogInsteadOfHanging) {
  // A zero-length frame: simulated with the fixed step, same answer as a normal frame.
  AddSwing({0, 10, 0}, 10);
  scene.Step();
  const SwingStopData normal = bar->GetStopData();
  engine::Time::SetTimeScale(0);
  scene.Step();
  const SwingStopData frozen = bar->GetStopData();
  engine::Time::SetTimeScale(1);
  EXPECT_NEAR(frozen.stopTime, normal.stopTime, kStep + 1e-4f);
  EXPECT_TRUE(log.ContainsSubstring("simulates with the fixed step"));
  scene.DestroyImmediate(&pivot->GetGameObject());

  // A speed curve of 0, or of the wrong sign: the simulation gives up after 60 s.
  for (float value : {0.0f, -1.0f}) {
    log.Clear();
    AddSwing({0, 10, 0}, 10);
    pivot->speedCurve = engine::Curve::Constant(-1, 1, value);
    scene.Step();
    EXPECT_TRUE(log.ContainsSubstring("swing 'swing' does not reach"));
    EXPECT_GE(bar->GetStopData().stopTime, SwingRotate::kMaxSimulatedTime);
    scene.DestroyImmediate(&pivot->GetGameObject());
  }

  // Reversed extremes, a direction of 0, no speed: logged at start, the pivot stays still.
  struct Bad {
    float start, finish;
    int direction;
    float speed;
  };
  for (const Bad& b :
       std::vector<Bad>{{-40, 40, 1, kSpeed}, {40, -40, 0, kSpeed}, {40, -40, 1, 0}}) {
    log.Clear();
    AddSwing({0, 10, 0}, 10);
    pivot->startEular.z = b.start;
    pivot->finishEular.z = b.finish;
    pivot->startDirection = b.direction;
    pivot->speed = b.speed;
    scene.Step(5);
    EXPECT_TRUE(log.ContainsSubstring("swing 'swing' cannot move"));
    EXPECT_NEAR(Angle(), 10, 1e-4f);
    EXPECT_EQ(pivot->fullSwingTime, 0);
    const SwingStopData stop = bar->GetStopData();
    EXPECT_EQ(stop.stopTime, 0);
    EXPECT_EQ(stop.extraTime, 0);
    scene.DestroyImmediate(&pivot->GetGameObject());
  }
}

TEST_F(SwingScene, ATouchOnTheBarOfADisabledPivotStartsItEvenForARefusedRunner) {
  AddSwing({3, 4, 0}, 0, 1, 1, false);  // the bar hangs at a standing runner's height
  Controller* c = AddRunner({3, kStandingY, 0});
  StartRace();
  c->moveSpeed = 0;
  c->SetInteractionState(false);
  scene.Step(3);
  EXPECT_TRUE(pivot->Enabled());
  EXPECT_NE(c->GetState(), PlayerState::OnSwing);
  EXPECT_GT(pivot->fullSwingTime, 0);  // started before the ride would have asked it
  const float a = Angle();
  scene.Step();
  EXPECT_GT(Angle(), a);
}

// --- Ride ---

TEST(SwingSpinPlan, SpinsTooFastForTheStopTimeWaitOneMoreFullSwing) {
  engine::LogCapture log;  // each plan logs its stop angle
  engine::Log::SetEchoToStderr(false);
  struct Case {
    const char* name;
    float start;
    SwingStopData stop;
    float spin;
    bool extended;
    float stopTime;
  };
  // With the bar towards +x (heading 90) and a stop angle of 40 the spin ends at 140: 50 degrees.
  const std::vector<Case> cases = {
      {"above 85 a second", 90, {40, 0.5f, 2}, 50, true, 2.5f},
      {"exactly 85 a second", 55, {40, 1, 2}, 85, false, 1},
      {"stop time 0, spin above 0", 90, {40, 0, 2}, 50, true, 2},
      {"spin 0, stop time 0", 140, {40, 0, 2}, 0, false, 0},
      {"start past the end wraps round", 270, {-40, 1, 2}, 230, true, 3},
      {"stop angle read above 180", 90, {320, 1, 2}, 50, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SwingControl::SpinPlan plan = SwingControl::PlanSpin(c.start, c.stop);
    EXPECT_FLOAT_EQ(plan.spin, c.spin);
    EXPECT_EQ(plan.extended, c.extended);
    EXPECT_FLOAT_EQ(plan.stopTime, c.stopTime);
  }
  engine::Log::SetEchoToStderr(true);
}

struct SwingRide : SwingScene {
  Controller* c = nullptr;
  SwingControl* control = nullptr;

  void Build(bool timed) {
    AddSwing({0, 12, 0});
    c = AddRunner({-1, 8.5f, 0}, "Player", [&](engine::GameObject& go) {
      auto* s = go.GetComponent<SwingControl>();
      s->useNewAnimation = timed;
      s->spinCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    });
    control = c->GetGameObject().GetComponent<SwingControl>();
    StartRace();
    c->UpdateState(PlayerState::OnAir);
  }
  float DistanceToBar() const { return (Position(c) - BarPosition()).Magnitude(); }
  // The runner's up axis points at the bar.
  float UpToBar() const {
    return Vector3::Dot(c->GetTransform().Up(), (BarPosition() - Position(c)).Normalized());
  }
  Vector3 HangPosition() const {
    const float t = (bar->GetSwingPosition() + 1) * 0.5f;
    return BarPosition() + control->swingLoopOffset + control->moveOffset * t;
  }
  const engine::AnimatorCall* LastPlay() const {
    const auto& calls = c->GetCurrentAnim()->Calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->op == "Play") return &*it;
    return nullptr;
  }
};

TEST_F(SwingRide, TimedSpinRunsOnTheCircleUntilTheStopTimeThenHangsWithThePendulum) {
  Build(true);
  const SwingStopData stop = bar->GetStopData();
  const SwingControl::SpinPlan plan = SwingControl::PlanSpin(90, stop);
  control->StartSwing(*bar);
  EXPECT_EQ(c->GetState(), PlayerState::OnSwing);
  EXPECT_EQ(c->GetLastPlatform(), bar);
  EXPECT_TRUE(c->GetCurrentAnim()->GetBool("OnSwing"));
  EXPECT_TRUE(log.Contains("-40"));  // the stop angle is logged
  const float grabbed = engine::Time::Now();
  // Rider and pendulum both move after the frame is drawn, so the rider may be placed against
  // the bar of before the pendulum's step: a step of arc.
  const float barStep = kDegPerFrame * 3.14159265f / 180 * 3;
  int spinFrames = 0;
  while (engine::Time::Now() - grabbed < plan.stopTime - kStep * 0.5f) {
    scene.Step();
    ++spinFrames;
    ASSERT_EQ(c->GetState(), PlayerState::OnSwing);
    EXPECT_NEAR(DistanceToBar(), control->swingSpinOffset.Magnitude(), barStep);
    EXPECT_GT(UpToBar(), 0.95f);
  }
  ASSERT_GT(spinFrames, 10);
  // The spin ends as the pendulum reaches the extreme on the exit side.
  EXPECT_NEAR(Angle(), stop.stopAngle, 3 * kDegPerFrame);
  scene.Step(2);
  for (int i = 0; i < 20; ++i) {
    scene.Step();
    // ... and against its position then, which moves the hanging offset a little too.
    EXPECT_NEAR((Position(c) - HangPosition()).Magnitude(), 0, barStep + 0.02f);
  }
  // With the pendulum held still the hanging pose is exact: placed by the pendulum's position,
  // "Swing Loop" scrubbed to it.
  scene.SetApplicationPaused(true);
  scene.Step(2);
  EXPECT_NEAR((Position(c) - HangPosition()).Magnitude(), 0, 1e-4f);
  const engine::AnimatorCall* play = LastPlay();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->name, "Swing Loop");
  EXPECT_EQ(play->layer, 0);
  EXPECT_NEAR(play->time, (bar->GetSwingPosition() + 1) * 0.5f, 1e-5f);
  EXPECT_EQ(c->GetState(), PlayerState::OnSwing);
}

TEST_F(SwingRide, TimedSpinWithAStillBarStaysExactlyOnTheCircleFacingTheBar) {
  Build(true);
  scene.SetApplicationPaused(true);
  scene.Step();
  control->StartSwing(*bar);
  for (int i = 0; i < 30; ++i) {
    scene.Step();
    EXPECT_NEAR(DistanceToBar(), control->swingSpinOffset.Magnitude(), 1e-4f);
    EXPECT_NEAR(UpToBar(), 1, 1e-4f);
  }
}

TEST_F(SwingRide, PivotThatCannotMoveSendsTheRiderStraightToHanging) {
  Build(true);
  scene.DestroyImmediate(&pivot->GetGameObject());
  AddSwing({0, 12, 0});
  pivot->speed = 0;
  scene.Step();
  control->StartSwing(*bar);
  EXPECT_NEAR((Position(c) - HangPosition()).Magnitude(), 0, 1e-3f);  // from the first frame
  scene.Step();
  EXPECT_NEAR((Position(c) - HangPosition()).Magnitude(), 0, 1e-3f);
}

TEST_F(SwingRide, JumpMidSpinLetsGoIntoFreeFlightUnderTheSwingsOwnGravity) {
  Build(true);
  control->StartSwing(*bar);
  scene.Step(5);
  Tap();
  EXPECT_EQ(c->GetState(), PlayerState::OnAir);
  EXPECT_FALSE(c->GetCurrentAnim()->GetBool("OnSwing"));
  EXPECT_EQ(Position(c).z, 0);
  EXPECT_EQ(c->GetTransform().Rotation(), engine::Quaternion::Identity());
  EXPECT_TRUE(c->moveForceDisabled);
  // Thrown with the exit force, then pulled by exitGravity alone: no forward blend.
  scene.Step();
  Vector3 v = Velocity(c);
  EXPECT_NEAR(v.x, bar->exitForce.x, 1e-4f);
  EXPECT_NEAR(v.y, bar->exitForce.y - bar->exitGravity * kStep, 1e-4f);
  for (int i = 0; i < 5; ++i) {
    scene.Step();
    EXPECT_NEAR(Velocity(c).x, bar->exitForce.x, 1e-4f);
    EXPECT_NEAR(Velocity(c).y, v.y - bar->exitGravity * kStep, 1e-4f);
    v = Velocity(c);
  }
  // The same swing does not take it again in the air; the jump in the air is still there.
  control->StartSwing(*bar);
  EXPECT_EQ(c->GetState(), PlayerState::OnAir);
  Tap();
  scene.Step();
  EXPECT_TRUE(c->IsDoubleJumped());
  EXPECT_GT(Velocity(c).y, v.y);

  // Free flight lasts until the landing.
  for (int i = 0; c->GetState() != PlayerState::OnGround; ++i) {
    ASSERT_TRUE(c->moveForceDisabled);
    ASSERT_LT(i, 300);
    scene.Step();
  }
  scene.Step();
  EXPECT_FALSE(c->moveForceDisabled);
  EXPECT_EQ(c->GetLastPlatform(), nullptr);
  c->UpdateState(PlayerState::OnAir);
  control->StartSwing(*bar);
  EXPECT_EQ(c->GetState(), PlayerState::OnSwing);  // taken again once landed
}

TEST_F(SwingRide, SwingDestroyedMidRideLeavesTheRunnerStillUntilAJumpReleasesIt) {
  Build(true);
  control->StartSwing(*bar);
  scene.Step(5);
  scene.Destroy(&pivot->GetGameObject());
  scene.Step();
  const Vector3 p = Position(c);
  scene.Step(10);
  EXPECT_EQ(c->GetState(), PlayerState::OnSwing);
  EXPECT_NEAR((Position(c) - p).Magnitude(), 0, 1e-4f);
  Tap();
  EXPECT_EQ(c->GetState(), PlayerState::OnAir);
}

TEST_F(SwingRide, ClassicSpinCirclesFiveDegreesAFrameUntilTheJump) {
  Build(false);
  scene.SetApplicationPaused(true);  // a still bar, so the circle is exact
  control->StartSwing(*bar);
  scene.Step(static_cast<int>(SwingControl::kClassicApproachTime / kStep) + 2);
  Vector3 before = Position(c) - BarPosition();
  for (int i = 0; i < 100; ++i) {
    scene.Step();
    const Vector3 now = Position(c) - BarPosition();
    EXPECT_NEAR(now.Magnitude(), SwingControl::classicSpinOffset.Magnitude(), 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(before, now, {0, 0, 1}), SwingControl::kClassicStep, 1e-2f);
    EXPECT_NEAR(UpToBar(), 1, 1e-3f);
    before = now;
  }
  EXPECT_EQ(c->GetState(), PlayerState::OnSwing);
  Tap();
  EXPECT_EQ(c->GetState(), PlayerState::OnAir);
}

}  // namespace
}  // namespace race_test
