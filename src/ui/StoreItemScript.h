// One item of a store tab: its price and payload, and the picture, price, lock and "use" texts
// that show whether it is owned, in use and affordable. A click on it selects it in the store.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "ui/StoreItemType.h"

namespace GameUI {

class StoreItemScript : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_COMPONENT(StoreItemScript)
 public:
  // --- Settings ---
  int itemId = 0;
  StoreItemType itemType = StoreItemType::Tshirt;
  int price = 0;
  bool defaultItem = false;
  engine::Image* background = nullptr;
  engine::SpritePtr selectedItemSprite;
  engine::SpritePtr unselectedItemSprite;
  engine::Image* itemTexture = nullptr;
  engine::Text* useText = nullptr;
  engine::GameObject* pricePanel = nullptr;
  engine::Text* priceText = nullptr;
  engine::GameObject* lockedPanel = nullptr;
  engine::GameObject* lockIcon = nullptr;
  // Payload by kind.
  engine::TexturePtr tshirtTexture;  // shirts
  int animationClipId = 0;           // dances
  int characterModelId = 0;          // characters

  void OnPointerClick() override;
  // Owned, in use and lock state from the saved choices and the gold count.
  void UpdateUi();
  void ItemSelected(bool selected);
  void ItemPurchased();

 private:
  void SetUseText(bool owned);
};

}  // namespace GameUI
