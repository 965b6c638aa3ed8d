/*
 * Runs the store on top of the saved preferences: ownership and the item in use are read from
 * there on each query rather than cached, so the widgets are redrawn after a change. Clicking an
 * item selects and previews it; an owned one is also put in use, an unowned one brings up the buy
 * button. A purchase takes the gold, appends the item to the bought list and puts it in use inside
 * one update. Awake has to claim the instance first, because the later callbacks do nothing in a
 * duplicate store. The hooks filled there answer from the same saved choices.
 */
#include "ui/StoreManager.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/AdsController.h"
#include "game/AiSkinManager.h"
#include "game/AnalyticsManager.h"
#include "game/GameManager.h"
#include "race/RacerHooks.h"

namespace GameUI {

using engine::Log;
using engine::Prefs;

engine::Singleton<StoreManager> StoreManager::Instance;

namespace {
std::string Token(int id) {
  // The underscores on both sides keep ids apart in a plain text search: "_1_" is not found in
  // "_12_".
  return "_" + std::to_string(id) + "_";
}

// The "_<id>_" tokens of a purchase list, in order; anything else in it is skipped.
std::vector<std::string> Tokens(const std::string& list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < list.size();) {
    if (list[i] == '_') {
      size_t j = i + 1;
      // An id may be negative, which Token writes as "_-3_".
      if (j < list.size() && list[j] == '-') ++j;
      const size_t digits = j;
      while (j < list.size() && list[j] >= '0' && list[j] <= '9') ++j;
      if (j > digits && j < list.size() && list[j] == '_') {
        out.push_back(list.substr(i, j - i + 1));
        // Each token has its own closing underscore, so the scan resumes after it: "_1__2_" gives
        // "_1_" and "_2_".
        i = j + 1;
        continue;
      }
    }
    // A failed match moves on by one character only, so a token starting inside the bad stretch is
    // still found: "_x_5_" gives "_5_".
    ++i;
  }
  return out;
}

// Another run bought from the same tab since this one read the list: the items this run bought
// are added to the stored list, so every item any run bought stays owned.
std::string MergeOwnedItems(const std::string& stored, const std::string& loaded,
                            const std::string& mine) {
  // For example, loaded "_1_", stored "_1__2_" and mine "_1__3_" give "_1__2__3_": the other run's
  // 2 stays and this run's 3 is added.
  const std::vector<std::string> had = Tokens(loaded);
  const std::vector<std::string> kept = Tokens(stored);
  std::set<std::string> owned(kept.begin(), kept.end());
  std::string out = stored;
  for (const std::string& token : Tokens(mine)) {
    // A token that was there at loading is not this run's purchase, so it is not put back if the
    // stored list has lost it.
    if (std::find(had.begin(), had.end(), token) != had.end()) continue;
    if (owned.insert(token).second) out += token;
  }
  return out;
}
}  // namespace

int StoreGoldCount() {
  if (GameManager::Instance) return GameManager::Instance->GoldCount();
  return Prefs::GetInt(PrefsKeys::GoldCountKey, 0);
}

void SetStoreGoldCount(int count) {
  if (GameManager::Instance) {
    GameManager::Instance->SetGoldCount(count);
    return;
  }
  Prefs::SetCount(PrefsKeys::GoldCountKey, count);
  // Raised here for the case without a director, so that an open store still redraws its prices
  // and locks.
  GameManager::GoldCountChanged.Raise(count);
}

// --- Tabs ---

