// Wall jumps: catching a wall in the air, hanging and letting go, the launch, the refusals, a
// flight that a side-scrolling lock turns against its launch, and pressing against a wall without
// wall jumping.
#include <cmath>

#include "KitSceneFixture.h"
#include "kit/ledge/LedgeClimbController.h"

using namespace engine;

namespace kit_test {
namespace {

class WallTest : public KitSceneTest {
 protected:
  // A wall 1.5 ahead of a character standing on the floor at the origin, facing it.
  // Hanging still (no slide) unless slide is set, so that the hold outlasts the jump's height.
  void WallAhead(float width = 4, const std::string& tag = "Wall", bool slide = false) {
    Floor();
    Box("Wall", {0, 3, 1.25f + 0.5f}, {width, 6, 0.5f}, {}, tag);
    Player({0, 0.1f, 0}, 0, true);
    // The detectors reach 1 ahead of the capsule's axis (0.5 beyond its radius).
    player->wallJumping.spaceOnWallNeededToWallJumpLength = 0.5f;
    player->wallJumping.slideDownWalls = slide;
    Frames(10);
  }
  // Jumps toward the wall with the stick forward until the character hangs on it.
  bool JumpToWall(float stick = 1) {
    Input::SimulateAxis("Vertical", stick);
    Tap("Jump");
    return FramesUntil([&] { return player->currentlyOnWall; }, 60);
  }
  Animator* Anim() { return player->GetComponent<Animator>(); }
};

TEST_F(WallTest, ACaughtWallTurnsTheBodyAwayAndLetsGoInThe101stStep) {
  WallAhead();
  ASSERT_TRUE(JumpToWall());
  const float wallState = Anim()->GetFloat("wallState");
  EXPECT_TRUE(wallState == 3 || wallState == 4) << wallState;
  EXPECT_EQ(Anim()->CountCalls("CrossFade", "WallJump"), 1);
  Input::SimulateAxis("Vertical", 0);
  int steps = 1;  // the catching step counted its first 0.02
  while (player->currentlyOnWall && steps < 200) {
    Frames(1);
    if (player->currentlyOnWall || player->timeOnWall > 2) ++steps;
  }
  EXPECT_EQ(steps, 101);
  // Turned away: facing back along -z.
  EXPECT_LT(player->GetTransform().Forward().z, -0.99f);
  EXPECT_EQ(Anim()->CountCalls("CrossFade", "WallJump"), 1);
}

TEST_F(WallTest, AJumpOnTheWallLaunchesForwardSixAndUpTenAndLandingResetsTheState) {
  WallAhead();
  ASSERT_TRUE(JumpToWall());
  Input::SimulateAxis("Vertical", 0);
  Frames(40);  // fully turned
  ASSERT_TRUE(player->currentlyOnWall);
  const Vector3 forward = player->GetTransform().Forward();
  Tap("Jump");
  Frames(1);  // the step after the press's frame launches
  ASSERT_TRUE(player->inWallJump);
  EXPECT_FALSE(player->currentlyOnWall);
  const Vector3 expected = forward * 6 + player->GetTransform().Up() * 10;
  EXPECT_NEAR(player->wallJumpBaseVelocity.x, expected.x, 1e-3f);
  EXPECT_NEAR(player->wallJumpBaseVelocity.y, 10, 1e-3f);
  EXPECT_NEAR(player->wallJumpBaseVelocity.z, expected.z, 1e-3f);
  const float s = Anim()->GetFloat("wallState");
  EXPECT_TRUE(s == 1 || s == 2) << s;
  ASSERT_TRUE(FramesUntil([&] { return player->grounded.currentlyGrounded; }, 200));
  Frames(1);
  EXPECT_EQ(Anim()->GetFloat("wallState"), 0);
  EXPECT_FALSE(player->inWallJump);
  EXPECT_LT(Position().z, -1);  // flew away from the wall
}

// Walking into a wall counts as pressing against it only for a character moved by a rigid body
// and only while wall jumping is off; the capsule's own collide-and-slide takes care of the wall.
// The detectors reach 0.5 beyond the radius, so that they see the wall for either body.
TEST_F(WallTest, OnlyARigidBodyWithoutWallJumpingPressesAgainstAWall) {
  struct Case {
    const char* name;
    bool body, wallJumping, presses;
  };
  const Case cases[] = {
      {"capsule", false, false, false},
      {"rigid body", true, false, true},
      {"rigid body, wall jumping on", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Floor();
    Box("Wall", {0, 3, 1.25f + 0.5f}, {4, 6, 0.5f}, {}, "Wall");
    Player({0, 0.1f, 0}, 0, true);
    if (c.body) MoveByRigidBody();
    player->wallJumping.allowWallJumping = c.wallJumping;
    player->wallJumping.spaceOnWallNeededToWallJumpLength = 0.5f;
    Frames(10);
    EXPECT_FALSE(player->pressingAgainstWall);  // standing clear of the wall
    Input::SimulateAxis("Vertical", 1);
    bool pressed = false, seen = false;
    for (int f = 0; f < 60; ++f) {
      Frames(1);
      pressed |= player->pressingAgainstWall;
      seen |= player->wallInFront;
    }
    Input::SimulateAxis("Vertical", 0);
    EXPECT_GT(Position().z, 0.5f);  // it walked up to the wall
    EXPECT_TRUE(seen);
    EXPECT_EQ(pressed, c.presses);
    EXPECT_FALSE(player->currentlyOnWall);  // on the ground: no wall is caught
    // The wall's normal is taken from the centre column while pressing.
    if (c.presses) {
      EXPECT_LT(player->wallNormal.z, -0.99f);
    }
  }
}

// A rigid body climbing a ladder mounted on a plain wall whose foot is bare: the wall detectors'
// lowest lines meet the plain wall below the ladder, yet a character on a climbable surface does
// not press against a wall.
TEST_F(WallTest, ABodyClimbingALadderOnAWallDoesNotPressAgainstIt) {
  Floor();
  Box("Wall", {0, 3, 0.75f + 0.25f}, {4, 6, 0.5f}, {}, "Wall");
  Box("Ladder", {0, 3.1f, 0.7f}, {1, 5.8f, 0.1f}, {}, "Ladder");  // from 0.2 up
  Player({0, 0.1f, 0}, 0, true);
  MoveByRigidBody();
  player->wallJumping.allowWallJumping = false;
  player->wallJumping.spaceOnWallNeededToWallJumpLength = 0.5f;
  player->climbing[0].climbingSurfaceDetectorsLength = 0.5f;
  player->climbing[0].moveInBursts = false;
  player->climbing[0].climbMovementSpeed = 0.5f;
  Frames(10);
  Input::SimulateAxis("Vertical", 1);
  int climbing = 0, seen = 0;
  for (int f = 0; f < 60; ++f) {
    Frames(1);
    if (!player->currentlyClimbingWall) continue;
    ++climbing;
    seen += player->wallInFront ? 1 : 0;
    EXPECT_FALSE(player->pressingAgainstWall) << f;
  }
  Input::SimulateAxis("Vertical", 0);
  EXPECT_GT(climbing, 10);
  EXPECT_GT(seen, 0);  // the plain wall was in front of the detectors while climbing
}

TEST_F(WallTest, RefusalTable) {
  struct Case {
    const char* name;
    float width = 4;
    const char* tag = "Wall";
    float spaceBelow = 0;  // spaceBelowNeededToWallJump
    bool ledgeHolds = false;
    float stick = 1;
    bool refuses = true;
  };
  const Case cases[] = {
      {.name = "plain wall", .refuses = false},      {.name = "ladder", .tag = "Ladder"},
      {.name = "ground too close", .spaceBelow = 5}, {.name = "narrow pillar", .width = 0.2f},
      {.name = "ledge holds", .ledgeHolds = true},   {.name = "stick 0.7", .stick = 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    WallAhead(c.width, c.tag);
    player->wallJumping.spaceBelowNeededToWallJump = c.spaceBelow;
    if (c.ledgeHolds) {
      // Switched off, so that the flag stays as set: as while a ledge grab holds.
      auto* ledge = player->GetGameObject().AddComponent<LedgeClimbController>();
      ledge->SetEnabled(false);
      ledge->canGrabBackOn = false;
    }
    EXPECT_EQ(JumpToWall(c.stick), !c.refuses);
  }
}

TEST_F(WallTest, NoWallIsCaughtFiveStepsAfterTheLastContact) {
  // A wall first met in the air: the detector lines reach it before the body does.
  WallAhead();
  player->GetTransform().SetPosition({0, 2, 0.9f});
  Input::SimulateAxis("Vertical", 1);
  player->stepsSinceControllerHit = 10;
  player->CheckWallJumpConditions();
  EXPECT_FALSE(player->wallSpaceCentre);
  EXPECT_FALSE(player->currentlyOnWall);
  player->stepsSinceControllerHit = 4;
  player->grounded.currentlyGrounded = false;
  player->moveInput = {0, 0, 1};
  player->CheckWallJumpConditions();
  EXPECT_TRUE(player->wallSpaceCentre);
  EXPECT_TRUE(player->currentlyOnWall);
}

TEST_F(WallTest, AFlightTurnedAgainstItsLaunchStaysFinite) {
  // A side-scrolling lock may turn the body straight against the launch: the launch's measure
  // along the body's forward is then 0.
  WallAhead();
  ASSERT_TRUE(JumpToWall());
  Frames(40);
  Tap("Jump");
  Frames(1);
  ASSERT_TRUE(player->inWallJump);
  player->movement.sideScrolling.lockMovementOnZAxis = true;
  Input::SimulateAxis("Horizontal", 1);
  for (int i = 0; i < 60 && player->inWallJump; ++i) {
    player->GetTransform().SetEulerAngles({0, 0, 0});
    player->wallJumpBaseVelocity = {0, 10, -1};  // forward . launch = -1
    Frames(1);
    ASSERT_TRUE(std::isfinite(player->wallJumpVelocity.x) &&
                std::isfinite(player->wallJumpVelocity.z));
    ASSERT_LT(player->wallJumpVelocity.Magnitude(), 100);
  }
  EXPECT_TRUE(std::isfinite(Position().x) && std::isfinite(Position().z));
}

}  // namespace
}  // namespace kit_test
