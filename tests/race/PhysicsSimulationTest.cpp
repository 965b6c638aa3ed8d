// The jump-path tool: its test racer driven through the racer's own physics with the world
// stepped by hand, on small scenes built in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "RaceSceneFixture.h"
#include "engine/physics/Physics.h"
#include "race/BreakForce.h"
#include "race/CollisionCheck.h"
#include "race/PhysicsSimulation.h"
#include "race/PolePlatform.h"
#include "race/SlidePlatform.h"
#include "race/Swing.h"
#include "race/SwingControl.h"
#include "race/Trampoline.h"

namespace race_test {
namespace {

using engine::Vector3;

struct JumpPathTool : RaceScene {
  PhysicsSimulation* tool = nullptr;
  CollisionCheck* check = nullptr;
  Controller* racer = nullptr;

  // The test racer standing on the ground at x, and the tool; one frame starts them.
  void AddTool(float x = 0) {
    racer = AddRunner({x, kStandingY, 0}, "TestPlayer",
                      [](engine::GameObject& go) { go.AddComponent<CollisionCheck>(); });
    check = racer->GetComponent<CollisionCheck>();
    check->groundLayerMask = engine::LayerMask::Of(kGroundLayer);
    check->control = racer;
    tool = scene.CreateGameObject("tool")->AddComponent<PhysicsSimulation>();
    tool->testPlayer = check;
    scene.Step();
  }

