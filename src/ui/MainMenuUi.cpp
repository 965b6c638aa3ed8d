#include "ui/MainMenuUi.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/core/Format.h"
#include "game/AnalyticsManager.h"
#include "game/GameManager.h"
#include "game/RaceInterfaceHooks.h"
#include "race/FirebaseController.h"
#include "race/PlayerStats.h"
#include "ui/InterfaceTexts.h"
#include "ui/StoreManager.h"
#include "ui/UiManagerNew.h"
#include "ui/WorldRecordUi.h"

namespace GameUI {
namespace {

void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

void MainMenuUi::Awake() {
  // The director asks the menu for its bonus title once it has set a game up.
  RaceInterfaceHooks& hooks = RaceInterfaceHooks::current.Mutable();
  engine::Handle<MainMenuUi> self(this);
  hooks.checkForBonusLevel = [self] {
    if (MainMenuUi* menu = self.Get()) menu->CheckForBonusLevel();
  };
  isHookOwner_ = true;
}

void MainMenuUi::Start() {
  mainCamera = engine::Camera::Main();
  if (nicknameInputField) {
    if (GameManager* director = GameManager::Instance.Get())
      nicknameInputField->SetText(director->GetPlayerName());
    // Saved when editing ends only; the search reads the field as it stands.
    nicknameInputField->onEndEdit.AddListener([](const std::string& name) {
      if (GameManager* director = GameManager::Instance.Get()) director->SavePlayerName(name);
    });
  }
  if (playButton)
    playButton->onClick.AddListener([] {
      if (GameManager* director = GameManager::Instance.Get()) director->StartSearching();
    });
  if (recordButton)
    recordButton->onClick.AddListener([] {
      if (UiManagerNew* manager = UiManagerNew::Instance.Get())
        manager->ShowPanel(PanelType::WorldRecord);
      if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
        analytics->WorldRecordButtonClicked();
    });
  engine::Handle<MainMenuUi> self(this);
  const auto on = [self](void (MainMenuUi::*step)()) {
    return [self, step] {
      if (MainMenuUi* menu = self.Get()) (menu->*step)();
    };
  };
  if (openStoreButton) openStoreButton->onClick.AddListener(on(&MainMenuUi::OpenStore));
  if (closeStoreButton) closeStoreButton->onClick.AddListener(on(&MainMenuUi::CloseStore));
  GameManager::LoadingFinishedEvent.Add(this, &MainMenuUi::UpdateRecordButton);

  if (StoreManager* store = StoreManager::Instance.Get()) store->InitializeStore();
  CloseStore();
}

void MainMenuUi::OnEnable() {
  GameManager::GoldCountChanged.Add(this, &MainMenuUi::OnGoldCountChanged);
}

void MainMenuUi::OnDisable() {
  GameManager::GoldCountChanged.Remove(this, &MainMenuUi::OnGoldCountChanged);
}

void MainMenuUi::OnDestroy() {
  GameManager::LoadingFinishedEvent.Remove(this, &MainMenuUi::UpdateRecordButton);
  if (isHookOwner_) RaceInterfaceHooks::current.Mutable().checkForBonusLevel = nullptr;
}

void MainMenuUi::Show(bool show) {
  UiPanelBase::Show(show);
  GameManager* director = GameManager::Instance.Get();
  if (director) OnGoldCountChanged(director->GoldCount());
  CheckForBonusLevel();
  if (!director || !director->showMapPopup) return;
  // An index past the pictures (or -1 for an empty map list) shows no picture.
  const UiManagerNew* manager = UiManagerNew::Instance.Get();
  const WorldRecordUi* records = manager ? manager->worldRecordUi : nullptr;
  if (newMapPopupImage)
    newMapPopupImage->sprite = records ? records->MapSprite(GetNewMapIndex()) : nullptr;
  SetActive(popupPanel, true);
  director->showMapPopup = false;
}

std::string MainMenuUi::GetUserName() const {
  return nicknameInputField ? nicknameInputField->text() : std::string();
}

void MainMenuUi::CheckForBonusLevel() {
  const GameManager* director = GameManager::Instance.Get();
  const bool bonus = director && director->ShouldGoBonusMode();
  const bool english = IsEnglish();
  SetActive(bonusLevelTitle, bonus && english);
  SetActive(bonusLevelTitleForeign, bonus && !english);
  if (progressBarScript) progressBarScript->GetGameObject().SetActive(!bonus);
}

void MainMenuUi::OpenStore() {
  SetMenuContentActive(false);
  SetActive(storePanel, true);
  if (mainCamera) mainCamera->SetEnabled(false);
}

void MainMenuUi::CloseStore() {
  SetMenuContentActive(true);
  SetActive(storePanel, false);
  if (mainCamera) mainCamera->SetEnabled(true);
}

// The controls may sit beside mainPanel rather than in it (the scene names them by the panel),
// so they go off and on with it: nothing of the menu can be pressed under the store.
void MainMenuUi::SetMenuContentActive(bool active) {
  SetActive(mainPanel, active);
  for (engine::Component* control :
       std::initializer_list<engine::Component*>{nicknameInputField, playButton, openStoreButton})
    if (control) control->GetGameObject().SetActive(active);
}

int MainMenuUi::GetNewMapIndex() const {
  const GameManager* director = GameManager::Instance.Get();
  if (!director) return -1;
  const std::vector<int> completed = PlayerStats::GetCompletedMapIds();
  for (int n : director->mapList)
    if (std::find(completed.begin(), completed.end(), n - 1) == completed.end()) return n - 1;
  return static_cast<int>(director->mapList.size()) - 1;
}

void MainMenuUi::OnGoldCountChanged(int count) {
  if (goldText) goldText->SetText(engine::ToText(count));
}

void MainMenuUi::UpdateRecordButton() {
  if (recordButton) recordButton->GetGameObject().SetActive(FirebaseController::RecordOn);
}

}  // namespace GameUI
