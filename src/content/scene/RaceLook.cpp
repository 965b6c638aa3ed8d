#include "content/scene/RaceLook.h"

#include "content/scene/RaceScene.h"
#include "engine/core/GameObject.h"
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
  // The player's runner, its marks and its name stay readable in a pack.
  s.inFront = [&race](const engine::GameObject& go) {
    const Controller* player = race.Player();
    return player && go.GetTransform().IsChildOf(player->GetTransform());
  };
  return s;
}

engine::Vector2 RaceTapPoint() {
  return ScriptedTaps::kTapPoint;
}

}  // namespace content
