// The main menu in the race scene: the gold it shows, the bonus title or the season bar, the
// new-map popup, the nickname, the world-record button and the store it opens.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/services/Platform.h"
#include "engine/ui/UiSystem.h"
#include "race/Controller.h"
#include "race/FirebaseController.h"
#include "race/PlayerStats.h"
#include "ui/MainMenuUi.h"
#include "ui/MultiLanguageControl.h"

namespace {

using engine::Prefs;
using engine::UiSystem;
using GameUI::MainMenuUi;
using GameUI::PanelType;

struct MainMenuTest : interface_test::InterfaceScene {
  MainMenuUi* menu = nullptr;

  void SetUp() override {
    InterfaceScene::SetUp();
    menu = ui->mainMenuUi;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(ui->manager->ShownPanel(), PanelType::MainMenu);
  }
  void ShowPanel(PanelType type) { ui->manager->ShowPanel(type); }
  bool Active(const engine::GameObject* go) const { return go->ActiveSelf(); }
};

// The fixed names the command line presses.
TEST_F(MainMenuTest, ControlsAreFoundByTheirNames) {
  EXPECT_EQ(scene->Find("Canvas/MainMenu/Play"), &menu->playButton->GetGameObject());
  EXPECT_EQ(scene->Find("Canvas/MainMenu/OpenStore"), &menu->openStoreButton->GetGameObject());
  EXPECT_EQ(scene->Find("Canvas/MainMenu/Nickname"), &menu->nicknameInputField->GetGameObject());
  EXPECT_EQ(scene->Find("Canvas/MainMenu/Store"), nullptr) << "closed at the menu's start";
  ASSERT_TRUE(UiSystem::Press(menu->openStoreButton));
  EXPECT_EQ(scene->Find("Canvas/MainMenu/Store"), &ui->store->GetGameObject());
  EXPECT_EQ(scene->Find("Canvas/MainMenu/Store/Close"), &menu->closeStoreButton->GetGameObject());
}

TEST_F(MainMenuTest, ShowRefreshesTheGoldShownOrHidden) {
  EXPECT_EQ(menu->goldText->text(), "350");
  director->SetGoldCount(420);
  EXPECT_EQ(menu->goldText->text(), "420") << "follows the director's gold event";
  menu->goldText->SetText("");
  ShowPanel(PanelType::Search);
  EXPECT_EQ(menu->goldText->text(), "420") << "hidden, it refreshes all the same";
}

// A bonus level due shows the bonus title of the language in place of the season bar.
TEST_F(MainMenuTest, BonusTitleFollowsTheBonusModeAndTheLanguage) {
  struct Case {
    bool bonusDue;
    GameUI::Language language;
    bool title, foreign, bar;
  };
  for (Case c : {Case{false, GameUI::Language::EN, false, false, true},
                 Case{true, GameUI::Language::EN, true, false, false},
                 Case{true, GameUI::Language::TR, false, true, false},
                 Case{false, GameUI::Language::TR, false, false, true}}) {
    SCOPED_TRACE(std::string(c.bonusDue ? "bonus due, " : "no bonus, ") +
                 std::string(GameUI::LanguageCode(c.language)));
    race.language->ChangeLanguage(c.language);
    director->bonusReplay = c.bonusDue;
    ASSERT_EQ(director->ShouldGoBonusMode(), c.bonusDue);
    ShowPanel(PanelType::MainMenu);
    EXPECT_EQ(Active(menu->bonusLevelTitle), c.title);
    EXPECT_EQ(Active(menu->bonusLevelTitleForeign), c.foreign);
    EXPECT_EQ(Active(&menu->progressBarScript->GetGameObject()), c.bar);
  }
  director->bonusReplay = true;
  race.language->ChangeLanguage(GameUI::Language::TR);
  ShowPanel(PanelType::MainMenu);
  EXPECT_EQ(ui->moreLabels.mainMenuBonus->text(), GameUI::MultiLanguageControl::GetText("bonus"));
  EXPECT_TRUE(UiSystem::IsShown(ui->moreLabels.mainMenuBonus)) << "the Turkish title shows";
}

// Set under another panel, the popup opens at the next switch, behind the hidden menu, and
// is there when the menu comes back; it opens once per setting of the flag.
TEST_F(MainMenuTest, PopupOpensOncePerRequest) {
  ShowPanel(PanelType::Search);
  director->showMapPopup = true;
  ShowPanel(PanelType::GamePlay);
  EXPECT_TRUE(Active(menu->popupPanel));
  EXPECT_FALSE(director->showMapPopup);
  ShowPanel(PanelType::MainMenu);
  EXPECT_TRUE(UiSystem::IsShown(menu->popupPanel));
  engine::Button* ok =
      ui->moreLabels.newMapOk->GetGameObject().GetComponentInParent<engine::Button>();
  ASSERT_TRUE(UiSystem::Press(ok));
  EXPECT_FALSE(Active(menu->popupPanel));
  ShowPanel(PanelType::Search);
  ShowPanel(PanelType::MainMenu);
  EXPECT_FALSE(Active(menu->popupPanel)) << "not again without a new request";
}

// The picture of the first map not completed, the count's last index with all completed, none for
// an index without a picture: an empty map list gives -1, a long one runs past the pictures.
TEST_F(MainMenuTest, PopupPictureIsTheNewMapsOrNone) {
  const std::vector<engine::SpritePtr>& pictures = ui->worldRecord->mapSprites;
  ASSERT_GE(pictures.size(), 3u);
  const int past = static_cast<int>(pictures.size()) + 1;  // a map number with no picture
  struct Case {
    std::vector<int> mapList;
    const char* completed;
    int index;
    std::optional<int> picture;
  };
  for (const Case& c :
       {Case{{1, 2, 3}, "", 0, 0}, Case{{1, 2, 3}, "0_2", 1, 1}, Case{{3, 1, 2}, "0_1_2", 2, 2},
        Case{{}, "", -1, std::nullopt}, Case{{past}, "", past - 1, std::nullopt}}) {
    SCOPED_TRACE(std::string("completed \"") + c.completed + "\", " +
                 std::to_string(c.mapList.size()) + " maps");
    director->mapList = c.mapList;
    PlayerStats::SetCompletedMapIdsText(c.completed);
    EXPECT_EQ(menu->GetNewMapIndex(), c.index);
    menu->newMapPopupImage->sprite = engine::MakeSprite("stale");
    director->showMapPopup = true;
    ShowPanel(PanelType::MainMenu);
    EXPECT_TRUE(Active(menu->popupPanel));
    EXPECT_EQ(menu->newMapPopupImage->sprite, c.picture ? pictures[*c.picture] : nullptr);
    menu->popupPanel->SetActive(false);
  }
}

// The field shows the saved nickname; typing is read by the search at once but saved only
// when editing ends.
TEST_F(MainMenuTest, NicknameIsSavedAtTheEndOfEditingOnly) {
  EXPECT_EQ(menu->nicknameInputField->text(), "Player1");
  menu->nicknameInputField->SetText("Ann");
  EXPECT_FALSE(Prefs::HasKey("nickname")) << "typing alone saves nothing";
  ASSERT_TRUE(UiSystem::EndEdit(menu->nicknameInputField, "Bob"));
  EXPECT_EQ(Prefs::GetString("nickname"), "Bob");

  menu->nicknameInputField->SetText("Bo");  // being edited again
  EXPECT_EQ(menu->GetUserName(), "Bo");
  ASSERT_TRUE(UiSystem::Press(menu->playButton));
  EXPECT_EQ(ui->manager->ShownPanel(), PanelType::Search);
  EXPECT_EQ(race.Player()->GetPlayerName(), "Bo") << "the search reads the live text";
  EXPECT_EQ(Prefs::GetString("nickname"), "Bob");
}

// The button follows RecordOn when loading has finished, and opens the record screens.
TEST_F(MainMenuTest, RecordButtonFollowsRecordOnAfterLoading) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "RecordOn" : "RecordOn off");
    Build(false);
    menu = ui->mainMenuUi;
    scene->Step();  // the tunable values start and take their defaults
    EXPECT_TRUE(menu->recordButton->GetGameObject().ActiveSelf()) << "as built, until loaded";
    FirebaseController::RecordOn = on;
    ASSERT_TRUE(content::StepThroughLoading(*scene));
    EXPECT_EQ(menu->recordButton->GetGameObject().ActiveSelf(), on);
    log.Clear();
    EXPECT_EQ(UiSystem::Press(menu->recordButton), on);
    EXPECT_EQ(ui->manager->ShownPanel(), on ? PanelType::WorldRecord : PanelType::MainMenu);
    EXPECT_EQ(log.Contains("Analytic WorldRecordButtonClicked"), on);
  }
}

