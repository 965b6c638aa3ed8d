// Lays a level's coins along its active coin paths at the countdown, keeps them spinning, and
// credits the player's gold as they are picked up. Coins are pooled and reused across races.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Static.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "game/Coin.h"

// A coin template: the object built for a new coin of the type.
struct CoinTemplate {
  CoinType type = CoinType::type1;
  engine::PrefabRef prefab;
};

std::string_view CoinTypeName(CoinType type);

class CoinManager : public engine::Behaviour {
  ENGINE_COMPONENT(CoinManager)
 public:
  static constexpr float kSpinSpeed = 120.0f;  // degrees per second about the upright axis
  // Paths shorter than this (units) are taken as having no length: coincident control points
  // leave a rounding-sized length on the spline.
  static constexpr float kMinPathLength = 1e-3f;

  // --- Settings (scene data) ---
  std::vector<CoinTemplate> coinTemplates;                      // one per coin type
  std::vector<engine::ParticleSystem*> coinCollectedParticles;  // pick-up effects, used in turn

  // --- State ---
  std::vector<Coin*> coinPool;           // hidden coins kept for reuse
  std::vector<Coin*> activeCoins;        // coins laid in the current level
  int collectedCoinCountInOneLevel = 0;  // since the last countdown
  int particleIndex = 0;                 // pick-up effects played
  float spinAngle = 0;                   // degrees, shared by every coin
  engine::ParticleSystem* lastParticle = nullptr;

  static engine::Singleton<CoinManager> instance;

  void Awake() override;
  void Update() override;

  // At the countdown: back to the pool with the last level's coins, then lay the active paths.
  void CreateLevelCoins();
  void PoolAllCoins();
  void LayCoinsAlong(CoinPath& path);
  // A shown coin of the type listed as active, from the pool or new; null without a template.
  Coin* GetCoin(CoinType type);
  // A picked-up coin: plays the effect, credits the gold and hides the coin in the pool.
  void PoolCoin(Coin* coin);
  void PlayCollectEffect(engine::Vector3 position);
  // A coin that is being destroyed leaves both lists.
  void Forget(Coin* coin);
};
