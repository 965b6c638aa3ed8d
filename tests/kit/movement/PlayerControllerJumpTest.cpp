// Jumps: the sequence of growing jumps, the press buffer before landing, a take-off held on the
// ground, the double jump, and crouching with its collider and standing room.
#include <cmath>

#include "KitSceneFixture.h"

using namespace engine;

namespace kit_test {
namespace {

class JumpTest : public KitSceneTest {
 protected:
  // A player standing on the floor.
  void Stand() {
    Floor();
    Player({0, 0.1f, 0}, 0, true);
    Frames(20);
    ASSERT_TRUE(player->grounded.currentlyGrounded);
  }
  // Presses Jump for one frame; returns the take-off speed (0 when no jump started).
  float Jump() {
    Tap("Jump");
    return player->inJump ? player->moveVelocity.y : 0.0f;
  }
  // Steps until the jump has ended on the ground; the landing frame is the last one stepped.
  void Land() {
    ASSERT_TRUE(FramesUntil([&] { return !player->inJump && player->grounded.currentlyGrounded; }));
  }
};

// A jump whose head meets a low ceiling stops rising there and falls at once: the rise counts
// as blocked and the upward speed is dropped, rather than spent pressing on the ceiling.
TEST_F(JumpTest, AJumpBlockedByALowCeilingFallsAtOnce) {
  Stand();
  Box("Ceiling", {0, 2.5f + 0.25f, 0}, {4, 0.5f, 4});  // 0.4 above the head (top at 2.1)
  Frames(5);
  ASSERT_GT(Jump(), 0);
  int airborne = 0;
  bool blocked = false;
  while (airborne < 60 && !(player->grounded.currentlyGrounded && airborne > 2)) {
    Frames(1);
    ++airborne;
    blocked |= player->riseBlocked;
  }
  EXPECT_TRUE(blocked);
  // Up 0.4 in about 0.08 s, down again in about 0.2 s; pressing on until gravity spent the
  // 6 m/s would keep it up 0.2 s longer.
  EXPECT_LT(airborne, 20);
}

// A ceiling touching the head: the jump cannot leave the ground, so the character stays grounded
// with its take-off pending. The landing ends such a take-off once it has lasted more than 0.1 s
// (six frames), and the next press jumps again.
TEST_F(JumpTest, ATakeOffHeldOnTheGroundEndsAfterSixFramesAndTheNextPressJumps) {
  Stand();
  Box("Ceiling", {0, 2.02f + 0.25f, 0}, {4, 0.5f, 4});  // 0.02 above the head
  Frames(5);
  ASSERT_GT(Jump(), 0);
  ASSERT_TRUE(player->jumpTakeOff);
  int frames = 1;  // the press's frame
  while (player->inJump && frames < 30) {
    ASSERT_TRUE(player->grounded.currentlyGrounded) << frames;
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 6);
  EXPECT_FALSE(player->jumpTakeOff);
  Frames(5);
  EXPECT_GT(Jump(), 0);
}

// In the air the character keeps its ground speed times midAirMovementSpeedMultiple.
TEST_F(JumpTest, MidAirSpeedIsTheGroundSpeedTimesTheMultiple) {
  for (const float multiple : {1.0f, 0.5f}) {
    SCOPED_TRACE(multiple);
    Rebuild();
    Stand();
    player->movement.midAirMovementSpeedMultiple = multiple;
    Input::SimulateAxis("Vertical", 1);
    Frames(60);
    auto flat = [&] {
      const Vector3 v = player->characterCapsule->Velocity();
      return std::sqrt(v.x * v.x + v.z * v.z);
    };
    const float ground = flat();
    ASSERT_GT(ground, 1);
    Tap("Jump");
    Frames(10);
    ASSERT_FALSE(player->grounded.currentlyGrounded);
    EXPECT_NEAR(flat(), ground * multiple, 0.05f * ground);
    Input::SimulateAxis("Vertical", 0);
  }
}

TEST_F(JumpTest, TheSequenceContinuesWithinFiftyFramesOfLandingAndRestartsAfterFiftyOne) {
  Stand();
  EXPECT_FLOAT_EQ(Jump(), 6);
  Land();
  Frames(49);  // the press frame is the 50th after the landing frame
  EXPECT_FLOAT_EQ(Jump(), 8);
  Land();
  Frames(49);
  EXPECT_FLOAT_EQ(Jump(), 12);
  Land();
  EXPECT_FLOAT_EQ(Jump(), 6);
  Land();
  Frames(50);  // the 51st frame after landing: the sequence starts again
  EXPECT_FLOAT_EQ(Jump(), 6);
  Animator* a = player->GetComponent<Animator>();
  EXPECT_EQ(a->CountCalls("CrossFade", "Jump"), 5);
  const AnimatorCall* landing = a->LastCall("CrossFadeInFixedTime", "Movement");
  ASSERT_NE(landing, nullptr);
  EXPECT_FLOAT_EQ(landing->value, 0.2f);
}

TEST_F(JumpTest, APressUpToTenFramesBeforeLandingJumpsOnLanding) {
  // The frame in which a drop from 2 units first stands on the floor.
  Floor();
  Player({0, 2, 0});
  int landing = 0;
  while (!player->grounded.currentlyGrounded && landing < 200) {
    Frames(1);
    ++landing;
  }
  for (const int early : {10, 11}) {
    SCOPED_TRACE(early);
    Rebuild();
    Floor();
    Player({0, 2, 0});
    player->jumping.allowDoubleJump = false;  // the press is for the ground
    Frames(landing - early - 1);
    Tap("Jump");
    Frames(early);
    EXPECT_TRUE(player->grounded.currentlyGrounded);
    EXPECT_EQ(player->inJump, early == 10);
  }
}

TEST_F(JumpTest, DoubleJumpTable) {
  struct Case {
    const char* name;
    float height;       // of the feet above what lies below when Jump is pressed
    bool triggerBelow;  // what lies below is a trigger over a floor far down
    bool doubles;
  };
  const Case cases[] = {
      {"falling, floor 0.3 below", 0.3f, false, false},
      {"falling, floor 1 below", 1.0f, false, true},
      {"falling, trigger 0.3 below", 0.3f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    if (c.triggerBelow) {
      Box("Trigger", {0, -0.5f, 0}, {10, 1, 10}, {}, "Untagged", true);
      Box("Deep floor", {0, -20.5f, 0}, {10, 1, 10});
    } else {
      Floor();
    }
    Player({0, c.height + 0.05f, 0});
    Frames(3);  // falling from rest
    ASSERT_LT(player->moveVelocity.y, 0);
    Tap("Jump");
    EXPECT_EQ(player->moveVelocity.y > 0, c.doubles);
    EXPECT_EQ(player->doubleJumpAvailable, !c.doubles);
  }
}

TEST_F(JumpTest, OneDoubleJumpPerStayInTheAir) {
  Stand();
  Jump();
  Frames(5);
  Tap("Jump");
  EXPECT_FLOAT_EQ(player->moveVelocity.y, 7);
  EXPECT_EQ(player->GetComponent<Animator>()->CountCalls("CrossFade", "DoubleJump"), 1);
  Frames(5);
  const float before = player->moveVelocity.y;
  Tap("Jump");
  EXPECT_LT(player->moveVelocity.y, before);  // only gravity acted
  Land();
  EXPECT_TRUE(player->doubleJumpAvailable);
}

TEST_F(JumpTest, AnEmptySequenceStartsNoJump) {
  Stand();
  player->jumping.numberAndHeightOfJumps.clear();
  Frames(1);
  player->crouching = player->crouchToggled = true;
  const float vy = player->moveVelocity.y;
  player->StartJump();
  EXPECT_FALSE(player->inJump);
  EXPECT_FALSE(player->jumpTakeOff);
  EXPECT_FALSE(player->crouching);
  EXPECT_FALSE(player->crouchToggled);
  EXPECT_EQ(player->moveVelocity.y, vy);
  Tap("Jump");
  EXPECT_FALSE(player->inJump);
}

TEST_F(JumpTest, CrouchingShrinksTheColliderAndStandingNeedsRoom) {
  Stand();
  CharacterController* cc = player->characterCapsule;
  TapKey(KeyCode::LeftControl);
  EXPECT_TRUE(player->crouching);
  Frames(1);
  EXPECT_FLOAT_EQ(cc->Height(), 1.4f);
  EXPECT_FLOAT_EQ(cc->Center().y, 0.7f);

  // A ceiling between the crouched and the standing head.
  GameObject* ceiling = Box("Ceiling", {0, 1.75f + 0.5f, 0}, {4, 1, 4});
  Frames(2);
  EXPECT_FALSE(player->canCrouchToAction);
  TapKey(KeyCode::LeftControl);
  EXPECT_TRUE(player->crouching);
  Tap("Jump");
  Frames(15);  // until the press is no longer buffered
  EXPECT_FALSE(player->inJump);

  scene->Destroy(ceiling);
  Frames(2);
  TapKey(KeyCode::LeftControl);
  EXPECT_FALSE(player->crouching);
  Frames(1);
  EXPECT_FLOAT_EQ(cc->Height(), 2);
  EXPECT_FLOAT_EQ(cc->Center().y, 1);
}

TEST_F(JumpTest, ACrouchPressInTheAirActsOnLanding) {
  Floor();
  Player({0, 2, 0});
  Frames(5);
  TapKey(KeyCode::LeftControl);
  EXPECT_TRUE(player->crouchToggled);
  EXPECT_FALSE(player->crouching);
  ASSERT_TRUE(FramesUntil([&] { return player->grounded.currentlyGrounded; }));
  Frames(1);
  EXPECT_TRUE(player->crouching);
}

}  // namespace
}  // namespace kit_test
