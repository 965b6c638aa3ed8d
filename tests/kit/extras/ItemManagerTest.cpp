// Item pickups: the count text, its limit and padding, and counting each object once.
#include <vector>

#include "ExtrasFixture.h"

using namespace engine;

namespace kit_test {
namespace {

// Tests the item counter at two levels: the static CountText on entries filled in by hand, then a
// live ItemManager on a player. The live tests change entry fields or place triggers at the
// player, and read counts and canvas text only after running frames.
TEST(ItemCountTextTest, Table) {
  struct Case {
    const char* name;
    int value, limit;
    bool useLimit, zeros;
    const char* shown;
  };
  // The limit's digit count sets the width: 99 pads 5 to "05", 1000 pads 7 to "0007". With the
  // limit off the zeros flag has no effect.
  const Case cases[] = {
      {"defaults", 5, 99, true, true, "05"},
      {"limit 1000", 7, 1000, true, true, "0007"},
      {"padding off", 7, 1000, true, false, "7"},
      {"limit off: no padding", 7, 1000, false, true, "7"},
      {"wider than the limit", 123, 99, false, true, "123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemManager::ItemList e;
    e.currentValue = c.value;
    e.maximumItemLimit = c.limit;
    e.useItemLimit = c.useLimit;
    e.addZerosBeforeItemCount = c.zeros;
    EXPECT_EQ(ItemManager::CountText(e), c.shown);
  }
}

class ItemsTest : public ExtrasTest {
 protected:
  // Runs no frame, so a test can still edit the entries before the manager's first update.
  ItemManager* Stand() {
    Floor();
    Player({0, 0, 0});
    auto* items = player->GetGameObject().AddComponent<ItemManager>();
    items->itemList[0].itemUI = MakeSprite("coin");
    return items;
  }
  std::string Shown(ItemManager* items, int i = 0) {
    return items->itemList[i].text->GetComponent<Text>()->text();
  }
};

TEST_F(ItemsTest, CountShownUnderTheCanvasWithPrefixAndSuffixAndLimit) {
  ItemManager* items = Stand();
  items->itemList[0].itemCountPrefix = "x";
  items->itemList[0].itemCountSuffix = "!";
  Frames(3);
  GameObject* holder = scene->Find("Canvas/CoinHolder");
  ASSERT_NE(holder, nullptr);
  EXPECT_NE(holder->GetTransform().Find("CoinImage"), nullptr);
  EXPECT_NE(holder->GetTransform().Find("CoinText"), nullptr);
  EXPECT_EQ(Shown(items), "x00!");
  auto* outline = items->itemList[0].text->GetComponent<Outline>();
  EXPECT_FLOAT_EQ(outline->effectDistance.x, 1.9f);
  // One above the limit: a single frame must pull back the stored value, not just the text.
  items->itemList[0].currentValue = 100;
  Frames(1);
  EXPECT_EQ(items->itemList[0].currentValue, 99);
  EXPECT_EQ(Shown(items), "x99!");
}

TEST_F(ItemsTest, OneCoinCountsOnceInAFrameOfTwoStepsAndTwoCoinsTwice) {
  // With two steps a frame, the same coin can be met twice before the frame ends.
  scene->Settings().physicsStepsPerFrame = 2;
  ItemManager* items = Stand();
  Trigger("Coin", {0, 1, 0});
  Frames(2);
  EXPECT_EQ(items->itemList[0].currentValue, 1);
  Trigger("Coin", {0, 1, 0});
  // Overlaps the player together with the coin above, so the count goes from 1 to 3.
  Trigger("Coin", {0, 1.2f, 0});
  Frames(2);
  EXPECT_EQ(items->itemList[0].currentValue, 3);
  EXPECT_EQ(Shown(items), "03");
}

TEST_F(ItemsTest, TwoEntriesWithOneTagBothCount) {
  ItemManager* items = Stand();
  // Copied before any frame runs, so both entries start from zero with the same tag.
  items->itemList.push_back(items->itemList[0]);
  Trigger("Coin", {0, 1, 0});
  Frames(2);
  EXPECT_EQ(items->itemList[0].currentValue, 1);
  EXPECT_EQ(items->itemList[1].currentValue, 1);
}

}  // namespace
}  // namespace kit_test
