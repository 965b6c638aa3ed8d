// Swimming: entering and leaving the course's pool (scripts, the body swap, the log line), floating
// up, walking out on the shore, the shallow part, jumping out, the splash, and the input and
// pitch tables.
#include <cmath>

#include "KitSceneFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/SwitchScripts.h"
#include "kit/course/Course.h"
#include "kit/ledge/LedgeClimbController.h"

using namespace engine;

namespace kit_test {
namespace {

class SwimTest : public KitSceneTest {
 protected:
  SwimTest() { Log::SetEchoToStderr(false); }
  ~SwimTest() override { Log::SetEchoToStderr(true); }

  // The course's pool built around origin: water 3 deep with its top at y = origin.y.
  void Pool(Vector3 origin = {}) {
    content::BuildKitArea(*scene, *content::FindKitArea("pool"), origin);
  }
  // The character above the deep water with a ledge climber, dropped in until it floats.
  void DropIn(Vector3 origin = {}) {
    Pool(origin);
    Player(origin + Vector3{0, 1.5f, -2.5f}, 0, true);
    ledge = player->GetGameObject().AddComponent<LedgeClimbController>();
    ASSERT_TRUE(FramesUntil([&] { return player->inWater; }, 100));
  }
  int MissingLines() const {
    return capture.Count(kit::MissingScriptLine("disable", "enter", "Missing"));
  }

