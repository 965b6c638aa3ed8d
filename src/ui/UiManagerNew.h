// The panel manager: owns the list of the five panels, shows one (or none) at a time, follows
// the race director's events with the right panel, and forwards the racers' lap and elimination
// notices to the in-race display. It fills the director's and the racers' interface hooks while
// it lives.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Static.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "game/PanelType.h"
#include "race/GameMode.h"
#include "ui/UiPanelBase.h"

class Level;

namespace GameUI {

class BonusFinishUi;
class BonusLoadingUi;
class FinishUi;
class GamePlayUi;
class SearchUi;
class WorldRecordUi;

class UiManagerNew : public engine::Behaviour {
  ENGINE_COMPONENT(UiManagerNew)
 public:
  using PanelType = GameUI::PanelType;

  // --- Settings (scene references) ---
  engine::Camera* uiCamera = nullptr;  // the bonus loading screen reads its orthographic size
  UiPanelBase* mainMenuUi = nullptr;   // index 0
  FinishUi* finishUi = nullptr;        // index 1
  SearchUi* searchUi = nullptr;        // index 2
  GamePlayUi* gamePlayUi = nullptr;    // index 3
  engine::GameObject* rateusPanel = nullptr;
  BonusLoadingUi* bonusLoadingUi = nullptr;
  BonusFinishUi* bonusFinishUi = nullptr;
  WorldRecordUi* worldRecordUi = nullptr;        // index 4
  engine::GameObject* searchPlatform = nullptr;  // the 3D stand of the search slots

  std::vector<UiPanelBase*> panels;  // in PanelType order, built at creation
  static engine::Singleton<UiManagerNew> Instance;

  // After every switch, with the panel shown (the command line follows the panels with it).
  engine::Event<PanelType> panelShown;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Shows the panel of the type (none for Empty) and hides the others, each through its own
  // Show; the search stand is up only with the search.
  void ShowPanel(PanelType type);
  void SetLapCount(int completedLaps, int totalLaps);
  void SetEliminatePlayer(int playerId, const std::string& playerName, engine::Color playerColor);
  void ShowRateUsPanel();
  // Opens the game's page in the running platform's app store; nothing elsewhere.
  void GoToStorePage();

  // The last panel switched to (MainMenu before the first switch).
  PanelType ShownPanel() const { return shown_; }

 private:
  void OnGameStarted(Level* level);
  void OnStartSearching();
  void OnSearchFinished();
  void ApplyRaceResult(GameMode mode, int place);
  void FillHooks();
  void ClearHooks();

  bool isInstance_ = false;
  PanelType shown_ = PanelType::MainMenu;
};

std::string_view PanelTypeName(PanelType type);

}  // namespace GameUI
