// The racer in a code-built scene: running, jumps and double jumps, the jump refusal rules,
// climbing and sliding down walls, wall jumps, and the racer's own force and speed rules.
#include <algorithm>
#include <cmath>
#include <vector>

#include "RaceSceneFixture.h"
#include "race/ForceArea.h"
#include "race/ZiplineControl.h"

namespace race_test {
namespace {

using engine::Vector3;

// A brain that only counts its updates.
class Brain : public engine::Behaviour, public IRacerBrain {
  ENGINE_COMPONENT(Brain)
 public:
  int updates = 0;
  int hardness = -1;
  void MyUpdate() override { ++updates; }
  void SetAIHardnessLevel(int level) override { hardness = level; }
};

// Runs the runner up to speed, then puts a tall wall a short hop ahead of it.
void RunUpToAWall(RaceScene& s, Controller* c) {
  s.scene.Step(60);
  constexpr float kGap = 1.2f;  // from the capsule's front to the wall's face
  constexpr float kWallWidth = 2.0f;
  const float face = s.Position(c).x + kCapsuleRadius + kGap;
  s.AddBox("wall", {face + kWallWidth * 0.5f, 10, 0}, {kWallWidth, 20, 6});
}

TEST_F(RaceScene, RunnerReachesItsSpeedOnFlatGroundAndStaysInItsPlane) {
  Controller* c = AddRunner({0, kStandingY, 0});
  StartRace();
  EXPECT_TRUE(c->GetRigidbody()->FreezeRotation());
  EXPECT_FALSE(c->GetRigidbody()->UseGravity());
  scene.Step(100);  // 2 s
  EXPECT_EQ(c->GetState(), PlayerState::OnGround);
  EXPECT_NEAR(Velocity(c).x, c->moveSpeed, 0.05f);
  EXPECT_NEAR(Velocity(c).z, 0.0f, 1e-5f);  // only solver noise
  EXPECT_NEAR(Position(c).y, kStandingY, 0.05f);
  EXPECT_GT(Position(c).x, 10.0f);
  EXPECT_NEAR(c->GetCurrentAnim()->GetFloat("SpeedMultiplier"), 1.0f, 0.01f);
  EXPECT_TRUE(c->GetCurrentAnim()->GetBool("OnGround"));

  // A speed multiplier scales the target speed.
  c->SetSpeedMultiplier(0.5f);
  scene.Step(100);
  EXPECT_NEAR(Velocity(c).x, c->moveSpeed * 0.5f, 0.05f);
  EXPECT_NEAR(c->GetCurrentAnim()->GetFloat("SpeedMultiplier"), 0.5f, 0.01f);
}

TEST_F(RaceScene, RunnerAtRestDrivesTheSpeedAnimationWithOne) {
  Controller* c = AddRunner({0, kStandingY, 0});
  c->moveSpeed = 0;  // also must not divide by zero
  StartRace();
  scene.Step(10);
  EXPECT_EQ(Velocity(c).x, 0.0f);
  EXPECT_EQ(c->GetCurrentAnim()->GetFloat("SpeedMultiplier"), 1.0f);
  EXPECT_TRUE(log.ContainsSubstring("moveSpeed of 'Player' is 0"));
}

TEST_F(RaceScene, TapJumpsASecondTapInTheAirDoubleJumpsAndAThirdIsRefused) {
  Controller* c = AddRunner({0, kStandingY, 0});
  StartRace();
  scene.Step(20);
  ASSERT_EQ(c->GetState(), PlayerState::OnGround);

  Tap();
  scene.Step();  // the impulse acts in this frame's physics step
  EXPECT_NEAR(Velocity(c).y, c->jumpPower - c->gravity * kStep, 0.05f);
  scene.Step(3);
  EXPECT_EQ(c->GetState(), PlayerState::OnAir);
  EXPECT_TRUE(c->GetCurrentAnim()->GetBool("isJumped"));
  EXPECT_FALSE(c->IsDoubleJumped());

  scene.Step(10);
  Tap();
  EXPECT_TRUE(c->IsDoubleJumped());
  scene.Step();
  EXPECT_NEAR(Velocity(c).y, c->jumpPower * c->doubleJumpPower - c->gravity * kStep, 0.05f);

  scene.Step(5);
  const float before = Velocity(c).y;
  Tap();
  scene.Step();
  // Only gravity acted over the two frames: no third impulse.
  EXPECT_NEAR(Velocity(c).y, before - 2 * c->gravity * kStep, 0.05f);

  ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() == PlayerState::OnGround; }, 200));
  EXPECT_FALSE(c->IsDoubleJumped());  // landing gives the jump in the air back
}

