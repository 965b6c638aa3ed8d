// The gold store in the race scene: defaults before any choice, the tab order, selecting and
// buying, the purchase tokens, the dance preview, the free-gold video, and the player's runner
// wearing the character bought.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "content/interface/Store.h"
#include "engine/core/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "race/Controller.h"
#include "ui/MultiLanguageControl.h"
#include "ui/StoreManager.h"

namespace {

using engine::Prefs;
using GameUI::PrefsKeys;
using GameUI::StoreItemScript;
using GameUI::StoreItemType;
using GameUI::StoreManager;

// Drives the store inside a whole interface scene and checks what it leaves in the preferences, in
// the director's gold count and on its own widgets. SetUp gives 350 gold; the tests then act
// through button presses, as a player would, or by calling the store manager directly. Ownership
// is read back from one underscore-delimited string per item type and the choice in use from one
// integer per type, so some tests write these keys first and watch how the store reads them. Two
// tests go on to start a race and look at the player's character index.
struct StoreTest : interface_test::InterfaceScene {
  StoreManager* store = nullptr;

  void SetUp() override {
    InterfaceScene::SetUp();
    store = ui->store;
    ASSERT_NE(store, nullptr);
    // The static Instance has to be this scene's store, or code going through it would act on
    // another object than the one the tests inspect.
    ASSERT_EQ(StoreManager::Instance.Get(), store);
    director->SetGoldCount(350);
  }

  // The main menu's store button.
  void Open() { ASSERT_TRUE(engine::UiSystem::Press(ui->mainMenuUi->openStoreButton)); }

