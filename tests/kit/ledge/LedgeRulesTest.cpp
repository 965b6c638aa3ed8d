// Rules of the hang on L1, L2 and small ledges built here: the animator parameters through a hang,
// a shimmy, a blocked side and a climb over; a contact completing an armed grab; the grab-back
// permission after a hang; letting go over a blocked space; the ledge tilt's sign and ease; the
// ledge jump's early-end ray.
#include <algorithm>
#include <cmath>

#include "LedgeFixture.h"
#include "engine/math/MathUtil.h"
#include "kit/common/KitConventions.h"

namespace ledge_test {
namespace {

class LedgeRulesTest : public LedgeTest {
 public:
  void HangOn(std::string_view area, float x = 0) {
    Area(area);
    Character({x, 0.35f, 0});
    ASSERT_TRUE(FallAndGrab());
    Step(3);
    ASSERT_TRUE(ledge->grabbedOn);
  }
  bool InState(std::string_view name) const {
    return animator->GetCurrentAnimatorStateInfo(0).IsName(name);
  }
  float Param(const char* name) const { return animator->GetFloat(name); }
};

// Falling against L1's face turned away from it, the character grabs and turns to face the wall
// (its normal -z), from either side.
TEST_F(LedgeRulesTest, GrabTurnsToFaceTheWallFromSeveralTurns) {
  for (const float yaw : {-40.0f, -15.0f, 0.0f, 15.0f, 40.0f}) {
    SCOPED_TRACE(yaw);
    Rebuild();
    Area("L1");
    Character({0, 0.35f, 0});
    player->GetTransform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    FrameWithoutStep();
    ASSERT_TRUE(FallAndGrab());
    Step(40);
    ASSERT_TRUE(ledge->grabbedOn);
    EXPECT_NEAR(Yaw(), 0, 0.5f);
    EXPECT_NE(ledge->turnMode, 0);
    EXPECT_NEAR(Pos().y, kHangY, 1e-3f);
  }
}

// "onLedge", "ledgeSpeed" and "ledgeState" through one episode; after the climb over the
// animation set-up takes the character out of "LedgeMovement" while "ledgeState" stays 3.
TEST_F(LedgeRulesTest, AnimatorParametersFollowTheHangTheShimmyAndTheClimbOver) {
  HangOn("L2", -0.4f);
  EXPECT_TRUE(animator->GetBool("onLedge"));
  EXPECT_TRUE(InState("LedgeMovement"));
  EXPECT_EQ(Param("ledgeState"), 0);
  EXPECT_EQ(Param("ledgeSpeed"), 0);
  EXPECT_EQ(Param("ledgeAngle"), ledge->ledgeTiltAngle);
  for (const float h : {1.0f, -1.0f}) {
    SCOPED_TRACE(h);
    Stick(h, 0);
    Step(3);
    EXPECT_EQ(Param("ledgeSpeed"), h);
    Stick(0, 0);
    Step();
    EXPECT_EQ(Param("ledgeSpeed"), 0);
  }
  engine::Input::SimulateAxis("Vertical", 1, 1);
  ASSERT_TRUE(StepUntil([this] { return ledge->climbingOver; }, 10));
  Stick(0, 0);
  Step();
  EXPECT_EQ(Param("ledgeState"), 3);
  EXPECT_FALSE(animator->GetBool("onLedge"));
  EXPECT_TRUE(InState("LedgeMovement"));
  EXPECT_NEAR(animator->Speed(), 4 * 0.25f * (ledge->paddedOnLedgeHeight / 19 + 1), 1e-5f);
  ASSERT_TRUE(StepUntil([this] { return !ledge->climbingOver; }, 60));
  Step(70);  // the climb's clip plays out
  EXPECT_FALSE(ledge->grabbedOn);
  EXPECT_EQ(Param("ledgeState"), 3) << "kept until the next hang";
  EXPECT_FALSE(InState("LedgeMovement"));
  EXPECT_TRUE(InState("Movement"));
  EXPECT_EQ(animator->Speed(), 1);
}

// Shimmying left on L2 until the step under its left end takes the left side away: from the
// first blocked step "ledgeSpeed" eases from -1 toward 0 by the step's time x S x 12 a step (S the
// shimmy factor, 1 / burstLength at the default moveSpeed 3) at animator speed 1, the shimmy speed
// dropped at once; pushing the free way shows 1 again at speed S.
TEST_F(LedgeRulesTest, LedgeSpeedEasesTowardZeroAgainstABlockedSide) {
  for (const float burst : {1.0f, 0.5f}) {
    SCOPED_TRACE(burst);
    Rebuild();
    Area("L2");
    Character({-0.3f, 0.35f, 0});
    ledge->movingDetectors.burstLength = burst;
    ASSERT_TRUE(FallAndGrab());
    Step(3);
    const float s = 1 / burst;
    const float rate = kStep * s * 12;
    Stick(-1, 0);
    float before = 0;
    for (int i = 0; i < 80 && ledge->canMoveLeft; ++i) {
      before = Param("ledgeSpeed");
      Step();
      if (ledge->canMoveLeft) {
        EXPECT_EQ(Param("ledgeSpeed"), -1);
        EXPECT_NEAR(animator->Speed(), s, 1e-6f);
      }
    }
    ASSERT_FALSE(ledge->canMoveLeft);
    ASSERT_EQ(before, -1);
    EXPECT_EQ(ledge->shimmySpeed, 0);
    float expected = engine::Lerp(-1.0f, 0, rate);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      EXPECT_FLOAT_EQ(Param("ledgeSpeed"), expected);
      EXPECT_EQ(animator->Speed(), 1);
      Step();
      ASSERT_FALSE(ledge->canMoveLeft);
      expected = engine::Lerp(expected, 0, rate);
    }
    Stick(1, 0);
    Step();
    EXPECT_EQ(Param("ledgeSpeed"), 1);
    EXPECT_NEAR(animator->Speed(), s, 1e-6f);
  }
}

// Grabbing back on after walking off L3's edge: "ledgeState" 1 or 2 by the wall's side angle and
// "onLedge" off, kept while the character hangs there; the first sideways push ends the grab-back
// animation: "onLedge" on, "ledgeState" 0.
TEST_F(LedgeRulesTest, AnimatorParametersOfTheGrabBackOn) {
  Area("L3");
  Character();
  Stick(0, 0.6f);
  ASSERT_TRUE(StepUntil([this] { return ledge->grabBackAnimStarted; }, 150));
  Stick(0, 0);
  EXPECT_TRUE(ledge->turnBack);
  const float state = ledge->turnBackWallAngle < 90 ? 1.0f : 2.0f;
  EXPECT_EQ(Param("ledgeState"), state);
  EXPECT_TRUE(InState("LedgeMovement"));
  ASSERT_TRUE(StepUntil([this] { return ledge->grabbedOn; }, 100));
  Step(5);
  EXPECT_EQ(Param("ledgeState"), state);
  EXPECT_FALSE(animator->GetBool("onLedge"));
  Stick(0.3f, 0);
  Step(2);
  EXPECT_FALSE(ledge->grabBackAnimStarted);
  EXPECT_TRUE(animator->GetBool("onLedge"));
  EXPECT_EQ(Param("ledgeState"), 0);
}

// A contact completes an armed grab only while a ledge is seen ahead: standing on flat ground,
// touching the floor every step, an armed grab stays armed.
TEST_F(LedgeRulesTest, ContactCompletesAnArmedGrabOnlyWithALedgeAhead) {
  Box("Floor", {0, -0.5f, 0}, {6, 1, 6});
  Character({0, 0, 0});
  Step(5);
  ASSERT_FALSE(ledge->ledgeDetected);
  ASSERT_FALSE(ledge->climbableTopCentre);
  ledge->pendingGrab = true;
  Step();
  EXPECT_EQ(ledge->stepsSinceContact, 0) << "the floor touched";
  EXPECT_FALSE(ledge->grabbedOn);
  EXPECT_TRUE(ledge->canGrabBackOn);
}

// A hang takes the grab-back permission away; once free again it is given back.
TEST_F(LedgeRulesTest, CanGrabBackOnIsGivenBackAfterTheHang) {
  HangOn("L1");
  EXPECT_FALSE(ledge->canGrabBackOn);
  engine::Input::SimulateButtonDown("Jump");
  Step();
  engine::Input::SimulateButtonUp("Jump");
  ASSERT_FALSE(ledge->grabbedOn);
  // Given back once no ledge is seen in reach, at the latest on the pit's floor.
  EXPECT_TRUE(StepUntil([this] { return ledge->canGrabBackOn; }, 100));
  EXPECT_FALSE(ledge->grabbedOn);
}

// Something in the space under the hanging feet blocks the hang: the character lets go with a
// push away from the wall. With the space clear it keeps hanging.
TEST_F(LedgeRulesTest, BlockedSpaceUnderTheFeetLetsGo) {
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    Rebuild();
    HangOn("L1");
    const Vector3 feet = Pos();
    if (blocked) Box("Under", feet + Vector3{0, -0.25f, 0}, {0.3f, 0.2f, 0.3f});
    Step();
    EXPECT_EQ(ledge->grabbedOn, !blocked);
    EXPECT_EQ(ledge->pushOffTime < 0.3f, blocked);
    Step(10);
    EXPECT_EQ(ledge->grabbedOn, !blocked);
  }
}

