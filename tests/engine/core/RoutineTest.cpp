// Routines: first step inside the start call, every wait kind, self-stop, death with the object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {
namespace {

// Drives coroutines frame by frame and compares the marks they leave. Host's routines append a
// label and the frame number to its vectors at each stage. The fixture gives each test a new scene
// with one physics step per frame and runs frame 1 first, so routines are started between frames.
// Stepping the scene then resumes the waits that are due, and the marks show in which order and
// frame that happened. The last test checks delayed calls, which use counters in place of marks.
class Host : public Behaviour {
  ENGINE_COMPONENT(Host)
 public:
  std::vector<std::string> steps;
  std::vector<int64_t> frames;
  // Has to be set from StartRoutine's result before StopsItself resumes from its first wait,
  // because that step stops the routine through it.
  RoutineHandle self;
  bool flag = true;

  void Mark(std::string s) {
    steps.push_back(std::move(s));
    frames.push_back(Time::FrameCount());
  }

  Routine Waits() {
    Mark("begin");
    co_await wait::NextFrame();
    Mark("next");
    co_await wait::Seconds(0.1f);
    Mark("seconds");
    co_await wait::EndOfFrame();
    Mark("eof");
    co_await wait::PhysicsStep();
    Mark("physics");
    co_await wait::While([this] { return flag; });
    Mark("while");
  }

  Routine StopsItself() {
    Mark("a");
    co_await wait::NextFrame();
    StopRoutine(self);
    Mark("b");  // the current step still finishes
    co_await wait::NextFrame();
    Mark("never");
  }

  Routine Child() {
    co_await wait::NextFrame();
    Mark("child");
  }
  Routine Parent() {
    // The child is started by the await expression itself, on the same host, and "parent" is
    // marked once the child has ended.
    co_await StartRoutine(Child());
    Mark("parent");
  }
};

struct RoutineFixture : ::testing::Test {
  Scene scene;
  Host* host = nullptr;
  void SetUp() override {
    scene.Settings().physicsStepsPerFrame = 1;
    host = scene.CreateGameObject("host")->AddComponent<Host>();
    scene.Step();  // frame 1
  }
};

TEST_F(RoutineFixture, FirstStepRunsInsideStartAndWaitsResumeInOrder) {
  host->StartRoutine(host->Waits());
  ASSERT_EQ(host->steps, (std::vector<std::string>{"begin"}));
  scene.Step();  // frame 2: next frame
  EXPECT_EQ(host->steps.back(), "next");
  // 0.1 s of game time at 1/60 s per frame: due six frames later.
  scene.Step(5);
  EXPECT_EQ(host->steps.back(), "next");
  scene.Step();
  EXPECT_EQ(host->steps.back(), "eof");  // seconds, then end of the same frame
  // Entries 2 and 3 are "seconds" and "eof"; equal frame numbers show that the end-of-frame wait
  // did not cost another frame.
  EXPECT_EQ(host->frames[2], host->frames[3]);
  scene.Step();
  EXPECT_EQ(host->steps.back(), "physics");
  scene.Step(3);
  EXPECT_EQ(host->steps.back(), "physics");  // condition still holds
  host->flag = false;
  scene.Step();
  EXPECT_EQ(host->steps.back(), "while");
}

TEST_F(RoutineFixture, ConditionAlreadyFalseGoesOnOneFrameLater) {
  host->flag = false;
  struct Local {
    static Routine Run(Host* h) {
      co_await wait::While([h] { return h->flag; });
      h->Mark("done");
    }
  };
  host->StartRoutine(Local::Run(host));
  // The wait suspends even though its condition is already false, so nothing is marked inside the
  // start call.
  EXPECT_TRUE(host->steps.empty());
  scene.Step();
  EXPECT_EQ(host->steps, (std::vector<std::string>{"done"}));
}

TEST_F(RoutineFixture, StopFromInsideFinishesTheStepThenEnds) {
  host->self = host->StartRoutine(host->StopsItself());
  scene.Step(3);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(host->self.Running());
}

TEST_F(RoutineFixture, RoutineDiesWithItsObjectAndRemainingCodeNeverRuns) {
  host->StartRoutine(host->Waits());
  Destroy(&host->GetGameObject());
  // The flag stays true, so the last wait in Waits could not end by itself; a count of zero comes
  // from the object's destruction.
  scene.Step(20);
  EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST_F(RoutineFixture, TimeScaleZeroFreezesTimedWaits) {
  struct Local {
    static Routine Run(Host* h) {
      co_await wait::Seconds(0.05f);
      h->Mark("timed");
    }
    static Routine Real(Host* h) {
      co_await wait::Realtime(0.05f);
      h->Mark("real");
    }
  };
  host->StartRoutine(Local::Run(host));
  host->StartRoutine(Local::Real(host));
  Time::SetTimeScale(0);
  scene.Step(30);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"real"}));
  Time::SetTimeScale(1);
  // 0.05 s is three frames at 1/60 s, so four frames at normal scale are enough for the timed
  // wait.
  scene.Step(4);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"real", "timed"}));
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineResumesWhenItEnds) {
  host->StartRoutine(host->Parent());
  scene.Step(2);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(RoutineFixture, StopAllAndDeactivationEndRoutines) {
  host->StartRoutine(host->Waits());
  host->StopAllRoutines();
  scene.Step(2);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"begin"}));
  host->StartRoutine(host->Waits());
  host->GetGameObject().SetActive(false);
  host->GetGameObject().SetActive(true);
  scene.Step(2);
  // The second "begin" comes from the second start call; switching the object on again does not
  // revive the routine.
  EXPECT_EQ(host->steps, (std::vector<std::string>{"begin", "begin"}));
}

TEST_F(RoutineFixture, DelayedCallsRunOnceEachAndCanBeCancelled) {
  int a = 0, b = 0;
  host->Invoke([&] { ++a; }, 0.05f, "A");
  host->Invoke([&] { ++a; }, 0.05f, "A");
  const int64_t id = host->Invoke([&] { ++b; }, 0.05f);
  EXPECT_TRUE(host->IsInvoking("A"));
  host->CancelInvokeId(id);
  // Two frames are 0.033 s, short of the 0.05 s delay; two more make 0.067 s, and both calls named
  // "A" have run.
  scene.Step(2);
  EXPECT_EQ(a, 0);
  scene.Step(2);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(host->IsInvoking("A"));
}

}  // namespace
}  // namespace engine
