// The kit character on flat ground: falling, landing, walking speeds and directions, stopping.
#include <cmath>
#include "engine/math/MathUtil.h"

#include "KitSceneFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/KitConventions.h"

using namespace engine;

namespace kit_test {
namespace {

// Drives the character on flat ground, off a ledge and in free fall by simulated input, then reads
// the controller's own fields and velocity. Frames last 0.02 s, so frame counts double as times.
// State carries over between the phases of a test, so Rebuild comes before a second setup.
class WalkTest : public KitSceneTest {};

TEST_F(WalkTest, DefaultsAndLayerMasks) {
  Floor();
  Player({0, 0, 0});
  // Every layer but 2 collides; detection also leaves out 4.
  EXPECT_EQ(player->collisionLayers.value, ~(1u << 2));
  EXPECT_EQ(player->detectionLayers.value, ~((1u << 2) | (1u << 4)));
  EXPECT_EQ(player->jumping.numberAndHeightOfJumps, (std::vector<float>{6, 8, 12}));
  EXPECT_EQ(player->climbing.size(), 1u);
  EXPECT_EQ(player->swimming.scriptsToDisableOnEnter,
            std::vector<std::string>{"LedgeClimbController"});
}

TEST_F(WalkTest, DropOntoFlatGroundLandsAndStaysOnIt) {
  Floor();
  Player({0, 1, 0});
  Frames(60);
  EXPECT_TRUE(player->grounded.currentlyGrounded);
  EXPECT_NEAR(Position().y, 0, 0.1f);
  EXPECT_NEAR(player->characterCapsule->Velocity().y, 0, 1e-3f);
  // Standing still keeps pressing into the floor: a contact in every step.
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    // Checked after each frame, because a later contact would set the count back to 0 and hide a
    // gap.
    EXPECT_EQ(player->stepsSinceControllerHit, 0);
  }
}

TEST_F(WalkTest, ALongFallIsCappedAtTheMaximumFallingSpeed) {
  // No floor is built, so nothing can end the fall. At 20 per second squared the cap of 90 is
  // reached after 4.5 s, 225 of the 300 frames.
  Player({0, 1000, 0});
  Frames(300);  // 6 s: gravity alone would reach -120
  EXPECT_FALSE(player->grounded.currentlyGrounded);
  EXPECT_FLOAT_EQ(player->moveVelocity.y, -90);
}

TEST_F(WalkTest, WalkTable) {
  struct Case {
    const char* name;
    float h, v, cameraYaw;
    float speed;
    Vector3 direction;
    float bodyYaw;
  };
  const float d = std::sqrt(0.5f);
  // Diagonal speed is 5, between forward 6 and side 4, not their vector sum of about 7.2. The body
  // faces its travel, so walking back turns it to 180.
  const Case cases[] = {
      {"forward", 0, 1, 0, 6, {0, 0, 1}, 0},
      {"side", 1, 0, 0, 4, {1, 0, 0}, 90},
      {"diagonal", 1, 1, 0, 5, {d, 0, d}, 45},
      {"back", 0, -1, 0, 5, {0, 0, -1}, 180},
      {"forward, camera yaw 90", 0, 1, 90, 6, {1, 0, 0}, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Floor();
    camera->GetTransform().SetEulerAngles({0, c.cameraYaw, 0});
    Player({0, 0.1f, 0});
    Frames(10);
    Input::SimulateAxis("Horizontal", c.h);
    Input::SimulateAxis("Vertical", c.v);
    // 3 s let speed and turning settle before the tight tolerances below.
    Frames(150);
    const Vector3 v = player->characterCapsule->Velocity();
    const Vector3 flat{v.x, 0, v.z};
    EXPECT_NEAR(flat.Magnitude(), c.speed, 0.02f);
    EXPECT_NEAR(Vector3::Angle(flat, c.direction), 0, 0.5f);
    // DeltaAngle wraps, so a yaw of 359.8 counts as 0.2 away from 0.
    EXPECT_NEAR(DeltaAngle(player->GetTransform().EulerAngles().y, c.bodyYaw), 0, 0.5f);
    EXPECT_TRUE(player->grounded.currentlyGrounded);
    EXPECT_EQ(player->stepsSinceControllerHit, 0);  // still pressing into the floor
  }
}

TEST_F(WalkTest, ReleasingStopsOnTheTenthStepOnTheGroundAndAtOnceInTheAir) {
  Floor();
  Player({0, 0.1f, 0});
  Frames(10);
  Input::SimulateAxis("Vertical", 1);
  Frames(100);
  Input::SimulateAxis("Vertical", 0);
  // Checking after nine steps and again after the tenth pins the stop to exactly that step.
  Frames(9);
  EXPECT_GT(player->moveSpeed, 0);
  Frames(1);
  EXPECT_EQ(player->moveSpeed, 0);

  // Walking off a high ledge: once airborne, releasing zeroes the horizontal velocity.
  Rebuild();
  // The block's top is at y = 0 and ends at z = 1 with no floor below, so walking forward drops
  // the character.
  Box("Ledge", {0, -0.5f, 0}, {2, 1, 2});
  Player({0, 0.1f, 0});
  Frames(10);
  Input::SimulateAxis("Vertical", 1);
  ASSERT_TRUE(
      FramesUntil([&] { return !player->grounded.currentlyGrounded && Position().y < -1; }));
  // Proves there was speed to lose; otherwise the zeros below would show nothing.
  EXPECT_GT(std::fabs(player->moveVelocity.z), 1);
  Input::SimulateAxis("Vertical", 0);
  Frames(1);
  EXPECT_EQ(player->moveVelocity.x, 0);
  EXPECT_EQ(player->moveVelocity.z, 0);
}

TEST_F(WalkTest, AMissingCameraSteersWithYawZeroAndWarnsOnce) {
  LogCapture log;
  Floor();
  Player({0, 0.1f, 0});
  player->playerCamera = nullptr;
  Input::SimulateAxis("Vertical", 1);
  Frames(100);
  const Vector3 v = player->characterCapsule->Velocity();
  EXPECT_NEAR(v.z, 6, 0.05f);
  int warnings = 0;
  // A warning repeated in each step would be counted about 100 times here.
  for (const LogLine& l : log.Lines())
    if (l.text.find("playerCamera") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(WalkTest, ARigidBodyCharacterLandsAndWalks) {
  Floor();
  // Put together by hand without a CharacterController, hence the null characterCapsule and the
  // velocity read from rigidBody.
  GameObject* go = scene->CreateGameObject("Player");
  go->SetLayer(kit::kCharacterLayer);
  go->GetTransform().SetPosition({0, 1, 0});
  go->AddComponent<Rigidbody>()->SetFreezeRotation(true);
  auto* capsule = go->AddComponent<CapsuleCollider>();
  // Lifts the capsule so that the object's origin lies at the feet and a height of 0 means
  // standing on the floor.
  capsule->SetCenter({0, 1, 0});
  capsule->SetMaterial(PhysicMaterial::Frictionless());
  player = go->AddComponent<PlayerController>();
  player->playerCamera = &camera->GetTransform();
  Frames(60);
  EXPECT_EQ(player->characterCapsule, nullptr);
  ASSERT_NE(player->rigidBody, nullptr);
  EXPECT_TRUE(player->grounded.currentlyGrounded);
  EXPECT_NEAR(Position().y, 0, 0.05f);
  Input::SimulateAxis("Vertical", 1);
  Frames(100);
  EXPECT_NEAR(player->rigidBody->Velocity().z, 6, 0.3f);
  EXPECT_NEAR(Position().y, 0, 0.05f);
}

TEST_F(WalkTest, DisablingMidJumpEndsTheJumpAndRestartsTheSequence) {
  Floor();
  Player({0, 0.1f, 0});
  Frames(20);
  Tap("Jump");
  ASSERT_TRUE(player->inJump);
  // No frame runs between the two calls, so the jump is ended by the switching itself and not by
  // landing.
  player->SetEnabled(false);
  player->SetEnabled(true);
  EXPECT_FALSE(player->inJump);
  // A restarted sequence has its counter at numberOfJumps, not at 0.
  EXPECT_EQ(player->currentJumpNumber, player->numberOfJumps);
}

}  // namespace
}  // namespace kit_test
