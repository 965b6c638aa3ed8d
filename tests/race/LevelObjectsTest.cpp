// The answers of the simple level objects, as tables: ramp directions from their tilt, slide
// power from the landing point, trampoline throws, break pushes, and the guards against scene
// values that would divide by zero.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "race/BreakForce.h"
#include "race/FlipPlatform.h"
#include "race/Ramp.h"
#include "race/SlidePlatform.h"
#include "race/Trampoline.h"

namespace {

using engine::Vector3;

// Asks level objects directly for their answers, without a racer: a test creates the component,
// sets its public fields and compares what its getters return. Some guards also log when the
// component starts, so those tests call scene.Step before they look at the log. The capture
// belongs to the fixture and spans a whole test, so a table that checks the log clears it for
// every case.
struct LevelObjects : ::testing::Test {
  engine::Scene scene;
  engine::LogCapture log;

  void SetUp() override {
    // The echo is a global switch and some tests provoke warnings on purpose. TearDown turns it on
    // again for the tests that follow.
    engine::Log::SetEchoToStderr(false);
    scene.Load();
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  engine::GameObject* At(const std::string& name, Vector3 position) {
    auto* go = scene.CreateGameObject(name);
    go->GetTransform().SetPosition(position);
    return go;
  }
};

TEST_F(LevelObjects, RampRunsTheWayItsSlopeRises) {
  struct Case {
    float tilt;  // local z rotation, degrees
    Vector3 direction;
  };
  // The x part is the sign of the slope and the y part its steepness, never negative here: 350
  // degrees counts as -10, so x is -1 and y is tan 10 = 0.17633.
  const Case cases[] = {
      {0, {-1, 0, 0}},  // the sign test is strictly greater than 0
      {30, {1, 0.57735f, 0}}, {350, {-1, 0.17633f, 0}}, {330, {-1, 0.57735f, 0}}, {45, {1, 1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tilt);
    auto* go = scene.CreateGameObject("ramp");
    go->GetTransform().SetLocalEulerAngles({0, 0, k.tilt});
    const Vector3 d = go->AddComponent<Ramp>()->GetRampDirection();
    EXPECT_EQ(d.x, k.direction.x);
    EXPECT_NEAR(d.y, k.direction.y, 1e-4f);
    EXPECT_EQ(d.z, 0.0f);
  }
}

TEST_F(LevelObjects, SlidePowerFallsFromTheStretchStartToItsFinish) {
  struct Case {
    const char* what;
    bool useDistance;
    float stretch;     // length of the measured stretch along x; 0 puts both ends together
    // May exceed the stretch, which places the landing point before the start.
    float fromFinish;  // landing point, units before the finish
    float power;
    const char* logged;  // the ratio line, or ""
  };
  // With distance in use the power is 2 * 1.5 * ratio. Landing 4 units before the end of a stretch
  // of 10 gives 0.4 and so 1.2; 12 units would give a ratio of 1.2, which is held at 1 and gives
  // 3.
  const Case cases[] = {
      {"plain power", false, 10, 4, 2, ""},
      {"4 units before the finish", true, 10, 4, 1.2f, "0.4"},
      {"behind the start: clamped to the full power", true, 10, 12, 3, "1"},
      {"at the finish", true, 10, 0, 0, "0"},
      {"a stretch of no length gives the plain power", true, 0, 4, 2, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    log.Clear();
    auto* slide = scene.CreateGameObject("slide")->AddComponent<SlidePlatform>();
    slide->slideSpeedPower = 2;
    slide->distancePower = 1.5f;
    slide->useDistancePower = k.useDistance;
    // The finish stays at x 20 and the start moves, so a stretch of 0 puts both on the same point.
    slide->distanceStartTransform = At("start", {20 - k.stretch, 3, 0});
    slide->distanceFinishTransform = At("finish", {20, 3, 0});
    scene.Step();  // the slide's start checks its stretch
    EXPECT_FLOAT_EQ(slide->GetSlidePower({20 - k.fromFinish, 3, 0}), k.power);
    // The ratio is logged by the GetSlidePower call above, so this check has to follow it.
    if (*k.logged) {
      EXPECT_TRUE(log.Contains(k.logged));
    }
    // Checked in both directions: the warning must also be absent when the stretch has a length or
    // distance is not used.
    EXPECT_EQ(log.ContainsSubstring("stretch of no length"), k.useDistance && k.stretch == 0);
  }
}

TEST_F(LevelObjects, TrampolineThrowsAlongItsScaledDirectionAndPicksASide) {
  struct Case {
    Vector3 jumpDirection;
    int jumpPower;
    Vector3 impulse;
    Vector3 side;
  };
  // The direction is scaled as it stands, not normalised first: (0.5, 2) * 3 = (1.5, 6). The side
  // comes from the sign of the direction's x, with 0 counting as +x, so a power of 0 still gives a
  // side.
  const Case cases[] = {
      {{0, 1, 0}, 12, {0, 12, 0}, {1, 0, 0}},
      {{-0.3f, 1, 0}, 10, {-3, 10, 0}, {-1, 0, 0}},
      {{0.5f, 2, 0}, 3, {1.5f, 6, 0}, {1, 0, 0}},
      {{0.5f, 1, 0}, 0, {0, 0, 0}, {1, 0, 0}},
  };
  for (const Case& k : cases) {
    auto* t = scene.CreateGameObject("pad")->AddComponent<Trampoline>();
    t->jumpDirection = k.jumpDirection;
    t->jumpPower = k.jumpPower;
    EXPECT_EQ(t->GetJumpDirection(), k.impulse);
    EXPECT_EQ(t->GetMoveDirection(), k.side);
  }
  auto* brake = scene.CreateGameObject("brake")->AddComponent<BreakForce>();
  brake->breakDirection = {1, 0.5f, 0};
  // A negative power turns the push round: (1, 0.5) * -4 = (-4, -2).
  brake->breakPower = -4;
  EXPECT_EQ(brake->GetBreakDirection(), Vector3(-4, -2, 0));
}

TEST_F(LevelObjects, AFlipPlatformFactorOfZeroIsLoggedAndActsAsOne) {
  auto* flip = scene.CreateGameObject("flip")->AddComponent<FlipPlatform>();
  flip->speedMultiplier = 0;
  scene.Step();
  EXPECT_TRUE(log.ContainsSubstring("speedMultiplier of flip platform 'flip' is 0; treated as 1"));
  EXPECT_EQ(flip->GetSpeedMultipler(), 1.0f);
  // Changed after the start and still seen, so the factor is read on each call. Only 0 is
  // replaced; a factor below 1 passes through.
  flip->speedMultiplier = 0.5f;
  EXPECT_EQ(flip->GetSpeedMultipler(), 0.5f);
}

}  // namespace
