/*
 * When the manager starts, it draws one colour set at random and gives each listed arrow the
 * sprite at the position of its direction.
 */
#include "game/DirectionArrow.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/RaceInterfaceHooks.h"

void DirectionArrowManager::Start() {
  const int colour = engine::Random::Range(0, kColourCount);
  const auto& themeArrows = RaceInterfaceHooks::current->arrowSprites;
  if (!themeArrows) return;  // no theme switcher: the arrows keep the sprites they have
  const std::vector<engine::SpritePtr> sprites = themeArrows(colour);
  for (DirectionArrow* arrow : arrows) {
    if (!arrow) continue;
    const int index = static_cast<int>(arrow->direction);
    // The direction's enum value is the sprite index, so cc90 is 2 and needs a set of at least
    // three; a shorter set leaves that arrow unchanged.
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
      engine::Log::Warning("arrow colour set " + engine::ToText(colour) + " has no sprite " +
                           engine::ToText(index) + "; arrow '" + arrow->GetGameObject().Name() +
                           "' keeps its sprite");
      continue;
    }
    arrow->SetArrowSprite(sprites[index]);
  }
}
