#include "content/scene/RaceLook.h"

#include "content/scene/RaceScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/RankingManager.h"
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
  // The player's runner, its marks, its name and its row of the ranking list stay readable
  // where runners or rows bunch up.
  s.inFront = [&race](const engine::GameObject& go) {
    const Controller* player = race.Player();
    if (!player) return false;
    if (const RankItem* row = go.GetComponent<RankItem>())
      return row->shownPlayerId == player->playerID;
    return go.GetTransform().IsChildOf(player->GetTransform());
  };
  return s;
}

engine::Vector2 RaceTapPoint() {
  return ScriptedTaps::kTapPoint;
}

}  // namespace content
