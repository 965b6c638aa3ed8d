#include "content/scene/RaceLook.h"

#include "content/scene/RaceScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "race/CharacterBase.h"
#include "race/Controller.h"

namespace content {

engine::RenderFrameSettings RaceLook(const RaceScene& race) {
  engine::RenderFrameSettings s;
  s.colliderColor = [&race](const engine::GameObject& go) -> std::optional<engine::Color> {
    const Controller* racer = go.GetComponent<Controller>();
    if (!racer) return std::nullopt;
    if (racer == race.Player()) return kPlayerColor;
    const CharacterBase* skin = racer->activeCharacter;
    const engine::SkinnedMeshRenderer* renderer = skin ? skin->GetSkinRenderer() : nullptr;
    if (!renderer || !renderer->SharedMaterial()) return std::nullopt;
    return engine::FlatColor(*renderer->SharedMaterial());
  };
  // During the search the stand is seen alone: the level and the runners round it are not
  // drawn (the light still lights it).
  s.drawn = [&race](const engine::GameObject& go) {
    const engine::GameObject* stand = race.ui.searchPlatform;
    if (!stand || !stand->ActiveInHierarchy()) return true;
    return go.GetTransform().IsChildOf(stand->GetTransform()) ||
           go.GetComponent<engine::Light>() != nullptr;
  };
  return s;
}

engine::Vector2 RaceTapPoint() {
  return ScriptedTaps::kTapPoint;
}

}  // namespace content