TEST_F(RaceScene, AiRunnerIgnoresTapsAndHasNoJumpInTheAir) {
  Brain* brain = nullptr;
  Controller* c = nullptr;
  {
    engine::Scene::BuildScope build(scene);
    c = AddRunner({0, kStandingY, 0}, "AIPlayer");
    brain = c->GetGameObject().AddComponent<Brain>();
  }
  StartRace();
  EXPECT_TRUE(c->isAIPlayer);
  EXPECT_FALSE(c->GetDoubleJump());
  scene.Step(10);
  Tap();
  float highestRise = 0;
  for (int i = 0; i < 10; ++i) {
    scene.Step();
    highestRise = std::max(highestRise, Velocity(c).y);
  }
  EXPECT_LT(highestRise, 1.0f);  // a jump would rise at about jumpPower
  EXPECT_GE(brain->updates, 10);
}

TEST_F(RaceScene, JumpRefusalRules) {
  Controller* c = AddRunner({0, 20, 0});  // high in the air: no wall or ground near
  c->GetGameObject().AddComponent<ZiplineControl>();
  StartRace();
  struct Case {
    const char* name;
    bool racing;
    PlayerState state;
    bool areaForce;
    float sinceJump;  // seconds since lastJumpTime (negative: the clock runs ahead)
    bool doubleJump, doubleJumped;
    bool expected;
    bool canJump;  // the AI's test for the same situation
  };
  const std::vector<Case> cases = {
      {"not racing", false, PlayerState::OnGround, false, 5, true, false, false, true},
      {"ground", true, PlayerState::OnGround, false, 5, true, false, true, true},
      {"ground right after a jump", true, PlayerState::OnGround, false, 0.05f, true, false, true,
       true},
      {"air, double jump allowed", true, PlayerState::OnAir, false, 5, true, false, true, true},
      {"air, double jump used", true, PlayerState::OnAir, false, 5, true, true, false, false},
      {"air, no double jump", true, PlayerState::OnAir, false, 5, false, false, false, false},
      {"area force on ground", true, PlayerState::OnGround, true, 5, true, false, true, true},
      {"area force, just jumped", true, PlayerState::OnGround, true, 0.05f, true, false, false,
       true},
      {"area force, 1.05 s after a jump", true, PlayerState::OnGround, true, -0.95f, true, false,
       false, true},
      {"area force, 1.15 s after a jump", true, PlayerState::OnGround, true, 0.15f, true, false,
       true, true},
      {"area force in the air", true, PlayerState::OnAir, true, 5, true, false, false, true},
      {"ladder under area force", true, PlayerState::OnLadder, true, 0, true, true, true, true},
      {"climbing down", true, PlayerState::ClimbingDown, false, 5, true, true, true, true},
      {"zipline", true, PlayerState::OnZipline, false, 5, true, false, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->isGamePlaying = k.racing;
    c->UpdateState(k.state);
    c->areaForceApplyed = k.areaForce;
    c->lastJumpTime = engine::Time::Now() - k.sinceJump;
    c->SetDoubleJump(k.doubleJump);
    c->SetDoubleJumpState(k.doubleJumped);
    EXPECT_EQ(c->CanJump(), k.canJump);
    EXPECT_EQ(c->Jump(), k.expected);
    c->ResetVelocity();
  }
}

TEST_F(RaceScene, JumpInTheAirUsesTheDoublePowerAndAWallJumpThePlainPower) {
  Controller* c = AddRunner({0, 20, 0});
  StartRace();
  c->UpdateState(PlayerState::OnAir);
  ASSERT_TRUE(c->Jump());
  scene.Step();
  EXPECT_NEAR(Velocity(c).y, c->jumpPower * c->doubleJumpPower - c->gravity * kStep, 0.05f);

  c->UpdateState(PlayerState::ClimbingDown);
  c->SetDoubleJumpState(true);  // the wall touch used it up
  c->SetMoveDirection({1, 0, 0});
  ASSERT_TRUE(c->Jump());
  EXPECT_EQ(c->GetMoveDirection().x, -1.0f);
  EXPECT_EQ(Velocity(c).x, -c->moveSpeed);
  c->UpdateState(PlayerState::OnAir);
  scene.Step();
  EXPECT_NEAR(Velocity(c).y, c->jumpPower - c->gravity * kStep, 0.05f);
}

TEST_F(RaceScene, JumpRightInFrontOfAWallGoesStraightUp) {
  Controller* c = AddRunner({0, kStandingY, 0});
  AddBox("wall", {kCapsuleRadius + 0.05f + 1.0f, 5, 0}, {2, 10, 6});
  StartRace();
  c->GetRigidbody()->SetVelocity({c->moveSpeed, 0, 0});
  ASSERT_TRUE(c->Jump());
  EXPECT_TRUE(log.Contains("stopeed"));
  EXPECT_EQ(Velocity(c), Vector3::Zero());
}

TEST_F(RaceScene, RunningIntoAWallWhileRisingClimbsUpThenSlidesDownAndTurnsBack) {
  Controller* c = AddRunner({0, kStandingY, 0});
  StartRace();
  RunUpToAWall(*this, c);
  Tap();

  std::vector<PlayerState> seen;
  bool onWallShown = false;
  for (int i = 0; i < 300 && (seen.empty() || c->GetState() != PlayerState::OnGround); ++i) {
    scene.Step();
    if (seen.empty() || seen.back() != c->GetState()) seen.push_back(c->GetState());
    onWallShown |= c->GetCurrentAnim()->GetBool("OnWall");
  }
  const std::vector<PlayerState> expected = {PlayerState::OnAir, PlayerState::ClimbingUp,
                                             PlayerState::ClimbingDown, PlayerState::OnGround};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(onWallShown);
  EXPECT_EQ(c->GetMoveDirection().x, -1.0f);  // dropped back off the wall: runs back
  scene.Step(30);
  EXPECT_LT(Velocity(c).x, 0.0f);
}

TEST_F(RaceScene, WallJumpReversesTheDirectionOfTravel) {
  Controller* c = AddRunner({0, kStandingY, 0});
  StartRace();
  RunUpToAWall(*this, c);
  Tap();
  ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() == PlayerState::ClimbingDown; }, 200));
  EXPECT_TRUE(c->IsDoubleJumped());  // the wall touch used up the jump in the air
  const float startX = Position(c).x;
  Tap();
  EXPECT_EQ(c->GetMoveDirection().x, -1.0f);
  scene.Step(10);
  EXPECT_EQ(c->GetState(), PlayerState::OnAir);
  EXPECT_GT(Velocity(c).y, 0.0f);
  EXPECT_LT(Velocity(c).x, 0.0f);
  EXPECT_LT(Position(c).x, startX - 0.5f);
}

