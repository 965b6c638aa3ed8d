#include "race/CharacterBase.h"

void CharacterBase::Awake() {
  anim_ = GetComponent<engine::Animator>();
  Show(skull, false);
  Show(crown, false);
}

void CharacterBase::SetIconsDirection(engine::Vector3 right) {
  for (engine::GameObject* go : {crown, skull, rankHolder})
    if (go) go->GetTransform().SetRight(right);
}
