// A coin and a one-shot effect as the race scene and the test scenes build them, so both make
// the same objects.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/Coin.h"

inline constexpr float kCoinTriggerRadius = 0.4f;
inline constexpr float kOneShotEffectTime = 0.2f;  // s

// A coin of `type` on `layer`: its "gold" model and a trigger sphere the runners touch.
inline engine::GameObject* BuildCoin(engine::Scene& s, CoinType type,
                                     int layer = engine::kDefaultLayer) {
  engine::GameObject* go = s.CreateGameObject("Coin");
  go->SetLayer(layer);  // before the trigger joins the physics world
  s.CreateGameObject("gold", &go->GetTransform());
  auto* trigger = go->AddComponent<engine::SphereCollider>();
  trigger->SetRadius(kCoinTriggerRadius);
  trigger->SetIsTrigger(true);
  go->AddComponent<Coin>()->type = type;
  return go;
}

// A short effect that plays once when asked, inactive until then.
inline engine::ParticleSystem* BuildOneShotEffect(engine::Scene& s, const std::string& name,
                                                  engine::Transform* parent = nullptr) {
  engine::GameObject* go = s.CreateGameObject(name, parent);
  auto* fx = go->AddComponent<engine::ParticleSystem>();
  fx->main.playOnAwake = false;
  fx->main.loop = false;
  fx->main.duration = kOneShotEffectTime;
  go->SetActive(false);
  return fx;
}
