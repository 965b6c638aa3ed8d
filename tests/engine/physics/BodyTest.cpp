// Rigid bodies: force modes, step timing, gravity, drag, freezes, kinematic moves, joints.
#include <cmath>

#include "PhysicsTestUtil.h"

namespace engine::test {
namespace {

using BodyTest = PhysicsTest;

Rigidbody* FreeBody(PhysicsTest& t, GameObject* go, float mass) {
  go->AddComponent<SphereCollider>()->SetRadius(0.5f);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetMass(mass);
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  (void)t;
  return rb;
}

TEST_F(BodyTest, EachForceModeActsInTheNextStepOnly) {
  const float mass = 2.0f;
  const Vector3 f{4, 0, 0};
  struct Case {
    ForceMode mode;
    float dv;  // expected velocity change along x
  };
  const Case cases[] = {
      {ForceMode::Force, 4.0f / mass * kStep},
      {ForceMode::Acceleration, 4.0f * kStep},
      {ForceMode::Impulse, 4.0f / mass},
      {ForceMode::VelocityChange, 4.0f},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody* rb = FreeBody(*this, Object("Body", {0, 0, z += 5}), mass);
    StepPhysics();
    rb->AddForce(f, c.mode);
    EXPECT_EQ(rb->Velocity().x, 0);  // nothing before the step
    StepPhysics();
    EXPECT_NEAR(rb->Velocity().x, c.dv, 1e-5f);
    StepPhysics(3);  // and nothing after it
    EXPECT_NEAR(rb->Velocity().x, c.dv, 1e-5f);
    EXPECT_NEAR(rb->GetTransform().Position().x, c.dv * kStep * 4, 1e-4f);

    // Cleared before the step, a force and a torque act not at all.
    rb->AddForce(f, c.mode);
    rb->AddTorque(f, c.mode);
    rb->ClearForces();
    StepPhysics();
    EXPECT_NEAR(rb->Velocity().x, c.dv, 1e-5f);
    EXPECT_EQ(rb->AngularVelocity(), Vector3::Zero());
  }
}

TEST_F(BodyTest, TorqueAndForceAtPointSpinTheBody) {
  Rigidbody* rb = FreeBody(*this, Object("Body", {0, 0, 0}), 1.0f);
  rb->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
  StepPhysics();
  EXPECT_NEAR(rb->AngularVelocity().y, 2, 1e-5f);
  // Off-centre push: the body both moves and turns.
  Rigidbody* other = FreeBody(*this, Object("Other", {5, 0, 0}), 1.0f);
  other->AddForceAtPosition({0, 0, 1}, {5.5f, 0, 0}, ForceMode::Impulse);
  StepPhysics();
  EXPECT_NEAR(other->Velocity().z, 1, 1e-5f);
  EXPECT_LT(other->AngularVelocity().y, 0);  // +x arm pushed to +z turns about -y
}

// Adds a force during the frame calls and records the velocity seen in each physics step.
class FramePusher : public Behaviour {
  ENGINE_COMPONENT(FramePusher)

 public:
  Rigidbody* body = nullptr;
  bool push = false;
  std::vector<float> seen;
  void FixedUpdate() override { seen.push_back(body->Velocity().x); }
  void Update() override {
    if (push) body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    push = false;
  }
};

TEST_F(BodyTest, WithTwoStepsPerFrameOnlyTheFirstGetsTheFramesForce) {
  scene.Settings().physicsStepsPerFrame = 2;
  GameObject* go = Object("Body", {0, 0, 0});
  Rigidbody* rb = FreeBody(*this, go, 1.0f);
  auto* p = go->AddComponent<FramePusher>();
  p->body = rb;
  scene.Step();
  p->push = true;
  scene.Step();  // force added in this frame's Update, after its steps
  scene.Step();
  // Steps: frame 1 (0, 0), frame 2 (0, 0), frame 3: the first sees no change yet (its world step
  // follows), the second already carries the single change.
  ASSERT_EQ(p->seen.size(), 6u);
  EXPECT_EQ(p->seen[4], 0.0f);
  EXPECT_NEAR(p->seen[5], 1.0f, 1e-6f);
  EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-6f);
}

TEST_F(BodyTest, GravityDragAndFreezes) {
  EXPECT_EQ(Physics::Gravity().y, -9.81f);
  GameObject* go = Object("Faller", {0, 10, 0});
  go->AddComponent<SphereCollider>();
  auto* rb = go->AddComponent<Rigidbody>();
  StepPhysics();
  EXPECT_NEAR(rb->Velocity().y, -9.81f * kStep, 1e-5f);
  // Drag: v *= 1 - drag * dt each step.
  Rigidbody* dragged = FreeBody(*this, Object("Dragged", {10, 0, 0}), 1.0f);
  dragged->SetDrag(5);
  dragged->SetVelocity({10, 0, 0});
  StepPhysics();
  EXPECT_NEAR(dragged->Velocity().x, 10 * (1 - 5 * kStep), 1e-4f);
  // Frozen axes keep their value whatever is applied.
  Rigidbody* frozen = FreeBody(*this, Object("Frozen", {20, 0, 0}), 1.0f);
  frozen->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                         RigidbodyConstraints::FreezeRotation);
  frozen->AddForce({1, 0, 1}, ForceMode::VelocityChange);
  frozen->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  StepPhysics(10);
  EXPECT_NEAR(frozen->Velocity().x, 1, 1e-5f);
  EXPECT_EQ(frozen->GetTransform().Position().z, 0);
  EXPECT_EQ(frozen->AngularVelocity().y, 0);
  // Switching gravity off and changing the world's gravity.
  Physics::SetGravity({0, -1, 0});
  Rigidbody* light = FreeBody(*this, Object("Light", {30, 0, 0}), 1.0f);
  light->SetUseGravity(true);
  StepPhysics();
  EXPECT_NEAR(light->Velocity().y, -kStep, 1e-6f);
}

