// Air boots: the rise against the pull, the hover, the centring and the launch.
#include <algorithm>
#include <vector>

#include "RaceSceneFixture.h"
#include "race/AirBootsControl.h"
#include "race/AirBootsPlatform.h"

namespace race_test {
namespace {

using engine::Vector3;

struct BootsScene : RaceScene {
  static constexpr float kZoneX = 10;
  AirBootsPlatform* zone = nullptr;
  Controller* c = nullptr;
  AirBootsControl* control = nullptr;

  // A zone over the ground at x 10, 1 high (hover height 0.5 + 0.5 + 1.2 = 2.2 over its centre).
  void Build(float airForce, float growth, float maxForce, Vector3 exit = {6, 12, 0},
             Vector3 runnerAt = {0, kStandingY, 0}) {
    auto* go = AddBox("boots", {kZoneX, 0.5f, 0}, {1, 1, 1}, kDeviceLayer, true);
    go->GetTransform().SetLocalScale({4, 1, 2});
    zone = go->AddComponent<AirBootsPlatform>();
    zone->airForce = airForce;
    zone->forceAcceleration = growth;
    zone->maxAirForce = maxForce;
    zone->exitDirection = exit;
    c = AddRunner(runnerAt);
    control = c->GetGameObject().GetComponent<AirBootsControl>();
    StartRace();
  }
  // Puts the runner into the zone with a velocity, as the contact routing would.
  void Enter(Vector3 at, Vector3 v) {
    c->GetRigidbody()->SetPosition(at);
    c->GetTransform().SetPosition(at);
    c->GetRigidbody()->SetVelocity(v);
    control->StartAirBoots(*zone);
  }
};

TEST_F(BootsScene, ALiftAboveThePullRisesAndHoversUntilAJump) {
  Build(40, 10, 50);
  int frame = 0;
  while (c->GetState() != PlayerState::OnAirBoots && frame++ < 200) scene.Step();
  ASSERT_EQ(c->GetState(), PlayerState::OnAirBoots);
  EXPECT_FLOAT_EQ(control->hoverHeight, 2.2f);
  while (Position(c).y <= control->hoverHeight && frame++ < 400) scene.Step();
  ASSERT_GT(Position(c).y, control->hoverHeight);
  float low = 100, high = -100;
  for (int i = 0; i < 500; ++i) {  // 10 s
    scene.Step();
    low = std::min(low, Position(c).y);
    high = std::max(high, Position(c).y);
  }
  EXPECT_EQ(c->GetState(), PlayerState::OnAirBoots);
  EXPECT_GT(low, control->hoverHeight - 1.5f);
  EXPECT_LT(high, control->hoverHeight + 1.5f);
}

TEST_F(BootsScene, WithTheDefaultsTheRunnerRisesOnlyByTheSpeedItBrought) {
  Build(10, 10, 20);
  Enter({kZoneX, kStandingY, 0}, {0, 6, 0});
  float high = kStandingY;
  for (int i = 0; i < 150; ++i) {
    scene.Step();
    high = std::max(high, Position(c).y);
  }
  // The net pull is at least 35 - 20 = 15 downward: 6^2 / (2 * 15) = 1.2 at most.
  EXPECT_GT(high, kStandingY + 0.5f);
  EXPECT_LT(high, kStandingY + 1.25f);
  EXPECT_EQ(c->GetState(), PlayerState::OnAirBoots);
}

TEST_F(BootsScene, EnteringAboveTheHoverHeightSkipsCentringAndPullsHarderWhileRising) {
  Build(40, 10, 50);
  Enter({kZoneX + 1.5f, 5, 0}, {3, 4, 0});
  scene.Step();
  EXPECT_NEAR(Velocity(c).y, 4 - 105 * kStep, 1e-4f);
  EXPECT_NEAR(Velocity(c).x, 3, 1e-4f);  // not drawn towards the centre
  while (Velocity(c).y > 0) scene.Step();
  const float vy = Velocity(c).y;
  scene.Step();
  EXPECT_NEAR(Velocity(c).y, vy - 35 * kStep, 1e-4f);
}

// The flight, frame by frame: the runner is held above or below the hover height, rising or
// falling, and each frame's speed change is checked against the rules worked by hand. A frame's
// forces are decided at its end, from where the runner is then, and act in the next step.
TEST_F(BootsScene, HoveringPullsAboveAndLiftsBelowWithALiftThatGrowsAndIsDampedUnlessFalling) {
  constexpr float kAirForce = 20, kGrowth = 10, kMaxForce = 50;
  Build(kAirForce, kGrowth, kMaxForce);
  struct Frame {
    bool above;   // above the hover height, else at or below it
    bool rising;  // moving up, else falling
  };
  // The rise (against the pull, the lift growing), then the hover from the first frame above.
  const Frame frames[] = {{false, true},  {false, true},  {false, true}, {true, true},
                          {false, true},  {true, false},  {false, true}, {false, true},
                          {false, false}, {false, false}, {true, true},  {false, true},
                          {false, false}, {true, false},  {false, true}};
  const float hover = 2.2f;
  const auto place = [&](const Frame& f) {
    return Vector3{kZoneX, f.above ? hover + 1.5f : hover - 0.4f, 0};
  };
  const auto speed = [](const Frame& f) { return Vector3{0, f.rising ? 5.0f : -5.0f, 0}; };
  Enter(place(frames[0]), speed(frames[0]));
  ASSERT_FLOAT_EQ(control->hoverHeight, hover);

  const float pull = AirBootsControl::kDownForce;
  bool hovering = false;
  float lift = kAirForce;
  float liftApplied = kAirForce;  // the lift vector, one frame behind the lift
  const auto grow = [&] { lift = std::clamp(lift + kGrowth * kStep, 0.0f, kMaxForce); };
  for (size_t k = 0; k + 1 < std::size(frames); ++k) {
    SCOPED_TRACE(k);
    const Frame& decided = frames[k];
    // Past the hover height the lift starts again from the zone's; the lift vector keeps the
    // value the rise left it.
    if (!hovering && decided.above) {
      hovering = true;
      lift = kAirForce;
    }
    float accel;
    if (!hovering) {
      accel = liftApplied - pull;
      grow();
      liftApplied = lift;
    } else if (decided.above) {
      accel = -pull * (decided.rising ? 3.0f : 1.0f);
    } else {
      accel = liftApplied;
      grow();
      if (decided.rising) lift *= 0.8f;
      liftApplied = lift;
    }
    const Vector3 at = place(frames[k + 1]);
    const Vector3 v = speed(frames[k + 1]);
    c->GetRigidbody()->SetPosition(at);
    c->GetTransform().SetPosition(at);
    c->GetRigidbody()->SetVelocity(v);
    scene.Step();
    EXPECT_NEAR(Velocity(c).y - v.y, accel * kStep, 1e-4f);
    ASSERT_EQ(c->GetState(), PlayerState::OnAirBoots);
  }
}

TEST_F(BootsScene, CentringPointsTheSidewaysSpeedAtTheZoneWhileRising) {
  struct Case {
    float dx;  // runner x minus zone x
    float vx;  // sideways speed at entry
    float want;
  };
  const std::vector<Case> cases = {
      {0.3f, 3, 0},  {-0.4f, -2, 0},  // inside the band: stopped
      {-1.5f, 3, 3}, {-1.5f, -3, 3},  // centre to the right
      {1.5f, 3, -3}, {1.5f, -3, -3},  // centre to the left: no flip from frame to frame
  };
  Build(10, 10, 20);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.dx);
    SCOPED_TRACE(k.vx);
    c->ResetRacer();
    c->isGamePlaying = true;
    c->ResetLastPlatform();
    Enter({kZoneX + k.dx, kStandingY + 0.2f, 0}, {k.vx, 0, 0});
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(Velocity(c).x, k.want, 1e-4f) << i;
      c->GetRigidbody()->SetVelocity({k.vx, 0, 0});  // as if it still moved so
      c->GetTransform().SetPosition({kZoneX + k.dx, kStandingY + 0.2f, 0});
      scene.Step();
    }
  }
}

