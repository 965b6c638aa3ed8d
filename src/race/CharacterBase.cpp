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
  // What SetRight(right) does, with the rotation worked out once for the three icons.
  const engine::Quaternion q = engine::Quaternion::FromToRotation(engine::Vector3::Right(), right);
  if (crown) crown->GetTransform().SetRotation(q);
  if (skull) skull->GetTransform().SetRotation(q);
  if (rankField && rankField->GetTransform().Parent())
    rankField->GetTransform().Parent()->SetRotation(q);
}

void CharacterBase::UpdateRank(int rank) {
  if (rankField) rankField->text = engine::ToText(rank);
}
