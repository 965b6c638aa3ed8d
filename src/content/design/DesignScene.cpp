#include "content/design/DesignScene.h"

#include "content/maps/DemoMaps.h"
#include "content/scene/RaceScene.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "game/Level.h"
#include "race/BasicCoroutineHandler.h"
#include "race/CharacterBase.h"
#include "race/RacerTemplate.h"
#include "race/SimulateController.h"
#include "race/Swing.h"

namespace content {

DesignScene BuildDesignScene(engine::Scene& scene, int mapId) {
  DesignScene out;
  // Nothing in the design scene ranks racers: the navigation surface stays unbaked.
  const engine::PrefabRef map = BuildDemoMap(mapId, NavBake::skip);
  if (!map) return out;
  UseRaceFrames(scene);
  {
    engine::Scene::BuildScope build(scene);
    scene.CreateGameObject("waits")->AddComponent<BasicCoroutineHandler>();
    out.map = scene.Instantiate(*map);

    engine::GameObject* go = scene.CreateGameObject("TestPlayer");
    go->SetLayer(kRunnerLayer);
    const Level* level = out.map->GetComponent<Level>();
    go->GetTransform().SetPosition(level ? level->GetStartPosition() : engine::Vector3{0, 1, 0});
    AddRacerBody(*go, kGroundLayer);
    auto* check = go->AddComponent<CollisionCheck>();
    check->groundLayerMask = engine::LayerMask::Of(kGroundLayer);
    // One plain skin: the racer dresses as the player's runner.
    engine::GameObject* model = scene.CreateGameObject("model", &go->GetTransform());
    engine::GameObject* skin = scene.CreateGameObject("Runner", &model->GetTransform());
    skin->AddComponent<engine::Animator>(RacerAnimatorController());
    auto* character = skin->AddComponent<CharacterBase>();
    out.racer = go->AddComponent<Controller>();
    out.racer->characters.push_back(character);
    out.racer->groundLayerMask = engine::LayerMask::Of(kGroundLayer);
    out.racer->isMainPlayer = true;  // dressed as the player's runner; it never races
    check->control = out.racer;
    out.testPlayer = check;

    engine::GameObject* tools = scene.CreateGameObject("PhysicsSimulation");
    out.tool = tools->AddComponent<PhysicsSimulation>();
    out.tool->testPlayer = check;
    // The designers' copy of the start settings, beside the tool as in their scenes.
    tools->AddComponent<SimulateController>();
  }
  // Swings that wait for a first rider move from the start, as they would once ridden.
  for (Swing* bar : out.map->GetComponentsInChildren<Swing>(true)) bar->StartSwing();
  scene.Step();
  return out;
}

}  // namespace content
