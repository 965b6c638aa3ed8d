// Poles: the slide down to the ground, the landing in the exit direction, and the jump off.
#include <string>
#include <vector>

#include "RaceSceneFixture.h"
#include "race/PoleControl.h"
#include "race/PolePlatform.h"

namespace race_test {
namespace {

using engine::Vector3;

struct PoleScene : RaceScene {
  PolePlatform* pole = nullptr;
  Controller* c = nullptr;
  PoleControl* control = nullptr;

  // A pole at x 5 reaching 8 up, with a trigger round it.
  void Build(PoleType type, bool disabledXVelocity, Vector3 exitDirection = {-1, 0, 0}) {
    auto* go = AddBox("pole", {5, 4, 0}, {0.6f, 8, 2}, kDeviceLayer, true);
    pole = go->AddComponent<PolePlatform>();
    pole->poleType = type;
    pole->downGravity = 30;
    pole->exitForce = {-5, 10, 0};
    pole->exitDirection = exitDirection;
    pole->disabledXVelocity = disabledXVelocity;
    c = AddRunner({0, kStandingY, 0});
    control = c->GetGameObject().GetComponent<PoleControl>();
    StartRace();
  }
  void Clear() {
    scene.DestroyImmediate(&c->GetGameObject());
    scene.DestroyImmediate(&pole->GetGameObject());
    runners.clear();
  }
  // Puts the runner on the pole at height y and depth z, as the contact routing would.
  void Grab(float y, float z) {
    c->GetTransform().SetPosition({5.3f, y, z});
    c->GetRigidbody()->SetVelocity({8, -1, 0});
    c->UpdateState(PlayerState::OnAir);
    control->StartPole(*pole);
  }
};

TEST_F(PoleScene, SlideLandsInTheExitDirectionOrJumpsOffWithTheExitImpulse) {
  struct Case {
    const char* name;
    PoleType type;
    float height;  // of the runner's centre when it takes the pole
    bool jump;     // jumps a few frames into the slide
    bool disabledXVelocity;
  };
  const std::vector<Case> cases = {
      {"slides down from height", PoleType::Fire, 6, false, false},
      {"taken while standing: lands in the same step", PoleType::Dance, kStandingY, false, false},
      {"jumps off, forward movement kept", PoleType::Dance, 6, true, false},
      {"jumps off into free flight", PoleType::Fire, 6, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Build(k.type, k.disabledXVelocity);
    Grab(k.height, 1.5f);
    EXPECT_EQ(c->GetCurrentAnim()->GetInteger("PoleType"), static_cast<int>(k.type));
    EXPECT_EQ(Position(c).x, 5);  // lined up with the pole, depth kept
    if (k.height == kStandingY) {
      EXPECT_EQ(c->GetState(), PlayerState::OnGround);
      EXPECT_EQ(c->GetMoveDirection(), pole->exitDirection);
      EXPECT_EQ(Position(c).z, 0);
      EXPECT_FALSE(c->GetCurrentAnim()->GetBool("OnPole"));
      Clear();
      continue;
    }
    EXPECT_EQ(c->GetState(), PlayerState::OnPole);
    EXPECT_EQ(c->GetMoveDirection(), Vector3(0, -1, 0));
    EXPECT_EQ(Position(c).z, 1.5f);
    EXPECT_TRUE(c->GetCurrentAnim()->GetBool("OnPole"));
    scene.Step(5);
    EXPECT_EQ(Position(c).z, 1.5f);
    EXPECT_EQ(Velocity(c).x, 0);
    EXPECT_LT(Velocity(c).y, 0);
    if (!k.jump) {
      ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() != PlayerState::OnPole; }, 200));
      EXPECT_EQ(c->GetState(), PlayerState::OnGround);
      EXPECT_EQ(c->GetMoveDirection(), pole->exitDirection);
      EXPECT_EQ(Position(c).z, 0);
      EXPECT_NEAR(Position(c).y, kStandingY, 0.25f);  // the fall may sink it in a little
      EXPECT_FALSE(c->GetCurrentAnim()->GetBool("OnPole"));
      scene.Step(20);
      EXPECT_LT(Position(c).x, 4);  // runs on towards -x
    } else {
      Tap();
      EXPECT_EQ(c->GetState(), PlayerState::OnAir);
      EXPECT_EQ(c->GetMoveDirection(), pole->exitDirection);
      EXPECT_EQ(Position(c).z, 0);
      EXPECT_TRUE(c->GetCurrentAnim()->GetBool("isJumped"));
      EXPECT_FALSE(c->GetCurrentAnim()->GetBool("OnPole"));
      EXPECT_EQ(c->moveForceDisabled, k.disabledXVelocity);
      scene.Step();
      EXPECT_NEAR(Velocity(c).y, pole->exitForce.y - c->gravity * kStep, 1e-4f);
      scene.Step(5);
      if (k.disabledXVelocity) {
        EXPECT_NEAR(Velocity(c).x, pole->exitForce.x, 1e-4f);  // no forward blend in flight
      } else {
        EXPECT_LT(Velocity(c).x, pole->exitForce.x);  // blends towards -moveSpeed
      }
    }
    Clear();
  }
}

TEST_F(PoleScene, WithTwoPhysicsStepsAFrameOnlyTheFirstGetsTheDownwardForce) {
  Build(PoleType::Fire, false);
  scene.Settings().physicsStepsPerFrame = 2;
  Grab(7, 0);
  c->GetRigidbody()->SetVelocity(Vector3::Zero());
  scene.Step();  // the entry's force and the first frame's
  const float before = Velocity(c).y;
  scene.Step();
  EXPECT_NEAR(Velocity(c).y - before, -pole->downGravity * kStep, 1e-4f);
}

TEST_F(PoleScene, RunnerRunningIntoThePoleIsTakenAndALandedRunnerIsNotTakenTwice) {
  Build(PoleType::Fire, false, {1, 0, 0});
  // A ledge in front of the pole, so the runner enters it from above the floor.
  AddBox("ledge", {2, 2.5f, 0}, {4, 1, 6});
  c->GetTransform().SetPosition({1, 3 + kStandingY, 0});
  scene.Step(2);
  ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() == PlayerState::OnPole; }, 100));
  ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() != PlayerState::OnPole; }, 200));
  EXPECT_EQ(c->GetState(), PlayerState::OnGround);
  scene.Step(30);
  EXPECT_GT(Position(c).x, 7);
  EXPECT_NE(c->GetState(), PlayerState::OnPole);
}

}  // namespace
}  // namespace race_test