TEST_F(RaceScene, ClimbDownGravityGrowsTheLongerTheSlideLasts) {
  Controller* c = AddRunner({0, 20, 0});
  StartRace();
  c->isGamePlaying = false;  // keeps the state manager from re-deciding the state
  c->UpdateState(PlayerState::ClimbingDown);
  c->UpdateClimbTime();
  const float atStart = c->GetCurrentGravity();
  EXPECT_EQ(atStart, c->climbGravity);
  scene.Step(25);  // 0.5 s
  EXPECT_NEAR(c->GetCurrentGravity(), c->climbGravity * 2.0f, 0.01f);
}

TEST_F(RaceScene, FreeFlightHoldsUntilLandedAndAtLeastAShortWhileAfterTheLastCall) {
  Controller* c = AddRunner({0, kStandingY, 0});
  StartRace();
  scene.Step(5);
  c->DisableMoveForce();
  scene.Step(3);
  c->DisableMoveForce(5.0f);  // restarts the count; one waiting routine
  EXPECT_EQ(c->disabledMoveGravity, 5.0f);
  scene.Step(4);  // 0.08 s since the second call, on the ground
  EXPECT_TRUE(c->moveForceDisabled);
  scene.Step(2);
  EXPECT_FALSE(c->moveForceDisabled);

  // In the air it waits for the landing.
  c->GetTransform().SetPosition({Position(c).x, 6, 0});
  c->UpdateState(PlayerState::OnAir);
  c->DisableMoveForce();
  scene.Step(10);
  EXPECT_TRUE(c->moveForceDisabled);
  ASSERT_TRUE(scene.StepUntil([&] { return !c->moveForceDisabled; }, 200));
  EXPECT_EQ(c->GetState(), PlayerState::OnGround);
}

