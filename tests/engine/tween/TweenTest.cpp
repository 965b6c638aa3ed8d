// Tweens: exact ends, single completion, scaled time, delays, sequences, kills and links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

// Runs tweens on a box by stepping a scene at a fixed 60 frames a second, so durations turn into
// frame counts: 0.5 s is 30 steps. The tests compare values and callback counts just before, at
// and after the frame where something should happen. Ends are mostly compared exactly and values
// on the way within a tolerance. Several tweens write to local variables through captured
// references, so those locals must outlive the tween.
constexpr float kFrame = 1.0f / 60.0f;  // not exact in binary on purpose

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    // Set before the first step, since the frame counts in the tests hold for this frame time
    // alone.
    scene.Settings().frameTime = kFrame;
    box = scene.CreateGameObject("box");
    scene.Step();
  }
  Transform& T() { return box->GetTransform(); }

  Scene scene{"TweenTest"};
  GameObject* box = nullptr;
};

TEST_F(TweenTest, MoveLandsExactlyOnItsEndAtItsDurationAndCompletesOnce) {
  const Vector3 start{1, 2, 3};
  const Vector3 end{4.1f, -5.3f, 0.7f};
  // OutBack and OutElastic overshoot on the way, so landing is tested with curves that pass the
  // end and come back.
  for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::OutElastic, Ease::InOutBounce,
                    Ease::InOutSine}) {
    T().SetPosition(start);
    int completions = 0;
    Tween::Move(T(), end, 0.5f).SetEase(ease).OnComplete([&] { ++completions; });
    // 29 frames are about 0.483 s, one frame short of the end.
    scene.Step(29);
    EXPECT_EQ(completions, 0) << EaseName(ease);
    EXPECT_NE(T().Position(), end) << EaseName(ease);
    scene.Step();  // 30 frames = 0.5 s
    const Vector3 p = T().Position();
    EXPECT_EQ(p.x, end.x) << EaseName(ease);
    EXPECT_EQ(p.y, end.y) << EaseName(ease);
    EXPECT_EQ(p.z, end.z) << EaseName(ease);
    EXPECT_EQ(completions, 1) << EaseName(ease);
    scene.Step(10);
    EXPECT_EQ(completions, 1) << EaseName(ease);
  }
  EXPECT_EQ(scene.System<TweenSystem>().ActiveCount(), 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
  float scaled = 0, unscaled = 0;
  Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUnscaledTime();
  scene.Step(30);
  const float frozenAt = scaled;
  EXPECT_NEAR(frozenAt, 0.5f, 1e-5f);
  Time::SetTimeScale(0);
  // 120 frames are 2 s of real frame time, ample for the half second the unscaled tween has left,
  // while the scaled one must not move at all.
  scene.Step(120);
  EXPECT_EQ(scaled, frozenAt);
  EXPECT_EQ(unscaled, 1.0f);
  // The time scale is shared state; at 1 again, the scaled tween runs its other 0.5 s from where
  // it froze.
  Time::SetTimeScale(1);
  scene.Step(30);
  EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEndsAndUsesTheDefaultEase) {
  T().SetPosition({0, 0, 0});
  Tween::Move(T(), {0, 10, 0}, 1.0f).SetDelay(0.5f);
  scene.Step(15);
  T().SetPosition({0, 2, 0});  // moved by someone else during the delay
  scene.Step(15);              // the delay is over: the tween starts from here
  scene.Step(30);              // half-way: OutQuad has covered 3/4 of the way
  // 60 frames are 1 s, less 0.5 s of delay: half of the duration. OutQuad gives 1 - 0.5 * 0.5 =
  // 0.75 there, so y is 2 + 8 * 0.75 = 8.
  EXPECT_NEAR(T().Position().y, 2 + 8 * 0.75f, 1e-4f);
  EXPECT_EQ(static_cast<Ease>(Tween::defaultEase), Ease::OutQuad);
}

