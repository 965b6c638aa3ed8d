// Ziplines: who is taken, the ride under the cable, its time, and letting go.
#include <cmath>
#include <vector>

#include "RaceSceneFixture.h"
#include "race/SpeedArea.h"
#include "race/Zipline.h"
#include "race/ZiplineControl.h"

namespace race_test {
namespace {

using engine::Vector3;

// A cable from (5, 8) down to (25, 6): 20.1 units long.
constexpr Vector3 kStart{5, 8, 0};
constexpr Vector3 kFinish{25, 6, 0};

struct ZiplineScene : RaceScene {
  Zipline* zipline = nullptr;
  Controller* c = nullptr;
  ZiplineControl* control = nullptr;

  // The end points and the multiplier are set before StartRace because the zero multiplier is
  // expected in the log as soon as Build returns. The runner starts at x = -20, well left of the
  // cable, so that a test decides through Grab when it meets the zipline.
  void Build(float multiplier = 1.5f) {
    auto* go = AddBox("zipline", {15, 6, 0}, {22, 2, 2}, kDeviceLayer, true);
    zipline = go->AddComponent<Zipline>();
    zipline->startPosition = scene.CreateGameObject("ziplineStart");
    zipline->startPosition->GetTransform().SetPosition(kStart);
    zipline->finishPosition = scene.CreateGameObject("ziplineFinish");
    zipline->finishPosition->GetTransform().SetPosition(kFinish);
    zipline->speedMultiplier = multiplier;
    c = AddRunner({-20, kStandingY, 0});
    control = c->GetGameObject().GetComponent<ZiplineControl>();
    StartRace();
  }
  Vector3 Direction() const { return (kFinish - kStart).Normalized(); }
  // Puts the runner at p in the air and lets the zipline try to take it.
  bool Grab(Vector3 p) {
    // The state is forced to OnAir before the attempt, so a refusal shows as OnAir and a runner
    // left over from an earlier ride does not count as taken.
    c->GetTransform().SetPosition(p);
    c->UpdateState(PlayerState::OnAir);
    control->StartZipline(*zipline);
    return c->GetState() == PlayerState::OnZipline;
  }
  // Frames until the runner lets go.
  int RideFrames() {
    int frames = 0;
    // The cap of 1000 frames turns a ride that never ends into a failed check in the caller
    // instead of a hanging test.
    while (c->GetState() == PlayerState::OnZipline && frames < 1000) {
      scene.Step();
      ++frames;
    }
    return frames;
  }
};

TEST_F(ZiplineScene, RunnersAboveTooCloseFromTheSameCableOrWithoutInteractionAreRefused) {
  Build();
  // This point is 3 units under the cable, beyond the 1.3 limit. The last two cases share it so
  // that the last platform or the interaction flag is the sole reason for the refusal.
  const Vector3 below = zipline->GetClosestPoint({10, 4, 0}) + Vector3{0, -3, 0};
  struct Case {
    const char* name;
    Vector3 p;
    bool interaction;
    bool lastIsZipline;
  };
  const std::vector<Case> cases = {
      {"above the cable", {10, 9, 0}, true, false},
      {"closer than 1.3", zipline->GetClosestPoint({10, 7, 0}) + Vector3{0, -1, 0}, true, false},
      {"came from this zipline", below, true, true},
      {"interaction off", below, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->SetInteractionState(k.interaction);
    // Both settings are written anew in each case, since all the cases share one runner and a
    // value left from the row before would hide the reason under test.
    if (k.lastIsZipline)
      c->SetLastPlatform(zipline);
    else
      c->ResetLastPlatform();
    EXPECT_FALSE(Grab(k.p));
    EXPECT_EQ(c->GetState(), PlayerState::OnAir);
    // A refused runner must not keep the zipline's 1.5 factor, because no ride follows that would
    // take it off again.
    EXPECT_EQ(c->speedMultiplier, 1.0f);
  }
}

TEST_F(ZiplineScene, RunnerTakenFromBelowHangsUnderTheCableAndIsCarriedAlongIt) {
  Build();
  const Vector3 closest = zipline->GetClosestPoint({10, 4, 0});
  const Vector3 from = closest + Vector3{0, -3, 1.2f};
  ASSERT_TRUE(Grab(from));
  // Moved up along the offset to 1.3 from the cable, into the runners' plane.
  const Vector3 foot = zipline->GetClosestPoint(from);
  // The foot is computed anew because the cable slopes: going straight down 3 shifts the closest
  // point about 0.3 along it. The offset is about 3.22 long, of which 2.98 lies in the plane, so
  // scaling it to 1.3 leaves about 1.21 in the plane and 0.48 in z.
  const Vector3 hang = foot + (from - foot).Normalized() * ZiplineControl::kHangDistance;
  EXPECT_NEAR(Position(c).x, hang.x, 1e-4f);
  EXPECT_NEAR(Position(c).y, hang.y, 1e-4f);
  // The z share of the scaled offset is dropped, not turned into more height, which is why only x
  // and y are compared with hang.
  EXPECT_EQ(Position(c).z, 0);
  EXPECT_TRUE(c->GetCurrentAnim()->GetBool("OnZipline"));
  EXPECT_EQ(c->GetLastPlatform(), zipline);
  EXPECT_FLOAT_EQ(c->speedMultiplier, 1.5f);
  for (int i = 0; i < 10; ++i) {
    scene.Step();
    const Vector3 expected = Direction() * (c->moveSpeed * 1.5f);
    EXPECT_NEAR((Velocity(c) - expected).Magnitude(), 0, 1e-4f);  // no gravity
  }
}

TEST_F(ZiplineScene, RideTimeIsTheDistanceLeftAtTheRidersSpeedAndTheLetGoPushesUp) {
  Build();
  const float speed = 8 * 1.5f;
  struct Case {
    const char* name;
    float x;  // where the runner grabs
  };
  std::vector<int> frames;
  for (const Case& k : std::vector<Case>{{"near the finish", 22}, {"behind the start", 2}}) {
    SCOPED_TRACE(k.name);
    // A grab makes the zipline the last platform, and a runner coming from that same zipline is
    // refused, so the second ride needs this reset.
    c->ResetLastPlatform();
    const Vector3 closest = zipline->GetClosestPoint({k.x, 0, 0});
    ASSERT_TRUE(Grab(closest + Vector3{0, -2, 0}));
    const float rideTime = (kFinish - closest).Magnitude() / speed;
    frames.push_back(RideFrames());
    // The ride ends on a whole frame, so it may differ from the computed time by up to one step.
    EXPECT_NEAR(frames.back() * kStep, rideTime, kStep + 1e-4f);
    // Let go with a push up, travelling horizontally, at the speed it had before.
    EXPECT_EQ(c->GetState(), PlayerState::OnAir);
    EXPECT_EQ(c->GetMoveDirection(), Vector3(1, 0, 0));
    EXPECT_FALSE(c->GetCurrentAnim()->GetBool("OnZipline"));
    EXPECT_FLOAT_EQ(c->speedMultiplier, 1.0f);
    EXPECT_LE(Position(c).x, kFinish.x + speed * Direction().x * kStep + 1e-3f);
    // The push is not yet in the velocity when the ride ends. It arrives with the next step,
    // together with one step of gravity, so the difference across that step is measured.
    const float vyBefore = Velocity(c).y;
    scene.Step();
    EXPECT_NEAR(Velocity(c).y - vyBefore, ZiplineControl::kPushOff - c->gravity * kStep, 1e-3f);
  }
  // The grab at x = 22 leaves about 2.4 units, 0.2 s at speed 12. The one behind the start has at
  // least the whole 20.1 units to go, about 1.7 s.
  EXPECT_LT(frames[0], frames[1] / 4);
}

TEST_F(ZiplineScene, JumpLetsGoWithThePushAndAnOrdinaryJump) {
  Build();
  ASSERT_TRUE(Grab(zipline->GetClosestPoint({10, 0, 0}) + Vector3{0, -2, 0}));
  scene.Step(5);
  Tap();
  EXPECT_EQ(c->GetState(), PlayerState::OnAir);
  EXPECT_FLOAT_EQ(c->speedMultiplier, 1.0f);
  EXPECT_EQ(c->GetMoveDirection(), Vector3(1, 0, 0));
  scene.Step();
  // The push and the jump add up. The sum has no term for the cable's downward slope, so none of
  // the ride's vertical speed is carried into the jump.
  EXPECT_NEAR(Velocity(c).y, ZiplineControl::kPushOff + c->jumpPower - c->gravity * kStep, 1e-3f);
  scene.Step(100);
  EXPECT_EQ(c->GetState(), PlayerState::OnGround);
}

TEST_F(ZiplineScene, RunnerSpedUpBySomethingElseLetsGoAtTheFinishEndNotPastIt) {
  Build();
  auto* area = AddBox("speedArea", {-10, 1, 0}, {1, 3, 2}, kDeviceLayer, true);
  area->AddComponent<SpeedArea>()->speedMultiplier = 1.25f;
  scene.StepUntil([&] { return c->speedMultiplier != 1.0f; }, 100);
  ASSERT_FLOAT_EQ(c->speedMultiplier, 1.25f);
  ASSERT_TRUE(Grab(zipline->GetClosestPoint({8, 0, 0}) + Vector3{0, -2, 0}));
  // The area's factor and the zipline's multiply, 1.25 * 1.5 = 1.875, so this ride is faster than
  // one with the zipline's factor alone.
  const float speed = c->moveSpeed * 1.25f * 1.5f;
  RideFrames();
  EXPECT_EQ(c->GetState(), PlayerState::OnAir);
  // At most one frame's travel beyond the end, where the timed ride would go on for a fifth more.
  EXPECT_GT(Position(c).x, kFinish.x - 1);
  EXPECT_LE(Position(c).x, kFinish.x + speed * Direction().x * kStep + 1e-3f);
  EXPECT_FLOAT_EQ(c->speedMultiplier, 1.25f);  // the area's factor is kept
}

TEST_F(ZiplineScene, ZeroMultiplierIsLoggedAtStartAndRidesAsOne) {
  Build(0);
  EXPECT_TRUE(log.Contains("speedMultiplier of zipline 'zipline' is 0; using 1"));
  ASSERT_TRUE(Grab(zipline->GetClosestPoint({10, 0, 0}) + Vector3{0, -2, 0}));
  scene.Step();
  // Taken literally, a factor of 0 would stop the runner on the cable. With 1 in its place it
  // rides at its plain moveSpeed.
  EXPECT_NEAR(Velocity(c).Magnitude(), c->moveSpeed, 1e-3f);
  RideFrames();
  EXPECT_FLOAT_EQ(c->speedMultiplier, 1.0f);

  // A runner that cannot move forward is never taken: its ride would never end.
  c->ResetLastPlatform();
  // The last platform is cleared first and the grab point is the one that worked above, so the
  // zero speed alone causes the refusal.
  c->moveSpeed = 0;
  EXPECT_FALSE(Grab(zipline->GetClosestPoint({10, 0, 0}) + Vector3{0, -2, 0}));
}

}  // namespace
}  // namespace race_test
