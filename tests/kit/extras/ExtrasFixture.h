// The kit scene of the movement tests plus what the camera rig, hearts, items and enemies need:
// a 1920 x 1080 "Canvas", pictures for the hearts, and an "Enemy" with a capsule.
#pragma once

#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "kit/extras/Health.h"
#include "kit/extras/ItemManager.h"
#include "kit/movement/KitSceneFixture.h"

namespace kit_test {

class ExtrasTest : public KitSceneTest {
 protected:
  ExtrasTest() { AddCanvas(); }

  void AddCanvas() {
    canvas = scene->CreateGameObject("Canvas");
    canvas->SetLayer(engine::kUILayer);
    canvas->AddComponent<engine::Canvas>();
  }
  void RebuildWithCanvas() {
    Rebuild();
    AddCanvas();
  }

  // The player standing on the floor with hearts of five pictures (empty .. full).
  Health* PlayerWithHealth(engine::Vector3 feet = {0, 0, 0}, float yaw = 0) {
    Player(feet, yaw);
    auto* h = player->GetGameObject().AddComponent<Health>();
    for (int i = 0; i < 5; ++i)
      h->health.healthUI.heartSprites[i] = engine::MakeSprite("heart" + std::to_string(i));
    return h;
  }

  engine::GameObject* Trigger(const std::string& tag, engine::Vector3 centre,
                              engine::Vector3 size = {1, 1, 1}) {
    engine::GameObject* go = Box(tag, centre, size, {}, tag, true);
    go->SetLayer(2);
    return go;
  }

  engine::GameObject* canvas = nullptr;
};

}  // namespace kit_test
