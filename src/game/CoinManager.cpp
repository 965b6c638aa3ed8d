/*
 * Moves coins between two lists, active and pooled, and keeps each coin's visibility in step with
 * the list it is in. CreateLevelCoins empties the active list into the pool, then walks every path
 * and takes coins through GetCoin, which builds a new one only when the pool has none of that
 * type. A pick-up arrives through PoolCoin, which credits it and returns it to the pool. The lists
 * hold raw pointers, so a destroyed coin has to be reported to Forget.
 */
#include "game/CoinManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "game/GameManager.h"

using engine::Log;

engine::Singleton<CoinManager> CoinManager::instance;

std::string_view CoinTypeName(CoinType type) {
  switch (type) {
    case CoinType::type1:
      return "type1";
    case CoinType::type2:
      return "type2";
    case CoinType::type3:
      return "type3";
  }
  return "unknown";
}

namespace {
// The result tells whether the coin was listed, which PoolCoin uses as its test for a coin still
// in play.
bool Remove(std::vector<Coin*>& list, Coin* coin) {
  auto it = std::find(list.begin(), list.end(), coin);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
}  // namespace

void CoinManager::Awake() {
  instance = this;
}

void CoinManager::Update() {
  // Kept within one turn so the angle never loses precision over a long session.
  spinAngle = std::fmod(spinAngle + engine::Time::DeltaTime() * kSpinSpeed, 360.0f);
  const engine::Quaternion spin = engine::Quaternion::Euler(0, spinAngle, 0);
  for (Coin* coin : activeCoins)
    if (coin->goldTransform) coin->goldTransform->SetLocalRotation(spin);
}

void CoinManager::CreateLevelCoins() {
  collectedCoinCountInOneLevel = 0;
  // Pooling comes before laying, so the last level's coins can be reused and none stays behind at
  // its old place.
  PoolAllCoins();
  for (CoinPath* path : GetScene().FindObjectsOfType<CoinPath>()) LayCoinsAlong(*path);
}

void CoinManager::PoolAllCoins() {
  for (Coin* coin : activeCoins) {
    coin->GetGameObject().SetActive(false);
    coinPool.push_back(coin);
  }
  // Cleared only after the loop, since erasing inside it would invalidate the iteration.
  activeCoins.clear();
}

void CoinManager::LayCoinsAlong(CoinPath& path) {
  const std::string name = path.GetGameObject().Name();
  const engine::Spline* spline = path.GetComputer();
  if (!spline) {
    Log::Warning("coin path '" + name + "' has no spline; no coins laid");
    return;
  }
  // Either would keep the fraction from advancing: the laying would never reach the end.
  if (!(path.GetCoinDistance() > 0)) {
    Log::Warning("coin path '" + name + "' has spacing " + engine::ToText(path.GetCoinDistance()) +
                 "; no coins laid");
    return;
  }
  // Written as a negated comparison so that a NaN length is rejected too.
  if (!(spline->Length() >= kMinPathLength)) {
    Log::Warning("coin path '" + name + "' has no length; no coins laid");
    return;
  }
  // The fraction runs from 0 at the start of the path to 1 at its end, and the end itself gets no
  // coin. A path 10 units long with spacing 4 gets coins at 0, 4 and 8 units.
  double f = 0;
  while (f < 1) {
    Coin* coin = GetCoin(path.GetPathType());
    if (!coin) return;  // no template for the type: logged by GetCoin
    coin->GetTransform().SetPosition(spline->Evaluate(f));
    const double next = spline->Travel(f, path.GetCoinDistance());
    // Without progress the loop would add coins forever; the negated test also stops on NaN.
    if (!(next > f)) {
      Log::Warning("coin path '" + name + "' stopped advancing; laying ends there");
      return;
    }
    f = next;
  }
}

Coin* CoinManager::GetCoin(CoinType type) {
  auto pooled = std::find_if(coinPool.begin(), coinPool.end(),
                             [type](const Coin* c) { return c->type == type; });
  if (pooled != coinPool.end()) {
    Coin* coin = *pooled;
    // Leaves the pool before joining the active list, so a coin is never in both and cannot be
    // handed out twice.
    coinPool.erase(pooled);
    coin->GetGameObject().SetActive(true);
    activeCoins.push_back(coin);
    return coin;
  }
  auto tmpl = std::find_if(coinTemplates.begin(), coinTemplates.end(),
                           [type](const CoinTemplate& t) { return t.type == type && t.prefab; });
  if (tmpl == coinTemplates.end()) {
    Log::Warning("no coin template of type " + std::string(CoinTypeName(type)) +
                 "; its coins are skipped");
    return nullptr;
  }
  engine::GameObject* go = GetScene().Instantiate(*tmpl->prefab);
  Coin* coin = go ? go->GetComponent<Coin>() : nullptr;
  if (!coin) {
    Log::Warning("coin template '" + tmpl->prefab->name +
                 "' builds no coin; its coins are skipped");
    // An object built without a Coin would otherwise remain in the scene with no list tracking it.
    if (go) engine::Destroy(go);
    return nullptr;
  }
  coin->type = type;  // the template's slot decides, so the pool finds it under that type
  go->SetActive(true);
  activeCoins.push_back(coin);
  return coin;
}

void CoinManager::PoolCoin(Coin* coin) {
  // A coin is credited once: touching one already back in the pool counts nothing.
  if (!coin || !Remove(activeCoins, coin)) return;
  PlayCollectEffect(coin->goldTransform ? coin->goldTransform->Position()
                                        : coin->GetTransform().Position());
  coin->GetGameObject().SetActive(false);
  coinPool.push_back(coin);
}

void CoinManager::PlayCollectEffect(engine::Vector3 position) {
  // Counting and crediting come before the effect checks, so a missing effect costs the player no
  // gold.
  ++collectedCoinCountInOneLevel;
  if (GameManager* director = GameManager::Instance.Get())
    director->SetGoldCount(engine::SaturatingAdd(director->GoldCount(), 1));
  else
    Log::Warning("coin taken without a race director; no gold credited");
  if (coinCollectedParticles.empty()) {
    Log::Warning("coin manager has no pick-up effects; none played");
    return;
  }
  engine::ParticleSystem* fx =
      coinCollectedParticles[particleIndex % static_cast<int>(coinCollectedParticles.size())];
  // Advances before the null check, so an empty slot loses one effect and the next pick-up tries
  // the following slot. With three slots, four pick-ups use 0, 1, 2 and 0.
  ++particleIndex;
  if (!fx) {
    Log::Warning("coin pick-up effect slot is empty; none played");
    return;
  }
  lastParticle = fx;
  fx->GetGameObject().SetActive(true);
  fx->GetTransform().SetPosition(position);
  fx->Play();
}

void CoinManager::Forget(Coin* coin) {
  // The coin may be in either list or in neither; removing one that is not listed does nothing.
  Remove(activeCoins, coin);
  Remove(coinPool, coin);
}
