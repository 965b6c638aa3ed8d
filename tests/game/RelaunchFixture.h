// A race scene that a test can launch again over the saved preferences, as when the game is
// started anew: each launch makes a fresh scene and log capture; the in-memory store stays.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"

struct RelaunchFixture : ::testing::Test {
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<engine::LogCapture> log;
  GameManager* director = nullptr;

  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    Launch();
  }
  void TearDown() override {
    scene.reset();
    engine::Log::SetEchoToStderr(true);
  }

  // One launch: the scene's objects made in one build, its first frame, then AfterLoad().
  void Launch() {
    scene.reset();
    scene = std::make_unique<engine::Scene>("race");
    log = std::make_unique<engine::LogCapture>();
    {
      engine::Scene::BuildScope build(*scene);
      BuildScene();
    }
    scene->Step();
    AfterLoad();
  }

  // Creates the launch's objects, `director` among them.
  virtual void BuildScene() = 0;
  virtual void AfterLoad() {}
};