TEST_F(BootsScene, AJumpLaunchesWithTheExitVectorAndAResetClearsTheRide) {
  struct Case {
    Vector3 exit;
    Vector3 facing;  // direction of travel at entry
    bool turns;
  };
  const std::vector<Case> cases = {
      {{6, 12, 0}, {1, 0, 0}, false},
      {{-4, 10, 0}, {1, 0, 0}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.exit.x);
    Build(10, 10, 20, k.exit, {30 * static_cast<float>(&k - &cases[0]), kStandingY, 0});
    engine::Transform* model = c->model;
    c->SetMoveDirection(k.facing);
    c->UpdateRotation();
    const engine::Quaternion before = model->Rotation();
    Enter({kZoneX, 1.5f, 0}, {0, 0, 0});
    EXPECT_TRUE(c->GetAnimBool("OnAirBoots"));
    scene.Step(10);
    EXPECT_EQ(engine::Quaternion::Angle(model->Rotation(), before) > 1, k.turns);
    ASSERT_TRUE(c->Jump());
    EXPECT_EQ(c->GetState(), PlayerState::OnAir);
    EXPECT_EQ(c->GetMoveDirection(), (Vector3{k.exit.x > 0 ? 1.0f : -1.0f, 0, 0}));
    EXPECT_FALSE(c->GetAnimBool("OnAirBoots"));
    EXPECT_EQ(Velocity(c), Vector3::Zero());
    scene.Step();
    // The impulse over the unit mass, less one step of the runner's gravity, plus the boots' last
    // pull and lift (10 grown for 10 frames: 12), given the frame before.
    const float pending = (12 - AirBootsControl::kDownForce) * kStep;
    EXPECT_NEAR(Velocity(c).y, k.exit.y - c->gravity * kStep + pending, 0.01f);

    // A reset while hovering ends the ride and the flag.
    c->ResetLastPlatform();
    Enter({kZoneX, 1.5f, 0}, {0, 0, 0});
    scene.Step(5);
    c->ResetRacer();
    EXPECT_FALSE(c->GetAnimBool("OnAirBoots"));
    EXPECT_EQ(c->GetState(), PlayerState::OnGround);
    scene.DestroyImmediate(&c->GetGameObject());
    scene.DestroyImmediate(&zone->GetGameObject());
    runners.clear();
  }
}

}  // namespace
}  // namespace race_test