  Vector3 At() const { return racer->GetTransform().Position(); }
  static float MaxY(const std::vector<Vector3>& path) {
    float y = -engine::kInfinity;
    for (const Vector3& p : path) y = std::max(y, p.y);
    return y;
  }
};

TEST_F(JumpPathTool, AJumpOnFlatGroundLastsTwiceTheRiseTimeAndComesBackDown) {
  AddTool();
  const Vector3 start = At();
  tool->JumpSimulation();
  const float rise = racer->GetJumpPower() / kRacerMass / racer->gravity;
  EXPECT_TRUE(tool->landed);
  EXPECT_NEAR(tool->simulatedTime, 2 * rise, kStep + 1e-4f);
  EXPECT_TRUE(tool->doubleJumpEnable);
  EXPECT_TRUE(engine::Physics::AutoSimulation());
  EXPECT_EQ(tool->outcomes.size(), 1u);
  EXPECT_TRUE(log.ContainsSubstring("Jump Simulation Time : "));

  // Symmetric about the apex: points as far before it as after it stand equally high.
  const std::vector<Vector3>& path = tool->currentPath;
  ASSERT_GT(path.size(), 20u);
  const size_t apex = static_cast<size_t>(
      std::max_element(path.begin(), path.end(),
                       [](const Vector3& a, const Vector3& b) { return a.y < b.y; }) -
      path.begin());
  for (size_t k = 1; k < 10; ++k) {
    ASSERT_LT(apex + k + 1, path.size());
    // A step's worth of fall either side: the two mirror points straddle one step.
    const float before = path[apex - k].y;
    const float after = std::min(path[apex + k].y, path[apex + k + 1].y);
    const float afterHigh = std::max(path[apex + k - 1].y, path[apex + k].y);
    EXPECT_GE(before, after - 1e-3f) << k;
    EXPECT_LE(before, afterHigh + 1e-3f) << k;
  }
  EXPECT_GT(path.back().x - path.front().x, 4.0f);

  // Put back where it stood; left where it landed with updatePlayerPosition.
  EXPECT_NEAR(Vector3::Distance(At(), start), 0, 1e-4f);
  tool->updatePlayerPosition = true;
  tool->JumpSimulation();
  EXPECT_GT(At().x, start.x + 4.0f);
  EXPECT_NEAR(At().y, kStandingY, 0.15f);
}

TEST_F(JumpPathTool, LeftJumpsGoTowardsMinusX) {
  AddTool();
  tool->startDirection = SimulationDirection::left;
  tool->JumpSimulation();
  ASSERT_TRUE(tool->landed);
  EXPECT_LT(tool->currentPath.back().x, -4.0f);
}

TEST_F(JumpPathTool, PathPointAtRangeAndCut) {
  AddTool();
  struct Case {
    const char* what;
    std::vector<Vector3> path;
    float range;
    Vector3 point;
    size_t keptAfterCut;  // points left by TrimPathAtPoint(point); 0: not cut
  };
  const std::vector<Case> cases = {
      {"midpoint of a 2-point path of length 4", {{0, 0, 0}, {4, 0, 0}}, 0.5f, {2, 0, 0}, 1},
      {"its end", {{0, 0, 0}, {4, 0, 0}}, 1, {4, 0, 0}, 1},
      {"past its end", {{0, 0, 0}, {4, 0, 0}}, 1.5f, {0, 0, 0}, 0},
      {"on the second of three segments",
       {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {3, 2, 0}},
       0.5f,
       {1, 1.5f, 0},
       2},
      // The segments' sum and what is left of it after taking them off one by one round apart.
      {"the end of a path whose lengths round unevenly",
       {{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}},
       1,
       {0.3f, 0, 0},
       3},
      // Both segments point at the end equally well: the first one is cut.
      {"a tie between collinear segments",
       {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}},
       1.0f / 3,
       {1, 0, 0},
       1},
      {"a single point", {{5, 5, 0}}, 0.5f, {0, 0, 0}, 0},
      {"an empty path", {}, 0.5f, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tool->currentPath = c.path;
    const Vector3 p = tool->GetPathPointAtRange(c.range);
    EXPECT_NEAR(Vector3::Distance(p, c.point), 0, 1e-5f);
    if (c.keptAfterCut == 0) continue;
    ASSERT_TRUE(tool->TrimPathAtPoint(p));
    EXPECT_EQ(tool->currentPath.size(), c.keptAfterCut);
  }

  log.Clear();
  tool->currentPath.clear();
  EXPECT_FALSE(tool->TrimPathAtPoint({1, 1, 0}));
  EXPECT_TRUE(tool->currentPath.empty());
  EXPECT_EQ(log.Count("Double Jump Failed"), 1);
}

TEST_F(JumpPathTool, DoubleJumpContinuesTheJumpPathFromItsRangePoint) {
  AddTool();
  tool->currentPath = {{0, 3, 0}, {4, 3, 0}};
  tool->doubleJumpRange = 0.5f;
  tool->DoubleJump();
  ASSERT_GE(tool->currentPath.size(), 3u);
  EXPECT_NEAR(Vector3::Distance(tool->currentPath[0], {0, 3, 0}), 0, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(tool->currentPath[1], {2, 3, 0}), 0, 1e-4f);
  EXPECT_GT(MaxY(tool->currentPath), 3.5f);
  EXPECT_TRUE(tool->landed);
  EXPECT_FALSE(tool->doubleJumpEnable);
  EXPECT_TRUE(log.ContainsSubstring("Double Jump Simulation Time : "));
}

TEST_F(JumpPathTool, DoubleJumpWithoutAJumpPathWarnsAndSimulatesNothing) {
  AddTool(10);
  const Vector3 before = At();
  for (const std::vector<Vector3>& path :
       {std::vector<Vector3>{}, std::vector<Vector3>{{3, 3, 0}}}) {
    log.Clear();
    tool->currentPath = path;
    tool->DoubleJump();
    EXPECT_EQ(log.Count("Double Jump Failed"), 1);
    EXPECT_FALSE(log.ContainsSubstring("Double Jump Simulation Time"));
    EXPECT_TRUE(tool->currentPath.empty());
    EXPECT_FALSE(tool->landed);
    EXPECT_NEAR(Vector3::Distance(At(), before), 0, 1e-5f);
  }
  EXPECT_TRUE(tool->outcomes.empty());
}

TEST_F(JumpPathTool, OverABottomlessPitTheRunStopsAtTheStepLimitNotLanded) {
  AddTool(1000);  // far beyond the ground
  tool->JumpSimulation();
  EXPECT_EQ(tool->currentPath.size(), static_cast<size_t>(PhysicsSimulation::kMaxSteps));
  EXPECT_FALSE(tool->landed);
  EXPECT_NEAR(tool->simulatedTime, PhysicsSimulation::kMaxSteps * kStep, 1e-2f);
  // Stepping by hand ended with the run, and frames move the world again.
  EXPECT_TRUE(engine::Physics::AutoSimulation());
  const float y = At().y;
  racer->GetRigidbody()->SetVelocity({0, -5, 0});
  scene.Step();
  EXPECT_LT(At().y, y);
}

TEST_F(JumpPathTool, ABreakForceActsOnceAlsoWhenListedAfterTheGround) {
  AddTool();
  tool->JumpSimulation();
  const float freeLanding = tool->currentPath.back().x;
  // Made after the ground and the racer, so the overlap lists it after colliders already met;
  // the jump passes through it over many steps.
  auto* volume = AddBox("brake", {2.5f, 2, 0}, {2, 4, 6}, kDeviceLayer, true);
  auto* brake = volume->AddComponent<BreakForce>();
  brake->breakDirection = {-1, 0, 0};
  brake->breakPower = 6;
  log.Clear();
  tool->JumpSimulation();
  EXPECT_EQ(log.Count("break force"), 1);
  EXPECT_LT(tool->currentPath.back().x, freeLanding - 1.0f);

  // A new simulation meets it afresh.
  log.Clear();
  tool->JumpSimulation();
  EXPECT_EQ(log.Count("break force"), 1);
}

TEST_F(JumpPathTool, ClimbWallInAChimneyWallJumpsUntilItLandsOnTop) {
  AddBox("leftWall", {-2.5f, 10, 0}, {1, 20, 6});
  AddBox("block", {6, 3, 0}, {8, 6, 6});  // its face at x = 2, its top at y = 6
  AddTool();
  tool->ClimbWall();
  ASSERT_TRUE(tool->landed);
  EXPECT_TRUE(log.ContainsSubstring("Wall simulation time : "));
  // Left where it ended, standing on the block.
  EXPECT_NEAR(At().y, 6 + kStandingY, 0.15f);
  EXPECT_GT(At().x, 2.0f);
  int turns = 0;
  const std::vector<Vector3>& path = tool->currentPath;
  float last = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    const float dx = path[i].x - path[i - 1].x;
    if (std::fabs(dx) < 1e-3f) continue;
    if (last != 0 && (dx > 0) != (last > 0)) ++turns;
    last = dx;
  }
  EXPECT_GE(turns, 2);
}

TEST_F(JumpPathTool, TrampolinePathsStartAtTheMiddleAndBothEdgesAndFollowItsDirection) {
  // The box's width counts the object's and its parent's scale: 2 x 1.5 x 2 = 6 wide.
  auto* parent = scene.CreateGameObject("pads");
  parent->GetTransform().SetLocalScale({2, 1, 1});
  auto* pad = AddBox("trampoline", {0, 0.5f, 0}, {2, 1, 6}, kDeviceLayer, true);
  pad->GetTransform().SetParent(&parent->GetTransform(), false);
  pad->GetTransform().SetLocalScale({1.5f, 1, 1});
  pad->GetTransform().SetLocalPosition({0, 0.5f, 0});
  auto* trampoline = pad->AddComponent<Trampoline>();
  trampoline->jumpPower = 18;
  trampoline->jumpDirection = {-0.25f, 1, 0};
  AddTool(20);

  trampoline->CalculatePaths();
  ASSERT_EQ(trampoline->paths.size(), 3u);
  const Vector3 starts[] = {
      {0, 1 + kStandingY, 0}, {3, 1 + kStandingY, 0}, {-3, 1 + kStandingY, 0}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::vector<Vector3>& path = trampoline->paths[i];
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(Vector3::Distance(path.front(), starts[i]), 0, 1e-4f);
    EXPECT_LT(path.back().x, starts[i].x - 2);
    EXPECT_GT(MaxY(path), starts[i].y + 3);
    EXPECT_TRUE(tool->outcomes[i].landed);
  }
  // Each path is followed by a reset: the racer stands where it stood.
  EXPECT_NEAR(At().x, 20, 1e-4f);
  EXPECT_TRUE(tool->currentPath.empty());
  trampoline->ResetPath();
  EXPECT_TRUE(trampoline->paths.empty());
}

TEST_F(JumpPathTool, ASlideRunsUntilTheRacerIsBackAtItsBaseSpeedOnPlainGround) {
  // A slab whose top face runs from (0, 3) down to (12, 0), its stretch ends on that face.
  const Vector3 high{0, 3, 0}, low{12, 0, 0};
  const Vector3 along = low - high;
  const float degrees = std::atan2(along.y, along.x) * 180 / engine::kPi;
  const Vector3 up{-along.y / along.Magnitude(), along.x / along.Magnitude(), 0};
  auto* slab = AddBox("slide", (high + low) * 0.5f - up * 0.2f, {along.Magnitude(), 0.4f, 6});
  slab->GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, degrees));
  auto* slide = slab->AddComponent<SlidePlatform>();
  slide->exitDirection = {1, 0, 0};
  slide->slideSpeedPower = 1.4f;
  AddTool(-20);

  // Without its stretch ends there is no start point: a warning and no path.
  log.Clear();
  slide->CalculateJumpPath();
  EXPECT_FALSE(slide->simulationEnabled);
  EXPECT_TRUE(slide->jumpPath.empty());
  EXPECT_TRUE(log.ContainsSubstring("has no start point"));
  EXPECT_FALSE(log.ContainsSubstring("Slider Simulation Time"));
  EXPECT_TRUE(tool->outcomes.empty());

  slide->distanceStartTransform = scene.CreateGameObject("slideStart");
  slide->distanceStartTransform->GetTransform().SetPosition(high);
  slide->distanceFinishTransform = scene.CreateGameObject("slideFinish");
  slide->distanceFinishTransform->GetTransform().SetPosition(low);
  const Vector3 entry = slide->GetJumpStartPosition();
  ASSERT_TRUE(slide->simulationEnabled);
  EXPECT_NEAR(Vector3::Distance(entry, (high + low) * 0.5f), 0, 0.05f);

  slide->CalculateJumpPath();
  ASSERT_FALSE(slide->jumpPath.empty());
  ASSERT_EQ(tool->outcomes.size(), 1u);
  EXPECT_TRUE(tool->outcomes[0].landed);
  EXPECT_NEAR(Vector3::Distance(slide->jumpPath.front(), entry + Vector3{0, kStandingY, 0}), 0,
              1e-4f);
  // Off the slide, on the ground beyond it: the speed multiplier back at 1 ended the run.
  EXPECT_GT(slide->jumpPath.back().x, low.x);
  EXPECT_NEAR(slide->jumpPath.back().y, kStandingY, 0.15f);
  EXPECT_TRUE(log.ContainsSubstring("Slider Simulation Time : "));
  // The slide's boost shows: faster than the base speed on the way down.
  float fastest = 0;
  for (size_t i = 1; i < slide->jumpPath.size(); ++i)
    fastest = std::max(fastest, (slide->jumpPath[i].x - slide->jumpPath[i - 1].x) / kStep);
  EXPECT_GT(fastest, racer->moveSpeed * 1.2f);
}

