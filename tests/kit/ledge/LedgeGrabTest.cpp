// Finding a ledge ahead and grabbing it: the detection flags and hang height for L1-like
// variants and under a steeper piece, the grab by contact with its snap and hand-over, and
// switching the climber off.
#include <cmath>
#include <functional>

#include "LedgeFixture.h"

namespace ledge_test {
namespace {

struct DetectionCase {
  const char* name;
  std::function<void(LedgeTest&)> build;
  bool detected;
  bool hangAtTop;      // hangY = top - 1.25; otherwise P.y - 1 (nothing found)
  float surfaceAngle;  // < 0: not checked
  bool climbableTopPossible;
};

class DetectionTest : public LedgeTest {};

TEST_F(DetectionTest, StaticCharacterOneFrameThenOneStep) {
  const auto block = [](LedgeTest& t, float top) {
    t.Box("Pit", {0, -3.5f, 0}, {12, 1, 12});
    t.Box("Ledge", {0, (top - 3) / 2, kFace + 1}, {4, top + 3, 2});
  };
  const std::vector<DetectionCase> cases = {
      {"top in range", [&](LedgeTest& t) { block(t, kTop); }, true, true, 0, true},
      {"30 degree top",
       [&](LedgeTest& t) {
         block(t, kTop - 0.3f);
         t.Box("Sloped", {0, kTop - 0.1f, kFace + 1}, {4, 0.2f, 2}, {0, 0, 30});
       },
       false, false, -1, true},
      {"ceiling in the headroom",
       [&](LedgeTest& t) {
         block(t, kTop);
         t.Box("Ceiling", {0, 1.4f, -0.6f}, {4, 0.1f, 1.8f});
       },
       false, false, -1, true},
      {"no geometry", [](LedgeTest&) {}, false, false, 90, true},
  };
  for (const DetectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    c.build(*this);
    Character();
    Step();
    EXPECT_EQ(ledge->ledgeDetected, c.detected);
    if (c.hangAtTop) {
      EXPECT_NEAR(ledge->hangY, kTop - 1.25f, 1e-4f);
    } else if (c.surfaceAngle == 90) {
      EXPECT_NEAR(ledge->hangY, Pos().y - 1, 0.02f);  // the step's own fall
    }
    if (c.surfaceAngle >= 0) {
      EXPECT_NEAR(ledge->ledgeSurfaceAngle, c.surfaceAngle, 0.01f);
    }
  }
}

TEST_F(DetectionTest, KneeHighStepWhileFreeGivesNoClimbableTop) {
  Box("Floor", {0, -0.5f, 0}, {12, 1, 12});
  Box("Step", {0, 0.2f, 0.6f}, {4, 0.4f, 0.6f});
  Character();
  Step();
  EXPECT_FALSE(ledge->climbableTopCentre);
  EXPECT_FALSE(ledge->climbableTopLeft);
  EXPECT_FALSE(ledge->climbableTopRight);
}

// A top in range whose A5 hit is level enough, while the ledge-top angle ray (straight down from
// above A5's start) meets a steeper piece first: the front test ends without touching what the
// step before found, neither the flag nor the hang height. Taken away, the top is found.
TEST_F(DetectionTest, ASteeperPieceUnderTheAngleRayKeepsTheLastFrontResult) {
  struct Case {
    const char* name;
    float topBefore;  // < 0: no ledge in the step before
  };
  for (const Case c : {Case{"nothing found before", -1}, Case{"a lower top found before", 1.1f}}) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Box("Floor", {0, -0.5f, 0}, {12, 1, 12});
    engine::GameObject* low =
        c.topBefore < 0 ? nullptr
                        : Box("Low", {0, c.topBefore / 2, kFace + 1}, {4, c.topBefore, 2});
    Character();
    Step();
    const bool detected = ledge->ledgeDetected;
    const float hangY = ledge->hangY;
    ASSERT_EQ(detected, c.topBefore >= 0);
    if (low) low->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    Box("Ledge", {0, kTop / 2, kFace + 1}, {4, kTop, 2});
    const LedgeClimbController& l = *ledge;
    const Vector3 hand = Pos() + l.ledgeDetectorOffset;
    const Vector3 ray =
        hand + l.scaledMovingDetectorsUp * 2 + l.scaledUp * 2.5f + l.scaledForward / 1.75f;
    const Vector3 a5 = hand + l.scaledUp * 2.2f + l.scaledForward / 1.75f + l.surfaceLevelUpOffset;
    ASSERT_GT(ray.y - a5.y, 0.15f);
    engine::GameObject* steep =
        Box("Steep", {ray.x, (ray.y + a5.y) / 2, ray.z}, {0.06f, 0.06f, 0.06f}, {45, 0, 0});
    Step();
    EXPECT_NEAR(ledge->ledgeSurfaceAngle, 45, 0.5f);
    EXPECT_EQ(ledge->ledgeDetected, detected);
    EXPECT_EQ(ledge->hangY, hangY);
    steep->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    Step();
    EXPECT_EQ(ledge->ledgeSurfaceAngle, 0);
    EXPECT_TRUE(ledge->ledgeDetected);
    EXPECT_NEAR(ledge->hangY, kTop - 1.25f, 1e-4f);
  }
}

class GrabTest : public LedgeTest {};

TEST_F(GrabTest, FallingWithStickForwardArmsThenContactGrabsAndSnaps) {
  Area("L1");
  Character({0, 0.35f, 0});
  Stick(0, 1);
  // The grab is armed in a step; a contact after it completes it.
  ASSERT_TRUE(StepUntil([this] { return ledge->pendingGrab || ledge->grabbedOn; }, 50));
  ASSERT_TRUE(StepUntil([this] { return ledge->grabbedOn; }, 50));
  EXPECT_TRUE(ledge->pendingGrab);
  Stick(0, 0);
  Step();
  EXPECT_NEAR(Pos().y, kHangY, 1e-3f);
  EXPECT_FALSE(ledge->pendingGrab);
  EXPECT_FALSE(controller->Enabled());
  EXPECT_TRUE(animator->GetBool("onLedge"));
  // It stays there.
  Step(20);
  EXPECT_TRUE(ledge->grabbedOn);
  EXPECT_NEAR(Pos().y, kHangY, 1e-3f);
}

TEST_F(GrabTest, SwitchingTheClimberOffGivesBackScriptsAndGravity) {
  Area("L1");
  Character({0, 0.35f, 0}, Mover::Body);
  ASSERT_TRUE(body->UseGravity());
  ASSERT_TRUE(FallAndGrab());
  ASSERT_FALSE(controller->Enabled());
  ASSERT_FALSE(body->UseGravity());
  ledge->SetEnabled(false);
  EXPECT_TRUE(controller->Enabled());
  EXPECT_TRUE(body->UseGravity());
  EXPECT_FALSE(ledge->grabbedOn);
}

}  // namespace
}  // namespace ledge_test
