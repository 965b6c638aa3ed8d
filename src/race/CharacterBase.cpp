#include "race/CharacterBase.h"

#include <array>
#include <cstring>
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
  // What SetRight(right) does, with the rotation worked out once for the three icons (and again
  // only for another direction: it is Right every frame).
  if (!iconsRotationKnown_ || std::memcmp(&right, &iconsRight_, sizeof right) != 0) {
    iconsRight_ = right;
    iconsRotation_ = engine::Quaternion::FromToRotation(engine::Vector3::Right(), right);
    iconsRotationKnown_ = true;
  }
  const engine::Quaternion q = iconsRotation_;
  // The icons hang from one parent: the local rotation SetRotation(q) would store is worked out
  // once for a parent shared with the icon before. That icon is the parent's child, so setting it
  // left the parent's rotation as it was; an icon without a parent may be above it, so after one
  // the rotation is worked out again.
  const std::array<engine::Transform*, 3> icons{
      crown ? &crown->GetTransform() : nullptr, skull ? &skull->GetTransform() : nullptr,
      rankField ? rankField->GetTransform().Parent() : nullptr};
  const engine::Transform* shared = nullptr;
  engine::Quaternion local;
  for (engine::Transform* t : icons) {
    if (!t) continue;
    engine::Transform* parent = t->Parent();
    if (!parent) {
      shared = nullptr;
      t->SetLocalRotationIfChanged(q);
      continue;
    }
    if (parent != shared) {
      shared = parent;
      local = engine::Quaternion::Inverse(parent->Rotation()) * q;
    }
    t->SetLocalRotationIfChanged(local);
  }
}

void CharacterBase::UpdateRank(int rank) {
  if (rankField) rankField->text = engine::ToText(rank);
}