void ItemTypeData::Setup(int tabIndex) {
  if (tab) {
    // The listener keeps only the tab's number and looks the store up when pressed, so it holds no
    // pointer to this entry, which would dangle if the vector moved its elements.
    tab->onPointerDown.AddListener([tabIndex] {
      if (StoreManager::Instance) StoreManager::Instance->SelectTab(tabIndex);
    });
  }
  Items = itemContainer ? itemContainer->GetComponentsInChildren<StoreItemScript>()
                        : std::vector<StoreItemScript*>{};
  // Both steps are stable, so the price order survives inside the owned and unowned groups. With A
  // at 30, B at 10 (owned), C at 20 and D at 40 (default), sorting gives B C A D, partitioning B D
  // C A, and the rotation below D B C A.
  std::stable_sort(
      Items.begin(), Items.end(),
      [](const StoreItemScript* a, const StoreItemScript* b) { return a->price < b->price; });
  std::stable_partition(Items.begin(), Items.end(), [](const StoreItemScript* item) {
    return StoreManager::IsItemPurchased(*item);
  });
  if (!Items.empty()) {
    auto first = std::find_if(Items.begin(), Items.end(),
                              [](const StoreItemScript* item) { return item->defaultItem; });
    if (first == Items.end()) first = Items.begin();
    // Rotating shifts the items before the default one place down and keeps their order, which a
    // swap would not. Without a default item the range is a single element and nothing moves.
    std::rotate(Items.begin(), first, first + 1);
  }
  for (size_t k = 0; k < Items.size(); ++k) {
    Items[k]->GetTransform().SetSiblingIndex(static_cast<int>(k));
    if (Items[k]->defaultItem) DefaultItemId = Items[k]->itemId;
  }
}

// --- Saved choices ---

int StoreManager::ItemIdInUse(StoreItemType type) {
  int fallback = 0;
  if (Instance) {
    if (const ItemTypeData* tab = Instance->FirstTab(type)) fallback = tab->DefaultItemId;
  }
  return Prefs::GetInt(PrefsKeys::ItemInUseKey(type), fallback);
}

bool StoreManager::IsItemPurchased(const StoreItemScript& item) {
  // Free and default items count as owned without ever being written to the bought list.
  if (item.price == 0 || item.defaultItem) return true;
  const std::string bought = Prefs::GetString(PrefsKeys::PurchasedItemsKey(item.itemType));
  return bought.find(Token(item.itemId)) != std::string::npos;
}

void StoreManager::SetItemInUse(const StoreItemScript& item) {
  Prefs::SetInt(PrefsKeys::ItemInUseKey(item.itemType), item.itemId);
}

// --- Life ---

void StoreManager::Awake() {
  if (Instance && Instance.Get() != this) {
    engine::Destroy(&GetGameObject());
    return;
  }
  Instance = this;
  // Gates the later callbacks, so a duplicate on its way out cannot hide the model or clear the
  // real store's hooks.
  isInstance_ = true;
  FillHooks();
}

void StoreManager::Start() {
  if (isInstance_) InitializeStore();
}

void StoreManager::OnEnable() {
  if (!isInstance_) return;
  if (storeModel) {
    // Readiness of the ad is looked up only on enabling; the button then keeps that state until
    // the store is enabled again.
    if (coinRewardButton)
      coinRewardButton->GetGameObject().SetActive(AdsController::isRewardedVideoReady());
    storeModel->GetGameObject().SetActive(true);
  }
  GameManager::GoldCountChanged.Add(this, &StoreManager::OnGoldCountChanged);
}

void StoreManager::OnDisable() {
  if (!isInstance_) return;
  if (storeModel) storeModel->GetGameObject().SetActive(false);
  GameManager::GoldCountChanged.Remove(this, &StoreManager::OnGoldCountChanged);
}

void StoreManager::OnDestroy() {
  if (!isInstance_) return;
  ClearHooks();
  if (Instance == this) Instance = nullptr;
}

void StoreManager::FillHooks() {
  RacerHooks& racers = RacerHooks::current.Mutable();
  // The hooks capture this store, so OnDestroy has to clear them before the pointer goes stale.
  racers.characterInUse = [this] { return CharacterInUse(); };
  racers.animationInUse = [this] { return AnimationInUse(); };
  AiSkinManager::tshirtInUse = [this] { return TshirtInUse(); };
}

void StoreManager::ClearHooks() {
  RacerHooks& racers = RacerHooks::current.Mutable();
  racers.characterInUse = nullptr;
  racers.animationInUse = nullptr;
  AiSkinManager::tshirtInUse = nullptr;
}

// --- Tabs and items ---

