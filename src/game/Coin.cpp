/*
 * Ties a coin's life to the coin manager, which does the crediting and pooling; without a manager
 * a taken coin is merely hidden.
 */
#include "game/Coin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/CoinManager.h"

void Coin::Awake() {
  engine::Transform& t = GetTransform();
  goldTransform = t.ChildCount() > 0 ? t.GetChild(0) : &t;
}

void Coin::OnDestroy() {
  // The manager's lists hold raw pointers, which would dangle if the coin stayed in them.
  if (CoinManager* manager = CoinManager::instance.Get()) manager->Forget(this);
}

void Coin::PoolCoin() {
  if (CoinManager* manager = CoinManager::instance.Get()) {
    manager->PoolCoin(this);
    return;
  }
  engine::Log::Warning("coin '" + GetGameObject().Name() + "' taken without a coin manager");
  GetGameObject().SetActive(false);
}
