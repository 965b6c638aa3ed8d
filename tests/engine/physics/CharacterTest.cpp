// The character capsule: sliding, floor contact, crouching, steps and slopes.
#include <cmath>

#include "PhysicsTestUtil.h"

namespace engine::test {
namespace {

class HitLog : public Behaviour {
  ENGINE_COMPONENT(HitLog)

 public:
  std::vector<std::string> names;
  std::vector<ControllerColliderHit> hits;
  void OnControllerColliderHit(const ControllerColliderHit& h) override {
    names.push_back(h.collider->GetGameObject().Name());
    hits.push_back(h);
  }
};

class CharacterTest : public PhysicsTest {
 protected:
  // A capsule of radius 0.5 and height 2 standing on the floor (feet at y = skin).
  CharacterController* Character(Vector3 feet = {0, 0, 0}) {
    GameObject* go = Object("Character", feet);
    CharacterControllerSettings s;
    s.center = {0, 1, 0};
    auto* cc = go->AddComponent<CharacterController>(s);
    log = go->AddComponent<HitLog>();
    return cc;
  }
  // Settles the capsule onto the floor.
  void Land(CharacterController* cc) {
    for (int i = 0; i < 5; ++i) cc->Move({0, -0.5f, 0});
    log->names.clear();
    log->hits.clear();
  }
  // Walks a path of equal moves with a small downward pull, as a game would.
  void Walk(CharacterController* cc, Vector3 step, int n) {
    for (int i = 0; i < n; ++i) cc->Move(step + Vector3{0, -0.05f, 0});
  }
  HitLog* log = nullptr;
};

TEST_F(CharacterTest, DefaultsAreDocumented) {
  CharacterControllerSettings s;
  EXPECT_EQ(s.slopeLimit, 45.0f);
  EXPECT_EQ(s.stepOffset, 0.3f);
  EXPECT_EQ(s.skinWidth, 0.08f);
}

TEST_F(CharacterTest, PressingIntoTheFloorHitsItEveryMove) {
  Floor();
  CharacterController* cc = Character({0, 1, 0});
  Land(cc);
  const float y = cc->GetTransform().Position().y;
  EXPECT_NEAR(y, cc->SkinWidth(), 0.01f);
  for (int i = 0; i < 5; ++i) {
    const CollisionFlags f = cc->Move({0, -0.01f, 0});
    EXPECT_EQ(f, CollisionFlags::Below);
    EXPECT_TRUE(cc->IsGrounded());
  }
  ASSERT_EQ(log->names.size(), 5u);
  for (const auto& h : log->hits) {
    EXPECT_EQ(h.collider->GetGameObject().Name(), "Floor");
    EXPECT_NEAR(h.normal.y, 1, 1e-3f);
    EXPECT_EQ(h.controller, cc);
  }
  EXPECT_NEAR(cc->GetTransform().Position().y, y, 1e-3f);
  // Lifting off clears the ground flag.
  cc->Move({0, 1, 0});
  EXPECT_FALSE(cc->IsGrounded());
}

TEST_F(CharacterTest, WalkingIntoAWallSlidesAlongIt) {
  Floor();
  Box("Wall", {2, 1, 0}, {1, 4, 20});  // face at x = 1.5
  CharacterController* cc = Character();
  Land(cc);
  CollisionFlags last = CollisionFlags::None;
  for (int i = 0; i < 30; ++i) last = cc->Move({0.1f, -0.05f, 0.1f});
  const Vector3 p = cc->GetTransform().Position();
  EXPECT_NEAR(p.x, 1.5f - 0.5f - cc->SkinWidth(), 0.02f);  // stopped at the wall
  EXPECT_NEAR(p.z, 3.0f, 0.05f);                           // kept its motion along it
  EXPECT_TRUE(HasFlag(last, CollisionFlags::Sides));
  EXPECT_TRUE(HasFlag(last, CollisionFlags::Below));
  bool sawWall = false;
  for (const auto& n : log->names) sawWall = sawWall || n == "Wall";
  EXPECT_TRUE(sawWall);
  // Velocity is the real displacement over the frame time.
  scene.Step();  // gives the scene a frame time
  const Vector3 before = cc->GetTransform().Position();
  cc->Move({0, 0, 0.1f});
  EXPECT_NEAR(cc->Velocity().z, 0.1f / scene.GetTime().deltaTime, 1e-2f);
  EXPECT_NEAR(cc->GetTransform().Position().z - before.z, 0.1f, 1e-4f);
}

TEST_F(CharacterTest, StepsUpToTheStepOffsetAreClimbed) {
  Floor();
  Box("Low", {2, 0.1f, 0}, {1, 0.2f, 4});    // 0.2 high: climbed
  Box("High", {2, 0.25f, 5}, {1, 0.5f, 4});  // 0.5 high: blocks
  CharacterController* low = Character({0, 0, 0});
  Land(low);
  Walk(low, {0.1f, 0, 0}, 25);
  EXPECT_GT(low->GetTransform().Position().x, 2.0f);
  EXPECT_NEAR(low->GetTransform().Position().y, 0.2f + low->SkinWidth(), 0.02f);
  EXPECT_TRUE(low->IsGrounded());
  CharacterController* high = Character({0, 0, 5});
  Land(high);
  Walk(high, {0.1f, 0, 0}, 25);
  EXPECT_NEAR(high->GetTransform().Position().x, 1.5f - 0.5f - high->SkinWidth(), 0.02f);
  EXPECT_LT(high->GetTransform().Position().y, 0.1f + high->SkinWidth());
}

TEST_F(CharacterTest, SlopesFollowTheSlopeLimit) {
  Floor();
  // Ramps rising along +x from x = 1; a 30 degree ramp is walkable, a 60 degree one is not.
  auto ramp = [&](const char* name, float z, float degrees) {
    const float len = 8.0f;
    const float rad = degrees * kDeg2Rad;
    GameObject* go = Object(name, {1 + std::cos(rad) * len * 0.5f, std::sin(rad) * len * 0.5f, z});
    go->GetTransform().SetRotation(Quaternion::Euler(0, 0, degrees));
    go->AddComponent<BoxCollider>()->SetSize({len, 0.01f, 3});
  };
  ramp("Gentle", 0, 30);
  ramp("Steep", 6, 60);
  CharacterController* gentle = Character({0, 0, 0});
  Land(gentle);
  Walk(gentle, {0.1f, 0, 0}, 30);
  EXPECT_GT(gentle->GetTransform().Position().y, 0.8f);
  CharacterController* steep = Character({0, 0, 6});
  Land(steep);
  Walk(steep, {0.1f, 0, 0}, 30);
  EXPECT_LT(steep->GetTransform().Position().y, 0.3f);
}

TEST_F(CharacterTest, CrouchingChangesTheCapsuleAtRunTime) {
  Floor();
  Box("Ceiling", {3, 2.0f, 0}, {2, 1, 4});  // underside at y = 1.5
  CharacterController* cc = Character();
  Land(cc);
  EXPECT_NEAR(cc->GetBounds().Size().y, 2.0f, 1e-3f);
  Walk(cc, {0.1f, 0, 0}, 30);
  EXPECT_LT(cc->GetTransform().Position().x, 1.5f);  // standing, it cannot pass
  cc->SetHeight(1.0f);
  cc->SetCenter({0, 0.5f, 0});
  EXPECT_NEAR(cc->GetBounds().Size().y, 1.0f, 1e-3f);
  EXPECT_NEAR(cc->GetBounds().center.y, cc->GetTransform().Position().y + 0.5f, 1e-3f);
  Walk(cc, {0.1f, 0, 0}, 40);
  EXPECT_GT(cc->GetTransform().Position().x, 4.5f);  // crouched, it passes under
}

TEST_F(CharacterTest, CapsuleCountsAsAColliderAndBlocksBodies) {
  Floor();
  CharacterController* cc = Character({0, 0, 0});
  Land(cc);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, cc);
  EXPECT_EQ(hit.gameObject, &cc->GetGameObject());
  // A ball dropped on it rests on its head; the capsule does not move.
  const Vector3 before = cc->GetTransform().Position();
  GameObject* ball = Object("Ball", {0, 4, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
  auto* rb = ball->AddComponent<Rigidbody>();
  StepPhysics(100);
  EXPECT_NEAR(rb->Position().y, before.y + 2.0f + 0.25f, 0.05f);
  EXPECT_EQ(cc->GetTransform().Position(), before);
  // Moves upright whatever the transform's rotation.
  cc->GetTransform().SetRotation(Quaternion::Euler(0, 0, 90));
  EXPECT_NEAR(cc->GetBounds().Size().y, 2.0f, 1e-3f);
}

// A capsule held within its skin of a wall (as a climber is) moves along the wall freely, also
// far from the world's origin, where the sweep reports the touch it starts in.
TEST_F(CharacterTest, MovesAlongAWallItIsWithinItsSkinOf) {
  for (const Vector3 origin : {Vector3{}, Vector3{100, 0, 450}, Vector3{-300, 20, 900}}) {
    SCOPED_TRACE(testing::Message() << "at " << origin.x << " " << origin.y << " " << origin.z);
    Box("Wall", origin + Vector3{0, 2, 0.65f}, {4, 8, 0.2f});  // face 0.05 past the capsule
    CharacterController* cc = Character(origin + Vector3{0, 1, 0});
    for (const Vector3 m : {Vector3{0, -0.1f, 0}, Vector3{0, 0.1f, 0}, Vector3{0.1f, 0, 0},
                            Vector3{0, -0.2f, 0.001f}}) {
      const Vector3 before = cc->GetTransform().Position();
      cc->Move(m);
      const Vector3 moved = cc->GetTransform().Position() - before;
      EXPECT_NEAR(moved.x, m.x, 1e-3f);
      EXPECT_NEAR(moved.y, m.y, 1e-3f);
      EXPECT_LT(std::fabs(moved.z), 2e-3f);
    }
    cc->GetGameObject().SetActive(false);
  }
}

TEST_F(CharacterTest, MinMoveDistanceAndTriggersInTheWay) {
  Floor();
  BoxCollider* t = Box("Trigger", {1.5f, 1, 0}, {1, 2, 2});
  t->SetIsTrigger(true);
  CharacterController* cc = Character();
  Land(cc);
  Walk(cc, {0.1f, 0, 0}, 20);  // triggers do not block
  EXPECT_GT(cc->GetTransform().Position().x, 1.9f);
  for (const auto& n : log->names) EXPECT_NE(n, "Trigger");
  cc->SetMinMoveDistance(0.05f);
  const Vector3 p = cc->GetTransform().Position();
  EXPECT_EQ(cc->Move({0.01f, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(cc->GetTransform().Position(), p);
}

}  // namespace
}  // namespace engine::test
