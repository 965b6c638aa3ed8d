/*
 * Turns race events and hook calls into panel switches through ShowPanel, which walks the panel
 * list and then tells its listeners. Awake claims the instance, builds the list and fills the
 * hooks; Start shows the main menu and subscribes to the director's events; OnDestroy undoes the
 * subscriptions and the hooks. A search leads on to the race when its callback arrives, and the
 * end of a race branches by mode to the bonus, record or ordinary result.
 */
#include "ui/UiManagerNew.h"

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/services/Platform.h"
#include "game/CoinManager.h"
#include "game/GameManager.h"
#include "game/RaceInterfaceHooks.h"
#include "race/PlayerStats.h"
#include "race/RacerHooks.h"
#include "ui/BonusFinishUi.h"
#include "ui/BonusLoadingUi.h"
#include "ui/FinishUi.h"
#include "ui/GamePlayUi.h"
#include "ui/SearchUi.h"
#include "ui/WorldRecordUi.h"

namespace GameUI {

engine::Singleton<UiManagerNew> UiManagerNew::Instance;

std::string_view PanelTypeName(PanelType type) {
  switch (type) {
    case PanelType::MainMenu:
      return "MainMenu";
    case PanelType::Finish:
      return "Finish";
    case PanelType::Search:
      return "Search";
    case PanelType::GamePlay:
      return "GamePlay";
    case PanelType::WorldRecord:
      return "WorldRecord";
    case PanelType::Empty:
      return "Empty";
  }
  return "?";
}

void UiManagerNew::Awake() {
  // A second manager destroys its object and leaves isInstance_ false, which keeps its Start and
  // OnDestroy away from the subscriptions and hooks of the first.
  if (Instance && Instance.Get() != this) {
    engine::Destroy(&GetGameObject());
    return;
  }
  Instance = this;
  isInstance_ = true;
  // The order has to match the PanelType values, because ShowPanel compares a panel's index with
  // the type.
  panels = {mainMenuUi, finishUi, searchUi, gamePlayUi, worldRecordUi};
  FillHooks();
}

void UiManagerNew::Start() {
  if (!isInstance_) return;
  ShowPanel(PanelType::MainMenu);
  GameManager::GameStartedEvent.Add(this, &UiManagerNew::OnGameStarted);
  GameManager::GameFinishedEvent.Add(this, &UiManagerNew::ApplyRaceResult);
  GameManager::StartSearchingEvent.Add(this, &UiManagerNew::OnStartSearching);
}

void UiManagerNew::OnDestroy() {
  if (!isInstance_) return;
  GameManager::GameStartedEvent.Remove(this, &UiManagerNew::OnGameStarted);
  GameManager::GameFinishedEvent.Remove(this, &UiManagerNew::ApplyRaceResult);
  GameManager::StartSearchingEvent.Remove(this, &UiManagerNew::OnStartSearching);
  ClearHooks();
}

// The lambdas capture this manager by raw pointer, so each hook set here needs its counterpart in
// ClearHooks, or a call after destruction would reach a dead object. The panels are looked up when
// a hook is called, not when it is filled.
void UiManagerNew::FillHooks() {
  RaceInterfaceHooks& director = RaceInterfaceHooks::current.Mutable();
  director.showPanel = [this](PanelType type) { ShowPanel(type); };
  director.startBonusLoading = [this](std::function<void()> onEnd) {
    if (bonusLoadingUi) bonusLoadingUi->StartLoading(std::move(onEnd));
  };
  director.hideBonusLoading = [this] {
    if (bonusLoadingUi) bonusLoadingUi->GetGameObject().SetActive(false);
  };
  director.hideBonusFinish = [this] {
    if (bonusFinishUi) bonusFinishUi->GetGameObject().SetActive(false);
  };
  director.fillFromLastPlace = [this] {
    if (finishUi) finishUi->leaderBoardPanel.FillFromLastPlace();
  };
  director.fillFromFirstPlace = [this] {
    if (finishUi) finishUi->leaderBoardPanel.FillFromFirstPlace();
  };
  RacerHooks& racers = RacerHooks::current.Mutable();
  racers.setLapCount = [this](int laps, int lapCount) { SetLapCount(laps, lapCount); };
  racers.setEliminatePlayer = [this](int id, const std::string& name, engine::Color color) {
    SetEliminatePlayer(id, name, color);
  };
  racers.hideEliminateNotice = [this] {
    if (gamePlayUi && gamePlayUi->eliminateGo) gamePlayUi->eliminateGo->SetActive(false);
  };
}

void UiManagerNew::ClearHooks() {
  RaceInterfaceHooks& director = RaceInterfaceHooks::current.Mutable();
  director.showPanel = nullptr;
  director.startBonusLoading = nullptr;
  director.hideBonusLoading = nullptr;
  director.hideBonusFinish = nullptr;
  director.fillFromLastPlace = nullptr;
  director.fillFromFirstPlace = nullptr;
  RacerHooks& racers = RacerHooks::current.Mutable();
  racers.setLapCount = nullptr;
  racers.setEliminatePlayer = nullptr;
  racers.hideEliminateNotice = nullptr;
}

void UiManagerNew::ShowPanel(PanelType type) {
  // Empty matches no index, so every panel is hidden. A null entry keeps its slot, which leaves
  // the indexes of the later panels right.
  for (size_t i = 0; i < panels.size(); ++i)
    if (panels[i]) panels[i]->Show(static_cast<int>(i) == static_cast<int>(type));
  if (searchPlatform) searchPlatform->SetActive(type == PanelType::Search);
  // Stored before the event is raised, so a listener that asks ShownPanel already gets the new
  // type.
  shown_ = type;
  panelShown.Raise(type);
}

void UiManagerNew::SetLapCount(int completedLaps, int totalLaps) {
  if (gamePlayUi) gamePlayUi->SetLapCount(completedLaps, totalLaps);
}

void UiManagerNew::SetEliminatePlayer(int playerId, const std::string& playerName,
                                      engine::Color playerColor) {
  if (gamePlayUi) gamePlayUi->SetEliminateInfo(playerId, playerName, playerColor);
}

void UiManagerNew::ShowRateUsPanel() {
  if (rateusPanel) rateusPanel->SetActive(true);
}

void UiManagerNew::GoToStorePage() {
  const engine::PlatformSettings settings = engine::PlatformSettings::FromEnvironment();
  std::string url;
  switch (engine::PlatformServices::Running()) {
    case engine::RuntimePlatform::Android:
      url = settings.androidStoreUrl;
      // An unset address ends in this warning; the check after the switch then skips the browser.
      if (url.empty()) engine::Log::Warning("store page address is not set (RR_ANDROID_STORE_URL)");
      break;
    case engine::RuntimePlatform::IPhone:
      url = settings.iosStoreUrl;
      if (url.empty()) engine::Log::Warning("store page address is not set (RR_IOS_STORE_URL)");
      break;
    case engine::RuntimePlatform::Other:
      return;
  }
  if (!url.empty()) engine::PlatformServices::Browser().OpenUrl(url);
}

void UiManagerNew::OnGameStarted(Level*) {
  ShowPanel(PanelType::GamePlay);
}

void UiManagerNew::OnStartSearching() {
  ShowPanel(PanelType::Search);
  // The search panel is already up when the search begins; its end comes back through
  // OnSearchFinished.
  if (searchUi) searchUi->StartForSearching([this] { OnSearchFinished(); });
}

void UiManagerNew::OnSearchFinished() {
  if (GameManager* director = GameManager::Instance.Get()) director->StartGame(0, false);
  ShowPanel(PanelType::GamePlay);
}

// Bonus mode is tested before record mode and both return early, so only an ordinary race raises
// the game count and reaches the finish panel.
void UiManagerNew::ApplyRaceResult(GameMode mode, int place) {
  const GameManager* director = GameManager::Instance.Get();
  if (director && director->IsInBonusMode()) {
    ShowPanel(PanelType::Empty);
    const CoinManager* coins = CoinManager::instance.Get();
    // Without a coin manager the bonus panel is given 0 coins.
    if (bonusFinishUi) bonusFinishUi->SetupPanel(coins ? coins->collectedCoinCountInOneLevel : 0);
    return;
  }
  if (director && director->IsInRecordMode()) {
    ShowPanel(PanelType::WorldRecord);
    if (worldRecordUi) worldRecordUi->SetEndPanel();
    return;
  }
  // Saturating addition holds the count at its upper limit instead of letting it overflow.
  PlayerStats::SetGameCount(engine::SaturatingAdd(PlayerStats::GetGameCount(), 1));
  ShowPanel(PanelType::Finish);
  // The result is written after the switch, so it comes on top of whatever the panel's own Show
  // has refreshed.
  if (finishUi) finishUi->UpdateFinishUi(mode, place);
}

}  // namespace GameUI
