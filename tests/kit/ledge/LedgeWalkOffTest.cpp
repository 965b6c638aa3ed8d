// Walking off L3's platform edge: the turn back to hang from the edge and its time bound, and the
// jump off instead with its flight settings and the grab scripts through its flight.
#include <cmath>

#include "LedgeFixture.h"

namespace ledge_test {
namespace {

class LedgeWalkOffTest : public LedgeTest {
 public:
  void Walk() {
    Area("L3");
    Character();
  }
};

TEST_F(LedgeWalkOffTest, WalkingOffTheEdgeTurnsBackAndHangsFacingTheFace) {
  Walk();
  Stick(0, 0.6f);
  ASSERT_TRUE(StepUntil([this] { return ledge->turnBack; }, 150));
  EXPECT_TRUE(ledge->grabBackStraight);
  EXPECT_FALSE(ledge->grabbedOn);
  Stick(0, 0);
  ASSERT_TRUE(StepUntil([this] { return ledge->grabbedOn; }, 100));
  Step(5);
  EXPECT_TRUE(ledge->grabbedOn);
  EXPECT_FALSE(ledge->turnBack);
  // Facing the face (-z), hanging just behind the edge at z = 1.5, below the top.
  EXPECT_NEAR(std::fabs(Yaw()), 180, 1);
  EXPECT_GT(Pos().z, 1.5f);
  EXPECT_LT(Pos().z, 1.5f + 0.6f);
  EXPECT_NEAR(Pos().y, ledge->hangY + ledge->paddedOnLedgeHeight / 10, 0.05f);
  EXPECT_LT(Pos().y, -0.8f);
  EXPECT_FALSE(controller->Enabled());
}

TEST_F(LedgeWalkOffTest, WithoutGrabbingBackTheTurnIsClearedInItsOwnStep) {
  Walk();
  ledge->walkingOffLedgeDetectors.allowGrabbingBackOnToLedges = false;
  Stick(0, 0.6f);
  bool everTurning = false;
  for (int i = 0; i < 150; ++i) {
    Step();
    everTurning = everTurning || ledge->turnBack || ledge->back2;
  }
  EXPECT_FALSE(everTurning);
  EXPECT_FALSE(ledge->grabbedOn);
}

TEST_F(LedgeWalkOffTest, FullStickJumpsOffAndLandsWithOneEffect) {
  Walk();
  int landings = 0;
  engine::Vector3 at;
  ledge->walkingOffLedgeDetectors.allowJumpingOffLedges = true;
  ledge->walkingOffLedgeDetectors.jumpLandingEffect =
      engine::MakePrefab("Landing", [&](engine::Scene& s) {
        ++landings;
        engine::GameObject* go = s.CreateGameObject("Landing");
        go->GetTransform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
        return go;
      });
  engine::GameObject* fx = nullptr;
  Stick(0, 1);
  ASSERT_TRUE(StepUntil([this] { return ledge->ledgeJumpAirborne; }, 150));
  EXPECT_FALSE(ledge->turnBack);
  Stick(0, 0);
  ASSERT_TRUE(StepUntil([&] { return landings > 0; }, 200));
  fx = engine::GameObject::Find("Landing");
  ASSERT_NE(fx, nullptr);
  at = fx->GetTransform().Position();
  EXPECT_NEAR(at.y - Pos().y, 0.05f, 1e-4f);
  EXPECT_NEAR(fx->GetTransform().EulerAngles().y, 30, 0.01f);
  EXPECT_NEAR(Pos().y, -3, 0.3f);
  EXPECT_GT(Pos().z, 1.5f);  // went off forwards, past the edge
  Step(50);
  EXPECT_EQ(landings, 1);
  EXPECT_FALSE(ledge->grabbedOn);
  EXPECT_FALSE(ledge->ledgeJumpAirborne);
}

// With disableScriptsWhileJumping the grab lists are applied through the jump off's flight (the
// PlayerController off in every airborne step), also in a flight without a hop that falls from
// its first step, and given back on landing; without it the PlayerController stays on
// throughout. Gravity on, so that the flight comes down.
TEST_F(LedgeWalkOffTest, GrabScriptsAreOffThroughTheFlightOnlyWithDisableScriptsWhileJumping) {
  struct Case {
    bool disable;
    float jumpHeight;  // 0: no hop, the flight falls from its first step
  };
  for (const Case c : {Case{false, 7}, Case{true, 7}, Case{true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.disable << " " << c.jumpHeight);
    const bool disable = c.disable;
    Rebuild();
    Walk();
    auto& w = ledge->walkingOffLedgeDetectors;
    w.allowJumpingOffLedges = true;
    w.disableScriptsWhileJumping = disable;
    w.useGravity = true;
    w.jumpHeight = c.jumpHeight;
    Stick(0, 1);
    ASSERT_TRUE(StepUntil([this] { return ledge->ledgeJumpAirborne; }, 150));
    int airborne = 0;
    for (int i = 0; i < 200 && ledge->ledgeJumpAirborne; ++i) {
      EXPECT_EQ(controller->Enabled(), !disable) << "airborne step " << airborne;
      ++airborne;
      Step();
      if (i == 10) Stick(0, 0);
    }
    ASSERT_FALSE(ledge->ledgeJumpAirborne);
    EXPECT_GT(airborne, 10);
    EXPECT_TRUE(ledge->currentStatesOfVariables.grounded);
    EXPECT_LT(Pos().y, -2.5f) << "on the pit floor";
    EXPECT_TRUE(controller->Enabled());
    Step(5);
    EXPECT_TRUE(controller->Enabled());
    EXPECT_FALSE(ledge->scriptListsApplied) << "free again";
  }
}

// The flight's settings: the horizontal speed eases toward 0 by jumpDecelerationRate x the step's
// time, gravity takes gravity x the step's time off the vertical speed only when useGravity is on.
TEST_F(LedgeWalkOffTest, LedgeJumpFlightFollowsItsSettings) {
  struct Case {
    bool useGravity;
    float gravity, deceleration, height, distance;
  };
  for (const Case c :
       {Case{false, 20, 4, 6, 2.5f}, Case{true, 20, 4, 7, 2}, Case{true, 5, 10, 5, 3}}) {
    SCOPED_TRACE(testing::Message() << c.useGravity << " " << c.gravity << " " << c.deceleration);
    Rebuild();
    Walk();
    auto& w = ledge->walkingOffLedgeDetectors;
    w.allowJumpingOffLedges = true;
    w.useGravity = c.useGravity;
    w.gravity = c.gravity;
    w.jumpDecelerationRate = c.deceleration;
    w.jumpHeight = c.height;
    w.jumpDistance = c.distance;
    Stick(0, 1);
    ASSERT_TRUE(StepUntil([this] { return ledge->ledgeJumpAirborne; }, 150));
    Stick(0, 0);
    int flights = 0;
    for (int i = 0; i < 8 && ledge->ledgeJumpAirborne; ++i) {
      const Vector3 v = ledge->ledgeJumpVelocity;
      Step();
      if (!ledge->ledgeJumpAirborne) break;
      const Vector3 n = ledge->ledgeJumpVelocity;
      const float keep = 1 - c.deceleration * kStep;
      EXPECT_NEAR(n.x, v.x * keep, 1e-4f);
      EXPECT_NEAR(n.z, v.z * keep, 1e-4f);
      EXPECT_NEAR(n.y, c.useGravity ? v.y - c.gravity * kStep : c.height, 1e-4f);
      ++flights;
    }
    EXPECT_GT(flights, 3);
  }
}

// The turn back ends within 0.3 of the hang point and 0.1 degree of its rotation, or with
// stayUpright after 25 move steps (0.5 s) at the latest. A rotation that leans back (as facing an
// undercut face would) cannot be reached upright: the turn ends at that bound, still upright.
TEST_F(LedgeWalkOffTest, TurnBackToALeaningRotationEndsAtItsBoundWithStayUpright) {
  Walk();
  Stick(0, 0.6f);
  ASSERT_TRUE(StepUntil([this] { return ledge->turnBack; }, 150));
  Stick(0, 0);
  ledge->turnBackRotation = engine::Quaternion::Euler(-30, 180, 0);
  int steps = 0;
  while (ledge->turnBack && steps < 100) {
    Step();
    ++steps;
  }
  ASSERT_FALSE(ledge->turnBack);
  EXPECT_TRUE(ledge->back2 || ledge->grabbedOn);
  EXPECT_GE(steps, 25);
  EXPECT_LE(steps, 26);
  EXPECT_NEAR(engine::Quaternion::Angle(player->GetTransform().Rotation(), ledge->turnBackRotation),
              30, 1);
  EXPECT_NEAR(player->GetTransform().EulerAngles().x, 0, 1e-3f);
}

}  // namespace
}  // namespace ledge_test