TEST_F(RaceScene, AreaForceAppliesOnceAndIsUndoneExactly) {
  Controller* c = AddRunner({0, kStandingY, 0});
  StartRace();
  const float power = c->jumpPower;
  c->SetSpeedMultiplier(1.25f);
  c->ApplyAreaForce(2.0f, 1.5f, true);
  c->ApplyAreaForce(3.0f, 3.0f, false);  // no compounding
  EXPECT_EQ(c->speedMultiplier, 2.5f);
  EXPECT_EQ(c->jumpPower, power * 1.5f);
  EXPECT_TRUE(c->IsDoubleJumped());
  EXPECT_TRUE(c->GetWallDirectionState());
  c->ResetAreaForce();
  EXPECT_EQ(c->speedMultiplier, 1.25f);
  EXPECT_EQ(c->jumpPower, power);

  // A factor of 0 would be divided out later: it is treated as 1.
  c->ApplyAreaForce(0.0f, 0.0f, false);
  c->ResetAreaForce();
  EXPECT_EQ(c->speedMultiplier, 1.25f);
  EXPECT_EQ(c->jumpPower, power);

  // A speed change during a boost ends the boost first, with its error line.
  c->ApplyAreaForce(2.0f, 1.0f, false);
  c->SetSpeedMultiplier(1.0f);
  EXPECT_TRUE(log.Contains("Errorrr"));
  EXPECT_FALSE(c->IsAreaForceApplyed());
}

TEST_F(RaceScene, LandingOnAForceAreaKeepsTheBoostAndAnywhereElseEndsIt) {
  Controller* c = AddRunner({0, 3, 0});
  AddBox("boostPad", {0, 0.05f, 0}, {4, 0.1f, 6})->AddComponent<ForceArea>();
  StartRace();
  c->ApplyAreaForce(2.0f, 1.0f, false);
  ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() == PlayerState::OnGround; }, 100));
  EXPECT_TRUE(c->IsAreaForceApplyed());
  ASSERT_TRUE(scene.StepUntil([&] { return Position(c).x > 3.0f; }, 200));
  scene.Step(2);
  EXPECT_FALSE(c->IsAreaForceApplyed());
}

TEST_F(RaceScene, CameraDirectionFollowsTheState) {
  Controller* c = AddRunner({0, kStandingY, 0});
  StartRace();
  c->SetMoveDirection({1, 0, 0});
  EXPECT_EQ(c->GetCamDirection(), (Vector3{1, 0, 0}));
  c->UpdateState(PlayerState::ClimbingUp);
  EXPECT_EQ(c->GetCamDirection(), (Vector3{-1, 0, 0}));
  c->UpdateState(PlayerState::OnPole);
  EXPECT_EQ(c->GetCamDirection(), (Vector3{1.5f, 0, 0}));
}

}  // namespace
}  // namespace race_test
