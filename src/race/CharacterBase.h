// A racer's visual part: one skin model with its animator and the small icons drawn over it.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

class CharacterBase : public engine::Behaviour {
  ENGINE_COMPONENT(CharacterBase)
 public:
  // --- Settings ---
  int id = 0;                             // character id of this skin
  engine::GameObject* stepFx = nullptr;   // running-step effect
  engine::GameObject* slideFx = nullptr;  // sliding effect
  engine::GameObject* crown = nullptr;    // leader icon
  engine::GameObject* skull = nullptr;    // icon of the racer in last place
  engine::TextMesh* rankField = nullptr;  // the rank number; its parent turns with the icons

  void Awake() override;

  engine::Animator* GetAnim() const { return anim_; }
  engine::SkinnedMeshRenderer* GetSkinRenderer() const { return skinRenderer_; }
  // Shows this skin wearing the material.
  void SetActiveCharacter(engine::MaterialPtr material);
  void SetDisableCharacter() { GetGameObject().SetActive(false); }
  void SetCrownState(bool on) { Show(crown, on); }
  void SetSkullState(bool on) { Show(skull, on); }
  void SetRankState(bool on) { Show(rankField ? &rankField->GetGameObject() : nullptr, on); }
  void SetStepState(bool on) { Show(stepFx, on); }
  void SetSlideState(bool on) { Show(slideFx, on); }
  // Keeps the icons facing the side camera: their right-hand axis is set, not the model's.
  void SetIconsDirection(engine::Vector3 right);
  void UpdateRank(int rank);

 private:
  static void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
  }
  engine::Animator* anim_ = nullptr;
  engine::SkinnedMeshRenderer* skinRenderer_ = nullptr;
  // SetIconsDirection's last direction and the rotation it gives.
  engine::Vector3 iconsRight_;
  engine::Quaternion iconsRotation_;
  bool iconsRotationKnown_ = false;
};