TEST_F(BodyTest, BodyRestsOnTheFloorAndFrictionlessCapsulesSlide) {
  Floor();
  GameObject* go = Object("Crate", {0, 2, 0});
  go->AddComponent<BoxCollider>();
  auto* crate = go->AddComponent<Rigidbody>();
  StepPhysics(150);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_TRUE(crate->IsSleeping() || crate->Velocity().Magnitude() < 0.05f);
  // A runner capsule with a frictionless material keeps its sideways speed on the floor.
  GameObject* r = Object("Runner", {5, 1, 0});
  auto* cap = r->AddComponent<CapsuleCollider>();
  cap->SetMaterial(PhysicMaterial::Frictionless());
  auto* runner = r->AddComponent<Rigidbody>();
  runner->SetFreezeRotation(true);
  StepPhysics(20);
  runner->SetVelocity({3, runner->Velocity().y, 0});
  StepPhysics(25);
  EXPECT_NEAR(runner->Velocity().x, 3, 0.05f);
  EXPECT_NEAR(runner->GetTransform().Position().y, 1.0f, 0.03f);
}

TEST_F(BodyTest, KinematicMovePositionPushesAndTeleportsDoNot) {
  GameObject* k = Object("Pusher", {0, 0, 0});
  k->AddComponent<BoxCollider>();
  auto* pusher = k->AddComponent<Rigidbody>();
  pusher->SetIsKinematic(true);
  Rigidbody* ball = FreeBody(*this, Object("Ball", {1.2f, 0, 0}), 1.0f);
  for (int i = 0; i < 20; ++i) {
    pusher->MovePosition(pusher->Position() + Vector3{0.05f, 0, 0});
    EXPECT_NEAR(pusher->Position().x, 0.05f * i, 1e-5f);  // moves only at the step
    StepPhysics();
  }
  EXPECT_NEAR(pusher->Position().x, 1.0f, 1e-4f);
  EXPECT_GT(ball->GetTransform().Position().x, 1.2f + 0.3f);
  EXPECT_GT(ball->Velocity().x, 0);
  // Kinematic bodies are not moved by gravity or forces.
  pusher->AddForce({100, 0, 0}, ForceMode::VelocityChange);
  StepPhysics(5);
  EXPECT_NEAR(pusher->Position().x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, RopeChainHangsFromAKinematicTop) {
  // Parts 0.5 apart; the top one kinematic, each lower one hinged to the one above.
  const int n = 6;
  const float spacing = 0.5f;
  std::vector<Rigidbody*> parts;
  for (int i = 0; i < n; ++i) {
    GameObject* go = Object("Part" + std::to_string(i), {0, 10 - spacing * i, 0});
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetRadius(0.1f);
    c->SetHeight(0.4f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionZ);
    rb->SetDrag(0.5f);
    if (i > 0) {
      auto* j = go->AddComponent<HingeJoint>();
      j->SetAxis({0, 0, 1});
      j->SetAnchor({0, spacing * 0.5f, 0});
      j->SetConnectedBody(parts.back());
    }
    parts.push_back(rb);
  }
  StepPhysics();
  for (int i = 1; i < n; ++i) parts[i]->SetIsKinematic(false);
  parts.back()->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  StepPhysics(200);
  EXPECT_NEAR(parts[0]->Position().y, 10, 1e-5f);
  for (int i = 1; i < n; ++i) {
    const float d = Vector3::Distance(parts[i]->Position(), parts[i - 1]->Position());
    EXPECT_NEAR(d, spacing, 0.05f) << i;
    EXPECT_NEAR(parts[i]->Position().z, 0, 1e-4f);
  }
  EXPECT_LT(parts.back()->Position().y, 10 - spacing * (n - 1) * 0.8f);
}

TEST_F(BodyTest, HingeLimitsAndFixedJoints) {
  // A bar hinged at its left end to the world, limited to +-20 degrees, pulled down by gravity.
  GameObject* bar = Object("Bar", {1, 5, 0});
  bar->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 0.2f});
  bar->AddComponent<Rigidbody>();
  auto* hinge = bar->AddComponent<HingeJoint>();
  hinge->SetAnchor({-1, 0, 0});
  hinge->SetAxis({0, 0, 1});
  hinge->SetUseLimits(true);
  hinge->SetLimits({-20, 20});
  StepPhysics(150);
  const Vector3 right = bar->GetTransform().Right();
  const float angle = std::atan2(right.y, right.x) * kRad2Deg;
  EXPECT_NEAR(angle, -20, 2.0f);
  EXPECT_NEAR((bar->GetTransform().TransformPoint({-1, 0, 0}) - Vector3{0, 5, 0}).Magnitude(), 0,
              0.02f);
  // A fixed joint carries its body along with a kinematic host.
  GameObject* host = Object("Host", {10, 5, 0});
  host->AddComponent<SphereCollider>();
  auto* hostBody = host->AddComponent<Rigidbody>();
  hostBody->SetIsKinematic(true);
  GameObject* load = Object("Load", {10, 4, 0});
  load->AddComponent<SphereCollider>()->SetRadius(0.3f);
  load->AddComponent<Rigidbody>();
  load->AddComponent<FixedJoint>()->SetConnectedBody(hostBody);
  for (int i = 0; i < 50; ++i) {
    hostBody->MovePosition(hostBody->Position() + Vector3{0.02f, 0, 0});
    StepPhysics();
  }
  EXPECT_NEAR(load->GetTransform().Position().x, 11, 0.05f);
  EXPECT_NEAR(load->GetTransform().Position().y, 4, 0.05f);
}

