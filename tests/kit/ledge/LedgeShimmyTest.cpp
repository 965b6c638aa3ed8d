// Moving along a ledge: bursts at hang height, a stall and where it is put, the corner and
// side-wall flags, the turn latch, stopping at a blocked end, at a steep side and over ground
// under one side (with the push away from it), and turning round an outer and an inner corner.
#include <algorithm>
#include <cmath>

#include "LedgeFixture.h"

namespace ledge_test {
namespace {

class ShimmyTest : public LedgeTest {
 public:
  // Hangs from L2 (or the pieces already placed) at x, the stick let go.
  void HangAt(float x, bool area = true) {
    if (area) Area("L2");
    Character({x, 0.35f, 0});
    ASSERT_TRUE(FallAndGrab());
    Step(3);
  }
  // A plain ledge over a deep pit, its face kFace ahead of the spawn and its top at kTop.
  engine::GameObject* PlainLedge() {
    Box("Pit", {0, -3.5f, 0}, {12, 1, 12});
    return Box("Ledge", {0, (kTop - 3) / 2, kFace + 1}, {4, kTop + 3, 2});
  }
  // A low post on the plain ledge's face that the legs bump on when shimmying right.
  void Post() { Box("Post", {0.8f, -0.6f, 0.1f}, {0.2f, 0.6f, 0.2f}); }
  // Hangs from the plain ledge at the spawn and shimmies right until the post stalls the move.
  bool StallOnThePost() {
    PlainLedge();
    Post();
    HangAt(0, false);
    Stick(1, 0);
    return StepUntil([this] { return ledge->shimmyStalled; }, 40);
  }
};

TEST_F(ShimmyTest, MovesAlongInBurstsAtHangHeight) {
  HangAt(-0.4f);
  for (const float h : {1.0f, -1.0f}) {
    SCOPED_TRACE(h);
    const float x0 = Pos().x;
    float fastest = 0, slowestAfterFast = 10;
    Stick(h, 0);
    for (int i = 0; i < 40; ++i) {
      Step();
      ASSERT_TRUE(ledge->grabbedOn);
      EXPECT_NEAR(Pos().y, kHangY, 1e-3f);
      fastest = std::max(fastest, ledge->shimmySpeed);
      if (fastest > 2.9f) slowestAfterFast = std::min(slowestAfterFast, ledge->shimmySpeed);
    }
    Stick(0, 0);
    Step();
    EXPECT_GT((Pos().x - x0) * h, 0.4f);
    EXPECT_GT(fastest, 2.9f) << "a burst swells to near moveSpeed";
    EXPECT_LT(slowestAfterFast, 0.1f) << "and ebbs again while the stick is held";
    EXPECT_EQ(ledge->shimmySpeed, 0) << "no input, no speed";
  }
}

// A low post the legs bump on stops the shimmy while the side probes still allow it: the stall is
// seen, the wall in front measured (the face 0.35 ahead), and the stalled character is put back
// along the wall's normal at 0.07 / 0.2601^2 times that distance from the wall point, at its
// height. Shimmying free, no stall is seen.
TEST_F(ShimmyTest, StallIsSeenAndPlacedOffTheWallByItsMeasuredDistance) {
  for (const bool post : {true, false}) {
    SCOPED_TRACE(post);
    Rebuild();
    PlainLedge();
    if (post) Post();
    HangAt(0, false);
    Stick(1, 0);
    const bool stalled = StepUntil([this] { return ledge->shimmyStalled; }, 40);
    ASSERT_EQ(stalled, post);
    if (!post) continue;
    EXPECT_NEAR(ledge->stallWallDistance, kFace, 1e-3f);
    const float d = ledge->stallWallDistance;
    EXPECT_NEAR(Pos().z, kFace - d * 0.07f / (0.2601f * 0.2601f), 1e-4f);
    EXPECT_NEAR(Pos().y, kHangY, 1e-3f);
    EXPECT_TRUE(ledge->grabbedOn);
  }
}

// The wall in front is measured again during a stall only within 5 steps of a contact. Stalled
// against the post, the capsule is switched off: nothing moves or touches any more, the stall
// goes on, and a stale distance put in before each step is replaced (by the distance from the
// place the stall put the character at) only while fewer than 5 steps have passed since the post
// was last touched.
TEST_F(ShimmyTest, AStallMeasuresTheWallOnlyWithinFiveStepsOfAContact) {
  ASSERT_TRUE(StallOnThePost());
  player->GetComponent<engine::CharacterController>()->SetEnabled(false);
  const float stale = 0.4f, placed = kFace * 0.07f / (0.2601f * 0.2601f);
  int measured = 0, late = 0;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    ledge->stallWallDistance = stale;
    Step();
    ASSERT_TRUE(ledge->grabbedOn);
    ASSERT_TRUE(ledge->shimmyStalled);
    if (ledge->stepsSinceContact >= 5) {
      EXPECT_EQ(ledge->stallWallDistance, stale) << ledge->stepsSinceContact << " since contact";
      ++late;
    } else if (ledge->stallWallDistance != stale) {
      EXPECT_NEAR(ledge->stallWallDistance, placed, 1e-3f);
      ++measured;
    }
  }
  EXPECT_GE(measured, 2);
  EXPECT_GE(late, 5);
}

// The stall lasts while the body keeps its rotation from step to step, compared sign and all:
// the same rotation stored negated (-q, the same turn) reads as turned and ends the stall.
TEST_F(ShimmyTest, AStallEndsWhenTheRotationIsStoredNegated) {
  for (const bool negated : {false, true}) {
    SCOPED_TRACE(negated);
    Rebuild();
    ASSERT_TRUE(StallOnThePost());
    Step(2);
    ASSERT_TRUE(ledge->shimmyStalled);
    const engine::Quaternion q = player->GetTransform().Rotation();
    player->GetTransform().SetRotation(negated ? engine::Quaternion{-q.x, -q.y, -q.z, -q.w} : q);
    Step();
    EXPECT_EQ(ledge->shimmyStalled, !negated);
  }
}

// The four flags of the corner and side-wall probes, one scene each around a hang on a plain
// ledge; -1: not looked at. The side-wall flag follows the raw stick, not the smoothed one.
TEST_F(ShimmyTest, CornerAndSideWallFlags) {
  struct Case {
    const char* name;
    enum {
      kNone,
      kLowFrontRight,
      kLowFrontLeft,
      kOverhangOnly,
      kNearRightWall,
      kFarRightWall
    } scene;
    float smoothed, raw;
    int rightOnlyAbove, leftOnlyAbove, onlyHighAhead, sideCloser;
  };
  const Case cases[] = {
      {"plain face", Case::kNone, 0, 0, 1, 1, 0, 0},
      {"low box front right", Case::kLowFrontRight, 0, 0, 0, 1, -1, 0},
      {"low box front left", Case::kLowFrontLeft, 0, 0, 1, 0, -1, 0},
      {"a face only above the middle of the body", Case::kOverhangOnly, 0, 0, -1, -1, 1, 0},
      {"near side wall, raw stick toward it", Case::kNearRightWall, 0, 1, -1, -1, -1, 1},
      {"near side wall, smoothed stick only", Case::kNearRightWall, 1, 0, -1, -1, -1, 0},
      {"near side wall, raw stick away", Case::kNearRightWall, 0, -1, -1, -1, -1, 0},
      {"side wall beyond the face", Case::kFarRightWall, 0, 1, -1, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    engine::GameObject* block = PlainLedge();
    HangAt(0, false);
    switch (c.scene) {
      case Case::kNone:
        break;
      case Case::kLowFrontRight:
      case Case::kLowFrontLeft: {
        const float s = c.scene == Case::kLowFrontRight ? 1.0f : -1.0f;
        Box("Low", Pos() + Vector3{0.45f * s, 1, 0.2f}, {0.15f, 0.15f, 0.15f});
        break;
      }
      case Case::kOverhangOnly:  // the face from 0.75 up only
        block->GetComponent<engine::BoxCollider>()->SetEnabled(false);
        Box("Overhang", {0, (kTop + 0.75f) / 2, kFace + 1}, {4, kTop - 0.75f, 2});
        break;
      case Case::kNearRightWall:
      case Case::kFarRightWall:
        Box("Side", Pos() + Vector3{c.scene == Case::kNearRightWall ? 0.65f : 1.6f, 0.5f, 0},
            {0.4f, 4, 0.6f});
        break;
    }
    engine::Input::SimulateAxis("Horizontal", c.smoothed, c.raw);
    Step();
    const auto check = [](int want, bool got, const char* what) {
      if (want >= 0) {
        EXPECT_EQ(got, want == 1) << what;
      }
    };
    check(c.rightOnlyAbove, ledge->rightWallOnlyAbove, "rightWallOnlyAbove");
    check(c.leftOnlyAbove, ledge->leftWallOnlyAbove, "leftWallOnlyAbove");
    check(c.onlyHighAhead, ledge->onlyHighWallAhead, "onlyHighWallAhead");
    check(c.sideCloser, ledge->sideWallCloser, "sideWallCloser");
  }
}

// The turn latch of a side: set by a wall beside the hands with nothing flat on it, it holds when
// the wall goes (its probes then miss) and is released only by a flat hit, here the top of a
// block just beyond the wall.
TEST_F(ShimmyTest, TurnLatchIsReleasedOnlyByAFlatHit) {
  PlainLedge();
  HangAt(0, false);
  const float x = Pos().x;
  engine::GameObject* wall = Box("Wall", {x + 0.55f, 1, 0}, {0.3f, 4, 0.5f});
  Step();
  EXPECT_TRUE(ledge->rightTurnBlocked);
  EXPECT_FALSE(ledge->leftTurnBlocked);
  wall->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  Step(3);
  EXPECT_TRUE(ledge->rightTurnBlocked) << "latched";
  wall->GetComponent<engine::BoxCollider>()->SetEnabled(true);
  Box("FlatTop", {x + 1.11f, kTop - 1, 0}, {0.78f, 2, 0.5f});
  Step();
  EXPECT_FALSE(ledge->rightTurnBlocked);
}

TEST_F(ShimmyTest, StopsAtABlockedEnd) {
  PlainLedge();
  Box("EndWall", {1.25f, 1.5f, 0.5f}, {0.5f, 9, 2});  // from x = 1
  HangAt(0, false);
  Stick(1, 0);
  Step(120);
  EXPECT_TRUE(ledge->grabbedOn);
  EXPECT_LT(Pos().x, 1 - kRadius + 0.02f);
  EXPECT_GT(Pos().x, 0.3f);
  EXPECT_NEAR(Pos().y, kHangY, 1e-3f);
}

TEST_F(ShimmyTest, StopsAtASteepSide) {
  PlainLedge();
  // From x = 0.8 the top rises at 40 degrees.
  const float a = 40 * 3.14159265f / 180;
  Box("SteepTop",
      Vector3{0.8f, kTop, kFace + 1} + Vector3{std::cos(a), std::sin(a), 0} * 1.0f -
          Vector3{-std::sin(a), std::cos(a), 0} * 0.1f,
      {2, 0.2f, 2}, {0, 0, 40});
  HangAt(0, false);
  Stick(1, 0);
  Step(100);
  EXPECT_TRUE(ledge->grabbedOn);
  EXPECT_TRUE(ledge->rightSideSteep);
  EXPECT_FALSE(ledge->canMoveRight);
  EXPECT_GT(Pos().x, 0.2f);
  EXPECT_LT(Pos().x, 0.8f);
}

TEST_F(ShimmyTest, GroundUnderOneSideBlocksThatWay) {
  HangAt(-0.3f);  // L2's step starts at x = -1
  Stick(-1, 0);
  Step(100);
  EXPECT_TRUE(ledge->grabbedOn);
  EXPECT_TRUE(ledge->leftGroundNear);
  EXPECT_FALSE(ledge->canMoveLeft);
  EXPECT_TRUE(ledge->canMoveRight);
  const float stopped = Pos().x;
  EXPECT_GT(stopped, -1.0f);
  EXPECT_LT(stopped, -0.5f);
  Stick(1, 0);  // free to move back
  Step(20);
  EXPECT_GT(Pos().x, stopped + 0.2f);
}

TEST_F(ShimmyTest, GroundAppearingUnderOneSidePushesAwayATenth) {
  PlainLedge();
  HangAt(0, false);
  Stick(1, 0);  // last pushed right, far from any ground
  Step(2);
  Stick(0, 0);
  Step(2);
  const float x0 = Pos().x;
  // Close under the left side only (the left probes sit a quarter of the scaled width out).
  Box("Ground", {x0 - 0.1f - 1.5f, kHangY - 0.2f, 0}, {3, 0.05f, 0.6f});
  Step();
  EXPECT_NEAR(Pos().x - x0, 0.1f, 1e-4f);
  EXPECT_FALSE(ledge->canMoveLeft);
  Step();
  EXPECT_NEAR(Pos().x - x0, 0.1f, 1e-4f) << "clear of it after one push";
}

TEST_F(ShimmyTest, TurnsRoundTheOuterCornerAndKeepsHanging) {
  HangAt(1.2f);  // L2's right end is at x = 2
  Stick(1, 0);
  Step(150);
  Stick(0, 0);
  Step(30);
  EXPECT_TRUE(ledge->grabbedOn);
  EXPECT_NEAR(Yaw(), -90, 15) << "faces the side wall";
  EXPECT_GT(Pos().x, 2.0f);
  EXPECT_NEAR(Pos().y, kHangY, 0.01f);
}

// At an inside corner (a second block standing out toward the character from x = 1) the shimmy to
// the right turns to face that block's side (+x) and carries on along it, still hanging.
TEST_F(ShimmyTest, TurnsIntoTheInsideCornerAndKeepsHanging) {
  PlainLedge();
  Box("Side", {2, (kTop - 3) / 2, kFace - 1}, {2, kTop + 3, 4.7f});  // its face at x = 1
  HangAt(0, false);
  Stick(1, 0);
  Step(60);
  Stick(0, 0);
  Step(10);
  EXPECT_TRUE(ledge->grabbedOn);
  EXPECT_NEAR(Yaw(), 90, 5) << "faces the side block";
  EXPECT_NEAR(Pos().x, 1 - kRadius - 0.08f, 0.05f);
  EXPECT_LT(Pos().z, -0.5f) << "along its face";
  EXPECT_NEAR(Pos().y, kHangY, 0.01f);
}

}  // namespace
}  // namespace ledge_test
