// The race scene's interface built in code: one canvas with the five panels in PanelType order
// (each a canvas group over a background image), the rating panel, the bonus loading, bonus
// finish and start-up loading screens, the interface camera, and the 3D stand of the opponent
// search with one slot per racer. Objects are named so that a path finds a control:
// "Canvas/GamePlay/Lap/LapText", "Canvas/MainMenu/Nickname", "SearchPlatform/Slot0/Name".
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "ui/BonusFinishUi.h"
#include "ui/BonusLoadingUi.h"
#include "ui/FinishUi.h"
#include "ui/GamePlayUi.h"
#include "ui/LoadingPanel.h"
#include "ui/MainMenuUi.h"
#include "ui/ProgressBarScript.h"
#include "ui/SearchUi.h"
#include "ui/SearchingPlayer.h"
#include "ui/StoreManager.h"
#include "ui/UiManagerNew.h"
#include "ui/UiPanelBase.h"
#include "ui/WorldRecordUi.h"

class Controller;
namespace GameUI {
class MultiLanguageControl;
}

namespace content {

struct Interface {
  GameUI::UiManagerNew* manager = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Camera* uiCamera = nullptr;
  // Panels in PanelType order. The main menu holds the nickname field the search reads.
  GameUI::UiPanelBase* mainMenu = nullptr;
  engine::InputField* nicknameField = nullptr;
  GameUI::StoreManager* store = nullptr;  // under the main menu, hidden
  // The main menu's own controls sit right under it: "Canvas/MainMenu/Play",
  // "Canvas/MainMenu/OpenStore", "Canvas/MainMenu/Store/Close"; the rest of its content under
  // "Canvas/MainMenu/Main" ("Main/Gold/GoldText", "Main/ProgressBar", "Main/Record",
  // "Main/BonusTitle", "Main/BonusTitleForeign", "Main/Popup").
  GameUI::MainMenuUi* mainMenuUi = nullptr;  // the same panel as mainMenu
  // "Canvas/Finish/...": the leaderboard rows "Board/Rows/Row0/Name", the season bar
  // "ProgressBar", the record line "Record/..." and the choice buttons.
  GameUI::FinishUi* finish = nullptr;
  GameUI::SearchUi* search = nullptr;
  GameUI::GamePlayUi* gamePlay = nullptr;
  // "Canvas/WorldRecord/...": the list "List/Grid/RecordMapItem", the detail view "Detail" and the
  // result view "Result".
  GameUI::WorldRecordUi* worldRecord = nullptr;
  engine::GameObject* rateUsPanel = nullptr;  // inactive
  engine::GameObject* searchPlatform = nullptr;
  std::vector<GameUI::SearchingPlayer*> slots;  // slot 0 the player's
  GameUI::BonusLoadingUi* bonusLoading = nullptr;
  GameUI::BonusFinishUi* bonusFinish = nullptr;
  engine::Button* bonusRaceAgain = nullptr;
  engine::Button* bonusExit = nullptr;
  GameUI::LoadingPanel* loading = nullptr;
  // Texts the localisation writes (the banner and titles of other languages, button labels).
  engine::Text* finalLapForeign = nullptr;
  engine::Text* bonusLoadingTitle = nullptr;
  engine::Text* bonusLoadingLevel = nullptr;
  engine::Text* bonusFinishTitle = nullptr;
  engine::Text* bonusFinishLevel = nullptr;
  engine::Text* bonusRaceAgainLabel = nullptr;
  engine::Text* bonusExitLabel = nullptr;
  engine::Text* rateUsTitle = nullptr;
  // Finish panel and world-record screens: titles and button labels.
  struct Labels {
    engine::Text* leaderboard = nullptr;
    engine::Text* tryAgainWithVideo = nullptr;
    engine::Text* tryAgain = nullptr;
    engine::Text* seasonCompleted = nullptr;
    engine::Text* nextRace = nullptr;
    engine::Text* returnToMainMenu = nullptr;
    engine::Text* finishWorldRecord = nullptr;
    engine::Text* finishPersonalRecord = nullptr;
    engine::Text* detailWorldRecord = nullptr;
    engine::Text* detailPersonalRecord = nullptr;
    engine::Text* detailPercentile = nullptr;
    engine::Text* detailBreakRecord = nullptr;
    engine::Text* resultTime = nullptr;
    engine::Text* resultWorldRecord = nullptr;
    engine::Text* resultPersonalRecord = nullptr;
    engine::Text* resultPercentile = nullptr;
    engine::Text* resultPlayAgain = nullptr;
    engine::Text* passSeason = nullptr;
  } labels;
  // The other localised texts: each title drawn over a dark copy of itself (its underlay).
  struct MoreLabels {
    engine::Text* tapToStart = nullptr;  // the play button's
    engine::Text* newMapUnlocked = nullptr;
    engine::Text* newMapOk = nullptr;
    engine::Text* mainMenuBonus = nullptr;
    engine::Text* mainMenuBonusUnderlay = nullptr;
    engine::Text* mainMenuBonusLevel = nullptr;
    engine::Text* mainMenuBonusLevelUnderlay = nullptr;
    engine::Text* bonusTip = nullptr;
    engine::Text* loadingBonus = nullptr;
    engine::Text* bonusLoadingTitleUnderlay = nullptr;
    engine::Text* bonusLoadingLevelUnderlay = nullptr;
    engine::Text* earnedBonus = nullptr;
    engine::Text* bonusFinishTitleUnderlay = nullptr;
    engine::Text* bonusFinishLevelUnderlay = nullptr;
    engine::Text* dontRate = nullptr;
    engine::Text* rate = nullptr;
    engine::Text* waitingForOthers = nullptr;
    engine::Text* finalLapUnderlay = nullptr;
    engine::Text* gamePlayLap = nullptr;
  } moreLabels;

