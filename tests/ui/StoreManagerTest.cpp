// A store with no tabs: the readers answer neutrally with a warning, and buying or refreshing
// without a selection does nothing.
#include "ui/StoreManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "race/RacerHooks.h"

namespace GameUI {
namespace {

// Builds a store whose tabs were never filled and runs one frame, then asks for the items in use
// both directly and through the RacerHooks entry that the store installs. The gold balance serves
// as the witness that a buy click without a selection costs nothing.
TEST(StoreManagerTest, NoTabsGiveNeutralAnswersAndBuyingDoesNothing) {
  engine::Log::SetEchoToStderr(false);
  engine::Prefs::UseMemoryOnly();
  engine::Prefs::SetInt(PrefsKeys::GoldCountKey, 500);
  {
    engine::LogCapture log;
    engine::Scene scene("store");
    auto* store = scene.CreateGameObject("store")->AddComponent<StoreManager>();
    store->buyButton = scene.CreateGameObject("buy")->AddComponent<engine::Button>();
    scene.Step();
    EXPECT_EQ(store->selectedItem, nullptr);
    EXPECT_EQ(store->TshirtInUse(), nullptr);
    EXPECT_EQ(store->CharacterInUse(), 0);
    // Checked with ASSERT because the next line calls the hook, which must not happen while it is
    // empty.
    ASSERT_TRUE(RacerHooks::current->animationInUse);
    EXPECT_EQ(RacerHooks::current->animationInUse(), 0);
    EXPECT_TRUE(log.ContainsSubstring("store: no Tshirt items"));
    store->OnBuyButtonClicked();
    store->RefreshSelectedTab();
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::GoldCountKey), 500);
  }
  // The inner block has ended, so the scene and its store are already destroyed here.
  EXPECT_FALSE(RacerHooks::current->characterInUse) << "cleared with the store";
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace GameUI
