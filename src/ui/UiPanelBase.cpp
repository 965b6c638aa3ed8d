/*
 * Writes opacity, interactivity and raycast blocking together, looking the group up on each call
 * and adding one when the panel has none.
 */
#include "ui/UiPanelBase.h"

#include "engine/core/GameObject.h"

namespace GameUI {

void UiPanelBase::Show(bool show) {
  engine::CanvasGroup& group = Group();
  group.alpha = show ? 1.0f : 0.0f;
  group.interactable = show;
  group.blocksRaycasts = show;
}

engine::CanvasGroup& UiPanelBase::Group() {
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (!group) group = GetGameObject().AddComponent<engine::CanvasGroup>();
  return *group;
}

}  // namespace GameUI
