/*
 * Keeps one item's widgets in step with the saved purchases and choices. A click goes to the
 * store, which saves the choice if the item is owned and calls back to redraw the "use" text and
 * the background. Ownership is asked for afresh on each redraw, not kept here.
 */
#include "ui/StoreItemScript.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "ui/MultiLanguageControl.h"
#include "ui/StoreManager.h"

namespace GameUI {
namespace {
void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void StoreItemScript::OnPointerClick() {
  if (StoreManager::Instance) StoreManager::Instance->OnItemClicked(this);
}

void StoreItemScript::SetUseText(bool owned) {
  if (!useText) return;
  const bool inUse = StoreManager::ItemIdInUse(itemType) == itemId;
  useText->SetText(MultiLanguageControl::GetText(inUse ? "itemInUse" : "use"));
  useText->GetGameObject().SetActive(owned);
}

void StoreItemScript::UpdateUi() {
  const bool owned = StoreManager::IsItemPurchased(*this);
  SetUseText(owned);
  if (priceText) priceText->SetText(std::to_string(price));
  SetActive(pricePanel, !owned);
  SetActive(lockedPanel, !owned);
  // The comparison is strict: with 100 gold, an unowned item at 100 shows no lock icon and one at
  // 101 does.
  SetActive(lockIcon, !owned && StoreGoldCount() < price);
}

void StoreItemScript::ItemSelected(bool selected) {
  SetUseText(StoreManager::IsItemPurchased(*this));
  if (background) background->sprite = selected ? selectedItemSprite : unselectedItemSprite;
}

void StoreItemScript::ItemPurchased() {
  SetActive(pricePanel, false);
}

}  // namespace GameUI
