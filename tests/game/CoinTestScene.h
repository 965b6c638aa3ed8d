// A scene with a race director (for the gold), a coin manager with one template per coin type
// and pick-up effects, and helpers for straight coin paths.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/spline/Spline.h"
#include "game/CoinManager.h"
#include "game/CoinTemplate.h"
#include "game/GameManager.h"

struct CoinScene : ::testing::Test {
  engine::Scene scene;
  engine::LogCapture log;
  GameManager* director = nullptr;
  CoinManager* coins = nullptr;
  std::vector<engine::ParticleSystem*> effects;
  std::map<CoinType, int> built;  // coins made from each template

  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    engine::Random::InitState(77);
    engine::Scene::BuildScope build(scene);
    director = scene.CreateGameObject("director")->AddComponent<GameManager>();
    coins = scene.CreateGameObject("coins")->AddComponent<CoinManager>();
    for (CoinType type : {CoinType::type1, CoinType::type2})
      coins->coinTemplates.push_back(
          {type, engine::MakePrefab("Coin", [this, type](engine::Scene& s) {
             ++built[type];
             return BuildCoin(s, type);
           })});
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  void AddEffects(int count) {
    for (int i = 0; i < count; ++i) {
      auto* fx = BuildOneShotEffect(scene, "pickupFx" + std::to_string(i));
      effects.push_back(fx);
      coins->coinCollectedParticles.push_back(fx);
    }
  }

  // A coin path through the points, under `parent` when given.
  CoinPath* AddPath(std::vector<engine::Vector3> points, float spacing,
                    CoinType type = CoinType::type1, engine::Transform* parent = nullptr) {
    engine::Scene::BuildScope build(scene);
    auto* go = scene.CreateGameObject("path", parent);
    go->AddComponent<engine::Spline>(std::move(points));
    auto* path = go->AddComponent<CoinPath>();
    path->coinDisance = spacing;
    path->coinType = type;
    return path;
  }

  int Gold() const { return engine::Prefs::GetInt("PlayerGoldCount", -1); }
};
