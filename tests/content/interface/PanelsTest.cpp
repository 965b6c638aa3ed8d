// The panel manager over the race scene's interface: which panel shows and takes taps at each
// switch, the search stand, a second manager, what a finished race does to the games-played
// count, and the store page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "content/interface/InterfaceFixture.h"
#include "engine/services/Browser.h"
#include "game/RaceInterfaceHooks.h"
#include "race/PlayerStats.h"

namespace {

using GameUI::PanelType;
using interface_test::InterfaceScene;

// Puts a button of its own on each of the five panels, so that a test can ask which panel really
// takes a press as well as which one looks shown. Index i stands for the same panel in the probes,
// the press counts and the interface's panel list. The tests reach the manager in three ways: by
// direct calls, through the director's static hooks and by raising the game-finished event.
struct PanelsScene : InterfaceScene {
  std::vector<engine::Button*> probes;  // one button on each panel, in PanelType order
  std::vector<int> presses;

  void SetUp() override {
    InterfaceScene::SetUp();
    // Sized before the listeners are added, since each of them writes to its own entry.
    presses.assign(5, 0);
    for (size_t i = 0; i < 5; ++i) {
      engine::GameObject* go =
          scene->CreateGameObject("Probe", &ui->Panels()[i]->GetGameObject().GetTransform());
      auto* button = go->AddComponent<engine::Button>();
      // The index is captured by value because the loop variable moves on, while the counts are
      // reached through the fixture.
      button->onClick.AddListener([this, i] { ++presses[i]; });
      probes.push_back(button);
    }
  }
};

TEST_F(PanelsScene, EachSwitchShowsOnePanelAndTheStandOnlyWithTheSearch) {
  for (PanelType type : {PanelType::MainMenu, PanelType::Finish, PanelType::Search,
                         PanelType::GamePlay, PanelType::WorldRecord, PanelType::Empty}) {
    SCOPED_TRACE(GameUI::PanelTypeName(type));
    ui->manager->ShowPanel(type);
    // For Empty no index matches, so all five panels are expected hidden and deaf to presses.
    for (int i = 0; i < 5; ++i) {
      const bool shown = i == static_cast<int>(type);
      const engine::CanvasGroup& group = ui->Panels()[i]->Group();
      EXPECT_EQ(group.alpha, shown ? 1.0f : 0.0f) << i;
      EXPECT_EQ(group.interactable, shown) << i;
      EXPECT_EQ(group.blocksRaycasts, shown) << i;
      EXPECT_TRUE(ui->Panels()[i]->GetGameObject().ActiveSelf()) << "hidden, never deactivated";
      // Counts carry over from the earlier switches, so the press is judged by its difference.
      const int before = presses[i];
      EXPECT_EQ(engine::UiSystem::Press(probes[i]), shown) << i;
      EXPECT_EQ(presses[i], before + (shown ? 1 : 0)) << i;
    }
    EXPECT_EQ(ui->searchPlatform->ActiveSelf(), type == PanelType::Search);
  }
}

TEST_F(PanelsScene, ASecondManagerRemovesItselfAndSwitchesStayWithTheFirst) {
  // A handle reads empty once its object is destroyed, where a plain pointer would dangle.
  const engine::Handle<GameUI::UiManagerNew> second(
      scene->CreateGameObject("UiManager (1)")->AddComponent<GameUI::UiManagerNew>());
  scene->Step();
  EXPECT_FALSE(second) << "gone with its object";
  EXPECT_EQ(GameUI::UiManagerNew::Instance.Get(), ui->manager);
  // Asserted because the hook is called on the next line, which needs it to be set.
  ASSERT_TRUE(RaceInterfaceHooks::current->showPanel) << "the first keeps the director's hooks";
  RaceInterfaceHooks::current->showPanel(PanelType::Search);
  EXPECT_EQ(ui->search->Group().alpha, 1.0f);
  EXPECT_TRUE(ui->searchPlatform->ActiveSelf());
}

TEST_F(PanelsScene, AFinishedRaceCountsOneGameOnlyWhenOrdinary) {
  struct Case {
    const char* name;
    bool bonus, record;
    int games;         // added to "GameCount"
    PanelType panel;   // shown after the race
    bool bonusFinish;  // the bonus finish screen is up
  };
  const Case cases[] = {
      {"ordinary", false, false, 1, PanelType::Finish, false},
      {"bonus level", true, false, 0, PanelType::Empty, true},
      {"world-record run", false, true, 0, PanelType::WorldRecord, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bonus case leaves this screen up, and the world-record case after it expects it down.
    ui->bonusFinish->GetGameObject().SetActive(false);
    director->bonusMode = c.bonus;
    director->recordMode = c.record;
    const int before = PlayerStats::GetGameCount();
    // Raises the event directly, so no race has to be run; the two mode flags set above decide how
    // the interface answers.
    GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 2);
    EXPECT_EQ(PlayerStats::GetGameCount(), before + c.games);
    EXPECT_EQ(ui->manager->ShownPanel(), c.panel);
    EXPECT_EQ(ui->bonusFinish->GetGameObject().ActiveSelf(), c.bonusFinish);
  }
}

TEST_F(PanelsScene, TheStorePageOpensOnlyOnAPhoneWithItsAddressSet) {
  auto browser = std::make_shared<engine::ScriptedBrowser>();
  engine::PlatformServices::Install(browser);
  setenv("RR_ANDROID_STORE_URL", "https://store.example/android", 1);
  // Removes any value inherited from the environment, so the iPhone step surely starts without an
  // address.
  unsetenv("RR_IOS_STORE_URL");

  engine::PlatformServices::SetRunning(engine::RuntimePlatform::Other);
  ui->manager->GoToStorePage();
  EXPECT_TRUE(browser->opened.empty()) << "nothing on other platforms";

  engine::PlatformServices::SetRunning(engine::RuntimePlatform::Android);
  ui->manager->GoToStorePage();
  EXPECT_EQ(browser->opened, std::vector<std::string>{"https://store.example/android"});

  engine::PlatformServices::SetRunning(engine::RuntimePlatform::IPhone);
  ui->manager->GoToStorePage();
  // The one entry is still the page opened in the Android step.
  EXPECT_EQ(browser->opened.size(), 1u) << "no address, nothing opened";
  EXPECT_TRUE(log.ContainsSubstring("RR_IOS_STORE_URL"));
  // Environment variables belong to the whole process and would otherwise reach later tests.
  unsetenv("RR_ANDROID_STORE_URL");
}

}  // namespace
