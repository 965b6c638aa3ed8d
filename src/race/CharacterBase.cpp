#include "race/CharacterBase.h"

#include <utility>

#include "engine/core/Format.h"

void CharacterBase::Awake() {
  anim_ = GetComponent<engine::Animator>();
  skinRenderer_ = GetGameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  Show(skull, false);
  Show(crown, false);
}

void CharacterBase::SetActiveCharacter(engine::MaterialPtr material) {
  GetGameObject().SetActive(true);
  if (skinRenderer_ && material) skinRenderer_->SetSharedMaterial(std::move(material));
}

void CharacterBase::SetIconsDirection(engine::Vector3 right) {
  if (crown) crown->GetTransform().SetRight(right);
  if (skull) skull->GetTransform().SetRight(right);
  if (rankField && rankField->GetTransform().Parent())
    rankField->GetTransform().Parent()->SetRight(right);
}

void CharacterBase::UpdateRank(int rank) {
  if (rankField) rankField->text = engine::ToText(rank);
}
