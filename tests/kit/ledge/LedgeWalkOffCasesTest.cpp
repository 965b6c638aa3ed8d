// The walk-off detection's cases on L3 with the character standing still just short of the edge
// (its PlayerController switched off, so that nothing moves it and its climbing fields stay as
// the test sets them): the side cases found by small posts under the edge, the filters, the room
// check of the straight-back case; then the turn's linear path, its moving parent and a ledge jump
// of a body without any collider.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LedgeFixture.h"

namespace ledge_test {
namespace {

using engine::Quaternion;

constexpr float kEdge = 1.5f;    // L3's edge (+z)
constexpr float kStand = 1.35f;  // feet: the ground rays still hit, the drop probes miss

// A post crossing the outward probe a(level) of one side, below the edge. The probes run from
// feet + (0, -y, 0.1925) to feet + (s x 0.1925, -y, 0.385) with y = 0.1, 0.5, 1 for the levels.
struct Post {
  float side;  // -1 left, +1 right
  int level;   // 1..3
  std::string tag = "Untagged";
};

class WalkOffCaseTest : public LedgeTest {
 public:
  void Stand(const std::vector<Post>& posts = {}) {
    Area("L3");
    for (const Post& p : posts) {
      static constexpr float kDown[3] = {0.1f, 0.5f, 1.0f};
      content::KitFixtures::Box(
          Scene(), {.name = "Post",
                    .center = {p.side * 0.0963f, -kDown[p.level - 1], kStand + 0.2888f},
                    .size = {0.06f, 0.06f, 0.06f},
                    .tag = p.tag});
    }
    Character({0, 0, kStand});
    controller->SetEnabled(false);
  }
};

enum class Case { None, Left, Right, Straight };

Case Chosen(const LedgeClimbController& l) {
  if (!l.turnBack) return Case::None;
  if (l.grabBackLeft) return Case::Left;
  if (l.grabBackRight) return Case::Right;
  return l.grabBackStraight ? Case::Straight : Case::None;
}

TEST_F(WalkOffCaseTest, SideCasesComeFirstAndTheFiltersDropWhatTheyIgnore) {
  struct Row {
    const char* name;
    std::vector<Post> posts;
    bool climbableTag = false;  // the player controller climbs objects tagged "Climb"
    bool fifthTest = false;
    Case expected;
    float grabX;  // the grab-back point's x (the side cases probe the other side)
  };
  const float side = 0.4f * 0.77f;
  const std::vector<Row> rows = {
      {"nothing under the edge: the face behind", {}, false, false, Case::Straight, 0},
      {"a post on the left, level 1", {{-1, 1}}, false, false, Case::Left, side},
      {"a post on the right, level 1", {{1, 1}}, false, false, Case::Right, -side},
      {"posts on both sides: left first", {{-1, 1}, {1, 1}}, false, false, Case::Left, side},
      {"level 2", {{-1, 2}}, false, false, Case::Left, side},
      {"level 3", {{1, 3}}, false, false, Case::Right, -side},
      {"a post the player controller climbs is ignored",
       {{-1, 1, "Climb"}},
       true,
       false,
       Case::Straight,
       0},
      {"while the player controller turns back itself every hit is ignored",
       {{-1, 1}},
       false,
       true,
       Case::None,
       0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Rebuild();
    Stand(r.posts);
    if (r.climbableTag) controller->climbableTag2 = "Climb";
    controller->fifthTest = r.fifthTest;
    Stick(0, 0.2f);
    Step();
    ASSERT_EQ(Chosen(*ledge), r.expected);
    if (r.expected == Case::None) {
      EXPECT_FALSE(ledge->grabBackLeft || ledge->grabBackRight || ledge->grabBackStraight);
      continue;
    }
    // The ledge top hit behind the feet, 1.15 x height below it and one scaled length ahead.
    const float back = r.expected == Case::Straight ? 0.77f / 2 : 0.77f / 3;
    EXPECT_NEAR(ledge->grabBackPoint.x, r.grabX, 1e-4f);
    EXPECT_NEAR(ledge->grabBackPoint.y, -1.15f, 1e-4f);
    EXPECT_NEAR(ledge->grabBackPoint.z, kStand - back + 0.77f, 1e-4f);
    EXPECT_FALSE(ledge->canGrabBackOn);
    // The face behind is the wall to turn to.
    EXPECT_EQ(ledge->backHit, Vector3(0, 0, -1));
  }
}

// What stops a found case from becoming a turn: a floor too close under the straight-back wall
// clears every case flag; a ledge top steeper than the limit under every grab-back probe leaves
// the flags as they were (a top exactly at the limit still counts).
TEST_F(WalkOffCaseTest, NoRoomClearsTheCaseAndNoGrabBackPointKeepsIt) {
  // A shelf under the edge, where the room check looks (0.22 out from the face), clear of the
  // drop probes at 0.19 and 0.51 ahead of the feet.
  Stand();
  Box("Shelf", {0, -1.3f, kEdge + 0.22f}, {2, 0.2f, 0.1f});
  ledge->grabBackRight = true;
  Stick(0, 0.2f);
  Step();
  EXPECT_FALSE(ledge->turnBack);
  EXPECT_FALSE(ledge->grabBackLeft || ledge->grabBackRight || ledge->grabBackStraight);

  // A flat top is exactly at a limit of 0, which still counts; below it, nothing does.
  Rebuild();
  Stand({{-1, 1}});
  ledge->ledgeAngleLimit = 0;
  Stick(0, 0.2f);
  Step();
  EXPECT_TRUE(ledge->turnBack);
  EXPECT_TRUE(ledge->grabBackLeft);

  Rebuild();
  Stand({{-1, 1}});
  ledge->ledgeAngleLimit = -1;
  ledge->grabBackRight = true;
  ledge->grabBackStraight = false;
  Stick(0, 0.2f);
  Step();
  EXPECT_FALSE(ledge->turnBack);
  EXPECT_TRUE(ledge->grabBackRight) << "kept";
  EXPECT_FALSE(ledge->grabBackLeft);
}

// The wall to turn to must slope at least 45 degrees: a slab tilted 46 degrees across the
// back-wall rays (in front of the face, where the rays meet it first) gives the turn its
// direction, one tilted 44 degrees is no wall and the character turns to face its own back.
TEST_F(WalkOffCaseTest, TheWallToTurnToIsSteepFromFortyFiveDegrees) {
  for (const float tilt : {44.0f, 46.0f}) {
    SCOPED_TRACE(tilt);
    Rebuild();
    Stand();
    // Its top faces up and towards +z, across the rays at 0.1 below the feet; clear of the drop
    // probes at 0.19 and 0.51 ahead of the feet.
    Box("Slab", {0, -0.1f, kStand + 0.35f}, {1, 0.02f, 0.2f}, {tilt, 0, 0});
    Stick(0, 0.2f);
    Step();
    ASSERT_TRUE(ledge->turnBack) << "a case was found";
    if (tilt < 45) {
      EXPECT_EQ(ledge->backHit, Vector3::Zero());
    } else {
      const float rad = tilt * 3.14159265f / 180;
      EXPECT_LT(Vector3::Distance(ledge->backHit, {0, -std::cos(rad), -std::sin(rad)}), 1e-4f);
    }
  }
}

// Each move step of the turn takes the character a fifth of the way (step time x 10) along the
// straight line to the hang point, with either mover; a slerp of the two positions would swing it
// round the world origin, which lies just behind L3's edge. The body is kinematic, so that only the
// turn moves it (its capsule cuts the edge on the way down).
TEST_F(WalkOffCaseTest, TheTurnMovesStraightToTheHangPoint) {
  for (const Mover mover : {Mover::Capsule, Mover::Body}) {
    SCOPED_TRACE(mover == Mover::Capsule ? "capsule" : "body");
    Rebuild();
    Area("L3");
    Character({0, 0, kStand}, mover);
    controller->SetEnabled(false);
    if (body) body->SetIsKinematic(true);
    Stick(0, 0.2f);
    int steps = 0;
    float worst = 0;
    Vector3 before = Pos();
    while (steps < 40) {
      Step();
      ++steps;
      if (!ledge->turnBack) break;
      // The goal of this step: the hang height may have been refined earlier in the step.
      const Vector3 goal{ledge->turnBackHangPoint.x, ledge->hangY + ledge->paddedOnLedgeHeight / 10,
                         ledge->turnBackHangPoint.z};
      const Vector3 expected = before + (goal - before) * (kStep * 10);
      worst = std::max(worst, Vector3::Distance(Pos(), expected));
      before = Pos();
    }
    EXPECT_GT(steps, 5);
    EXPECT_LT(worst, 1e-4f);
    EXPECT_TRUE(ledge->grabbedOn);
  }
}

// A parent that moves and turns during the turn carries the hang point, the hang height and the
// target rotation with it, from the step in which it was first seen.
TEST_F(WalkOffCaseTest, AMovingParentCarriesTheTurn) {
  Stand();
  Stick(0, 0.2f);
  Step();
  ASSERT_TRUE(ledge->turnBack);
  engine::GameObject* carrier = Scene().CreateGameObject("Carrier");
  player->GetTransform().SetParent(&carrier->GetTransform(), true);
  Step();
  ASSERT_TRUE(ledge->turnBack);
  ASSERT_TRUE(ledge->turnBackParentCaptured);
  const Vector3 point = ledge->turnBackHangPointAtCapture;
  const float hang = ledge->hangHeightAtCapture;
  const Quaternion rotation = ledge->turnBackRotationAtCapture;
  const Vector3 moved{0.3f, 0.1f, -0.2f};
  carrier->GetTransform().SetPosition(moved);
  carrier->GetTransform().SetRotation(Quaternion::Euler(0, 20, 0));
  Step();
  ASSERT_TRUE(ledge->turnBack);
  EXPECT_LT(Vector3::Distance(ledge->turnBackHangPoint, point + moved), 1e-5f);
  EXPECT_NEAR(ledge->hangY, hang + moved.y, 1e-5f);
  EXPECT_LT(Quaternion::Angle(ledge->turnBackRotation, rotation * Quaternion::Euler(0, 20, 0)),
            0.01f);
}

// A body without any collider has no ground check origin: nothing is below it, so a ledge jump
// flies instead of ending on the floor under it.
TEST_F(WalkOffCaseTest, ABodyWithoutColliderFliesItsLedgeJump) {
  Box("Floor", {0, -0.5f, 0}, {12, 1, 12});
  player = Scene().CreateGameObject("Player");
  player->GetTransform().SetPosition({0, 0.2f, 0});
  player->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
  ledge = player->AddComponent<LedgeClimbController>();
  FrameWithoutStep();
  ledge->ledgeJumpVelocity = {0, 7, 2};
  Step(4);
  EXPECT_TRUE(ledge->ledgeJumpAirborne);
  EXPECT_NE(ledge->ledgeJumpVelocity, Vector3::Zero());
  EXPECT_FALSE(ledge->currentStatesOfVariables.grounded);
  Step(5);
  EXPECT_GT(Pos().y, 0.4f);
  EXPECT_GT(Pos().z, 0.1f);
}

}  // namespace
}  // namespace ledge_test
