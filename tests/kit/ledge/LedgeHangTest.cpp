// Hanging from a ledge: following a moving ledge and the riding checks, climbing over, letting go,
// the script report, the debug line sets and the state table.
#include <cmath>
#include <set>

#include "LedgeFixture.h"
#include "engine/physics/DebugDraw.h"

namespace ledge_test {
namespace {

using State = LedgeClimbController::LedgeState;

// --- moving ledge ---

class MovingLedgeTest : public LedgeTest {};

TEST_F(MovingLedgeTest, FollowsTheLedgeThenLetsGoWhenItLeaves) {
  Area("L4");
  Character({0, 0.35f, 0});
  ASSERT_TRUE(FallAndGrab());
  ASSERT_NE(player->GetTransform().Parent(), nullptr);
  engine::GameObject* platform = engine::GameObject::FindWithTag("Platform");
  ASSERT_NE(platform, nullptr);
  const float x0 = Pos().x, px0 = platform->GetTransform().Position().x;
  Step(50);
  ASSERT_TRUE(ledge->grabbedOn);
  const float moved = platform->GetTransform().Position().x - px0;
  EXPECT_GT(moved, 0.3f);
  EXPECT_NEAR(Pos().x - x0, moved, 0.02f);
  EXPECT_NEAR(Pos().y, kHangY, 1e-3f);

  const engine::Handle<engine::GameObject> connector = ledge->emptyObject;
  ASSERT_TRUE(connector.Get());
  platform->GetComponent<engine::BoxCollider>()->SetEnabled(false);  // the ledge leaves
  Step();
  EXPECT_FALSE(ledge->grabbedOn);
  Step(10);  // the player controller, back on, leaves the platform behind too
  EXPECT_FALSE(ledge->grabbedOn);
  EXPECT_TRUE(controller->Enabled());
  EXPECT_EQ(player->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(!connector.Get() || connector.Get()->IsDestroyed());
}

// The riding test's second line is A5, from A1's end straight down ahead of the hands: a small
// box of another tag anywhere on it above the ledge top (near A5's start, half way, just above the
// top) takes the rider off the platform (still hanging); one ahead of it and above, where neither
// line of the test runs, leaves it riding.
TEST_F(MovingLedgeTest, AnotherTagOnTheLedgeLinesDetachesTheRider) {
  struct Case {
    const char* name;
    float along;  // of A5's length above the top, from its start; < 0: ahead and above it
  };
  for (const Case c : {Case{"on A5 near its start", 0.05f}, Case{"on A5 half way down", 0.5f},
                       Case{"on A5 just above the top", 0.97f}, Case{"ahead and above", -1}}) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Area("L4");
    Character({0, 0.35f, 0});
    ASSERT_TRUE(FallAndGrab());
    Step(2);
    ASSERT_TRUE(ledge->emptyObject.Get());
    ASSERT_EQ(player->GetTransform().Parent(), &ledge->emptyObject.Get()->GetTransform());
    const LedgeClimbController& l = *ledge;
    const Vector3 hand = Pos() + l.ledgeDetectorOffset;
    Vector3 at;
    float size;
    if (c.along >= 0) {
      const Vector3 from =
          hand + l.scaledUp * 2.2f + l.scaledForward / 1.75f + l.surfaceLevelUpOffset;
      const Vector3 to = hand + l.scaledUp * 0.8f + l.scaledForward / 1.75f;
      ASSERT_GT(from.y, kTop + 0.3f);
      const float y = from.y - c.along * (from.y - kTop);
      at = Vector3::Lerp(from, to, (from.y - y) / (from.y - to.y));
      size = 0.03f;
    } else {
      at = hand + l.scaledUp * 2.15f + l.scaledForward / 1.25f;
      size = 0.08f;
    }
    // Left in place: the step that comes first carries the hands 1 cm along +x to it.
    Box("Other", at + Vector3{0.01f, 0, 0}, {size, size, size});
    Step();
    EXPECT_TRUE(ledge->grabbedOn);
    if (c.along >= 0) {
      EXPECT_EQ(player->GetTransform().Parent(), nullptr);
    } else {
      ASSERT_TRUE(ledge->emptyObject.Get());
      EXPECT_EQ(player->GetTransform().Parent(), &ledge->emptyObject.Get()->GetTransform());
    }
  }
}

// While riding: something crossing the body from its centre backwards lets go and detaches; a
// switch jump detaches without letting go.
TEST_F(MovingLedgeTest, BodyCrossedBehindLetsGoAndASwitchJumpOnlyDetaches) {
  for (const bool behind : {true, false}) {
    SCOPED_TRACE(behind ? "behind the body" : "switch jump");
    Rebuild();
    Area("L4");
    Character({0, 0.35f, 0});
    ASSERT_TRUE(FallAndGrab());
    Step(2);
    ASSERT_TRUE(ledge->emptyObject.Get());
    ASSERT_EQ(player->GetTransform().Parent(), &ledge->emptyObject.Get()->GetTransform());
    const engine::Handle<engine::GameObject> connector = ledge->emptyObject;
    if (behind) {
      Box("Behind", Pos() + Vector3{0.01f, kHeight / 2, -0.5f}, {0.3f, 0.1f, 0.1f});
    } else {
      Stick(-1, 0);
      FrameWithoutStep();
      ledge->moveInput = {-1, 0, 0};
      // One complete column 1 of the first set and nothing beyond it.
      ledge->flat[LedgeClimbController::kLeft] = {};
      ledge->surfaceFound[LedgeClimbController::kLeft] = {};
      ledge->flat[LedgeClimbController::kLeft][0][0] = true;
      ledge->possible[LedgeClimbController::kLeft][0][0] = true;
      ledge->target[LedgeClimbController::kLeft][0][0] = Pos() + Vector3{-3, 0, 0};
      ledge->ChooseLeftSwitchTarget();
      ASSERT_TRUE(ledge->ledgeSwitchInProgress);
      Stick(0, 0);
    }
    Step();
    EXPECT_EQ(player->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(!connector.Get() || connector.Get()->IsDestroyed());
    EXPECT_EQ(ledge->grabbedOn, !behind);
  }
}

// --- climbing over ---

class ClimbOverTest : public LedgeTest {
 public:
  // Hangs from L1 with the stick let go (so that the next push counts).
  void Hang(bool withDust = true) {
    Area("L1");
    Character({0, 0.35f, 0});
    if (withDust)
      ledge->dustEffect = engine::MakePrefab("Dust", [this](engine::Scene& s) {
        ++dusts;
        dust = s.CreateGameObject("Dust");
        dust->GetTransform().SetRotation(engine::Quaternion::Euler(0, 45, 0));
        return dust;
      });
    ASSERT_TRUE(FallAndGrab());
    Step(3);
  }
  int dusts = 0;
  engine::GameObject* dust = nullptr;
};

TEST_F(ClimbOverTest, RawVerticalHalfClimbsAndEndsOnTop) {
  Hang();
  engine::Input::SimulateAxis("Vertical", 0.49f, 0.49f);
  Step(5);
  EXPECT_FALSE(ledge->climbOverRequested);
  EXPECT_FALSE(ledge->climbingOver);
  engine::Input::SimulateAxis("Vertical", 0.5f, 0.5f);
  Step();
  EXPECT_TRUE(ledge->climbingOver);
  Stick(0, 0);
  ASSERT_TRUE(StepUntil([this] { return !ledge->climbingOver; }, 60));
  EXPECT_NEAR(Pos().y, kTop, 0.2f * kHeight);
  EXPECT_GT(Pos().z, kFace);
  EXPECT_FALSE(ledge->grabbedOn);
  EXPECT_TRUE(controller->Enabled());
  Step(5);
  ASSERT_EQ(dusts, 1);
  EXPECT_LT(Vector3::Distance(dust->GetTransform().Position(), Pos()), 0.2f);
  EXPECT_NEAR(dust->GetTransform().EulerAngles().y, 45, 0.01f) << "the template's own rotation";
}

TEST_F(ClimbOverTest, BlockedClimbTimesOutInItsFiftiethCall) {
  Hang(false);
  // A lid over the ledge top stops the forward leg.
  engine::Input::SimulateAxis("Vertical", 0.5f, 0.5f);
  Step();
  ASSERT_TRUE(ledge->climbingOver);
  Stick(0, 0);
  Box("Lid", {0, kTop + 0.1f, kFace + 0.3f}, {4, 0.05f, 0.6f});
  Box("Back", {0, 0.5f, -0.5f}, {4, 4, 0.2f});
  int calls = 1;
  while (ledge->climbingOver && calls < 100) {
    Step();
    ++calls;
  }
  EXPECT_EQ(calls, 50);
  EXPECT_FALSE(ledge->climbingOver);
  EXPECT_TRUE(controller->Enabled());
}

// --- letting go ---

class LetGoTest : public LedgeTest {
 public:
  void Hang(std::string_view area = "L1") {
    Area(area);
    Character({0, 0.35f, 0});
    ASSERT_TRUE(FallAndGrab());
    Step(3);
  }
};

TEST_F(LetGoTest, JumpReleasesWithFifteenStepsOfPushOff) {
  Hang();
  const Vector3 back = -player->GetTransform().Forward() * 0.5f;
  engine::Input::SimulateButtonDown("Jump");
  Step();
  engine::Input::SimulateButtonUp("Jump");
  EXPECT_FALSE(ledge->grabbedOn);
  EXPECT_TRUE(controller->Enabled());
  // The release set the push; its first step already eased it once.
  EXPECT_NEAR(ledge->pushOffTime, 0.02f, 1e-6f);
  EXPECT_LT(Vector3::Distance(ledge->pushOffVelocity.Normalized(), back.Normalized()), 1e-3f);
  int pushing = 1;
  while (ledge->pushOffTime < 0.3f) {
    Step();
    if (ledge->pushOffTime < 0.3f) ++pushing;
  }
  EXPECT_EQ(pushing, 15);
}

void RemoveLedge(LedgeTest& t) {
  for (engine::BoxCollider* box : t.Scene().FindObjectsOfType<engine::BoxCollider>())
    if (box->GetGameObject().Name() == "Ledge") box->SetEnabled(false);
}

TEST_F(LetGoTest, LostWallReleasesWithoutPush) {
  Hang();
  const float before = ledge->pushOffTime;
  RemoveLedge(*this);
  Stick(1, 0);  // the facing cases run on input: no wall to face
  ASSERT_TRUE(StepUntil([this] { return !ledge->grabbedOn; }, 5));
  EXPECT_TRUE(ledge->ledgeLost);
  EXPECT_EQ(ledge->turnMode, 0);
  EXPECT_GT(ledge->pushOffTime, before) << "no new push-off started";
  EXPECT_TRUE(controller->Enabled());
}

TEST_F(LetGoTest, NoWallAndNoSideMovementLetsGoWithTurnMode23) {
  Hang();
  RemoveLedge(*this);
  Box("Ground", {0, kHangY - 0.25f, 0}, {6, 0.1f, 6});  // close under both sides
  Stick(1, 0);
  Step();
  EXPECT_EQ(ledge->turnMode, 23);
  EXPECT_FALSE(ledge->grabbedOn);
  EXPECT_TRUE(controller->Enabled());
}

TEST_F(LetGoTest, JumpPressedInAFrameWithoutStepIsNotLost) {
  Hang();
  Scene().Settings().physicsStepsPerFrame = 0;
  engine::Input::SimulateButtonDown("Jump");
  Scene().Step();
  engine::Input::SimulateButtonUp("Jump");
  EXPECT_TRUE(ledge->grabbedOn);
  Scene().Settings().physicsStepsPerFrame = 1;
  Step();
  EXPECT_FALSE(ledge->grabbedOn);
}

// --- scripts ---

TEST_F(LetGoTest, MisspeltScriptLogsOneLinePerLedgeAction) {
  Area("L1");
  Character({0, 0.35f, 0});
  ledge->scriptsToDisableOnGrab = {"PlayerController", "PlayerControler"};
  const std::string line =
      "<color=red>The script to disable on grab named: </color>\"PlayerControler\"";
  ASSERT_TRUE(FallAndGrab());
  Step(20);
  EXPECT_EQ(LogLinesWith(line), 1) << "one for the whole hang, not one a step";
  engine::Input::SimulateButtonDown("Jump");
  Step();
  engine::Input::SimulateButtonUp("Jump");
  Step(20);
  EXPECT_EQ(LogLinesWith(line), 2) << "and one for letting go";
}

// --- debug lines ---

class DebugLinesTest : public LedgeTest {};

TEST_F(DebugLinesTest, ShowFlagsChooseTheSets) {
  Area("L1");
  Character({0, 0.35f, 0});
  const auto allOn = [this] {
    auto& l = *ledge;
    l.climbingDetectors.showClimbDetectionRays = l.climbingDetectors.showSurfaceLevelRays =
        l.climbingDetectors.showNonLedgeSurfaceDetectionRays = true;
    l.movingDetectors.showMovingRays = l.movingDetectors.showGroundRays = true;
    l.blockingDetectors.showRotationBlockingRays = l.blockingDetectors.showMovementBlockingRays =
        l.blockingDetectors.showAngleDetectionRays = true;
    l.walkingOffLedgeDetectors.showGrabBackOnToLedgesRays =
        l.walkingOffLedgeDetectors.showJumpOffLedgesRays = true;
  };
  const auto linesOfLayout = [this] {
    engine::DebugDraw::Clear();
    ledge->LayoutDetectors();
    return engine::DebugDraw::Count();
  };
  allOn();
  EXPECT_EQ(linesOfLayout(), 73);
  ledge->leftGroundNear = ledge->rightGroundNear = true;
  EXPECT_EQ(linesOfLayout(), 75);
  ledge->leftGroundNear = ledge->rightGroundNear = false;
  ledge->showMainRaysOnly = true;
  EXPECT_EQ(linesOfLayout(), 41) << "main sets forced on, the others suppressed";
  auto& l = *ledge;
  l.climbingDetectors.showClimbDetectionRays = l.movingDetectors.showMovingRays =
      l.movingDetectors.showGroundRays = l.walkingOffLedgeDetectors.showGrabBackOnToLedgesRays =
          false;
  EXPECT_EQ(linesOfLayout(), 41);
  l.showMainRaysOnly = false;
  EXPECT_EQ(linesOfLayout(), 0 + 3 + 3 + 12 + 8 + 4 + 2);
}

// --- the state table ---

class StateTableTest : public LedgeTest {};

// Every transition of the table is seen, from its state, while fixtures drive the character.
TEST_F(StateTableTest, DrivenTransitionsMatchTheTable) {
  std::set<std::pair<State, State>> seen;
  State last = State::Free;
  const auto watch = [&](float h) {
    const State now = ledge->State(h);
    if (now != last) seen.insert({last, now});
    last = now;
  };
  // Free -> armed -> hanging -> moving -> hanging -> climbing over -> free.
  // L2's ledge with its face a little farther than the capsule's skin: armed before touching.
  Box("Pit", {0, -3.5f, 0}, {12, 1, 12});
  Box("Ledge", {0, (kTop - 3) / 2, 0.42f + 1.5f}, {4, kTop + 3, 3});
  Character({0, 0.35f, 0});
  watch(0);
  Stick(0.1f, 0);
  for (int i = 0; i < 60 && !ledge->pendingGrab; ++i) {
    Step();
    watch(0);
  }
  Stick(0, 1);
  for (int i = 0; i < 60 && !ledge->grabbedOn; ++i) {
    Step();
    watch(0);
  }
  Stick(0, 0);
  Step(3);
  watch(0);
  Stick(1, 0);
  for (int i = 0; i < 20; ++i) {
    Step();
    watch(1);
  }
  Stick(0, 0);
  Step(30);
  watch(0);
  engine::Input::SimulateAxis("Vertical", 1, 1);
  for (int i = 0; i < 60; ++i) {
    Step();
    watch(0);
  }
  // Hanging again, then "Jump": pushed off.
  Rebuild();
  Area("L1");
  Character({0, 0.35f, 0});
  ASSERT_TRUE(FallAndGrab());
  Step(2);
  last = ledge->State();
  engine::Input::SimulateButtonDown("Jump");
  Step();
  engine::Input::SimulateButtonUp("Jump");
  watch(0);

  const auto& table = LedgeClimbController::Transitions();
  const auto listed = [&](State from, State to) {
    for (const auto& t : table)
      if (t.from == from && t.to == to) return true;
    return false;
  };
  for (const auto& [from, to] :
       std::vector<std::pair<State, State>>{{State::Free, State::GrabArmed},
                                            {State::GrabArmed, State::Hanging},
                                            {State::Hanging, State::Moving},
                                            {State::Hanging, State::ClimbingOver},
                                            {State::ClimbingOver, State::Free},
                                            {State::Hanging, State::PushedOff}}) {
    EXPECT_TRUE(seen.count({from, to}))
        << LedgeClimbController::StateName(from) << " -> " << LedgeClimbController::StateName(to);
    EXPECT_TRUE(listed(from, to));
  }
  // Nothing outside the table happened (moving back to hanging is leaving the input).
  for (const auto& [from, to] : seen) {
    const bool back = from == State::Moving && to == State::Hanging;
    const bool pushedEnds = from == State::PushedOff && to == State::Free;
    EXPECT_TRUE(listed(from, to) || back || pushedEnds)
        << LedgeClimbController::StateName(from) << " -> " << LedgeClimbController::StateName(to);
  }
}

}  // namespace
}  // namespace ledge_test