// A top rising to the right tilts positive, falling to the right negative; the hang snaps to the
// measure, later measures ease 12 % of the way a step (the step's time x 6).
TEST_F(LedgeRulesTest, LedgeTiltSignAndEase) {
  for (const float tilt : {15.0f, -15.0f}) {
    SCOPED_TRACE(tilt);
    Rebuild();
    Box("Pit", {0, -3.5f, 0}, {12, 1, 12});
    Box("Ledge", {0, (kTop - 3.3f) / 2, kFace + 1}, {4, kTop + 2.7f, 2});
    Box("SlopedTop", {0, kTop - 0.1f, kFace + 1}, {4, 0.2f, 2}, {0, 0, tilt});
    Character({0, 0.35f, 0});
    ASSERT_TRUE(FallAndGrab());
    Step(2);
    ASSERT_TRUE(ledge->grabbedOn);
    EXPECT_NEAR(ledge->ledgeTiltAngle, tilt, 0.5f);
    EXPECT_EQ(Param("ledgeAngle"), ledge->ledgeTiltAngle);
    const float measured = ledge->ledgeTiltAngle;
    ledge->snapLedgeTiltOnHang = false;
    ledge->ledgeTiltAngle = 0;
    Step();
    EXPECT_NEAR(ledge->ledgeTiltAngle, measured * 0.12f, 0.05f);
  }
}

