// A small race scene built in code: flat ground, runners with every racer companion, and helpers
// for walls, ladders and taps. Randomness is seeded; one physics step per frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "race/BasicCoroutineHandler.h"
#include "race/CollisionManager.h"
#include "race/Controller.h"
#include "race/JumpManager.h"
#include "race/LadderControl.h"
#include "race/LadderExit.h"
#include "race/LadderPlatform.h"
#include "race/RacerTemplate.h"
#include "race/StateManager.h"

namespace race_test {

inline constexpr int kGroundLayer = 8;
inline constexpr int kRunnerLayer = 9;
inline constexpr int kDeviceLayer = 10;
inline constexpr float kStep = 0.02f;  // one physics step per frame of this length
inline constexpr float kCapsuleHeight = kRacerCapsuleHeight;
inline constexpr float kCapsuleRadius = kRacerCapsuleRadius;
inline constexpr float kStandingY = kCapsuleHeight * 0.5f;  // capsule centre on the ground

struct RaceScene : ::testing::Test {
  engine::Scene scene;
  engine::LogCapture log;
  std::vector<Controller*> runners;

  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    engine::Random::InitState(20240501);
    engine::Input::ResetAll();
    scene.Settings().frameTime = kStep;
    scene.Settings().physicsStepsPerFrame = 1;
    engine::Time::SetFixedDeltaTime(kStep);
    scene.CreateGameObject("waits")->AddComponent<BasicCoroutineHandler>();
    AddBox("ground", {0, -0.5f, 0}, {400, 1, 6});
  }
  void TearDown() override {
    engine::Input::ResetAll();
    engine::Log::SetEchoToStderr(true);
  }

  engine::GameObject* AddBox(const std::string& name, engine::Vector3 center, engine::Vector3 size,
                             int layer = kGroundLayer, bool trigger = false) {
    auto* go = scene.CreateGameObject(name);
    go->SetLayer(layer);
    go->GetTransform().SetPosition(center);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }

  // `extra` adds components to the runner before its racer, which collects its device controls.
  Controller* AddRunner(engine::Vector3 position, const std::string& name = "Player",
                        const std::function<void(engine::GameObject&)>& extra = {}) {
    engine::Scene::BuildScope build(scene);
    auto* go = scene.CreateGameObject(name);
    go->SetLayer(kRunnerLayer);
    go->GetTransform().SetPosition(position);
    AddRacerBody(*go, kGroundLayer);
    if (extra) extra(*go);
    auto* c = go->AddComponent<Controller>();
    c->groundLayerMask = engine::LayerMask::Of(kGroundLayer);
    auto* model = scene.CreateGameObject("model", &go->GetTransform());
    model->AddComponent<engine::Animator>(RacerAnimatorController());
    runners.push_back(c);
    return c;
  }

  // Builds a ladder from start to finish with a trigger volume below its line, and an exit
  // trigger around the finish end.
  LadderPlatform* AddLadder(engine::Vector3 start, engine::Vector3 finish, float multiplier,
                            engine::Vector3 triggerCenter, engine::Vector3 triggerSize,
                            engine::Vector3 exitCenter, engine::Vector3 exitSize) {
    auto* go = AddBox("ladder", triggerCenter, triggerSize, kDeviceLayer, true);
    auto* ladder = go->AddComponent<LadderPlatform>();
    ladder->startPosition = scene.CreateGameObject("ladderStart");
    ladder->startPosition->GetTransform().SetPosition(start);
    ladder->finishPosition = scene.CreateGameObject("ladderFinish");
    ladder->finishPosition->GetTransform().SetPosition(finish);
    ladder->ladderMultiplier = multiplier;
    AddBox("ladderExit", exitCenter, exitSize, kDeviceLayer, true)->AddComponent<LadderExit>();
    return ladder;
  }

  // Loads the scene, lets the skins set up, and starts the race for every runner.
  void StartRace() {
    scene.Step();
    for (Controller* c : runners) c->isGamePlaying = true;
  }

  // A press of the primary pointer seen in the next frame, released the frame after.
  void Tap() {
    engine::Input::SimulatePointerDown({200, 300});
    scene.Step();
    engine::Input::SimulatePointerUp();
  }

  engine::Vector3 Velocity(const Controller* c) const { return c->GetRigidbody()->Velocity(); }
  engine::Vector3 Position(const Controller* c) const { return c->GetTransform().Position(); }
};

}  // namespace race_test