TEST_F(TweenTest, SequenceRunsPiecesInOrderJoinsAndCallsBackOnce) {
  std::vector<std::string> log;
  Sequence s = Tween::CreateSequence();
  // Join starts the scale together with the move before it. The move runs from 0 to 0.5 s, the
  // scale from 0 to 0.25, the interval to 0.75, where the callback fires, and the second move to
  // 1.25.
  s.Append(Tween::LocalMove(T(), {5, 0, 0}, 0.5f).OnComplete([&] { log.push_back("move"); }))
      .Join(Tween::Scale(T(), 2.0f, 0.25f).OnComplete([&] { log.push_back("scale"); }))
      .AppendInterval(0.25f)
      .AppendCallback([&] { log.push_back("callback"); })
      .Append(Tween::LocalMove(T(), {5, 3, 0}, 0.5f));
  s.OnComplete([&] { log.push_back("sequence"); });
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  // 16 frames are about 0.267 s, just past the end of the scale and well before that of the move.
  scene.Step(16);
  EXPECT_EQ(log, (std::vector<std::string>{"scale"}));
  EXPECT_EQ(T().LocalScale(), Vector3(2, 2, 2));
  scene.Step(29);  // 0.75 s: the move and the interval after it are over
  EXPECT_EQ(log, (std::vector<std::string>{"scale", "move", "callback"}));
  EXPECT_EQ(T().LocalPosition(), Vector3(5, 0, 0));  // the second move waited for the interval
  scene.Step(30);
  EXPECT_EQ(log, (std::vector<std::string>{"scale", "move", "callback", "sequence"}));
  EXPECT_EQ(T().LocalPosition(), Vector3(5, 3, 0));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenSilently) {
  int calls = 0;
  // Both callbacks raise the same counter, so 0 at the end means that neither ran.
  Tween t = Tween::Move(T(), {1, 1, 1}, 0.5f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  scene.Step(5);
  scene.Destroy(box);
  scene.Step(60);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(scene.System<TweenSystem>().ActiveCount(), 0);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
  int completed = 0;
  T().SetLocalScale({1, 1, 1});
  Tween a = Tween::Scale(T(), 3.0f, 1.0f).OnComplete([&] { ++completed; });
  scene.Step(10);
  a.Kill();
  const Vector3 held = T().LocalScale();
  scene.Step(60);
  EXPECT_EQ(T().LocalScale(), held);
  EXPECT_EQ(completed, 0);

  Tween b = Tween::Scale(T(), 3.0f, 1.0f).OnComplete([&] { ++completed; });
  scene.Step(10);
  // Killing by target returns how many tweens it ended; the first one is already dead, so just the
  // second counts. Passing true jumps to the end value and runs OnComplete.
  EXPECT_EQ(Tween::Kill(&T(), true), 1);
  EXPECT_EQ(T().LocalScale(), Vector3(3, 3, 3));
  EXPECT_EQ(completed, 1);
  b.Kill(true);  // already over: nothing more
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndRelativeEndsAreOffsets) {
  float v = 2;
  int completed = 0;
  // Relative makes 3 an offset: the value goes from 2 to 5 in 15 frames and back to 2 in the next
  // 15. Completion is reported once for both loops, not at the turn.
  Tween::To([&] { return v; }, [&](float x) { v = x; }, 3.0f, 0.25f)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completed; });
  scene.Step(15);
  EXPECT_NEAR(v, 5.0f, 1e-4f);  // 2 + 3 at the turn
  scene.Step(15);
  EXPECT_EQ(v, 2.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, FadeAlphaChangesOnlyAlpha) {
  Color tint{0.2f, 0.4f, 0.6f, 1.0f};
  Tween::FadeAlpha(tint, 0.0f, 0.5f).SetLink(box);
  scene.Step(15);
  tint.r = 0.9f;  // changed meanwhile; the fade keeps it
  scene.Step(15);
  EXPECT_EQ(tint.a, 0.0f);
  EXPECT_EQ(tint.r, 0.9f);
  EXPECT_EQ(tint.g, 0.4f);
}

TEST_F(TweenTest, RotateTakesTheShortWayOrCountsFullTurns) {
  T().SetRotation(Quaternion::Identity());
  Tween::Rotate(T(), {0, 270, 0}, 0.5f).SetEase(Ease::Linear);
  scene.Step(15);
  EXPECT_NEAR(T().EulerAngles().y, 315.0f, 1e-2f);  // -45: the short way to -90
  scene.Step(15);
  EXPECT_EQ(T().Rotation(), Quaternion::Euler(0, 270, 0));

  T().SetRotation(Quaternion::Identity());
  // 720 degrees is the same orientation as the start, so the short way would not turn at all; this
  // mode counts both turns, and a quarter of them is 180.
  Tween::Rotate(T(), {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  scene.Step(15);
  EXPECT_NEAR(T().EulerAngles().y, 180.0f, 1e-2f);  // a quarter of two turns
}

}  // namespace
}  // namespace engine
