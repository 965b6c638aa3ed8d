// The keyframe tween over a small scene stepped at 1/60 s: delays in scaled steps, the loop
// types' ends, time offsets and overshooting curves, progress marks (across wraps too) and
// physics-driven tracks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Curve.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "ui/AnimationScript.h"

namespace {

using engine::Vector3;
using ToolScripts::AnimationData;
using ToolScripts::AnimationScript;
using ToolScripts::AnimationType;
using ToolScripts::LoopType;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFrameSlack = 2 * kFrame;  // a hold or run may start or end a frame late

struct TweenScene : ::testing::Test {
  engine::Scene scene{"tween"};

  // One physics step as long as the frame makes a frame count and a physics step count agree. The
  // fixed step is set through a static call, so it is set again for each test; the physics test
  // below halves it.
  void SetUp() override {
    scene.Settings().frameTime = kFrame;
    scene.Settings().physicsStepsPerFrame = 1;
    engine::Time::SetFixedDeltaTime(kFrame);
    scene.Load();
  }

  std::vector<engine::GameObject*> made;

  engine::GameObject* Make(const char* name) {
    made.push_back(scene.CreateGameObject(name));
    return made.back();
  }
  engine::Transform& Object(const char* name) { return Make(name)->GetTransform(); }
  // Ends a case of a table: its scripts must not run on into the next.
  void Clear() {
    // The list is emptied as well, because its pointers are dead after the loop and the next Clear
    // would destroy them a second time.
    for (engine::GameObject* go : made) scene.DestroyImmediate(go);
    made.clear();
  }

  // A script on its own object, with a linear curve 0 -> 1.
  AnimationScript& Script(LoopType loop, float speed) {
    // The script's object goes through Make too, so Clear removes scripts along with the objects
    // they animate.
    auto* s = Make("tween")->AddComponent<AnimationScript>();
    s->animationCurve = engine::Curve::Linear(0, 0, 1, 1);
    s->loopType = loop;
    s->speedFactor = speed;
    return *s;
  }

