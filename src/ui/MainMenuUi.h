// The main menu, shown between races: the nickname, the play button that asks the race director
// for a race, the world-record button, the entry to the gold store, the gold count, the season
// bar or (when the next start request gives a bonus level) the bonus title, and the popup that
// announces a newly unlocked map.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/ProgressBarScript.h"
#include "ui/UiPanelBase.h"

namespace GameUI {

class MainMenuUi : public UiPanelBase {
  ENGINE_COMPONENT(MainMenuUi)
 public:
  // --- Settings (scene references) ---
  ProgressBarScript* progressBarScript = nullptr;
  engine::InputField* nicknameInputField = nullptr;
  engine::Button* playButton = nullptr;
  engine::GameObject* mainPanel = nullptr;  // the menu's own content, off under the store
  engine::GameObject* popupPanel = nullptr;
  engine::Image* newMapPopupImage = nullptr;
  engine::Button* openStoreButton = nullptr;
  engine::Button* closeStoreButton = nullptr;
  engine::Button* recordButton = nullptr;
  engine::GameObject* storePanel = nullptr;
  engine::GameObject* bonusLevelTitle = nullptr;         // English: a picture title
  engine::GameObject* bonusLevelTitleForeign = nullptr;  // other languages: texts
  engine::Text* goldText = nullptr;
  engine::Camera* mainCamera = nullptr;  // taken at start

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Gold, bonus title or season bar, and the new-map popup when the director asks for it;
  // shown or hidden alike.
  void Show(bool show) override;
  // The nickname as it stands in the field, edited or not.
  std::string GetUserName() const;
  void CheckForBonusLevel();
  void OpenStore();
  void CloseStore();
  // Index of the first map of the director's list not completed yet; the last one's when all
  // are, so -1 for an empty list.
  int GetNewMapIndex() const;
  void OnGoldCountChanged(int count);
  void UpdateRecordButton();

 private:
  void SetMenuContentActive(bool active);

  bool isHookOwner_ = false;
};

}  // namespace GameUI
