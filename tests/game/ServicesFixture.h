// A scene with scripted platform services and an in-memory preference store.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/services/Platform.h"
#include "game/AdsController.h"

struct ServicesFixture : ::testing::Test {
  std::unique_ptr<engine::Scene> scene;
  std::shared_ptr<engine::ScriptedAdNetwork> ads = std::make_shared<engine::ScriptedAdNetwork>();
  std::shared_ptr<engine::ScriptedStoreReview> review =
      std::make_shared<engine::ScriptedStoreReview>();

  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    engine::PlatformServices::Install(ads);
    engine::PlatformServices::Install(review);
    scene = std::make_unique<engine::Scene>("race");
  }
  void TearDown() override {
    scene.reset();
    engine::PlatformServices::ResetToDefaults();
    engine::Log::SetEchoToStderr(true);
  }

  // A new launch of the game: statics back to their start values, saved prefs kept.
  void Relaunch() {
    scene.reset();
    scene = std::make_unique<engine::Scene>("race");
  }

  // Adds an AdsController whose settings are set before its creation call.
  AdsController* AddAdsController(bool testing = false) {
    AdsController* c = nullptr;
    {
      engine::Scene::BuildScope build(*scene);
      c = scene->CreateGameObject("ads")->AddComponent<AdsController>();
      c->gameId = "1234567";
      c->testing = testing;
    }
    if (!scene->Loaded()) scene->Load();
    return c;
  }

  // Steps frames (and gives worker threads wall-clock time) until done() or a generous bound.
  bool StepUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      scene->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};
