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
#include "ui/GamePlayUi.h"
#include "ui/LoadingPanel.h"
#include "ui/SearchUi.h"
#include "ui/SearchingPlayer.h"
#include "ui/UiManagerNew.h"
#include "ui/UiPanelBase.h"

class Controller;
namespace GameUI {
class MultiLanguageControl;
}

namespace content {

struct Interface {
  GameUI::UiManagerNew* manager = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Camera* uiCamera = nullptr;
  // Panels in PanelType order. The finish and world-record panels are empty so far; the main
  // menu holds the nickname field the search reads.
  GameUI::UiPanelBase* mainMenu = nullptr;
  engine::InputField* nicknameField = nullptr;
  GameUI::UiPanelBase* finish = nullptr;
  GameUI::SearchUi* search = nullptr;
  GameUI::GamePlayUi* gamePlay = nullptr;
  GameUI::UiPanelBase* worldRecord = nullptr;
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

  std::vector<GameUI::UiPanelBase*> Panels() const {
    return {mainMenu, finish, search, gamePlay, worldRecord};
  }
};

// Search slots at most; a scene with more racers presents the first ones.
inline constexpr int kMaxSearchSlots = 30;

// Builds the interface into the scene (inside the caller's build scope, if any). Slot i
// presents racers[i], with a model per skin of that racer.
Interface BuildInterface(engine::Scene& scene, const std::vector<Controller*>& racers);
// Hands the interface's localised texts to the localisation, which writes them at its start.
void BindInterfaceTexts(GameUI::MultiLanguageControl& language, const Interface& ui);

}  // namespace content