  std::vector<GameUI::UiPanelBase*> Panels() const {
    return {mainMenu, finish, search, gamePlay, worldRecord};
  }
};

// Shows another text's words: a picture's words that a panel writes into a text of its own.
class CopiedText : public engine::Behaviour {
  ENGINE_COMPONENT(CopiedText)
 public:
  engine::Text* from = nullptr;
  engine::Text* to = nullptr;
  void LateUpdate() override;
};

// Shrinks a content rectangle (the finish board's rows, as high as the race's field) evenly
// until it is no higher than this object's rectangle, its view; content that fits keeps scale 1.
class FitHeightInView : public engine::Behaviour {
  ENGINE_COMPONENT(FitHeightInView)
 public:
  engine::RectTransform* content = nullptr;
  void LateUpdate() override;
};

// Shows a canvas of its own (its CanvasGroup) only while a panel shows, at the panel's alpha: the
// in-race ranking list is seen with the race's panel and not over the menus.
class ShownWithPanel : public engine::Behaviour {
  ENGINE_COMPONENT(ShownWithPanel)
 public:
  const engine::GameObject* panel = nullptr;
  void LateUpdate() override { Follow(); }
  void Follow();
};

// Keeps the search stand in front of the main camera while it is up: the stand's local z (the
// row of slots) runs along the screen, at a distance at which the whole row is seen.
class SearchStandPlacement : public engine::Behaviour {
  ENGINE_COMPONENT(SearchStandPlacement)
 public:
  void LateUpdate() override { Place(); }
  void Place();
};

// Search slots at most; a scene with more racers presents the first ones.
inline constexpr int kMaxSearchSlots = 30;

// Builds the interface into the scene (inside the caller's build scope, if any). Slot i
// presents racers[i], with a model per skin of that racer.
Interface BuildInterface(engine::Scene& scene, const std::vector<Controller*>& racers);
// Hands the interface's localised texts to the localisation, which writes them at its start.
void BindInterfaceTexts(GameUI::MultiLanguageControl& language, const Interface& ui);

}  // namespace content