  // Tests set delays, offsets and callbacks on the returned value before push_back, which stores a
  // copy. Later changes have to go through s.animations. The track refers to t by address, so the
  // object has to exist for as long as the script steps.
  static AnimationData Track(engine::Transform& t, AnimationType type, Vector3 from, Vector3 to) {
    AnimationData d;
    d.transform = &t;
    d.animationType = type;
    d.startValue = from;
    d.destValue = to;
    return d;
  }
};

TEST_F(TweenScene, StartDelayIsCountedInScaledSteps) {
  engine::Transform& t = Object("box");
  AnimationScript& s = Script(LoopType::Once, 5);
  AnimationData track = Track(t, AnimationType::Move, {0, 0, 0}, {1, 0, 0});
  track.delayOnStart = 0.7f;
  s.animations.push_back(track);

  // Frame times of the last step at the start value and of the first at the end value.
  float firstStep = -1, lastAtStart = -1, reachedEnd = -1;
  // Sixty frames are one second, ample for 0.14 s of delay and 0.2 s of run. The value -1 means
  // not seen yet, and a track that never arrives fails the ASSERT_GT below.
  for (int i = 0; i < 60 && reachedEnd < 0; ++i) {
    scene.Step();
    const float now = engine::Time::Now();
    if (firstStep < 0) firstStep = now;
    if (t.LocalPosition().x == 0) lastAtStart = now;
    if (t.LocalPosition().x == 1) reachedEnd = now;
  }
  ASSERT_GT(reachedEnd, 0);
  // One frame is added because the first step is itself a held frame: n frames at the start value
  // span only n - 1 intervals between their times.
  EXPECT_NEAR(lastAtStart - firstStep + kFrame, 0.7f / 5, kFrameSlack);  // held 0.14 s
  EXPECT_NEAR(reachedEnd - lastAtStart, 1.0f / 5, kFrameSlack);          // ran 0.2 s
}

TEST_F(TweenScene, PingPongHoldsItsFarEndForTheScaledFinishDelay) {
  engine::Transform& t = Object("box");
  AnimationScript& s = Script(LoopType::PingPong, 2);
  AnimationData track = Track(t, AnimationType::Move, {0, 0, 0}, {4, 0, 0});
  track.delayOnFinish = 1;
  s.animations.push_back(track);

  int framesAtEnd = 0;
  bool cameBack = false;
  for (int i = 0; i < 150 && !cameBack; ++i) {
    scene.Step();
    if (t.LocalPosition().x == 4) ++framesAtEnd;
    // The track is also below 4 on its way out, so coming back counts only once the far end has
    // been seen.
    cameBack = framesAtEnd > 0 && t.LocalPosition().x < 4;
  }
  ASSERT_TRUE(cameBack);
  // The delay of 1 at speed 2 lasts 0.5 s, or 30 frames. The first frame at the end is the
  // arrival, so 31 frames at 4 make 30 intervals of holding.
  EXPECT_NEAR((framesAtEnd - 1) * kFrame, 0.5f, kFrameSlack);
  EXPECT_TRUE(scene.StepUntil([&] { return t.LocalPosition().x == 0; }, 40))
      << "runs back to the start";
}

TEST_F(TweenScene, OnceKeepsItsEndAndReportsItEveryStep) {
  engine::Transform& t = Object("letter");
  AnimationScript& s = Script(LoopType::Once, 4);
  AnimationData track = Track(t, AnimationType::Scale, {0, 0, 0}, {1, 1, 1});
  int finished = 0;
  track.onAnimationFinished = [&] { ++finished; };
  s.animations.push_back(track);

  ASSERT_TRUE(scene.StepUntil([&] { return finished > 0; }, 60));
  for (int i = 1; i <= 10; ++i) {
    scene.Step();
    // The callback is not a one-time event: a finished Once track calls it again in each further
    // step. A handler that must act once has to guard itself.
    EXPECT_EQ(finished, 1 + i);
    EXPECT_EQ(t.LocalScale(), Vector3(1, 1, 1));
  }
}

TEST_F(TweenScene, IncrementalLoopTurnsOnWithoutAJump) {
  struct Case {
    float quarter;  // degrees per cycle
  };
  for (Case c : {Case{90}, Case{360}}) {
    SCOPED_TRACE(c.quarter);
    engine::Transform& t = Object("wheel");
    AnimationScript& s = Script(LoopType::Loop, 2);
    AnimationData track = Track(t, AnimationType::Rotate, {0, 0, 0}, {0, c.quarter, 0});
    track.incremental = true;
    s.animations.push_back(track);

    // A cycle lasts half a second at speed 2, so a frame turns 90 * 2 / 60 = 3 degrees, or 12 for
    // the full turn.
    const float perStep = c.quarter * 2 * kFrame;
    float turned = 0;
    engine::Quaternion last = t.Rotation();
    for (int i = 0; i < 300; ++i) {
      scene.Step();
      const float step = engine::Quaternion::Angle(last, t.Rotation());
      // A track that snapped back to its start value at the wrap would show here as one step of
      // about 90 degrees instead of 3.
      ASSERT_LE(step, perStep + 0.01f) << "frame " << i;
      turned += step;
      last = t.Rotation();
    }
    // 300 frames are ten cycles, 900 degrees in the first case and 3600 in the second. The tenth
    // given away covers frames lost to starting and wrapping.
    EXPECT_GT(turned, 0.9f * 300 * perStep) << "kept turning the same way";
    const AnimationData& now = s.animations[0];
    EXPECT_GE(now.startValue.y, 0);
    EXPECT_LT(now.startValue.y, 360) << "each cycle starts from the end modulo 360";
    // Start and end move together, so the span survives the modulo: a cycle from 270 to 360 is
    // followed by one from 0 to 90, not from 360 to 90.
    EXPECT_FLOAT_EQ(now.destValue.y - now.startValue.y, c.quarter);
    Clear();
  }
}

TEST_F(TweenScene, TimeOffsetAndOvershootingCurves) {
  engine::Transform& mover = Object("mover");
  engine::Transform& popper = Object("popper");
  AnimationScript& s = Script(LoopType::Once, 1);
  s.animations.push_back(Track(mover, AnimationType::Move, {0, 0, 0}, {10, 0, 0}));
  // The offset is a share of the run: 0.5 on the linear curve from 0 to 10 gives 5. The exact
  // match below also shows that the first step adds no time of its own, which would give about
  // 5.17.
  s.animations.back().timeOffset = 0.5f;
  AnimationScript& pop = Script(LoopType::Once, 2);
  // The middle key lies above 1, so the scale has to pass its end value and come back. At speed 2
  // the peak comes after about 15 frames and the end after 30, inside the 40 stepped below.
  pop.animationCurve = engine::Curve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
  pop.animations.push_back(Track(popper, AnimationType::Scale, {0, 0, 0}, {1, 1, 1}));

  EXPECT_EQ(mover.LocalPosition().x, 0) << "nothing before the frame after it was added";
  scene.Step();
  EXPECT_FLOAT_EQ(mover.LocalPosition().x, 5) << "starts half-way";

  float largest = 0;
  for (int i = 0; i < 40; ++i) {
    scene.Step();
    largest = std::max(largest, popper.LocalScale().y);
  }
  EXPECT_NEAR(largest, 1.2f, 0.01f);
  EXPECT_EQ(popper.LocalScale(), Vector3(1, 1, 1));
}

TEST_F(TweenScene, AMarkFiresOncePerPassWithTheTrackIndex) {
  struct Case {
    const char* name;
    LoopType loop;
    float mark;
    int ends;       // run until the tracks reached an end this often
    int firesEach;  // per track
  };
  // An end is counted on each arrival, so four ping-pong ends are two trips out and two back, with
  // one pass over the mark in each. Once reports its end again in every step, so five ends still
  // belong to a single pass and one firing. A mark at 1.0 must fire by the step that reports the
  // third end, as stepping stops there.
  const Case cases[] = {
      {"loop, half-way", LoopType::Loop, 0.5f, 3, 3},
      {"loop, at the wrap", LoopType::Loop, 1.0f, 3, 3},
      {"ping-pong, half-way both ways", LoopType::PingPong, 0.5f, 4, 4},
      {"once, half-way", LoopType::Once, 0.5f, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimationScript& s = Script(c.loop, 3);
    s.animations.push_back(Track(Object("a"), AnimationType::Move, {0, 0, 0}, {1, 0, 0}));
    s.animations.push_back(Track(Object("b"), AnimationType::Move, {0, 0, 0}, {0, 1, 0}));
    int ends = 0;
    // Both tracks share the script's speed and curve, so the ends of one are enough to time the
    // run.
    s.animations[1].onAnimationFinished = [&] { ++ends; };
    std::vector<int> fired(2, 0);
    // at() throws for an index other than 0 or 1, so a wrong track index fails the test instead of
    // writing outside the vector.
    s.OnAnimationStep(c.mark, [&](int index) { ++fired.at(index); });
    ASSERT_TRUE(scene.StepUntil([&] { return ends >= c.ends; }, 600));
    EXPECT_EQ(fired[0], c.firesEach);
    EXPECT_EQ(fired[1], c.firesEach);
    // The callbacks hold references to this pass's ends and fired, so the script has to be gone
    // before the next pass steps the scene.
    Clear();
  }
}

TEST_F(TweenScene, StepActionsUnderOneMarkAreCombined) {
  AnimationScript& s = Script(LoopType::Once, 3);
  s.animations.push_back(Track(Object("a"), AnimationType::Move, {0, 0, 0}, {1, 0, 0}));
  std::vector<int> order;
  s.OnAnimationStep(0.5f, [&](int) { order.push_back(1); });
  // A second action under the same mark must neither replace the first nor run before it.
  s.OnAnimationStep(0.5f, [&](int) { order.push_back(2); });
  scene.Step(30);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TweenScene, ResetPutsTracksBackAndStartReplaysTheDelay) {
  engine::Transform& t = Object("letter");
  AnimationScript& s = Script(LoopType::Once, 5);
  s.autoStart = false;
  AnimationData track = Track(t, AnimationType::Scale, {0, 0, 0}, {1, 1, 1});
  track.delayOnStart = 0.5f;
  s.animations.push_back(track);
  // The start value is set by hand, so any other scale after the idle steps means that the track
  // ran without being started.
  t.SetLocalScale({0, 0, 0});

  scene.Step(30);
  EXPECT_EQ(t.LocalScale(), Vector3(0, 0, 0)) << "no automatic start";
  s.StartAnimation();
  // At speed 5 the delay takes 0.1 s and the run 0.2 s, about 18 frames together, so 30 are enough
  // to finish.
  scene.Step(30);
  EXPECT_EQ(t.LocalScale(), Vector3(1, 1, 1));

  s.ResetAnimation();
  EXPECT_FALSE(s.isPlaying);
  EXPECT_EQ(t.LocalScale(), Vector3(0, 0, 0));
  s.StartAnimation();
  // Five frames stay below the six of the delay. A replay that skipped the delay would already
  // have grown the letter.
  scene.Step(5);  // within the 0.1 s of delay
  EXPECT_EQ(t.LocalScale(), Vector3(0, 0, 0));
  scene.Step(30);
  EXPECT_EQ(t.LocalScale(), Vector3(1, 1, 1));
}

TEST_F(TweenScene, PhysicsTracksMoveAKinematicBodyInPhysicsSteps) {
  scene.Settings().physicsStepsPerFrame = 2;
  // The fixed step is halved along with the doubled step count, so physics time still advances by
  // one frame time per frame.
  engine::Time::SetFixedDeltaTime(kFrame / 2);
  engine::Transform& t = Object("platform");
  AnimationScript& s = Script(LoopType::Once, 1);
  s.animatePhysics = true;
  AnimationData track = Track(t, AnimationType::Move, {0, 0, 0}, {6, 0, 0});
  track.localSpace = false;
  s.animations.push_back(track);

  scene.Step(10);
  // The test adds no body itself, so one found here was supplied by the script for its
  // physics-driven track.
  auto* body = t.GetGameObject().GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  // 20 physics steps, the first spent starting: 19 steps of 1/120 s at speed 1.
  EXPECT_NEAR(t.Position().x, 6 * 19 * (kFrame / 2), 1e-3f);
  EXPECT_NEAR(t.Position().y, 0, 1e-4f) << "no gravity";
}

}  // namespace
