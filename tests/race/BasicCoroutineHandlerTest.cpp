// Waits service: frame timing of WaitUntil and UpdateForSeconds, timed waits, single instance.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "race/BasicCoroutineHandler.h"

namespace {

// Requests waits from a coroutine handler living in a small scene, then steps the scene by hand
// and checks in which frame each callback runs. Callbacks write to locals of the test body, so a
// request and the steps that finish it belong in the same test. The handler is reached through its
// shared instance, the way other code would reach it.
struct WaitsFixture : ::testing::Test {
  engine::Scene scene;
  BasicCoroutineHandler* waits = nullptr;
  void SetUp() override {
    waits = scene.CreateGameObject("waits")->AddComponent<BasicCoroutineHandler>();
    scene.Step();
  }
  BasicCoroutineHandler& Service() { return *BasicCoroutineHandler::Instance.Get(); }
};

TEST_F(WaitsFixture, WaitUntilWithAFalseConditionActsOneFrameLaterNotInsideTheCall) {
  int calls = 0;
  Service().WaitUntil([] { return false; }, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  scene.Step();
  EXPECT_EQ(calls, 1);
  scene.Step(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(WaitsFixture, WaitUntilWaitsWhileTheConditionHolds) {
  int asked = 0;
  // The count goes 1, 2, 3 over three steps and the condition still holds; the fourth step makes
  // it 4 and the action runs in that same frame. Asking already inside the call would bring the
  // action one frame forward.
  int64_t actedInFrame = -1;
  // True in the first three frames after the request, false in the fourth.
  Service().WaitUntil([&] { return ++asked < 4; },
                      [&] { actedInFrame = engine::Time::FrameCount(); });
  const int64_t requestFrame = engine::Time::FrameCount();
  scene.Step(3);
  EXPECT_EQ(actedInFrame, -1);
  scene.Step();
  EXPECT_EQ(actedInFrame, requestFrame + 4);
  EXPECT_EQ(asked, 4);
}

TEST_F(WaitsFixture, UpdateForSecondsEndsOnExactlyItsSpanThenCallsOnEndInThatFrame) {
  std::vector<float> values;
  std::vector<int64_t> frames;
  int64_t endFrame = -1;
  Service().UpdateForSeconds(
      1.0f,
      [&](float t) {
        values.push_back(t);
        frames.push_back(engine::Time::FrameCount());
      },
      [&] { endFrame = engine::Time::FrameCount(); });
  EXPECT_TRUE(values.empty());
  // At 60 frames a second 70 frames are about 1.17 s, enough to pass the one-second span; the
  // bounds below allow one frame of rounding either way.
  scene.Step(70);
  ASSERT_GE(values.size(), 59u);
  ASSERT_LE(values.size(), 61u);
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
  // Compared exactly: the last value must be the span itself, not the overshoot of the final
  // frame.
  EXPECT_EQ(values.back(), 1.0f);
  EXPECT_EQ(endFrame, frames.back());
}

TEST_F(WaitsFixture, UpdateForZeroSecondsCallsOnceWithZeroThenEnds) {
  std::vector<float> values;
  int ends = 0;
  Service().UpdateForSeconds(
      0.0f, [&](float t) { values.push_back(t); }, [&] { ++ends; });
  EXPECT_TRUE(values.empty());
  scene.Step();
  EXPECT_EQ(values, std::vector<float>{0.0f});
  EXPECT_EQ(ends, 1);
  scene.Step(3);
  EXPECT_EQ(values.size(), 1u);
}

TEST_F(WaitsFixture, WaitForSecondsFollowsGameTimeAndFreezesAtTimeScaleZero) {
  int calls = 0;
  engine::Time::SetTimeScale(0.5f);
  Service().WaitForSeconds(0.1f, [&] { ++calls; });
  scene.Step(7);  // 0.058 s of game time at half speed
  EXPECT_EQ(calls, 0);
  // Fourteen frames at half speed make about 0.117 s of game time, past the 0.1 s asked for.
  scene.Step(7);
  EXPECT_EQ(calls, 1);

  engine::Time::SetTimeScale(0);
  Service().WaitForSeconds(0.01f, [&] { ++calls; });
  scene.Step(60);
  EXPECT_EQ(calls, 1);
  // The scale is set on Time, not on the scene, so it is put back here. The second wait is still
  // pending, so stepping after this line would let it fire.
  engine::Time::SetTimeScale(1);
}

TEST_F(WaitsFixture, EndOfFrameAndEmptyActionsComplete) {
  int calls = 0;
  Service().WaitForEndOfFrame([&] { ++calls; });
  Service().WaitForEndOfFrame({});
  Service().WaitUntil([] { return false; }, {});
  Service().UpdateForSeconds(0.05f, [](float) {}, {});
  Service().WaitForSeconds(0.01f, {});
  // Ten frames are about 0.17 s, longer than the longest request of 0.05 s. The zero routine count
  // then shows that requests with empty actions finish too.
  scene.Step(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST_F(WaitsFixture, ASecondHandlerDestroysItsOwnObjectAndTheFirstStaysInUse) {
  auto* second = scene.CreateGameObject("waits2")->AddComponent<BasicCoroutineHandler>();
  // The handle is taken before the step, because the raw pointer can't be used to ask whether the
  // object is gone.
  engine::Handle<engine::GameObject> secondObject(&second->GetGameObject());
  scene.Step();
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(BasicCoroutineHandler::Instance.Get(), waits);
}

TEST_F(WaitsFixture, DestroyingTheHandlerStopsItsRoutinesWithoutRunningThem) {
  int calls = 0;
  // A condition that stays true keeps the routine waiting, so it is still pending when its owner
  // is destroyed.
  Service().WaitUntil([] { return true; }, [&] { ++calls; });
  engine::Destroy(&waits->GetGameObject());
  scene.Step(5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(scene.RoutineCount(), 0u);
}

}  // namespace
