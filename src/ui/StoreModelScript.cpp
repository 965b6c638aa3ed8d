/*
 * Switches the preview's character objects on and off and drives the active one's animator, so a
 * dance plays on the character shown last.
 */
#include "ui/StoreModelScript.h"

namespace GameUI {

void StoreModelScript::Awake() {
  if (!activeCharacter && !characters.empty()) activeCharacter = characters.front();
}

// An id that no character has hides them all, while activeCharacter keeps its earlier value.
void StoreModelScript::SetActiveCharacter(int id) {
  for (CharacterBase* c : characters) {
    if (!c) continue;
    c->GetGameObject().SetActive(c->id == id);
    if (c->id == id) activeCharacter = c;
  }
}

void StoreModelScript::PlayAnimation(int clipId) {
  if (!activeCharacter) return;
  engine::Animator* anim = activeCharacter->GetGameObject().GetComponent<engine::Animator>();
  if (!anim) return;
  // Set before the state restarts at time 0, so picking the same dance again plays it from the
  // beginning.
  anim->SetFloat("DanceType", static_cast<float>(clipId));
  anim->Play("Dance Tree", 0, 0.0f);
}

void StoreModelScript::StopAnimation() {
  if (!activeCharacter) return;
  engine::Animator* anim = activeCharacter->GetGameObject().GetComponent<engine::Animator>();
  if (anim) anim->Play("Idle", 0, 0.0f);
}

void StoreModelScript::SetCharacterTexture(engine::TexturePtr texture) {
  if (material) material->SetMainTexture(std::move(texture));
}

}  // namespace GameUI