  // A missing item is reported with its id and still returned as null: the fatal ASSERT macros
  // only compile in functions that return void.
  StoreItemScript* Item(StoreItemType type, int id) {
    StoreItemScript* item = store->GetItemWithData(type, id);
    EXPECT_NE(item, nullptr) << id;
    return item;
  }
  // Keeps the order of Items, so front() is the first item of the tab; a type without a tab gives
  // an empty vector.
  std::vector<int> Ids(StoreItemType type) {
    std::vector<int> ids;
    for (const auto& tab : store->typeDatas)
      if (tab.type == type)
        for (const StoreItemScript* item : tab.Items) ids.push_back(item->itemId);
    return ids;
  }
  bool BuyShown() const { return store->buyButton->GetGameObject().ActiveSelf(); }
};

TEST_F(StoreTest, FreshPreferencesUseEachTabsDefault) {
  for (StoreItemType type :
       {StoreItemType::Tshirt, StoreItemType::Animation, StoreItemType::Character}) {
    SCOPED_TRACE(std::string(GameUI::StoreItemTypeName(type)));
    EXPECT_EQ(StoreManager::ItemIdInUse(type), 0);
    EXPECT_EQ(Ids(type).front(), 0) << "the default in front";
  }
  EXPECT_EQ(store->TshirtInUse()->name, "classic");
  EXPECT_EQ(store->CharacterInUse(), 0);
  EXPECT_EQ(store->AnimationInUse(), 0);
  // Saved purchases are stored under these names, so changing one would cut players off from what
  // they already own.
  EXPECT_EQ(PrefsKeys::PurchasedItemsKey(StoreItemType::Tshirt), "PurchasedStoreItems_Tshirt");
  EXPECT_EQ(PrefsKeys::ItemInUseKey(StoreItemType::Character), "StoreItemInUse_Character");
}

// Default first, then the owned items by price, then the rest by price, and the display follows.
TEST_F(StoreTest, TabOrdersDefaultThenOwnedThenByPrice) {
  // Written before Setup runs, so that the sort can already see item 11 as bought.
  Prefs::SetString(PrefsKeys::PurchasedItemsKey(StoreItemType::Tshirt), "_11_");
  engine::GameObject* container = scene->CreateGameObject("tab");
  engine::GameObject* content = scene->CreateGameObject("content", &container->GetTransform());
  struct Spec {
    int id, price;
    bool isDefault;
  };
  // Created out of order, with the default last, so the expected order cannot come from creation
  // order.
  for (Spec s : {Spec{10, 100, false}, Spec{11, 50, false}, Spec{12, 0, false}, Spec{13, 50, false},
                 Spec{14, 0, true}}) {
    auto* item = scene->CreateGameObject("i" + std::to_string(s.id), &content->GetTransform())
                     ->AddComponent<StoreItemScript>();
    item->itemId = s.id;
    item->price = s.price;
    item->defaultItem = s.isDefault;
  }
  GameUI::ItemTypeData tab;
  tab.itemContainer = container;
  tab.Setup(5);
  std::vector<int> ids;
  for (const StoreItemScript* item : tab.Items) ids.push_back(item->itemId);
  // 14 leads as the default although 12 is free too; 12 comes ahead of the bought 11, so a
  // purchase does not lift an item over a free one; 11 and 13 both cost 50, and 10 is the dearest.
  EXPECT_EQ(ids, (std::vector<int>{14, 12, 11, 13, 10}));
  EXPECT_EQ(tab.DefaultItemId, 14);
  // Sorting the list alone would leave the objects in creation order, 10 to 14, so the sibling
  // indices are checked as well.
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(tab.Items[k]->GetTransform().GetSiblingIndex(), k) << tab.Items[k]->itemId;
}

TEST_F(StoreTest, SelectingAndBuyingACharacter) {
  Open();
  // Tabs are picked by index: 0 shirts, 1 dances, 2 characters.
  store->SelectTab(2);
  StoreItemScript* ninja = Item(StoreItemType::Character, 1);
  StoreItemScript* diver = Item(StoreItemType::Character, 5);

  store->OnItemClicked(diver);  // 800: more than the gold
  EXPECT_EQ(StoreManager::ItemIdInUse(StoreItemType::Character), 0) << "not owned: not in use";
  EXPECT_TRUE(BuyShown());
  EXPECT_EQ(store->buyButtonPriceText->text(), "800");
  EXPECT_FALSE(store->buyButton->interactable);
  // Press returns false on a button that is not interactable, and the 350 gold stays untouched.
  EXPECT_FALSE(engine::UiSystem::Press(store->buyButton));
  EXPECT_EQ(director->GoldCount(), 350);

  // The boundary case: 300 gold against a price of 300 has to be enough and leaves 0.
  director->SetGoldCount(300);  // exactly the price
  store->OnItemClicked(ninja);
  EXPECT_EQ(store->buyButtonPriceText->text(), "300");
  ASSERT_TRUE(engine::UiSystem::Press(store->buyButton));
  EXPECT_EQ(director->GoldCount(), 0);
  // The new count must reach the preferences too, not just the director.
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::GoldCountKey), 0);
  EXPECT_EQ(Prefs::GetString(PrefsKeys::PurchasedItemsKey(StoreItemType::Character)), "_1_");
  EXPECT_TRUE(StoreManager::IsItemPurchased(*ninja));
  // Buying also puts the item in use, without a second click.
  EXPECT_EQ(StoreManager::ItemIdInUse(StoreItemType::Character), 1);
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(ninja->pricePanel->ActiveSelf());
  EXPECT_EQ(ninja->useText->text(), GameUI::MultiLanguageControl::GetText("itemInUse"));
  EXPECT_TRUE(diver->lockIcon->ActiveSelf()) << "the lock follows the gold left";

  // Buying what is owned is refused: gold is never taken twice.
  director->SetGoldCount(1000);
  // Called directly because the buy button is hidden for an owned item, so the refusal has to come
  // from the method itself. With 1000 gold it cannot be put down to a lack of money.
  store->PurchaseItem(ninja);
  EXPECT_EQ(director->GoldCount(), 1000);
  EXPECT_EQ(Prefs::GetString(PrefsKeys::PurchasedItemsKey(StoreItemType::Character)), "_1_");

  // The next race's player wears it.
  director->StartSearching();
  EXPECT_EQ(race.Player()->characterIndex, 1);
}