TEST_F(BodyTest, LayerMatrixLetsABodyFallThrough) {
  BoxCollider* floor = Floor();
  floor->GetGameObject().SetLayer(9);
  GameObject* a = Object("Ghost", {0, 1, 0});
  a->SetLayer(10);
  a->AddComponent<SphereCollider>();
  auto* ghost = a->AddComponent<Rigidbody>();
  GameObject* b = Object("Solid", {3, 1, 0});
  b->SetLayer(11);
  b->AddComponent<SphereCollider>();
  auto* solid = b->AddComponent<Rigidbody>();
  Physics::IgnoreLayerCollision(9, 10);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
  StepPhysics(60);
  EXPECT_LT(ghost->Position().y, -1);
  EXPECT_NEAR(solid->Position().y, 0.5f, 0.02f);
  // Queries ignore the matrix.
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, kInfinity, LayerMask::Of(9)));
}

TEST_F(BodyTest, CompoundBodyUsesAllItsColliders) {
  Floor();
  GameObject* root = Object("Cart", {0, 3, 0});
  auto* rb = root->AddComponent<Rigidbody>();
  Box("Left", {-1, 3, 0}, {0.5f, 0.5f, 0.5f}, &root->GetTransform());
  Box("Right", {1, 3, 0}, {0.5f, 0.5f, 0.5f}, &root->GetTransform());
  StepPhysics(150);
  EXPECT_NEAR(rb->Position().y, 0.25f, 0.02f);
  EXPECT_NEAR(rb->WorldCenterOfMass().x, 0, 1e-3f);
  EXPECT_NEAR(root->GetTransform().Up().y, 1, 1e-3f);  // rests level on both feet
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Right");
  EXPECT_EQ(hit.gameObject, root);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A kinematic switch rebuilds the body; its colliders must come back with it.
TEST_F(PhysicsTest, BodyKeepsItsShapeAcrossAKinematicRoundTrip) {
  Floor();
  GameObject* go = Object("Runner", {0, 1, 0});
  auto* body = go->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  go->AddComponent<CapsuleCollider>()->SetHeight(2);
  scene.Step();
  body->SetIsKinematic(true);
  scene.Step();
  body->SetIsKinematic(false);
  for (int i = 0; i < 25; ++i) {
    body->AddForce({0, -40, 0}, ForceMode::Force);
    scene.Step();
  }
  EXPECT_NEAR(go->GetTransform().Position().y, 1.0f, 0.02f);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody, body);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Two overlapping spheres joined at a point between them: the joint keeps the pose they had when
// it was built, works out the connected anchor, and the pair does not push itself apart.
TEST_F(PhysicsTest, BallJointKeepsTheBuiltPoseAndItsBodiesDoNotCollide) {
  Rigidbody* a = FreeBody(*this, Object("A", {0, 5, 0}), 1);
  Rigidbody* b = FreeBody(*this, Object("B", {0.6f, 5, 0}), 1);
  auto* joint = b->GetGameObject().AddComponent<BallJoint>();
  joint->SetAnchor({-0.3f, 0, 0});
  joint->SetConnectedBody(a);
  StepPhysics();
  EXPECT_NEAR(Vector3::Distance(joint->ConnectedAnchor(), {0.3f, 0, 0}), 0, 1e-5f);
  StepPhysics(50);
  EXPECT_NEAR(Vector3::Distance(a->Position(), b->Position()), 0.6f, 1e-3f);
  EXPECT_LT(a->Velocity().Magnitude() + b->Velocity().Magnitude(), 1e-3f);
  // A push on one swings the other about the joint, at the same distance.
  b->AddForce({0, 3, 0}, ForceMode::VelocityChange);
  StepPhysics(20);
  EXPECT_NEAR(Vector3::Distance(a->Position(), b->Position()), 0.6f, 0.02f);
  EXPECT_GT(a->Position().y, 5);
}

}  // namespace
}  // namespace engine::test
