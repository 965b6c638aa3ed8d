// The wall climber's distance keeping, climb animation, missing-script log lines and detector
// drawing.
#include <cmath>

#include "WallClimbFixture.h"
#include "kit/common/SwitchScripts.h"

namespace kit::test {
namespace {

using engine::Color;
using engine::Input;
using engine::Vector3;

class ExtrasTest : public WallClimbTest {
 protected:
  // The stick is still held at full when this returns, so a test that needs a resting climber has
  // to release it. A failed assertion here ends only the helper, not the test that called it.
  void ClimbWall(bool animated = false, float height = 3) {
    Floor();
    Wall(height);
    Character(BodyKind::Capsule, {}, animated);
    Stick(1);
    ASSERT_TRUE(StepUntilClimbing());
  }
};

// The two passes share one scene. The pass without the push comes first and must leave the climber
// exactly where it was, so the second starts from the same spot.
TEST_F(ExtrasTest, AStuckClimberIsPlacedBackAtAboutItsMeasuredDistance) {
  ClimbWall();
  Step(5);
  Stick(0);
  Step(5);
  for (bool push : {false, true}) {
    SCOPED_TRACE(push);
    // Stuck: climbing with input, unmoved since the last call, touched a moment ago.
    climber->pushAgainstWallIfPlayerIsStuck2 = push;
    climber->climbedOffFloor = true;
    climber->currentClimbSpeed = 1;
    climber->stepsWithoutContact = 0;
    climber->rotatingToSurface = false;
    climber->stuckAgainstSurface = false;
    climber->lastPosition = Pos();
    climber->lastRotation = player->GetTransform().Rotation();
    climber->climbVelocity = {0, 1, 0};  // it meant to climb
    Input::SimulateAxis("Vertical", 1);
    const Vector3 before = Pos();
    constexpr float kFace = 0.4f;
    // Called directly with no scene step in between, so any change of position comes from this
    // call and not from the walker or the physics.
    climber->AdjustPositionOnClimbableSurface();
    if (push) {
      const float measured = climber->surfaceDistance;
      EXPECT_NEAR(measured, kFace - before.z, 1e-3f);
      EXPECT_TRUE(climber->stuckAgainstSurface);
      // The climber ends slightly farther from the face than it measured: a measured 0.35 would
      // put it about 0.362 away. Only the distance changes, which is why the height below is
      // compared exactly.
      EXPECT_NEAR(kFace - Pos().z, 1.0347f * measured, 2e-3f);
      EXPECT_EQ(Pos().y, before.y);
    } else {
      EXPECT_EQ(Pos(), before);
      EXPECT_FALSE(climber->stuckAgainstSurface);
    }
    EXPECT_EQ(climber->lastRotation, player->GetTransform().Rotation());
  }
}

TEST_F(ExtrasTest, StrokesSwapTheLeadingArm) {
  // The wall must not run out during the loop: 120 steps of 0.02 s at a steady 4 m/s would climb
  // 9.6, below the 12 asked for here.
  ClimbWall(true, 12);
  std::vector<float> targets;
  for (int i = 0; i < 120; ++i) {
    Step();
    // Stores a target only when it differs from the last one, so 1, 1, 2, 2, 1 is kept as 1, 2, 1
    // and the size counts strokes instead of steps.
    if (targets.empty() || targets.back() != climber->armToClimbWithTarget)
      targets.push_back(climber->armToClimbWithTarget);
  }
  // Three entries mean the lead went to the other arm and came back. It is an assertion because
  // front() below needs a list that is not empty.
  ASSERT_GE(targets.size(), 3u) << "bursts start new strokes";
  for (size_t i = 0; i < targets.size(); ++i) {
    EXPECT_TRUE(targets[i] == 1 || targets[i] == 2);
    if (i > 0) {
      EXPECT_NE(targets[i], targets[i - 1]);
    }
  }
  EXPECT_EQ(targets.front(), 1) << "the first stroke leads with arm 1";
  // The animator's own value may be anywhere between the two arms at this moment, so only its
  // range is checked.
  const float arm = animator->GetFloat("armToClimbWith");
  EXPECT_GE(arm, 1);
  EXPECT_LE(arm, 2);
}

TEST_F(ExtrasTest, ThePullUpPlaysAtAQuarterOfItsSpeedThenAtOne) {
  Area("W2");
  Character(BodyKind::Capsule, {}, true);
  // A quarter of 6 is the 1.5 expected below, which cannot be mistaken for the normal speed of 1.
  climber->climbing[0].pullUpSpeed = 6;
  Stick(1);
  ASSERT_TRUE(StepUntilClimbing());
  ASSERT_TRUE(scene.StepUntil([this] { return climber->pullingUp; }, 80));
  // The wait ends as soon as the flag is seen, so one more step runs with the pull-up already
  // under way before the speed is read.
  Step();
  EXPECT_FLOAT_EQ(animator->Speed(), 1.5f);
  ASSERT_TRUE(scene.StepUntil([this] { return !climber->pullingUp; }, 60));
  Step();
  EXPECT_FLOAT_EQ(animator->Speed(), 1);
}

TEST_F(ExtrasTest, LettingGoReturnsToTheStartState) {
  ClimbWall(true);
  Step(5);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Climbing"));
  EXPECT_EQ(animator->GetFloat("climbState"), 1);
  // Released before the jump, because the let-go switches the walker back on and a held stick
  // would press the character into the wall again.
  Stick(0);
  Input::SimulateButtonDown("Jump");
  Step();
  Input::SimulateButtonUp("Jump");
  Step(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Movement"));
  EXPECT_EQ(animator->GetFloat("climbState"), 0);
  // The remembered hash covers the full path including the layer, while IsName above is asked for
  // the bare state name.
  EXPECT_EQ(climber->startStateHash, engine::Animator::StringToHash("Base Layer.Movement"));
}

TEST_F(ExtrasTest, AnAnimatorRemovedMidClimbIsNoLongerDriven) {
  ClimbWall(true);
  Step(3);
  scene.DestroyImmediate(animator);
  // The fixture's raw pointer would dangle after the destroy. The climber's own reference has to
  // turn empty by itself, which the last check looks at.
  animator = nullptr;
  Step(10);
  EXPECT_TRUE(climber->currentlyClimbingWall);
  EXPECT_FALSE(climber->animator);
}

TEST_F(ExtrasTest, NoBurstLengthClimbsSteadilyAtNormalAnimationSpeed) {
  ClimbWall(true);
  // Set after the grab, so the zero length arrives in the middle of a climb that began in bursts.
  climber->climbing[0].burstLength = 0;
  Step(10);
  EXPECT_EQ(climber->currentClimbSpeed, 4);
  EXPECT_EQ(animator->Speed(), 1);
  // A rate divided by a zero length would turn the position into infinity or NaN, and this catches
  // it before the height is compared.
  EXPECT_TRUE(std::isfinite(Pos().y));
  const float y = Pos().y;
  Step();
  EXPECT_NEAR(Pos().y - y, 4 * kStep, 1e-4f);
}

TEST_F(ExtrasTest, AMisspeltNameIsLoggedOncePerClimb) {
  Floor();
  Wall(3);
  Character();
  climber->climbing[0].scriptsToDisableOnGrab = std::vector<std::string>{"PlayerControler"};
  climber->climbing[0].scriptsToEnableOnGrab = std::vector<std::string>{"Collider"};
  // Starts capturing after the character is set up, so the exact line total below covers the
  // climbs alone.
  engine::LogCapture log;
  for (int climb = 1; climb <= 2; ++climb) {
    Stick(1);
    ASSERT_TRUE(StepUntilClimbing());
    // Holding on for ten more steps would multiply the lines if the lookup reported a missing name
    // on every step.
    Step(10);
    Stick(0);
    Input::SimulateButtonDown("Jump");
    Step();
    Input::SimulateButtonUp("Jump");
    // Outlasts the 15 steps after a let-go in which a grab is refused, so the second pass can take
    // hold again.
    Step(30);
    EXPECT_EQ(log.Count("<color=red>The script to disable on grab named: </color>"
                        "\"PlayerControler\"<color=red> was not found on the player</color>"),
              climb);
    EXPECT_EQ(log.Count(MissingScriptLine("enable", "grab", "Collider")), climb);
    // One line for each of the two lists per climb, so 2 after the first and 4 after the second;
    // an unrelated message would break the total.
    EXPECT_EQ(log.Lines().size(), 2u * climb);
  }
  // The misspelt list switched nothing off.
  EXPECT_TRUE(walker->Enabled());
}

// The colour counts are for a single entry. The setter is a plain function pointer, so the lambdas
// in the table cannot capture anything.
struct DrawCase {
  const char* name;
  void (*show)(WallClimbController_Standalone::Climbing&);
  int red;
  int cyan;
  int yellow;
};

class DrawTable : public WallClimbTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawTable, EachShowSettingDrawsItsDetectorsForEveryEntry) {
  const DrawCase& c = GetParam();
  Character();
  for (int entries = 1; entries <= 2; ++entries) {
    SCOPED_TRACE(entries);
    // Replaces the whole list with default entries, so no show setting survives from the pass
    // before.
    climber->climbing.assign(static_cast<size_t>(entries), {});
    for (auto& e : climber->climbing) c.show(e);
    engine::DebugDraw::Clear();
    climber->ComputeClimbingDetectorPositions();
    int red = 0, cyan = 0, yellow = 0, other = 0;
    for (const engine::DebugLine& l : engine::DebugDraw::Lines()) {
      if (l.color == Color::Red())
        ++red;
      else if (l.color == Color::Cyan())
        ++cyan;
      else if (l.color == Color::Yellow())
        ++yellow;
      else
        ++other;
    }
    // Each entry draws its own set: with two entries the ledge rays give 30 red and 6 yellow
    // lines.
    EXPECT_EQ(red, c.red * entries);
    EXPECT_EQ(cyan, c.cyan * entries);
    EXPECT_EQ(yellow, c.yellow * entries);
    EXPECT_EQ(other, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DrawTable,
    ::testing::Values(
        DrawCase{"ClimbingDetectors", [](auto& e) { e.showClimbingDetectors = true; }, 6, 0, 0},
        DrawCase{"EdgeDetectors", [](auto& e) { e.showEdgeOfObjectDetctors = true; }, 0, 16, 0},
        DrawCase{"WalkingOffLedgeRays",
                 [](auto& e) { e.walkingOffOfClimbableSurface.showWalkingOffLedgeRays = true; }, 15,
                 0, 3},
        DrawCase{"PullUpDetector", [](auto& e) { e.showPullUpDetector = true; }, 1, 0, 0},
        DrawCase{"None", [](auto&) {}, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallClimbTest, ClimbingSurfaceLinesStandWhereTheGrabProbesAre) {
  Character();
  auto& e = climber->climbing[0];
  e.showClimbingDetectors = true;
  e.climbingSurfaceDetectorsHeight = 0.18f;  // the column is one unit high
  e.climbingSurfaceDetectorsLength = 0.5f;   // and the lines one unit long
  engine::DebugDraw::Clear();
  climber->ComputeClimbingDetectorPositions();
  const auto& lines = engine::DebugDraw::Lines();
  // Must stop the test on a wrong count, since the loop below indexes six lines.
  ASSERT_EQ(lines.size(), 6u);
  const float heights[6] = {0.1875f, 0.375f, 0.5625f, 0.75f, 0.9375f, 1.125f};
  for (int i = 0; i < 6; ++i) {
    // The lines are 0.1875 apart and stand on a base of 0.2, so the lowest is at 0.3875 and the
    // highest at 1.325.
    EXPECT_NEAR(lines[i].start.y, 0.2f + heights[i], 1e-5f);
    // The character is not turned and faces +z, so a line's full length shows up in z alone.
    EXPECT_NEAR(lines[i].end.z - lines[i].start.z, 1, 1e-5f);
  }
}

}  // namespace
}  // namespace kit::test