  LedgeClimbController* ledge = nullptr;
  LogCapture capture;
};

TEST_F(SwimTest, EnteringSwapsTheBodyAndScriptsAndLeavingUndoesBothWithOneLogLinePerEntry) {
  Pool();
  Player({0, 1.5f, -2.5f}, 0, true);
  ledge = player->GetGameObject().AddComponent<LedgeClimbController>();
  player->swimming.scriptsToDisableOnEnter = {"LedgeClimbController", "Missing"};
  for (int entry = 1; entry <= 2; ++entry) {
    SCOPED_TRACE(entry);
    player->swimming.allowSwimming = true;
    ASSERT_TRUE(FramesUntil([&] { return player->inWater; }, 100));
    Frames(2);
    EXPECT_FALSE(ledge->Enabled());
    EXPECT_FALSE(player->GetComponent<CharacterController>()->Enabled());
    EXPECT_NE(player->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(player->GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_EQ(MissingLines(), entry);
    // Swimming switched off: the character leaves the water where it is.
    player->swimming.allowSwimming = false;
    ASSERT_TRUE(FramesUntil([&] { return !player->inWater; }, 5));
    // Back on the capsule, the character is put above the water for the next drop.
    if (entry == 1) player->GetTransform().SetPosition({0, 1.5f, -2.5f});
    Frames(2);
    EXPECT_TRUE(ledge->Enabled());
    EXPECT_TRUE(player->GetComponent<CharacterController>()->Enabled());
    EXPECT_EQ(player->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(player->GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_EQ(MissingLines(), entry);  // none on leaving
  }
}

TEST_F(SwimTest, WithoutInputTheBodyFloatsUpToTheSurfaceAndStaysThere) {
  DropIn();
  Frames(60);
  EXPECT_TRUE(player->inWater);
  EXPECT_TRUE(player->atWaterSurface);
  const float y = Position().y;
  EXPECT_NEAR(y, player->waterSurfaceHeight, 0.15f);
  Frames(50);
  EXPECT_NEAR(Position().y, y, 0.01f);
  EXPECT_TRUE(player->inWater);
}

TEST_F(SwimTest, SwimmingToTheShoreWalksOut) {
  DropIn();
  Frames(90);
  Input::SimulateAxis("Vertical", 1);  // pitch forward
  Frames(40);
  Input::SimulateAxis("Vertical", 0);
  Input::SimulateButtonDown("Jump");
  ASSERT_TRUE(FramesUntil([&] { return !player->inWater; }, 200));
  Frames(30);  // still swimming where the ramp lies deep, walking where it does not
  Input::SimulateButtonUp("Jump");
  Input::SimulateAxis("Vertical", 1);  // on up the ramp
  Frames(100);
  EXPECT_FALSE(player->inWater);
  EXPECT_GT(Position().z, 3);
  EXPECT_GT(Position().y, -0.5f);
  EXPECT_TRUE(player->GetComponent<CharacterController>()->Enabled());
}

// A fresh Jump press in the very frame of walking out does not jump: walking out takes away the
// jump input until the next frame. At 2 steps a frame the second step has already stood on the
// shore, so only that rule holds the press back (at 1 step the slope permission, cleared too,
// does as well).
TEST_F(SwimTest, APressInTheFrameOfWalkingOutDoesNotJump) {
  // Swims to the shore holding Jump; released for the frame before `pressFrame`, pressed again in
  // it. Returns the frame of walking out.
  const auto swimOut = [this](int pressFrame) {
    Rebuild();
    scene->Settings().frameTime = 2 * kFrame;
    scene->Settings().physicsStepsPerFrame = 2;
    DropIn();
    Frames(45);
    Input::SimulateAxis("Vertical", 1);  // pitch forward
    Frames(20);
    Input::SimulateAxis("Vertical", 0);
    Input::SimulateButtonDown("Jump");
    int frame = 0;
    for (; frame < 200 && player->inWater; ++frame) {
      if (frame == pressFrame - 1) Input::SimulateButtonUp("Jump");
      if (frame == pressFrame) Input::SimulateButtonDown("Jump");
      Frames(1);
    }
    return frame - 1;
  };
  const int out = swimOut(-10);
  ASSERT_LT(out, 199);
  ASSERT_EQ(swimOut(out), out);  // the short release does not move the walk-out
  ASSERT_FALSE(player->inWater);
  EXPECT_TRUE(player->jumpRequested);  // the press was seen
  EXPECT_FALSE(player->inJump);
}

TEST_F(SwimTest, TheShallowPartIsNeverEntered) {
  Pool();
  Player({7, 0.5f, 0}, 0, true);
  Input::SimulateAxis("Horizontal", 1);
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    ASSERT_FALSE(player->inWater) << i;
  }
  EXPECT_GT(Position().x, 10);  // walked on through it
}

TEST_F(SwimTest, JumpingOutNeedsAFreshPressAtTheSurfacePitchedBelowTheAngle) {
  Pool();
  Player({0, 1.5f, -2.5f}, 0, true);
  Input::SimulateButtonDown("Jump");  // held since before the dive
  ASSERT_TRUE(FramesUntil([&] { return player->inWater; }, 100));
  Input::SimulateButtonUp("Jump");
  ASSERT_TRUE(FramesUntil([&] { return player->atWaterSurface; }, 100));
  Input::SimulateButtonDown("Jump");
  Frames(30);  // rising along the pitched body does not count
  Input::SimulateButtonUp("Jump");
  ASSERT_TRUE(FramesUntil([&] { return player->atWaterSurface; }, 200));
  Frames(20);
  // Idle pitch is held at 40 or more: a press does not jump out.
  ASSERT_GE(player->yDeg, 39);
  Tap("Jump");
  Frames(3);
  EXPECT_TRUE(player->inWater);
  // Pitched upright below 39: a fresh press jumps out.
  Input::SimulateAxis("Vertical", -1);
  ASSERT_TRUE(FramesUntil([&] { return player->yDeg < 30 && player->atWaterSurface; }, 200));
  Frames(1);
  Tap("Jump");
  ASSERT_TRUE(FramesUntil([&] { return !player->inWater; }, 5));
  EXPECT_TRUE(player->inJump);
  EXPECT_GT(player->moveVelocity.y, 0);
}

TEST_F(SwimTest, LeavingAtTheSurfaceWithAnEmptyJumpListStartsNoJump) {
  DropIn();
  ASSERT_TRUE(FramesUntil([&] { return player->atWaterSurface; }, 100));
  player->jumping.numberAndHeightOfJumps.clear();
  Frames(1);
  player->swimming.allowSwimming = false;  // leaves at once, at the surface
  Frames(2);
  EXPECT_FALSE(player->inWater);
  EXPECT_FALSE(player->inJump);
}

TEST_F(SwimTest, ASplashOncePerTouchNotInTheFirstTwoStepsAtTheWorldPositionUnderAParent) {
  int splashes = 0;
  Vector3 where;
  const PrefabRef splash = MakePrefab("Splash", [&](Scene& s) {
    ++splashes;
    return s.CreateGameObject("Splash");
  });
  auto setUp = [&](Vector3 feet) {
    Rebuild();
    splashes = 0;
    Pool({20, 0, 0});
    // The character hangs under a moved parent: local and world positions differ.
    GameObject* holder = scene->CreateGameObject("Holder");
    holder->GetTransform().SetPosition({10, 0, 0});
    Player(feet, 0, true);
    player->GetTransform().SetParent(&holder->GetTransform());
    player->swimming.splashEffect = splash;
  };
  // Starting in the water: nothing in the first two steps.
  setUp({20, -0.5f, -2.5f});
  Frames(2);
  EXPECT_EQ(splashes, 0);
  // Dropped in: exactly one, at the body's world x and z on the water.
  setUp({20, 1.5f, -2.5f});
  Frames(150);
  ASSERT_EQ(splashes, 1);
  const GameObject* s = scene->Find("Splash");
  ASSERT_NE(s, nullptr);
  where = s->GetTransform().Position();
  EXPECT_NEAR(where.x, 20, 1e-3f);
  EXPECT_NEAR(where.z, -2.5f, 1e-3f);
  EXPECT_NEAR(where.y, 0.05f, 0.02f);
}

TEST(SwimTables, ClampAngle) {
  struct Case {
    float angle, lower, upper, expected;
  };
  const Case cases[] = {
      {50, 10, 160, 50},
      {5, 10, 160, 10},
      {170, 10, 160, 160},
      {-370, -20, 20, -10},
      {370, -20, 20, 10},
      {-730, -400, 400, -370},
      {0, 40, -50, 40},    // lower above upper: below
                           // the lower bound gives it
      {45, 40, -50, -50},  // and anything else the upper one
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(PlayerController::ClampAngle(c.angle, c.lower, c.upper), c.expected)
        << c.angle << " in [" << c.lower << ", " << c.upper << "]";
  }
}

class SwimInputTest : public KitSceneTest {};

TEST_F(SwimInputTest, MixTable) {
  struct Case {
    float h, v, side, forward;
  };
  const Case cases[] = {
      {1, 0, 1, 0},       {0, 1, 0, 1},  {1, 1, 0.5f, 0.5f}, {0, 0, 0, 0},
      {0.5f, 0, 0.5f, 0}, {-1, 0, 0, 0},  // against the last direction: held at 0 for the step that
                                          // turns it
  };
  Player({0, 0.1f, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "H " << c.h << ", V " << c.v);
    Input::SimulateAxis("Horizontal", c.h);
    Input::SimulateAxis("Vertical", c.v);
    player->swimLastHorizontalRight = player->swimLastVerticalUp = true;
    player->MixSwimmingInput();
    EXPECT_FLOAT_EQ(player->swimHorizontalInput, c.side);
    EXPECT_FLOAT_EQ(player->swimVerticalInput, c.forward);
  }
}

TEST_F(SwimInputTest, PitchRangesWithAndWithoutVerticalInput) {
  Player({0, 0.1f, 0});
  Frames(1);
  struct Case {
    float v, start, expectedMin, expectedMax;
  };
  // Held vertical input: [10, 160]; idle: eased into [40, 130].
  for (const Case& c :
       {Case{1, 300, 10, 160}, Case{1, -20, 10, 160}, Case{0, 170, 40, 130}, Case{0, 0, 40, 130}}) {
    Input::SimulateAxis("Vertical", c.v);
    player->yDeg = c.start;
    for (int i = 0; i < 200; ++i) player->RotateWhileSwimming();
    EXPECT_GE(player->yDeg, c.expectedMin - 1e-3f) << c.start;
    EXPECT_LE(player->yDeg, c.expectedMax + 1e-3f) << c.start;
  }
  Input::SimulateAxis("Vertical", 1);
  player->yDeg = 200;  // reflected to 160, then clamped
  player->RotateWhileSwimming();
  EXPECT_FLOAT_EQ(player->yDeg, 160);
}

}  // namespace
}  // namespace kit_test