TEST_F(StoreTest, PurchaseTokensNeedBothUnderscores) {
  director->SetGoldCount(1000);
  // These items belong to no tab; type, id and price are all that is set for the purchase.
  auto make = [&](int id) {
    auto* item = scene->CreateGameObject("x" + std::to_string(id))->AddComponent<StoreItemScript>();
    item->itemType = StoreItemType::Character;
    item->itemId = id;
    item->price = 10;
    return item;
  };
  StoreItemScript* three = make(3);
  StoreItemScript* twelve = make(12);
  StoreItemScript* one = make(1);
  store->PurchaseItem(three);
  store->PurchaseItem(twelve);
  // Each purchase appends its id with an underscore on both sides. Item 1 is looked up as a whole
  // token, which does not occur here, while a search for a bare 1 would hit the 12.
  EXPECT_EQ(Prefs::GetString(PrefsKeys::PurchasedItemsKey(StoreItemType::Character)), "_3__12_");
  EXPECT_FALSE(StoreManager::IsItemPurchased(*one));
  EXPECT_TRUE(StoreManager::IsItemPurchased(*twelve));
  EXPECT_EQ(director->GoldCount(), 980);
}

TEST_F(StoreTest, DanceTabReturnsToIdleThenPlaysTheDanceInUse) {
  Prefs::SetInt(PrefsKeys::ItemInUseKey(StoreItemType::Animation), 2);
  engine::Animator* anim =
      store->storeModel->activeCharacter->GetGameObject().GetComponent<engine::Animator>();
  // Drops the calls recorded so far, so that only those made by SelectTab are counted.
  anim->ClearCalls();
  store->SelectTab(1);
  std::vector<std::string> calls;
  for (const auto& c : anim->Calls()) calls.push_back(c.Text());
  ASSERT_EQ(calls.size(), 3u);
  // rfind from position 0 is a prefix test, so whatever follows the state name may vary.
  EXPECT_EQ(calls[0].rfind("Play Idle", 0), 0u) << calls[0];
  // The dance number is set before the dance state is played, so the state starts with the chosen
  // dance.
  EXPECT_EQ(calls[1], "SetFloat DanceType 2");
  EXPECT_EQ(calls[2].rfind("Play Dance Tree", 0), 0u) << calls[2];

  anim->ClearCalls();
  store->SelectTab(0);
  ASSERT_EQ(anim->Calls().size(), 1u) << "the shirt tab leaves the preview idle";
}

TEST_F(StoreTest, FreeGoldOnlyForAFinishedVideo) {
  AddServices();
  Open();
  // Both rounds share one scene, so the order matters: the skipped video leaves 350, then the
  // finished one adds 75 to make 425.
  for (auto [result, gold] : {std::pair{engine::AdShowResult::Skipped, 350},
                              std::pair{engine::AdShowResult::Finished, 425}}) {
    SCOPED_TRACE(engine::ToString(result));
    log.Clear();
    ads->ready.insert(AdsController::kRewardedPlacement);
    ads->autoResult = result;
    store->OnCoinRewardButtonClicked();
    scene->Step(3);
    EXPECT_TRUE(log.Contains("Analytic FreeGoldButtonClicked"));
    // The click is logged in both rounds, the completion just when the reward is paid.
    EXPECT_EQ(log.Contains("Analytic FreeGoldButtonCompleted"), gold == 425);
    EXPECT_EQ(director->GoldCount(), gold);
  }
}

// A saved id no item has: the readers fall back to the tab's default and nothing crashes.
TEST_F(StoreTest, SavedIdMatchingNoItem) {
  for (StoreItemType type :
       {StoreItemType::Tshirt, StoreItemType::Animation, StoreItemType::Character})
    Prefs::SetInt(PrefsKeys::ItemInUseKey(type), 42);
  EXPECT_EQ(store->TshirtInUse()->name, "classic");
  EXPECT_EQ(store->AnimationInUse(), 0);
  EXPECT_EQ(store->CharacterInUse(), 0);
  store->SelectTab(2);
  // Buying while the saved id matches no item must not take gold.
  store->OnBuyButtonClicked();
  EXPECT_EQ(director->GoldCount(), 350);
  director->StartSearching();
  // The runner gets the default 0; the saved 42 must not reach it as a character index.
  EXPECT_EQ(race.Player()->characterIndex, 0);
}

}  // namespace