void StoreManager::InitializeStore() {
  if (initialized_) return;
  initialized_ = true;
  // Every tab is set up before one is opened, because SelectTab reads the sorted items and the
  // default ids that Setup fills in.
  for (size_t i = 0; i < typeDatas.size(); ++i) typeDatas[i].Setup(static_cast<int>(i));
  if (!typeDatas.empty()) SelectTab(0);
  if (buyButton) buyButton->onClick.AddListener([this] { OnBuyButtonClicked(); });
  if (coinRewardButton)
    coinRewardButton->onClick.AddListener([this] { OnCoinRewardButtonClicked(); });
}

void StoreManager::SelectTab(int index) {
  if (storeModel) {
    // Returns the preview to the saved character, dropping one that was only being tried on, and
    // ends any dance before the new tab starts its own.
    storeModel->SetActiveCharacter(ItemIdInUse(StoreItemType::Character));
    storeModel->StopAnimation();
  }
  for (size_t k = 0; k < typeDatas.size(); ++k) {
    ItemTypeData& data = typeDatas[k];
    const bool selected = static_cast<int>(k) == index;
    if (selected) {
      const int id = ItemIdInUse(data.type);
      for (StoreItemScript* item : data.Items) {
        // Opening a tab acts as a click on its item in use, so the selection, the preview and the
        // buy button all match the tab at once.
        if (item->itemId == id) OnItemClicked(item);
        item->UpdateUi();
      }
    }
    if (data.tab) {
      if (auto* image = data.tab->GetGameObject().GetComponent<engine::Image>())
        image->color = selected ? selectedTabColor : unselectedTabColor;
      engine::EnsureRectTransform(data.tab->GetGameObject())
          .SetSizeDelta(selected ? selectedTabSize : unselectedTabSize);
    }
    if (!data.itemContainer) continue;
    data.itemContainer->SetActive(selected);
    // Back to the top, keeping the content's height.
    if (data.itemContainer->GetTransform().ChildCount() == 0) continue;
    engine::GameObject& contentGo = data.itemContainer->GetTransform().GetChild(0)->GetGameObject();
    engine::RectTransform& content = engine::EnsureRectTransform(contentGo);
    // Moving the top edge to 0 and the bottom edge down by the same amount keeps the height: a top
    // of 120 and a bottom of -480 become 0 and -600, still 600 high.
    const float d = content.OffsetMax().y;
    content.SetOffsetMax({0, 0});
    const engine::Vector2 min = content.OffsetMin();
    content.SetOffsetMin({min.x, min.y - d});
  }
}

void StoreManager::OnItemClicked(StoreItemScript* item) {
  if (!item) return;
  const bool owned = IsItemPurchased(*item);
  // Saved before the preview step, because the items redraw their "use" text there from the saved
  // id.
  if (owned) SetItemInUse(*item);
  if (buyButton) buyButton->GetGameObject().SetActive(!owned);
  PreviewAndSelectItem(item);
}

void StoreManager::PreviewAndSelectItem(StoreItemScript* item) {
  switch (item->itemType) {
    case StoreItemType::Character:
      if (storeModel) storeModel->SetActiveCharacter(item->characterModelId);
      break;
    case StoreItemType::Animation:
      if (storeModel) storeModel->PlayAnimation(item->animationClipId);
      break;
    case StoreItemType::Tshirt:
      break;
    default:
      throw std::out_of_range("unknown store item type");
  }
  if (const ItemTypeData* tab = FirstTab(item->itemType)) {
    // Every item of the tab is told, so the previously selected one loses its highlight.
    for (StoreItemScript* i : tab->Items) i->ItemSelected(i->itemId == item->itemId);
  }
  selectedItem = item;
  RefreshBuyButton();
}

void StoreManager::RefreshBuyButton() {
  if (!selectedItem) return;
  if (buyButtonPriceText) buyButtonPriceText->SetText(std::to_string(selectedItem->price));
  if (buyButton) buyButton->interactable = StoreGoldCount() >= selectedItem->price;
}

void StoreManager::RefreshSelectedTab() {
  if (!selectedItem) return;
  if (const ItemTypeData* tab = FirstTab(selectedItem->itemType)) {
    for (StoreItemScript* i : tab->Items) i->UpdateUi();
  }
  RefreshBuyButton();
}

