// Stepping the world by hand: automatic stepping off keeps frames from moving bodies or sending
// contact calls, and Physics::Simulate steps exactly once without any FixedUpdate.
#include "PhysicsTestUtil.h"

namespace engine::test {
namespace {

class FixedUpdateCount : public Behaviour {
  ENGINE_COMPONENT(FixedUpdateCount)

 public:
  int calls = 0;
  void FixedUpdate() override { ++calls; }
};

class AutoSimulationTest : public PhysicsTest {
 protected:
  // A ball at x = 0 moving at 10 m/s towards a trigger gate at x = 1.
  void SetUp() override {
    gate = Box("Gate", {1, 0, 0}, {1, 2, 2});
    gate->SetIsTrigger(true);
    ball = Object("Ball", {0, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({10, 0, 0});
    log = ball->AddComponent<ContactLog>();
    fixed = ball->AddComponent<FixedUpdateCount>();
  }
  void TearDown() override { Physics::SetAutoSimulation(true); }

  BoxCollider* gate = nullptr;
  GameObject* ball = nullptr;
  Rigidbody* body = nullptr;
  ContactLog* log = nullptr;
  FixedUpdateCount* fixed = nullptr;
};

TEST_F(AutoSimulationTest, FramesMoveNoBodyWhileOffButStillCallFixedUpdate) {
  Physics::SetAutoSimulation(false);
  ASSERT_FALSE(Physics::AutoSimulation());
  for (int i = 0; i < 20; ++i) scene.Step();
  EXPECT_EQ(fixed->calls, 20);
  EXPECT_EQ(ball->GetTransform().Position(), Vector3::Zero());
  EXPECT_TRUE(log->events.empty());
  EXPECT_EQ(World().StepCount(), 0);

  // Back on, the same frames carry the ball into the gate.
  Physics::SetAutoSimulation(true);
  for (int i = 0; i < 10; ++i) scene.Step();
  EXPECT_GT(ball->GetTransform().Position().x, 0.5f);
  EXPECT_EQ(log->Count("TriggerEnter"), 1);
}

TEST_F(AutoSimulationTest, SimulateStepsOnceWithItsContactCallsAndNoFixedUpdate) {
  scene.Step();  // starts the components
  const int callsBefore = fixed->calls;
  const int64_t stepsBefore = World().StepCount();
  const float x0 = ball->GetTransform().Position().x;
  Physics::SetAutoSimulation(false);
  for (int i = 0; i < 5; ++i) Physics::Simulate(kStep);
  EXPECT_EQ(World().StepCount(), stepsBefore + 5);
  EXPECT_EQ(fixed->calls, callsBefore);
  EXPECT_NEAR(ball->GetTransform().Position().x, x0 + 5 * 10 * kStep, 1e-4f);
  EXPECT_EQ(log->Count("TriggerEnter"), 1);
}

TEST(AutoSimulation, SceneTeardownSwitchesItBackOn) {
  {
    Scene scene;
    Physics::SetAutoSimulation(false);
  }
  EXPECT_TRUE(Physics::AutoSimulation());
}

}  // namespace
}  // namespace engine::test
