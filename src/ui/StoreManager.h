// The gold store of skins: one tab per kind (shirts, dances, characters), items bought once for
// gold and owned for good, one item of each kind in use. Owned items and the items in use live
// only in the saved preferences. While a store exists it answers the racers (character and dance
// in use) and the AI skins (the player's shirt, which no computer runner may wear).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Static.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"
#include "engine/ui/Controls.h"
#include "engine/ui/PointerEvents.h"
#include "ui/StoreItemScript.h"
#include "ui/StoreItemType.h"
#include "ui/StoreModelScript.h"

namespace GameUI {

// One tab of the store.
struct ItemTypeData {
  StoreItemType type = StoreItemType::Tshirt;
  engine::PointerEventTrigger* tab = nullptr;   // its object carries the tab's image and rectangle
  engine::GameObject* itemContainer = nullptr;  // first child: the scrolled content
  std::vector<StoreItemScript*> Items;          // filled by Setup
  int DefaultItemId = 0;                        // overwritten by Setup

  // Binds the tab, finds the items and orders them: default first, then owned, each by price.
  void Setup(int tabIndex);
};

class StoreManager : public engine::Behaviour {
  ENGINE_COMPONENT(StoreManager)
 public:
  static constexpr int kCoinReward = 75;

  static engine::Singleton<StoreManager> Instance;

  // --- Settings ---
  std::vector<ItemTypeData> typeDatas;  // tab order
  engine::Color selectedTabColor = engine::Color::White();
  engine::Color unselectedTabColor = engine::Color::Gray();
  engine::Vector2 selectedTabSize{300, 120};
  engine::Vector2 unselectedTabSize{260, 100};
  StoreModelScript* storeModel = nullptr;
  engine::Button* buyButton = nullptr;
  engine::Text* buyButtonPriceText = nullptr;
  engine::Button* coinRewardButton = nullptr;

  StoreItemScript* selectedItem = nullptr;

  // The saved id in use of a kind; the first tab's default when nothing is saved.
  static int ItemIdInUse(StoreItemType type);
  static bool IsItemPurchased(const StoreItemScript& item);

  void Awake() override;
  // Sets the store up unless the main menu did first.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Sets up the tabs, opens the first and binds the buttons; later calls do nothing.
  void InitializeStore();
  void SelectTab(int index);
  void OnItemClicked(StoreItemScript* item);
  // Pays and records a purchase; an owned item is refused, so gold is never taken twice.
  void PurchaseItem(StoreItemScript* item);
  StoreItemScript* GetItemWithData(StoreItemType type, int itemId) const;
  void OnBuyButtonClicked();
  void OnCoinRewardButtonClicked();
  void GrantCoinReward();
  void OnGoldCountChanged(int count);
  void RefreshBuyButton();
  void RefreshSelectedTab();

  // What the player wears. An id in use that no item has falls back to the tab's default, then
  // its first item; a kind without a tab gives no texture and id 0.
  engine::TexturePtr TshirtInUse() const;
  int AnimationInUse() const;
  int CharacterInUse() const;

 private:
  const ItemTypeData* FirstTab(StoreItemType type) const;
  // The item in use, or its fallback; none (with a warning) without a tab or items.
  StoreItemScript* ItemInUse(StoreItemType type) const;
  void SetItemInUse(const StoreItemScript& item);
  void PreviewAndSelectItem(StoreItemScript* item);
  void FillHooks();
  void ClearHooks();

  bool isInstance_ = false;
  bool initialized_ = false;
};

// Gold through the director when it exists (which saves it); the saved count otherwise.
int StoreGoldCount();
void SetStoreGoldCount(int count);

}  // namespace GameUI
