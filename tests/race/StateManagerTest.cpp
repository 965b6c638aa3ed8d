// State decisions from the probes: landing, walls by vertical speed, the first wall touch, ramps
// and slides ahead, and slides underfoot.
#include <vector>

#include "RaceSceneFixture.h"
#include "race/Ramp.h"
#include "race/SlidePlatform.h"

namespace race_test {
namespace {

using engine::Vector3;

// Checks which player state one call of UpdatePlayerState picks from the runner's position,
// vertical speed and previous state. The fixture builds a plain wall and a ramp wall at different
// heights, and Place writes a full starting situation straight into the controller. The first
// three tests call the update right after Place with no scene step between, so neither physics nor
// the clock alters the inputs. The last test uses the plain race fixture instead and lets a
// running race carry the runner over a slide.
struct StateScene : RaceScene {
  static constexpr float kWallY = 10.0f;
  static constexpr float kRampWallY = 30.0f;
  // The wall is 2 wide around x 2.05, so its near face is at 1.05; a runner centred at 0.5 has its
  // front at 1.0.
  static constexpr float kNearWallX = 0.5f;  // the capsule's front 0.05 short of the wall face
  Controller* c = nullptr;
  StateManager* states = nullptr;

  void SetUp() override {
    RaceScene::SetUp();
    AddBox("wall", {2.05f, kWallY, 0}, {2, 4, 6});
    AddBox("rampWall", {2.05f, kRampWallY, 0}, {2, 4, 6})->AddComponent<Ramp>();
    c = AddRunner({-20, 20, 0});
    scene.Step();  // loaded, not racing: only the probes below act
    states = c->GetGameObject().GetComponent<StateManager>();
  }