TEST_F(JumpPathTool, APoleUnderAnOffsetParentStartsItsPathOnThePole) {
  // The pole's own place counts once, however far its parent stands from the origin.
  auto* course = scene.CreateGameObject("course");
  course->GetTransform().SetPosition({10, 0, 0});
  auto* poleObject = AddBox("pole", {0, 0, 0}, {0.8f, 6, 6}, kDeviceLayer, true);
  poleObject->GetTransform().SetParent(&course->GetTransform(), false);
  poleObject->GetTransform().SetLocalPosition({5, 3, 0});
  auto* pole = poleObject->AddComponent<PolePlatform>();
  pole->exitForce = {4, 12, 0};
  pole->jumpRange = 0.5f;
  AddTool(-20);
  const Vector3 start = pole->GetJumpStartPosition();
  EXPECT_NEAR(Vector3::Distance(start, {15, 6, 0}), 0, 1e-4f);
  pole->CalculateJumpPath();
  ASSERT_FALSE(pole->jumpPath.empty());
  EXPECT_NEAR(Vector3::Distance(pole->jumpPath.front(), start), 0, 1e-4f);
  EXPECT_TRUE(tool->landed);
  EXPECT_GT(pole->jumpPath.back().x, start.x + 2);
  EXPECT_NEAR(At().x, -20, 1e-4f);
}

