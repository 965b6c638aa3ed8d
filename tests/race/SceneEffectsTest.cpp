// Prop effects: per-frame spin, texture scroll on the renderer's own copy, the held pose and the
// self-removing particle effect.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "race/SceneEffects.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Records the object's yaw in its own late update, to show where the spin lands in the frame.
struct YawRecorder : engine::Behaviour {
  ENGINE_COMPONENT(YawRecorder)
 public:
  std::vector<float> seen;
  void LateUpdate() override { seen.push_back(GetTransform().EulerAngles().y); }
};

float TurnedDegrees(const engine::Transform& t) {
  return Quaternion::Angle(Quaternion::Identity(), t.Rotation());
}

TEST(ItemRotationTest, TurnsPerFrameSoTheSpinFollowsTheFrameRate) {
  struct Case {
    float fps;
    float degreesPerSecond;
  };
  for (const Case c : {Case{60, 120}, Case{30, 60}}) {
    SCOPED_TRACE(c.fps);
    engine::Scene scene;
    scene.Settings().frameTime = 1.0f / c.fps;
    auto* go = scene.CreateGameObject("windmill");
    go->AddComponent<ItemRotation>()->direction = Vector3{0, 2, 0};
    // Half a second keeps the turn under 180 degrees, where the angle reads unambiguously.
    scene.Step(static_cast<int>(c.fps / 2));
    EXPECT_NEAR(TurnedDegrees(go->GetTransform()), c.degreesPerSecond / 2, 0.05f);
    // The turn is about the object's own up axis.
    const Vector3 fwd = go->GetTransform().Rotation() * Vector3{0, 0, 1};
    EXPECT_NEAR(fwd.y, 0, 1e-4f);
  }
}

TEST(ItemRotationTest, TurnsInItsOwnSpaceAfterEveryOtherLateUpdate) {
  engine::Scene scene;
  auto* go = scene.CreateGameObject("prop");
  // Tipped 90 degrees about x: an own-space y turn is a world z turn.
  go->GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
  go->AddComponent<ItemRotation>()->direction = Vector3{0, 10, 0};
  auto* recorder = go->AddComponent<YawRecorder>();  // added later, still runs earlier
  scene.Step();
  ASSERT_EQ(recorder->seen.size(), 1u);
  EXPECT_NEAR(recorder->seen[0], 0, 1e-3f);
  const Quaternion expected = Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 10, 0);
  EXPECT_NEAR(Quaternion::Angle(go->GetTransform().Rotation(), expected), 0, 0.05f);
}

TEST(ScrollTextureTest, FlagsPickTheAxesOnTheRenderersOwnCopy) {
  struct Case {
    bool horizontal;
    bool vertical;
    Vector2 moved;  // after one second at speed 0.5
  };
  const Case cases[] = {
      {true, true, {0.5f, 0.5f}},
      {true, false, {0.5f, 0}},
      {false, true, {0, 0.5f}},
      {false, false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.horizontal << c.vertical);
    engine::Scene scene;
    auto shared = engine::MakeMaterial("water");
    shared->SetMainTextureOffset({0.25f, 0.1f});
    auto* fall = scene.CreateGameObject("waterfall")->AddComponent<engine::MeshRenderer>();
    fall->SetSharedMaterial(shared);
    auto* rock = scene.CreateGameObject("rock")->AddComponent<engine::MeshRenderer>();
    rock->SetSharedMaterial(shared);
    auto* scroll = fall->GetGameObject().AddComponent<ScrollTexture>();
    scroll->scrollSpeed = 0.5f;
    scroll->scrollHorizontally = c.horizontal;
    scroll->scrollVertically = c.vertical;
    scene.Step(60);  // one second at the default 60 frames a second
    const Vector2 offset = fall->GetMaterial()->GetTextureOffset("_MainTex");
    EXPECT_NEAR(offset.x, 0.25f + c.moved.x, 0.01f);
    EXPECT_NEAR(offset.y, 0.1f + c.moved.y, 0.01f);
    // The shared material, and so every other prop using it, stays put.
    EXPECT_FLOAT_EQ(shared->MainTextureOffset().x, 0.25f);
    EXPECT_FLOAT_EQ(shared->MainTextureOffset().y, 0.1f);
    EXPECT_EQ(rock->SharedMaterial(), shared);
  }
}

TEST(AnimTestTest, HoldsTheLoopPoseOfTheFirstAnimatorBelow) {
  engine::Scene scene;
  auto controller = std::make_shared<engine::AnimatorController>("Statue");
  controller->BaseLayer().AddState("Idle", 1.0f, true);
  controller->BaseLayer().AddState("Loop", 2.0f, true);
  auto* statue = scene.CreateGameObject("statue");
  auto* body = scene.CreateGameObject("body", &statue->GetTransform());
  auto* animator = body->AddComponent<engine::Animator>(controller);
  statue->AddComponent<AnimTest>()->testTime = 0.3f;
  scene.Step(20);
  EXPECT_EQ(animator->CountCalls("Play", "Loop"), 20);
  const engine::AnimatorCall* last = animator->LastCall("Play", "Loop");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->layer, 0);
  EXPECT_FLOAT_EQ(last->time, 0.3f);
  // The pose does not run on: the state stays at the held time.
  const auto info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Loop"));
  EXPECT_NEAR(info.normalizedTime, 0.3f, 1e-4f);
}

TEST(AutoDestroyParticleSystemTest, RemovesTheObjectOnlyOnceTheLastParticleHasDied) {
  engine::Scene scene;
  auto* dust = scene.CreateGameObject("dust");
  auto* particles = dust->AddComponent<engine::ParticleSystem>();
  particles->main.loop = false;
  particles->main.duration = 0.5f;
  particles->main.startLifetime = 1.0f;
  particles->emission.rateOverTime = 0;
  particles->emission.bursts = {{0, 8}};
  dust->AddComponent<AutoDestroyParticleSystem>();
  engine::Handle<engine::GameObject> handle(dust);
  // Emission ends at 0.5 s; the burst's particles live on until about 1 s.
  scene.RunFor(0.75f);
  ASSERT_TRUE(handle);
  EXPECT_GT(particles->ParticleCount(), 0);
  EXPECT_FALSE(particles->IsEmitting());
  EXPECT_TRUE(scene.StepUntil([&] { return !handle; }, 60));
}

TEST(AutoDestroyParticleSystemTest, LeavesAnObjectWithoutItsOwnParticleSystemAlone) {
  engine::Scene scene;
  auto* prop = scene.CreateGameObject("prop");
  // A finished system on a child is not the object's own.
  auto* child = scene.CreateGameObject("spark", &prop->GetTransform());
  child->AddComponent<engine::ParticleSystem>()->main.playOnAwake = false;
  prop->AddComponent<AutoDestroyParticleSystem>();
  engine::Handle<engine::GameObject> handle(prop);
  scene.Step(30);
  EXPECT_TRUE(handle);
}

}  // namespace
