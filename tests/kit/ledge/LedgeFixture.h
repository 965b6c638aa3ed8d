// Small scenes for the ledge climber's tests: a course area (or pieces placed by the test) and the
// kit character (capsule radius 0.3, height 1.8, feet at its origin, facing +z, layer 2) with the
// real PlayerController and the ledge climber. Frame = physics step = 0.02 s; the first frame
// runs no step, so the first step casts with laid-out offsets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/Rigidbody.h"
#include "kit/course/Course.h"
#include "kit/course/Fixtures.h"
#include "kit/ledge/LedgeClimbController.h"
#include "kit/movement/PlayerController.h"

namespace ledge_test {

using engine::Vector3;

inline constexpr float kStep = 0.02f;
inline constexpr float kRadius = 0.3f;
inline constexpr float kHeight = 1.8f;
inline constexpr float kTop = 1.2f;             // the ledge top of L1, L2 and L4
inline constexpr float kHangY = kTop - 1.244f;  // top - 1.25 x height scale + 0.06 / 10
inline constexpr float kFace = 0.35f;           // from the spawn to the face

enum class Mover { Capsule, Body };

class LedgeTest : public ::testing::Test {
 public:
  LedgeTest() {
    engine::Log::SetEchoToStderr(false);
    Rebuild();
  }
  // A fresh empty scene (the old one and its input go).
  void Rebuild() {
    engine::Input::ResetAll();
    player = nullptr;
    owned.reset();
    owned = std::make_unique<engine::Scene>("LedgeTest");
    owned->Settings().frameTime = kStep;
    owned->Settings().physicsStepsPerFrame = 1;
    owned->GetTime().fixedDeltaTime = kStep;
    owned->Load();
  }
  ~LedgeTest() override {
    engine::Input::ResetAll();
    engine::CastRecorder::SetEnabled(false);
    engine::CastRecorder::Clear();
  }

  void Area(std::string_view name) {
    const content::KitArea* area = content::FindKitArea(name);
    ASSERT_NE(area, nullptr) << name;
    content::BuildKitArea(Scene(), *area, Vector3{});
  }
  engine::GameObject* Box(const std::string& name, Vector3 center, Vector3 size,
                          Vector3 euler = {}) {
    return content::KitFixtures::Box(
        Scene(), {.name = name, .center = center, .size = size, .euler = euler});
  }

  // The character with its feet at `feet`; then one frame without a physics step.
  LedgeClimbController* Character(Vector3 feet = {}, Mover mover = Mover::Capsule,
                                  bool animated = true) {
    player = content::KitFixtures::Character(
        Scene(), {.feet = feet, .radius = kRadius, .height = kHeight, .animator = animated});
    if (mover == Mover::Body) {
      auto* cc = player->GetComponent<engine::CharacterController>();
      cc->SetEnabled(false);
      body = player->AddComponent<engine::Rigidbody>();
      body->SetFreezeRotation(true);
      auto* c = player->AddComponent<engine::CapsuleCollider>();
      c->SetRadius(kRadius);
      c->SetHeight(kHeight);
      c->SetCenter({0, kHeight / 2, 0});
    }
    controller = player->AddComponent<PlayerController>();
    ledge = player->AddComponent<LedgeClimbController>();
    animator = player->GetComponent<engine::Animator>();
    FrameWithoutStep();
    return ledge;
  }

  void FrameWithoutStep() {
    Scene().Settings().physicsStepsPerFrame = 0;
    Scene().Step();
    Scene().Settings().physicsStepsPerFrame = 1;
  }
  void Stick(float horizontal, float vertical) {
    engine::Input::SimulateAxis("Horizontal", horizontal);
    engine::Input::SimulateAxis("Vertical", vertical);
  }
  void Step(int frames = 1) { Scene().Step(frames); }
  template <class F>
  bool StepUntil(F done, int maxFrames = 200) {
    return Scene().StepUntil(done, maxFrames);
  }
  // Falls from just above L1's hang range with the stick forward until the grab holds.
  bool FallAndGrab() {
    Stick(0, 1);
    const bool grabbed = StepUntil([this] { return ledge->grabbedOn; }, 100);
    Stick(0, 0);
    Step();  // the dispatch snaps to the grab point
    return grabbed;
  }
  Vector3 Pos() const { return player->GetTransform().Position(); }
  float Yaw() const {
    float y = player->GetTransform().EulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
  int LogLinesWith(std::string_view text) const {
    int n = 0;
    for (const auto& line : log.Lines())
      if (line.text.find(text) != std::string::npos) ++n;
    return n;
  }

  engine::Scene& Scene() const { return *owned; }
  engine::LogCapture log;
  std::unique_ptr<engine::Scene> owned;
  engine::GameObject* player = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::Animator* animator = nullptr;
  PlayerController* controller = nullptr;
  LedgeClimbController* ledge = nullptr;
};

}  // namespace ledge_test
