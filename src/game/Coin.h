// A coin on a level, and the coin paths along which the coin manager lays them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "race/ICollectible.h"

enum class CoinType { type1, type2, type3 };

class Coin : public engine::Behaviour, public ICollectible {
  ENGINE_COMPONENT(Coin)
 public:
  CoinType type = CoinType::type1;
  engine::Transform* goldTransform = nullptr;  // the spinning visual: the first child

  void Awake() override;
  void OnDestroy() override;
  // Taken by the player's runner: hands the coin back to the manager's pool.
  void PoolCoin() override;
};

// A coin path: a spline on the same object, and the kind and spacing of its coins.
class CoinPath : public engine::Behaviour {
  ENGINE_COMPONENT(CoinPath)
 public:
  CoinType coinType = CoinType::type1;
  float coinDisance = 2.0f;  // units along the path between coins; must be above 0
  engine::Spline* spline = nullptr;

  void Awake() override { spline = GetComponent<engine::Spline>(); }
  float GetCoinDistance() const { return coinDisance; }
  engine::Spline* GetComputer() const { return spline; }
  CoinType GetPathType() const { return coinType; }
};
