// Set-ups that would break the climber: a body without any collider, a character with only the
// standalone platform rider, and burst lengths of zero or less.
#include <cmath>

#include "LedgeFixture.h"
#include "kit/movement/MovingPlatformController_Standalone.h"

namespace ledge_test {
namespace {

class LedgeFaultsTest : public LedgeTest {};

TEST_F(LedgeFaultsTest, BodyWithoutColliderKeepsItsMeasureAndIsNotGrounded) {
  Box("Floor", {0, -0.5f, 0}, {12, 1, 12});
  player = Scene().CreateGameObject("Player");
  auto* rb = player->AddComponent<engine::Rigidbody>();
  rb->SetUseGravity(false);
  ledge = player->AddComponent<LedgeClimbController>();
  FrameWithoutStep();
  Stick(0, 1);
  Step(10);
  EXPECT_FALSE(ledge->currentStatesOfVariables.grounded);
  EXPECT_EQ(ledge->colliderCenterPoint, Vector3::Zero());
  EXPECT_EQ(ledge->colliderHalfDepth, 0);
}

// Hangs from L4 with no PlayerController: only the standalone rider, and no walker, so the test
// makes the touch itself.
TEST_F(LedgeFaultsTest, StandaloneRiderAloneGivesTheTagToTheRidingTest) {
  Area("L4");
  player = content::KitFixtures::Character(
      Scene(), {.feet = {0, 0.35f, 0}, .radius = kRadius, .height = kHeight});
  auto* rider = player->AddComponent<MovingPlatformController_Standalone>();
  ledge = player->AddComponent<LedgeClimbController>();
  ledge->scriptsToDisableOnGrab.clear();
  FrameWithoutStep();
  Stick(0, 1);
  ASSERT_TRUE(StepUntil([this] { return ledge->pendingGrab; }, 10));
  player->GetComponent<engine::CharacterController>()->Move({0, 0, 0.1f});
  ASSERT_TRUE(ledge->grabbedOn);
  Stick(0, 0);
  Step(2);
  ASSERT_NE(player->GetTransform().Parent(), nullptr) << "riding the platform";
  EXPECT_TRUE(ledge->grabbedOn);
  // With a tag the ledge does not carry, the ledge no longer belongs to the platform: detached,
  // still hanging.
  rider->movingPlatformTag = "Lift";
  Step();
  EXPECT_EQ(player->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(ledge->grabbedOn);
}

TEST_F(LedgeFaultsTest, BurstLengthZeroOrLessJumpsToTheGoalAtFiniteAnimatorSpeed) {
  for (const float burst : {0.0f, -1.0f}) {
    SCOPED_TRACE(burst);
    Rebuild();
    Area("L2");
    Character({0, 0.35f, 0});
    ledge->movingDetectors.burstLength = burst;
    ASSERT_TRUE(FallAndGrab());
    Step(2);
    Stick(1, 0);
    Step();
    EXPECT_EQ(ledge->shimmySpeed, ledge->movingDetectors.moveSpeed);
    EXPECT_TRUE(std::isfinite(animator->Speed()));
    EXPECT_NEAR(animator->Speed(), 1, 1e-5f) << "the factor of a burst length of 1";
    Step();
    EXPECT_EQ(ledge->shimmySpeed, 0) << "and back, a burst a step";
  }
}

}  // namespace
}  // namespace ledge_test

namespace ledge_test {
namespace {

// Facing +x at a wall whose face is only low down, under a recess below a thin top: the facing
// case that finds the low face has refining rays that all go into the recess. The target comes
// from the case's own hit, so the character keeps facing the wall.
TEST_F(LedgeFaultsTest, RefiningRaysThatAllMissKeepTheCasesOwnWall) {
  Box("Pit", {0, -3.5f, 0}, {12, 1, 12});
  Box("LowFace", {kFace + 1, (0.6f - 3) / 2, 0}, {2, 3.6f, 4});
  Box("Top", {kFace + 1, kTop - 0.075f, 0}, {2, 0.15f, 4});
  player = content::KitFixtures::Character(
      Scene(), {.feet = {0, 0.35f, 0}, .yaw = 90, .radius = kRadius, .height = kHeight});
  controller = player->AddComponent<PlayerController>();
  ledge = player->AddComponent<LedgeClimbController>();
  ledge->movingDetectors.movingDetectorsHeight = 1;  // raises the refining rays into the recess
  FrameWithoutStep();
  Stick(1, 0);  // along +x with the unset camera's yaw of 0
  ASSERT_TRUE(StepUntil([this] { return ledge->grabbedOn; }, 60));
  Stick(0, 0);
  Step(30);
  ASSERT_TRUE(ledge->grabbedOn);
  EXPECT_EQ(ledge->turnMode, 1);
  EXPECT_NEAR(Yaw(), 90, 2);
}

}  // namespace
}  // namespace ledge_test