TEST_F(JumpPathTool, EachStepAdvancesTheWorldThenSettlesTheStateThenAddsTheRacersForces) {
  auto* barObject = AddBox("swingBar", {40, 8, 0}, {2, 2, 6}, kDeviceLayer, true);
  auto* bar = barObject->AddComponent<Swing>();
  bar->exitDirection = {1, 0, 0};
  bar->exitForce = {2, 6, 0};
  bar->exitGravity = 20;
  AddTool(-20);
  const std::vector<Vector3> path = tool->SwingSimulation({0, 5, 0}, *bar);
  ASSERT_TRUE(tool->landed);
  ASSERT_GT(path.size(), 4u);
  // The racer carries its own gravity; the world's acts only on a body that asks for it.
  const float g = racer->GetRigidbody()->UseGravity() ? -engine::Physics::Gravity().y : 0.0f;
  const float free = bar->exitGravity / kRacerMass;
  const float dt = kStep;
  // The first step has none of the exit gravity: it is added after the step.
  const float rise1 = path[1].y - path[0].y;
  EXPECT_NEAR(rise1, (bar->exitForce.y / kRacerMass - g * dt) * dt, 1e-4f);
  EXPECT_NEAR((path[2].y - path[1].y) - rise1, -(g + free) * dt * dt, 1e-4f);
  EXPECT_NEAR(path[1].x - path[0].x, bar->exitForce.x / kRacerMass * dt, 1e-4f);
  // The state is read after the step that lands: the last point is still in the air, one
  // step above where the racer stands now.
  EXPECT_NEAR(At().y, kStandingY, 0.1f);
  EXPECT_GT(path.back().y, At().y + 0.1f);
}