  // Clears the double jump flag so that a true one afterwards comes from the update, and moves
  // lastJumpTime back from now so that sinceJump is the age of the jump. Other controller fields
  // keep their values between calls.
  void Place(Vector3 p, PlayerState s, float vy, float sinceJump) {
    c->GetTransform().SetPosition(p);
    c->UpdateState(s);
    c->SetMoveDirection({1, 0, 0});
    c->SetDoubleJumpState(false);
    c->lastJumpTime = engine::Time::Now() - sinceJump;
    c->GetRigidbody()->SetVelocity({0, vy, 0});
  }
};

TEST_F(StateScene, StateFollowsTheProbesAndTheVerticalSpeed) {
  struct Case {
    const char* name;
    Vector3 position;
    PlayerState from;
    float vy, sinceJump;
    PlayerState to;
    bool onWall;
    float vyAfter;
  };
  const Vector3 atWall{kNearWallX, kWallY, 0};
  const Vector3 openAir{-20, kWallY, 0};
  const Vector3 onGround{-20, kStandingY, 0};
  // Neighbouring rows bracket the limits: OnWall is still false at -0.3 and true at -0.4, and over
  // ground 0.1 stays in the air while 0.05 lands. Only the late first touch changes the speed,
  // from -2 to -0.8.
  const std::vector<Case> cases = {
      {"rising at a wall", atWall, PlayerState::OnAir, 2, 0.1f, PlayerState::ClimbingUp, false, 2},
      {"sinking slowly", atWall, PlayerState::OnAir, -0.3f, 0.1f, PlayerState::ClimbingDown, false,
       -0.3f},
      {"sinking faster", atWall, PlayerState::OnAir, -0.4f, 0.1f, PlayerState::ClimbingDown, true,
       -0.4f},
      {"top of the jump at a wall", atWall, PlayerState::ClimbingUp, 0, 0.1f, PlayerState::OnAir,
       false, 0},
      {"late first touch", atWall, PlayerState::OnAir, -2, 0.5f, PlayerState::ClimbingDown, true,
       -0.8f},
      {"touch right after a jump", atWall, PlayerState::OnAir, 3, 0.1f, PlayerState::ClimbingUp,
       false, 3},
      {"ramp ahead",
       {kNearWallX, kRampWallY, 0},
       PlayerState::OnAir,
       2,
       0.5f,
       PlayerState::OnAir,
       false,
       2},
      {"open air", openAir, PlayerState::OnGround, -1, 5, PlayerState::OnAir, false, -1},
      {"over ground, still rising", onGround, PlayerState::OnAir, 0.1f, 5, PlayerState::OnAir,
       false, 0.1f},
      {"over ground, settled", onGround, PlayerState::OnAir, 0.05f, 5, PlayerState::OnGround, false,
       0.05f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Place(k.position, k.from, k.vy, k.sinceJump);
    states->UpdatePlayerState();
    EXPECT_EQ(c->GetState(), k.to);
    EXPECT_EQ(c->GetAnimBool("OnWall"), k.onWall);
    EXPECT_NEAR(c->GetRigidbody()->Velocity().y, k.vyAfter, 1e-5f);
    const bool atAWall = k.to == PlayerState::ClimbingUp || k.to == PlayerState::ClimbingDown;
    if (atAWall) {
      EXPECT_TRUE(c->IsDoubleJumped());  // the wall touch uses up the jump in the air
    }
  }
}

TEST_F(StateScene, ClimbDownClockRestartsOnlyWhenTheClimbDownBegins) {
  Place({kNearWallX, kWallY, 0}, PlayerState::ClimbingDown, -1, 5);
  // A marker that Place does not reset: it must survive an update that stays in ClimbingDown, and
  // be replaced by the current time when ClimbingUp turns into ClimbingDown.
  c->climbStartTime = -3;
  states->UpdatePlayerState();
  EXPECT_EQ(c->climbStartTime, -3);
  Place({kNearWallX, kWallY, 0}, PlayerState::ClimbingUp, -1, 5);
  states->UpdatePlayerState();
  EXPECT_EQ(c->climbStartTime, engine::Time::Now());
}

TEST_F(StateScene, LandingFromAWallTurnsBackUnlessABoostKeepsTheDirection) {
  struct Case {
    bool areaForce, reverseAtWalls;
    float expectedX;
  };
  // Place points the runner to +x, so -1 means it was turned round. Only a boost with
  // wallDirectionUpdate off keeps +1.
  for (const Case k : {Case{false, false, -1}, Case{true, true, -1}, Case{true, false, 1}}) {
    Place({-20, kStandingY, 0}, PlayerState::ClimbingDown, 0, 5);
    c->areaForceApplyed = k.areaForce;
    c->wallDirectionUpdate = k.reverseAtWalls;
    states->UpdatePlayerState();
    EXPECT_EQ(c->GetState(), PlayerState::OnGround);
    EXPECT_EQ(c->GetMoveDirection().x, k.expectedX);
    c->areaForceApplyed = false;
  }
}

TEST_F(RaceScene, ASlideUnderfootSetsDirectionAndSpeedUntilPlainGround) {
  // A slide pad a little above the ground, then plain ground again.
  auto* pad = AddBox("slide", {6, 0.05f, 0}, {8, 0.1f, 6});
  auto* slide = pad->AddComponent<SlidePlatform>();
  slide->exitDirection = {1, 0, 0};
  slide->slideSpeedPower = 1.5f;
  Controller* c = AddRunner({0, kStandingY + 0.1f, 0});
  StartRace();
  ASSERT_TRUE(scene.StepUntil([&] { return c->GetAnimBool("isSliding"); }, 200));
  EXPECT_FLOAT_EQ(c->GetSpeedMultiplier(), 1.5f);
  // One unit past the pad's end at x 10; the landing is then awaited separately, as the ground
  // lies 0.1 lower.
  ASSERT_TRUE(scene.StepUntil([&] { return Position(c).x > 11.0f; }, 200));
  ASSERT_TRUE(scene.StepUntil([&] { return c->GetState() == PlayerState::OnGround; }, 50));
  EXPECT_FALSE(c->GetAnimBool("isSliding"));
  EXPECT_EQ(c->GetSpeedMultiplier(), 1.0f);
}

}  // namespace
}  // namespace race_test
