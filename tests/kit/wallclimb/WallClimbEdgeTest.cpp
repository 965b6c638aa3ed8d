// The wall climber at the edges of a wall: the pull-up over the top, the stop below it, under a
// ceiling and at the sides, the inside corner, losing the wall, letting go, and grabbing back on
// after walking off the top of a block, centred on it.
#include <cmath>

#include "WallClimbFixture.h"

namespace kit::test {
namespace {

using engine::Input;
using engine::Quaternion;
using engine::Vector3;

class EdgeTest : public WallClimbTest {
 protected:
  // W2: a wall 2 high with a walkable top, its "Wall" face 0.4 in front.
  void LowWallWithTop(BodyKind kind = BodyKind::Capsule, std::string_view area = "W2") {
    Area(area);
    Character(kind);
  }
  void Grab() {
    Stick(1);
    ASSERT_TRUE(StepUntilClimbing());
  }
  bool PullUpEnded(int& steps, int maxSteps) {
    while (steps < maxSteps) {
      Step();
      ++steps;
      if (!climber->pullingUp && !climber->currentlyClimbingWall) return true;
    }
    return false;
  }
};

TEST_F(EdgeTest, HoldingUpPullsUpOntoTheTopAndHandsTheCharacterBack) {
  LowWallWithTop();
  Grab();
  ASSERT_TRUE(scene.StepUntil([this] { return climber->pullingUp; }, 60));
  int steps = 0;
  ASSERT_TRUE(PullUpEnded(steps, 51));
  Step(10);
  EXPECT_NEAR(Pos().y, 2, 0.15f) << "standing on the top";
  EXPECT_GT(Pos().z, 0.4f);
  EXPECT_FALSE(climber->currentlyClimbingWall);
  EXPECT_TRUE(walker->Enabled());
  EXPECT_TRUE(ledge->Enabled());
}

TEST_F(EdgeTest, AnUnreachableLandingEndsThePullUpByItsTimer) {
  LowWallWithTop(BodyKind::RigidBody);
  // A ceiling over the character's head: the rise cannot reach the top.
  Box("Ceiling", {0, 2.9f, 0}, {2, 0.2f, 0.7f});
  Grab();
  ASSERT_TRUE(scene.StepUntil([this] { return climber->pullingUp; }, 60));
  int steps = 0;
  ASSERT_TRUE(PullUpEnded(steps, 51));
  EXPECT_LT(Pos().y, 1.5f);
  Step(2);
  EXPECT_TRUE(body->UseGravity());
  EXPECT_TRUE(walker->Enabled());
}

TEST_F(EdgeTest, WithoutPullUpTheClimbStopsBelowTheTop) {
  LowWallWithTop();
  climber->climbing[0].pullUpAtTop = false;
  Grab();
  Step(80);
  EXPECT_TRUE(climber->currentlyClimbingWall);
  EXPECT_TRUE(climber->noSurfaceAbove);
  EXPECT_LT(Pos().y, 1);
  const float y = Pos().y;
  Step(10);
  EXPECT_NEAR(Pos().y, y, 0.01f);
}

// Under a ceiling over a climbable wall the climber stops once the line from its collider's centre
// to a sixth above its top meets the ceiling: with the head a sixth below it, not touching it.
TEST_F(EdgeTest, ACeilingStopsTheClimbASixthAboveTheHead) {
  Floor();
  Wall(5);
  constexpr float kCeiling = 3;
  Box("Ceiling", {0, kCeiling + 0.1f, -0.1f}, {2, 0.2f, 0.9f});  // over the character only
  Character();
  climber->climbing[0].moveInBursts = false;
  climber->climbing[0].climbMovementSpeed = 1;  // 0.02 a step
  Grab();
  ASSERT_TRUE(scene.StepUntil([this] { return climber->noSurfaceAbove; }, 200));
  Step(10);
  EXPECT_TRUE(climber->currentlyClimbingWall);
  const float gap = kCeiling - (Pos().y + kHeight);
  EXPECT_GT(gap, 1.0f / 6 - 0.03f);
  EXPECT_LE(gap, 1.0f / 6 + 1e-3f);
}

TEST_F(EdgeTest, StoppingAtTheSidesKeepsTheClimberOnTheWall) {
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    LowWallWithTop();
    climber->climbing[0].pullUpAtTop = false;
    Grab();
    Stick(0.3f, side);
    Step(200);
    EXPECT_TRUE(climber->currentlyClimbingWall);
    EXPECT_LT(std::fabs(Pos().x), 2);
    EXPECT_TRUE(side > 0 ? climber->noSurfaceOnRight : climber->noSurfaceOnLeft);
    Stick(0);
    for (engine::GameObject* go : std::vector<engine::GameObject*>(scene.Objects()))
      scene.DestroyImmediate(go);
  }
}

TEST_F(EdgeTest, AnUntaggedBoxContinuingTheWallIsASideEdge) {
  LowWallWithTop(BodyKind::Capsule, "W2-fence");
  climber->climbing[0].pullUpAtTop = false;
  Grab();
  Stick(0, 1);
  Step(100);
  EXPECT_TRUE(climber->noSurfaceOnRight);
  EXPECT_FALSE(climber->thirdTest);
  // Held at the edge, pressing on: it stays put and keeps its distance from the face.
  const Vector3 held = Pos();
  Step(50);
  EXPECT_TRUE(climber->currentlyClimbingWall);
  EXPECT_LT(Pos().x, 2);
  EXPECT_LT(Vector3::Distance(Pos(), held), 1e-3f);
}

TEST_F(EdgeTest, SidewaysIntoAnInsideCornerTurnsToTheSecondWall) {
  LowWallWithTop(BodyKind::Capsule, "W2-corner");
  // A thin skin lets the capsule's centre come within the side probes' third of a unit.
  capsule->SetSkinWidth(0.02f);
  Grab();
  Stick(0.5f);
  Step(5);
  Stick(0, 1);
  Step(120);
  EXPECT_TRUE(climber->currentlyClimbingWall);
  EXPECT_NEAR(player->GetTransform().EulerAngles().y, 90, 5);
  Stick(0);
}

TEST_F(EdgeTest, LosingTheWallEndsTheClimb) {
  // A wide wall: the grab check saw a surface across the front and lets go at once.
  LowWallWithTop();
  Grab();
  Stick(0);
  Step(5);
  scene.DestroyImmediate(scene.Find("Wall"));
  Step();
  EXPECT_FALSE(climber->currentlyClimbingWall);
}

TEST_F(EdgeTest, ANarrowWallIsLostOnceNothingHasBeenTouchedForFiveSteps) {
  Floor();
  Box("Post", {0, 3, 0.4f + 0.25f}, {0.3f, 6, 0.5f}, "Wall");
  Character();
  climber->climbing[0].stopAtSides = false;
  Grab();
  Step(15);  // up off the floor
  Stick(0);
  Step(10);
  ASSERT_TRUE(climber->currentlyClimbingWall);
  scene.DestroyImmediate(scene.Find("Post"));
  climber->stepsWithoutContact = 0;
  for (int i = 0; i < 3; ++i) {
    Step();
    EXPECT_TRUE(climber->currentlyClimbingWall) << climber->stepsWithoutContact;
  }
  Step(3);
  EXPECT_FALSE(climber->currentlyClimbingWall);
}

TEST_F(EdgeTest, JumpLetsGoAndGlidesAwayForFifteenSteps) {
  LowWallWithTop();
  climber->climbing[0].pullUpAtTop = false;
  Grab();
  Step(5);
  Stick(0);
  Input::SimulateButtonDown("Jump");
  Step();
  Input::SimulateButtonUp("Jump");
  EXPECT_FALSE(climber->currentlyClimbingWall);
  float z = Pos().z;
  for (int i = 1; i < 15; ++i) {
    Step();
    EXPECT_LT(Pos().z, z) << "still gliding back at step " << i;
    z = Pos().z;
  }
  Step(3);
  EXPECT_NEAR(Pos().z, z, 1e-4f) << "the glide is over";
}

TEST_F(EdgeTest, NoHoldIsTakenDuringTheGlideEvenAgainstTheWall) {
  LowWallWithTop();
  climber->climbing[0].pullUpAtTop = false;
  Grab();
  Step(5);
  // The stick stays towards the wall: the walker is back at once and presses into it.
  Input::SimulateButtonDown("Jump");
  Step();
  Input::SimulateButtonUp("Jump");
  for (int i = 1; i < 15; ++i) {
    Step();
    EXPECT_FALSE(climber->currentlyClimbingWall) << i;
  }
  EXPECT_TRUE(StepUntilClimbing(10));
}

class WalkOffTest : public WallClimbTest,
                    public ::testing::WithParamInterface<std::tuple<bool, Vector3>> {
 protected:
  // W3: a "Wall" block whose top is 2 above the floor, its edge 0.6 in front of the spawn.
  void Block() {
    Area("W3");
    Character(BodyKind::Capsule, {0, 2, 0});
  }
};

TEST_P(WalkOffTest, WalkingOffTheTopTurnsBackOntoTheFace) {
  const auto [snap, at] = GetParam();
  origin = at;
  Block();
  climber->climbing[0].snapToCenterOfObject = snap;
  Step(2);
  Stick(1);
  ASSERT_TRUE(scene.StepUntil([this] { return climber->turnBack; }, 60));
  int steps = 0;
  while (!climber->currentlyClimbingWall && steps < 40) {
    Step();
    ++steps;
  }
  EXPECT_TRUE(climber->currentlyClimbingWall);
  EXPECT_LE(steps, snap ? 11 : 25);
  const Vector3 f = player->GetTransform().Forward();
  EXPECT_NEAR(f.z, -1, 0.01f) << "facing the face, whose normal is +z";
  EXPECT_GT(Pos().z - origin.z, 0.5f) << "in front of the face";
  EXPECT_LT(Pos().y - origin.y, 1.5f) << "hanging below the top";
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkOffTest,
                         ::testing::Values(std::tuple{false, Vector3{}},
                                           std::tuple{true, Vector3{}},
                                           std::tuple{false, Vector3{100, 0, 100}}));

// Walking off the top 1 to the right of the block's centre with the snap on: the turn back is
// straight back (its target keeps the character's x), and from 0.1 into the turn the centring
// moves the character 13 x dt of its offset toward the block's centre each step, before the turn's
// own ease (a fifth of the way back to its target) in the same step. Once it climbs, 15 x dt.
TEST_F(WallClimbTest, TheTurnBackCentresAtThirteenAndTheClimbAtFifteen) {
  Area("W3");
  Character(BodyKind::Capsule, {1, 2, 0});
  climber->climbing[0].snapToCenterOfObject = true;
  Step(2);
  Stick(1);
  ASSERT_TRUE(scene.StepUntil([this] { return climber->turnBack; }, 60));
  const float x0 = Pos().x;
  ASSERT_NEAR(climber->grabBackOnPoint.x, x0, 1e-4f);
  float dx = 0;
  while (climber->turnBack && std::fabs(dx) < 1e-3f) {
    Step();
    dx = Pos().x - x0;
  }
  ASSERT_TRUE(climber->turnBack);
  const float offset = climber->offsetToSurfaceObject.x;
  EXPECT_NEAR(offset, -1, 1e-3f);
  EXPECT_NEAR(dx, offset * 13 * kStep * (1 - 10 * kStep), 1e-3f);
  ASSERT_TRUE(scene.StepUntil([this] { return climber->currentlyClimbingWall; }, 40));
  Stick(0);
  Step();
  const float x = Pos().x;
  Step();
  EXPECT_NEAR(Pos().x - x, climber->offsetToSurfaceObject.x * 15 * kStep, 1e-3f);
}

class FarPathTest : public WallClimbTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FarPathTest, ABodyTurnsBackOnTheSamePathFarFromTheOrigin) {
  // Two copies of W3, far apart, walked off at the same time by the same stick.
  struct Run {
    Vector3 at;
    WallClimbController_Standalone* climber;
    engine::GameObject* player;
    std::vector<Vector3> path;
  };
  Run runs[2] = {{Vector3{}, nullptr, nullptr, {}}, {Vector3{100, 0, -100}, nullptr, nullptr, {}}};
  for (Run& r : runs) {
    origin = r.at;
    Area("W3");
    r.climber = Character(BodyKind::RigidBody, {0, 2, 0});
    r.climber->climbing[0].snapToCenterOfObject = GetParam();
    r.player = player;
  }
  Stick(1);
  for (int s = 0; s < 60; ++s) {
    Step();
    for (Run& r : runs)
      if (r.climber->turnBack || r.climber->currentlyClimbingWall)
        r.path.push_back(r.player->GetTransform().Position() - r.at);
  }
  ASSERT_FALSE(runs[0].path.empty());
  ASSERT_EQ(runs[0].path.size(), runs[1].path.size());
  for (size_t s = 0; s < runs[0].path.size(); ++s)
    EXPECT_LT(Vector3::Distance(runs[0].path[s], runs[1].path[s]), 1e-3f) << s;
}

INSTANTIATE_TEST_SUITE_P(Snapping, FarPathTest, ::testing::Bool());

}  // namespace
}  // namespace kit::test
