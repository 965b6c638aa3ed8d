// The store's preview: shows the selected character and plays the selected dance.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "race/CharacterBase.h"

namespace GameUI {

class StoreModelScript : public engine::Behaviour {
  ENGINE_COMPONENT(StoreModelScript)
 public:
  engine::MaterialPtr material;
  std::vector<CharacterBase*> characters;
  CharacterBase* activeCharacter = nullptr;  // the first of characters at creation

  void Awake() override;
  // Shows only the characters with this id; the last match becomes the active one.
  void SetActiveCharacter(int id);
  void PlayAnimation(int clipId);
  void StopAnimation();
  void SetCharacterTexture(engine::TexturePtr texture);
};

}  // namespace GameUI
