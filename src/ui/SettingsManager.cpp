/*
 * Turns the settings controls into changes of shared game state: mode, player count, shadows,
 * theme, background and camera distance. Race code does not read this component directly; Awake
 * installs two hooks that hand out its switches, and OnDestroy clears them. The marketing map
 * methods keep an index and its label in step, using the level count that Start reads. Handlers
 * pass over a manager, camera or label that is absent.
 */
#include "ui/SettingsManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/AILevels.h"
#include "game/GameManager.h"
#include "game/RaceInterfaceHooks.h"
#include "race/CameraFollower.h"
#include "race/FirebaseController.h"
#include "race/RacerHooks.h"
#include "ui/ThemeManager.h"

namespace GameUI {

engine::Singleton<SettingsManager> SettingsManager::instance;

namespace {

void SetText(engine::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

}  // namespace

void SettingsManager::Awake() {
  instance = this;
  marketingMapID = 0;
  // The hook builds a new copy of the switches at each call, so a changed setting shows at the
  // next query. It captures this component by plain pointer and must not outlive it.
  RaceInterfaceHooks::current.Mutable().debugSwitches = [this] {
    DebugRaceSwitches s;
    s.isOnePlayer = isOnePlayer;
    s.useCustomMap = useCustomMap;
    s.useMarketingMaps = useMarketingMaps;
    s.marketingMapID = marketingMapID;
    s.marketingLevelCount = marketingLevelCount;
    s.useProps = useProps;
    s.useCustomTheme = useCustomTheme;
    s.useCustomBG = useCustomBG;
    return s;
  };
  RacerHooks::current.Mutable().debugSwitches = [this] {
    return RacerDebugSwitches{showIndicator, showEliminatePlayer};
  };
}

void SettingsManager::Start() {
  GameManager* director = GameManager::Instance.Get();
  // Read before the levels are combined below, so the count is that of the marketing list as it
  // stood until then.
  marketingLevelCount = director ? static_cast<int>(director->marketingLevels.size()) : 0;
  ShowMarketingMap();
  if (director) director->CombineMarketingLevelsAndNormalLevels();
}

void SettingsManager::ShowAILevel() {
  SetText(aiLevelText, "AI Level: " + engine::ToText(AILevels::Instance().CurrentAILevel()));
}

void SettingsManager::OnDestroy() {
  // When a newer instance has taken over, the hooks are its own, and the old one must not clear
  // them.
  if (instance.Get() != this) return;
  RaceInterfaceHooks::current.Mutable().debugSwitches = nullptr;
  RacerHooks::current.Mutable().debugSwitches = nullptr;
}

void SettingsManager::ChangeShadowStatus(bool value) {
  showShadow = value;
  GameManager* director = GameManager::Instance.Get();
  if (director && director->lightSource)
    director->lightSource->shadows =
        value ? engine::LightShadows::Soft : engine::LightShadows::None;
}

void SettingsManager::ChangeCustomMarketingMapStatus(bool value) {
  useMarketingMaps = value;
  // Works one way: switching marketing maps off again does not bring the custom background back.
  if (value) useCustomBG = false;
}

void SettingsManager::OnePlayerToggle(bool value) {
  isOnePlayer = value;
  GameManager* director = GameManager::Instance.Get();
  if (!director) return;
  if (value)
    director->activePlayerCount = 1;
  else if (director->gameMode == GameMode::fixedLap)
    director->activePlayerCount = GameManager::kClassicSetUpPlayerCount;
  else
    director->activePlayerCount = FirebaseController::BattleRoyalePlayerCount;
}

void SettingsManager::ChangeGameMode(int option) {
  GameManager* director = GameManager::Instance.Get();
  if (!director) return;
  // Both fields are set together; an option other than 1 means fixedLap.
  director->gameMode = director->defaultGameMode =
      option == 1 ? GameMode::battleRoyale : GameMode::fixedLap;
}

void SettingsManager::ChangeCameraDistance(float distance) {
  // The label is updated even when there is no main camera or follower to move.
  SetText(distanceText, "Camera distance: " + engine::ToText(distance));
  engine::Camera* main = engine::Camera::Main();
  if (CameraFollower* follower = main ? main->GetComponent<CameraFollower>() : nullptr)
    follower->ChangeZDistance(distance);
}

void SettingsManager::ChangeTheme() {
  ThemeManager* themes = ThemeManager::instance.Get();
  if (!themes) return;
  if (FirebaseController::NewTheme)
    themes->ChangeNewTheme();
  else
    themes->ChangeTheme();
}

void SettingsManager::ChangeOldTheme(bool value) {
  // Only sets the flag; the look changes at the next ChangeTheme, which chooses its method by it.
  FirebaseController::NewTheme = !value;
}

void SettingsManager::ChangeBG() {
  // Cycles through the three planes in the order of the array, leaving one active: counters 0, 1,
  // 2 and 3 select planes 0, 1, 2 and 0.
  const int r = GameManager::PositiveModulo(bgCycleCounter, 3);
  if (ThemeManager* themes = ThemeManager::instance.Get()) {
    engine::GameObject* planes[] = {themes->bgPlaneTileTexture, themes->bgPlaneOneColor,
                                    themes->bgPlaneGradinet};
    for (int i = 0; i < 3; ++i)
      if (planes[i]) planes[i]->SetActive(i == r);
  }
  ++bgCycleCounter;
}

void SettingsManager::GoToNextMarketingMap() {
  // Also guards the remainder below against division by zero.
  if (marketingLevelCount <= 0) {
    engine::Log::Warning("SettingsManager: no marketing maps to go to");
    return;
  }
  // Wraps round: with 3 maps, index 2 goes to 0, shown as "Map 1".
  marketingMapID = (marketingMapID + 1) % marketingLevelCount;
  ShowMarketingMap();
}

void SettingsManager::GoToPrevMarketingMap() {
  // Stops at the first map instead of wrapping to the last.
  marketingMapID = std::max(marketingMapID - 1, 0);
  ShowMarketingMap();
}

void SettingsManager::ShowMarketingMap() {
  SetText(marketingMapText, "Map " + engine::ToText(marketingMapID + 1));
}

}  // namespace GameUI