void StoreManager::OnBuyButtonClicked() {
  if (!selectedItem) return;
  // Gold may have changed since the button was last refreshed, so the price is checked again at
  // the press.
  if (StoreGoldCount() >= selectedItem->price) PurchaseItem(selectedItem);
}

void StoreManager::PurchaseItem(StoreItemScript* item) {
  if (!item) return;
  // Under the saved data's lock, on what every run saved: gold another run spent meanwhile is
  // gone, an item it bought is owned, and the purchase is saved before the lock is let go.
  bool owned = false;
  Prefs::Update([&] {
    // Ownership is tested before any gold is taken; this is what keeps a repeated press from
    // paying twice.
    owned = IsItemPurchased(*item);
    if (owned) {
      Log::Warning("store: item " + std::to_string(item->itemId) + " is owned already");
      return false;
    }
    if (StoreGoldCount() < item->price) return false;
    SetStoreGoldCount(StoreGoldCount() - item->price);
    const std::string key = PrefsKeys::PurchasedItemsKey(item->itemType);
    // Buying 7 with "_1_" saved writes "_1__7_". The merge function covers a list that another run
    // has changed in the meantime.
    Prefs::SetMergedString(key, Prefs::GetString(key) + Token(item->itemId), MergeOwnedItems);
    owned = true;
    if (buyButton) buyButton->GetGameObject().SetActive(false);
    SetItemInUse(*item);
    return true;
  });
  // Also reached when the item turned out to be owned already, where the update left the button
  // showing.
  if (owned && buyButton) buyButton->GetGameObject().SetActive(false);
  // The gold change can redraw the tab before the token is added, so this last redraw is the one
  // that shows the item as owned.
  RefreshSelectedTab();
}

StoreItemScript* StoreManager::GetItemWithData(StoreItemType type, int itemId) const {
  const ItemTypeData* tab = FirstTab(type);
  if (!tab) return nullptr;
  for (StoreItemScript* item : tab->Items)
    if (item->itemId == itemId) return item;
  return nullptr;
}

// --- Gold ---

void StoreManager::OnCoinRewardButtonClicked() {
  if (AnalyticsManager::instance) AnalyticsManager::instance->FreeGoldButtonClicked();
  AdsController::ShowRewardedVideoForAReward([this] { GrantCoinReward(); });
}

void StoreManager::GrantCoinReward() {
  // The sum stops at the limit of int instead of wrapping to a negative count.
  SetStoreGoldCount(engine::SaturatingAdd(StoreGoldCount(), kCoinReward));
  if (AnalyticsManager::instance) AnalyticsManager::instance->FreeGoldButtonCompleted();
}

// The count passed in is ignored, since the refresh reads the gold again itself.
void StoreManager::OnGoldCountChanged(int) {
  RefreshSelectedTab();
}

// --- What the player wears ---

const ItemTypeData* StoreManager::FirstTab(StoreItemType type) const {
  // If two tabs share a kind, the earlier one answers for it, both for lookups and for the default
  // id.
  for (const ItemTypeData& data : typeDatas)
    if (data.type == type) return &data;
  return nullptr;
}

StoreItemScript* StoreManager::ItemInUse(StoreItemType type) const {
  const ItemTypeData* tab = FirstTab(type);
  if (!tab || tab->Items.empty()) {
    Log::Warning("store: no " + std::string(StoreItemTypeName(type)) + " items");
    return nullptr;
  }
  if (StoreItemScript* item = GetItemWithData(type, ItemIdInUse(type))) return item;
  if (StoreItemScript* item = GetItemWithData(type, tab->DefaultItemId)) return item;
  return tab->Items.front();
}

engine::TexturePtr StoreManager::TshirtInUse() const {
  const StoreItemScript* item = ItemInUse(StoreItemType::Tshirt);
  return item ? item->tshirtTexture : nullptr;
}

int StoreManager::AnimationInUse() const {
  const StoreItemScript* item = ItemInUse(StoreItemType::Animation);
  return item ? item->animationClipId : 0;
}

int StoreManager::CharacterInUse() const {
  const StoreItemScript* item = ItemInUse(StoreItemType::Character);
  return item ? item->characterModelId : 0;
}

}  // namespace GameUI