TEST_F(JumpPathTool, APathIsTheSameWhateverRanBeforeItAndNothingOfARunActsAfterIt) {
  auto* poleObject = AddBox("pole", {15, 3, 0}, {0.8f, 6, 6}, kDeviceLayer, true);
  auto* pole = poleObject->AddComponent<PolePlatform>();
  pole->exitForce = {4, 12, 0};
  pole->jumpRange = 0.5f;
  auto* pad = AddBox("trampoline", {40, 0.5f, 0}, {2, 1, 6}, kDeviceLayer, true);
  auto* trampoline = pad->AddComponent<Trampoline>();
  trampoline->jumpPower = 18;
  trampoline->jumpDirection = {0.25f, 1, 0};
  auto* barObject = AddBox("swingBar", {70, 8, 0}, {2, 2, 6}, kDeviceLayer, true);
  auto* bar = barObject->AddComponent<Swing>();
  bar->exitDirection = {1, 0, 0};
  bar->exitForce = {8, 9, 0};
  bar->exitGravity = 20;
  AddTool(-20);

  pole->CalculateJumpPath();
  const std::vector<Vector3> first = pole->jumpPath;
  ASSERT_TRUE(tool->landed);
  struct Before {
    const char* what;
    std::function<void()> run;
  };
  const Before runs[] = {
      {"the pole itself", [&] { pole->CalculateJumpPath(); }},
      {"a jump", [&] { tool->JumpSimulation(); }},
      {"a double jump",
       [&] {
         tool->JumpSimulation();
         tool->DoubleJump();
       }},
      {"a trampoline", [&] { trampoline->CalculatePaths(); }},
      {"a swing",
       [&] {
         tool->SwingSimulation({70, 6, 0}, *bar);
         tool->ResetPlayer();
       }},
  };
  const float g = racer->GetRigidbody()->UseGravity() ? engine::Physics::Gravity().y : 0.0f;
  for (const Before& before : runs) {
    SCOPED_TRACE(before.what);
    before.run();
    // The idle test racer, held still in the air, is moved by nothing of the run in the next
    // live frame.
    const Vector3 stood = At();
    racer->GetRigidbody()->SetPosition({-20, 10, 0});
    racer->GetRigidbody()->SetVelocity(Vector3::Zero());
    scene.Step();
    EXPECT_NEAR(Velocity(racer).y, g * kStep, 1e-5f);
    EXPECT_NEAR(Velocity(racer).x, 0, 1e-5f);
    racer->GetRigidbody()->SetPosition(stood);
    racer->GetRigidbody()->SetVelocity(Vector3::Zero());

    before.run();
    pole->CalculateJumpPath();
    ASSERT_EQ(pole->jumpPath.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
      EXPECT_NEAR(Vector3::Distance(pole->jumpPath[i], first[i]), 0, 1e-4f) << i;
  }
}

TEST_F(JumpPathTool, SwingPathFollowsARealRunnerReleasedAtTheSamePoint) {
  engine::Physics::IgnoreLayerCollision(kRunnerLayer, kRunnerLayer);
  auto* barObject = AddBox("swingBar", {40, 8, 0}, {2, 2, 6}, kDeviceLayer, true);
  auto* bar = barObject->AddComponent<Swing>();
  bar->exitDirection = {1, 0, 0};
  bar->exitForce = {8, 9, 0};
  bar->exitGravity = 20;
  bar->disabledXVelocity = false;  // the real exit flies free all the same
  Controller* real = AddRunner({-50, kStandingY, 0}, "Player");
  AddTool(-60);
  const Vector3 start{0, 5, 0};
  const std::vector<Vector3> simulated = tool->SwingSimulation(start, *bar);
  ASSERT_TRUE(tool->landed);

  // The real runner let go of a swing at the same point: ExitSwing, then the swing jump.
  real->isGamePlaying = true;
  real->GetRigidbody()->SetPosition(start);
  real->UpdateState(PlayerState::OnSwing);
  auto* control = real->GetComponent<SwingControl>();
  control->exitForce = bar->exitForce;
  control->exitGravity = bar->exitGravity;
  ASSERT_TRUE(real->Jump());
  std::vector<Vector3> flown;
  for (int i = 0; i < 200 && (flown.size() < 3 || real->GetState() != PlayerState::OnGround); ++i) {
    flown.push_back(Position(real));
    scene.Step();
  }
  ASSERT_EQ(real->GetState(), PlayerState::OnGround);
  // The tool applies the racer's forces after each step, the frame loop before it: its first
  // step goes without the exit gravity, which leaves it that much speed above the runner.
  const float lag = bar->exitGravity / kRacerMass * kStep;  // units/s
  EXPECT_NEAR(MaxY(simulated), MaxY(flown), 0.25f);
  EXPECT_NEAR(simulated.back().x, flown.back().x, 0.3f);
  EXPECT_NEAR(static_cast<float>(simulated.size()), static_cast<float>(flown.size()), 2);
  const size_t common = std::min(simulated.size(), flown.size());
  for (size_t i = 0; i < common; ++i) {
    EXPECT_NEAR(simulated[i].x, flown[i].x, 0.02f) << i;
    EXPECT_NEAR(simulated[i].y, flown[i].y, 0.02f + lag * kStep * static_cast<float>(i)) << i;
  }
}

}  // namespace
}  // namespace race_test
