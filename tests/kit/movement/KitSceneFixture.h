// A small kit scene for the movement tests: frame = physics step = 0.02 s, a flat floor with
// its top at y = 0, a camera, and the kit character built on demand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/course/Fixtures.h"
#include "kit/movement/PlayerController.h"

namespace kit_test {

inline constexpr float kFrame = 0.02f;

class KitSceneTest : public ::testing::Test {
 protected:
  KitSceneTest() { Rebuild(); }
  ~KitSceneTest() override { engine::Input::ResetAll(); }

  // A fresh scene (the old one and its input go).
  void Rebuild() {
    engine::Input::ResetAll();
    player = nullptr;
    scene.reset();
    scene = std::make_unique<engine::Scene>("KitTest");
    scene->Settings().frameTime = kFrame;
    scene->Settings().physicsStepsPerFrame = 1;
    scene->GetTime().fixedDeltaTime = kFrame;
    scene->Load();
    camera = scene->CreateGameObject("Camera");
  }

  engine::GameObject* Box(const std::string& name, engine::Vector3 centre, engine::Vector3 size,
                          engine::Vector3 euler = {}, const std::string& tag = "Untagged",
                          bool trigger = false) {
    engine::GameObject* go = scene->CreateGameObject(name);
    go->SetTag(tag);
    go->GetTransform().SetPosition(centre);
    go->GetTransform().SetEulerAngles(euler);
    auto* b = go->AddComponent<engine::BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(trigger);
    return go;
  }
  engine::GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {60, 1, 60}); }

  // The kit character (capsule 2 x 0.5, pivot at the feet, layer 2) with a PlayerController.
  PlayerController* Player(engine::Vector3 feet, float yaw = 0, bool animated = false) {
    engine::GameObject* go = content::KitFixtures::Character(
        *scene, {.feet = feet, .yaw = yaw, .animator = animated, .drawn = drawnCharacter});
    player = go->AddComponent<PlayerController>();
    player->playerCamera = &camera->GetTransform();
    return player;
  }
  // The character Player() built, moved by a rigid body (rotation frozen) round a capsule
  // collider instead of by its character controller.
  void MoveByRigidBody() {
    engine::GameObject& go = player->GetGameObject();
    go.GetComponent<engine::CharacterController>()->SetEnabled(false);
    go.AddComponent<engine::CapsuleCollider>()->SetCenter({0, 1, 0});
    go.AddComponent<engine::Rigidbody>()->SetFreezeRotation(true);
  }

  void Frames(int n) { scene->Step(n); }
  bool drawnCharacter = false;  // Player() with a drawn body
  // Presses a button (or key) for exactly one frame.
  void Tap(const std::string& button) {
    engine::Input::SimulateButtonDown(button);
    Frames(1);
    engine::Input::SimulateButtonUp(button);
  }
  void TapKey(engine::KeyCode key) {
    engine::Input::SimulateKeyDown(key);
    Frames(1);
    engine::Input::SimulateKeyUp(key);
  }
  // Steps until the predicate holds; false when it did not within the limit.
  template <class F>
  bool FramesUntil(F done, int limit = 500) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  engine::Vector3 Position() const { return player->GetTransform().Position(); }

  std::unique_ptr<engine::Scene> scene;
  engine::GameObject* camera = nullptr;
  PlayerController* player = nullptr;
};

}  // namespace kit_test