// The store covers the menu and the 3D view goes off; its preview and gold follow it.
TEST_F(MainMenuTest, StoreSwitchesTheMainCameraAndItsPreview) {
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(menu->mainCamera, camera);
  engine::GameObject& preview = ui->store->storeModel->GetGameObject();
  EXPECT_FALSE(preview.ActiveSelf());

  ASSERT_TRUE(UiSystem::Press(menu->openStoreButton));
  EXPECT_FALSE(camera->Enabled());
  EXPECT_EQ(engine::Camera::Main(), nullptr);
  EXPECT_FALSE(Active(menu->mainPanel));
  EXPECT_FALSE(UiSystem::Press(menu->playButton)) << "nothing of the menu under the store";
  EXPECT_FALSE(UiSystem::CanInteract(menu->nicknameInputField));
  EXPECT_TRUE(UiSystem::IsShown(&ui->store->GetGameObject()));
  EXPECT_TRUE(preview.ActiveSelf());
  // Open, the store follows the gold: an item it could not afford unlocks.
  ui->store->SelectTab(2);
  GameUI::StoreItemScript* pricey = ui->store->GetItemWithData(GameUI::StoreItemType::Character, 5);
  ASSERT_NE(pricey, nullptr);
  EXPECT_TRUE(pricey->lockIcon->ActiveSelf());
  director->SetGoldCount(5000);
  EXPECT_FALSE(pricey->lockIcon->ActiveSelf());

  ASSERT_TRUE(UiSystem::Press(menu->closeStoreButton));
  EXPECT_TRUE(camera->Enabled());
  EXPECT_EQ(engine::Camera::Main(), camera);
  EXPECT_TRUE(Active(menu->mainPanel));
  EXPECT_TRUE(UiSystem::CanInteract(menu->playButton));
  EXPECT_FALSE(ui->store->GetGameObject().ActiveSelf());
  EXPECT_FALSE(preview.ActiveSelf());
  director->SetGoldCount(0);
  EXPECT_FALSE(pricey->lockIcon->ActiveSelf()) << "closed, the store no longer follows the gold";
}

}  // namespace