// The jump off a ledge ends early only over ground, never over water, even with the water layer
// in collisionLayers: its downward ray leaves layer 4 out.
TEST_F(LedgeRulesTest, LedgeJumpEarlyEndRayLeavesWaterOut) {
  Area("L3");
  Character();
  // A mask of its own (layer 7 out) tells the climber's rays from the player controller's.
  ledge->collisionLayers =
      kit::WithoutLayer(kit::kMaskAllButCharacter, 7) | engine::LayerMask::Of(kit::kWaterLayer);
  ledge->walkingOffLedgeDetectors.allowJumpingOffLedges = true;
  engine::CastRecorder::SetEnabled(true);
  Stick(0, 1);
  // Straight down, length 1, from just above the feet (the jump-room lines start higher).
  int earlyEndRays = 0;
  for (int i = 0; i < 200 && !ledge->ledgeJumpAirborne; ++i) {
    engine::CastRecorder::Clear();
    Step();
    for (const engine::CastRecord& c : engine::CastRecorder::Records()) {
      const bool down1 = std::fabs(c.origin.y - c.end.y - 1) < 1e-4f &&
                         std::fabs(c.origin.x - c.end.x) < 1e-6f &&
                         std::fabs(c.origin.z - c.end.z) < 1e-6f;
      const float off = std::hypot(c.origin.x - Pos().x, c.origin.z - Pos().z);
      const bool low = c.origin.y - Pos().y < 0.3f;  // from 0.1 above the feet
      if (c.kind != engine::CastKind::Ray || !down1 || !low || off > 0.1f) continue;
      EXPECT_NE(c.layerMask, ledge->collisionLayers) << "the water layer is left out";
      if (c.layerMask == kit::WithoutLayer(ledge->collisionLayers, kit::kWaterLayer))
        ++earlyEndRays;
    }
  }
  ASSERT_TRUE(ledge->ledgeJumpAirborne);
  EXPECT_GT(earlyEndRays, 0);
}

// Let go of a ledge 0.8 m above a floor, a Jump press in the fall is kept for a jump on landing
// only once the climber gives the grab back (the ground probes near the floor): a press before
// that is dropped even though the landing comes within the 0.2 s buffer.
TEST_F(LedgeRulesTest, AJumpPressIsBufferedOnlyOnceTheGrabIsGivenBack) {
  struct Case {
    int framesAfterLettingGo;
    bool given;  // canGrabBackOn at the press
  };
  for (const Case c : {Case{5, false}, Case{10, true}}) {
    SCOPED_TRACE(c.framesAfterLettingGo);
    Rebuild();
    Box("Pit", {0, -3.5f, 0}, {12, 1, 12});
    Box("Ledge", {0, (kTop - 3.3f) / 2, kFace + 1}, {4, kTop + 2.7f, 2});
    Character({0, 0.35f, 0});
    controller->jumping.allowDoubleJump = false;  // the press is for the ground
    ASSERT_TRUE(FallAndGrab());
    Step(3);
    Box("Floor", Pos() + Vector3{0, -1.3f, -2}, {4, 1, 4});  // top 0.8 under the hanging feet
    Step(3);
    engine::Input::SimulateButtonDown("Jump");  // lets go
    Step();
    engine::Input::SimulateButtonUp("Jump");
    ASSERT_FALSE(ledge->grabbedOn);
    Step(c.framesAfterLettingGo);
    ASSERT_FALSE(controller->grounded.currentlyGrounded);
    EXPECT_EQ(ledge->canGrabBackOn, c.given);
    engine::Input::SimulateButtonDown("Jump");
    Step();
    engine::Input::SimulateButtonUp("Jump");
    int frames = 0;
    while (!controller->grounded.currentlyGrounded && frames < 40) {
      Step();
      ++frames;
    }
    ASSERT_LT(frames, 9);  // within the buffer
    Step(2);
    EXPECT_EQ(controller->inJump, c.given);
  }
}

}  // namespace
}  // namespace ledge_test
