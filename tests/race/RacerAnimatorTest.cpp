// The racer's animator as the race drives it every frame: the flags the racer sets by hashed
// name, the transitions bound when a controller is set, and the root motion of the model's facing.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "RaceSceneFixture.h"
#include "race/RacerTemplate.h"

namespace race_test {
namespace {

using engine::Vector3;

struct AnimatedRunner : RaceScene {
  Controller* c = nullptr;
  engine::Animator* animator = nullptr;
  engine::Transform* model = nullptr;

  void Build() {
    c = AddRunner({0, kStandingY, 0});
    model = c->GetTransform().GetChild(0);
    StartRace();
    animator = model->GetGameObject().GetComponent<engine::Animator>();
    c->animator = animator;
  }
  std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
};

// The racer's parameters in the opposite order, and its states too, so that every index the
// first controller gave a name now belongs to another.
engine::AnimatorControllerRef ReversedRacerController() {
  const engine::AnimatorControllerRef racer = RacerAnimatorController();
  auto c = std::make_shared<engine::AnimatorController>("Reversed");
  c->parameters.assign(racer->parameters.rbegin(), racer->parameters.rend());
  auto& base = c->BaseLayer();
  const auto& states = racer->layers.front().states;
  for (auto s = states.rbegin(); s != states.rend(); ++s)
    base.AddState(s->name, s->length, s->loop).RootMotion(s->rootVelocity);
  base.defaultState = "Idle";
  base.AddAnyStateTransition("Motion").If("Motion").canTransitionToSelf = false;
  return c;
}

TEST_F(AnimatedRunner, AControllerSetAtRunTimeGetsTheRacersFlagsAndTransitionsByItsOwnOrder) {
  Build();
  scene.Step(20);
  ASSERT_TRUE(animator->GetBool("OnGround"));
  ASSERT_EQ(State(), "Idle");

  animator->SetController(ReversedRacerController());
  scene.Step(3);
  const Vector3 v = Velocity(c);
  EXPECT_TRUE(animator->GetBool("OnGround"));
  EXPECT_FALSE(animator->GetBool("OnWall"));
  EXPECT_EQ(animator->GetFloat("SpeedMultiplier"), std::fabs(v.x / c->moveSpeed));
  EXPECT_EQ(animator->GetFloat("YVelocity"), v.y);
  EXPECT_EQ(State(), "Idle");

  animator->SetTrigger("Motion");
  scene.Step();
  EXPECT_EQ(State(), "Motion");
  EXPECT_FALSE(animator->GetTrigger("Motion"));  // consumed by the transition
}

TEST_F(AnimatedRunner, TransitionsAndConditionsAddedToTheBoundControllerHoldToo) {
  auto racer = std::const_pointer_cast<engine::AnimatorController>(RacerAnimatorController());
  c = AddRunner({0, kStandingY, 0});
  model = c->GetTransform().GetChild(0);
  animator = model->GetGameObject().GetComponent<engine::Animator>();
  animator->SetController(racer);
  StartRace();
  c->animator = animator;
  scene.Step(5);
  ASSERT_EQ(State(), "Idle");

  // A condition added to a bound transition holds it back: the runner is not on a wall.
  racer->layers.front().anyStateTransitions.front().If("OnWall");
  animator->SetTrigger("Motion");
  scene.Step();
  EXPECT_EQ(State(), "Idle");

  racer->layers.front().FindState("Idle")->AddTransition("Dance").If("Dance");
  animator->SetTrigger("Dance");
  scene.Step();
  EXPECT_EQ(State(), "Dance");
}

TEST_F(AnimatedRunner, TheMoveOfTheMotionStateFollowsTheModelWhenTheRunnerTurns) {
  Build();
  scene.Step(10);
  animator->SetTrigger("Motion");
  scene.Step(3);
  ASSERT_EQ(State(), "Motion");
  const float stride = kMotionSpeed * kStep;
  EXPECT_NEAR(animator->DeltaPosition().x, stride, 1e-5f);

  scene.Step(3);  // the same facing and state: the same move, to the bit
  const Vector3 same = animator->DeltaPosition();
  scene.Step();
  EXPECT_EQ(animator->DeltaPosition(), same);

  c->ReverseMoveDirection();
  scene.Step();  // the racer turns the model in Update, the animator moves it after
  EXPECT_NEAR(model->Forward().x, -1, 1e-5f);
  EXPECT_NEAR(animator->DeltaPosition().x, -stride, 1e-5f);
  EXPECT_NEAR(animator->DeltaPosition().z, 0, 1e-5f);
}

}  // namespace
}  // namespace race_test
