// Small scenes for the wall climber's tests: a floor, tagged boxes and a character (capsule
// radius 0.3, height 1.8, origin at the feet, facing +z, layer 2) that walks by a stub
// "PlayerController" until the climber switches it off.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "kit/course/Course.h"
#include "kit/wallclimb/WallClimbController_Standalone.h"

namespace kit::test {

inline constexpr float kStep = 0.02f;
inline constexpr float kRadius = 0.3f;
inline constexpr float kHeight = 1.8f;
inline constexpr int kCharacterLayer = 2;
inline constexpr float kWalkSpeed = 2.0f;  // m/s of the stub walker at full stick

// Walks the character in world axes by the smoothed stick while it is switched on: the capsule
// by its move (pressed lightly down), the body by its velocity.
class StubWalker : public engine::Behaviour {
 public:
  bool walks = true;
  int stepsRun = 0;
  void FixedUpdate() override {
    ++stepsRun;
    if (!walks) return;
    const float h = engine::Input::GetAxis("Horizontal");
    const float v = engine::Input::GetAxis("Vertical");
    if (auto* cc = GetComponent<engine::CharacterController>(); cc && cc->Enabled()) {
      cc->Move(engine::Vector3(h, -1, v) * (kWalkSpeed * kStep));
    } else if (auto* rb = GetComponent<engine::Rigidbody>()) {
      rb->SetVelocity({h * kWalkSpeed, rb->Velocity().y, v * kWalkSpeed});
    }
  }
};
class PlayerController : public StubWalker {
  ENGINE_COMPONENT(PlayerController)
};
class LedgeClimbController : public StubWalker {
  ENGINE_COMPONENT(LedgeClimbController)
 public:
  LedgeClimbController() { walks = false; }
};

enum class BodyKind { Capsule, RigidBody };

inline engine::AnimatorControllerRef ClimbAnimatorController() {
  auto c = std::make_shared<engine::AnimatorController>("Climber");
  for (const char* p :
       {"climbState", "climbSpeedHorizontal", "climbSpeedVertical", "armToClimbWith"})
    c->AddFloat(p, 0);
  c->BaseLayer().AddState("Movement", 1, true);
  c->BaseLayer().AddState("Climbing", 1, true);
  return c;
}

class WallClimbTest : public ::testing::Test {
 protected:
  WallClimbTest() {
    engine::Input::ResetAll();
    engine::Log::SetEchoToStderr(false);
    scene.Load();
    scene.Settings().physicsStepsPerFrame = 1;
    scene.Settings().frameTime = kStep;
  }
  ~WallClimbTest() override {
    engine::Input::ResetAll();
    engine::CastRecorder::SetEnabled(false);
    engine::CastRecorder::Clear();
  }

  engine::GameObject* Box(const std::string& name, engine::Vector3 center, engine::Vector3 size,
                          const std::string& tag = "Untagged", float yaw = 0, int layer = 0) {
    engine::GameObject* go = scene.CreateGameObject(name);
    go->SetTag(tag);
    go->SetLayer(layer);
    go->GetTransform().SetPosition(origin + center);
    go->GetTransform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
  }
  // A course area of the wall climber ("W1", "W2", "W2-fence", "W2-corner", "W3") at the origin.
  void Area(std::string_view name) {
    const content::KitArea* area = content::FindKitArea(name);
    ASSERT_NE(area, nullptr) << name;
    content::BuildKitArea(scene, *area, origin);
  }
  engine::GameObject* Floor(float top = 0) { return Box("Floor", {0, top - 0.5f, 0}, {40, 1, 40}); }
  // A "Wall" box 4 wide and 0.5 deep whose face stands `face` m in front of the spawn (+z).
  engine::GameObject* Wall(float height = 3, float face = 0.4f, const std::string& tag = "Wall") {
    return Box("Wall", {0, height / 2, face + 0.25f}, {4, height, 0.5f}, tag);
  }

  // The character at feet (relative to the origin), with the stubs added before the climber.
  kit::WallClimbController_Standalone* Character(BodyKind kind = BodyKind::Capsule,
                                                 engine::Vector3 feet = {}, bool animated = false) {
    player = scene.CreateGameObject("Player");
    player->SetLayer(kCharacterLayer);
    player->GetTransform().SetPosition(origin + feet);
    if (kind == BodyKind::Capsule) {
      engine::CharacterControllerSettings s;
      s.radius = kRadius;
      s.height = kHeight;
      s.center = {0, kHeight / 2, 0};
      capsule = player->AddComponent<engine::CharacterController>(s);
    } else {
      body = player->AddComponent<engine::Rigidbody>();
      body->SetFreezeRotation(true);
      auto* c = player->AddComponent<engine::CapsuleCollider>();
      c->SetRadius(kRadius);
      c->SetHeight(kHeight);
      c->SetCenter({0, kHeight / 2, 0});
    }
    if (animated) animator = player->AddComponent<engine::Animator>(ClimbAnimatorController());
    walker = player->AddComponent<PlayerController>();
    ledge = player->AddComponent<LedgeClimbController>();
    climber = player->AddComponent<kit::WallClimbController_Standalone>();
    return climber;
  }

  void Stick(float vertical, float horizontal = 0) {
    engine::Input::SimulateAxis("Vertical", vertical);
    engine::Input::SimulateAxis("Horizontal", horizontal);
  }
  void Step(int frames = 1) { scene.Step(frames); }
  // Steps until the climber holds on, at most maxFrames; returns whether it did.
  bool StepUntilClimbing(int maxFrames = 60) {
    return scene.StepUntil([this] { return climber->currentlyClimbingWall; }, maxFrames);
  }
  engine::Vector3 Pos() const { return player->GetTransform().Position(); }

  engine::Scene scene;
  engine::Vector3 origin;  // where the small scene is built
  engine::GameObject* player = nullptr;
  engine::CharacterController* capsule = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::Animator* animator = nullptr;
  PlayerController* walker = nullptr;
  LedgeClimbController* ledge = nullptr;
  kit::WallClimbController_Standalone* climber = nullptr;
};

}  // namespace kit::test
