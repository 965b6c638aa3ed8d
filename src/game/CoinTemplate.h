// A coin and a one-shot effect as the race scene and the test scenes build them, so both make
// the same objects.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/Coin.h"

inline constexpr float kCoinTriggerRadius = 0.4f;
inline constexpr float kOneShotEffectTime = 0.2f;  // s
inline constexpr float kCoinDiameter = 0.7f;       // units
inline constexpr float kCoinThickness = 0.12f;     // units
inline constexpr engine::Color kCoinGold{1.0f, 0.8f, 0.1f, 1};

// The coin's model: a disc facing along Z, the way the side camera looks, so that its spin about
// the upright axis shows it turning. One mesh shared by every coin.
inline const engine::MeshPtr& CoinDiscMesh() {
  static const engine::MeshPtr disc = [] {
    // The cylinder primitive (along Y, 2 high, 1 across) laid along Z and flattened.
    auto m =
        std::make_shared<engine::Mesh>(*engine::PrimitiveMesh(engine::PrimitiveType::Cylinder));
    m->name = "CoinDisc";
    const float across = kCoinDiameter, deep = kCoinThickness * 0.5f;
    for (engine::Vector3& v : m->vertices) v = {v.x * across, v.z * across, v.y * deep};
    for (engine::Vector3& n : m->normals)
      n = engine::Vector3(n.x / across, n.z / across, n.y / deep).Normalized();
    m->RecalculateBounds();
    return m;
  }();
  return disc;
}

// A coin of `type` on `layer`: its "gold" model and a trigger sphere the runners touch.
inline engine::GameObject* BuildCoin(engine::Scene& s, CoinType type,
                                     int layer = engine::kDefaultLayer) {
  static const engine::MaterialPtr gold = engine::MakeMaterial("gold", kCoinGold);
  engine::GameObject* go = s.CreateGameObject("Coin");
  go->SetLayer(layer);  // before the trigger joins the physics world
  engine::GameObject* model = s.CreateGameObject("gold", &go->GetTransform());
  model->AddComponent<engine::MeshFilter>(CoinDiscMesh());
  model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(gold);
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
