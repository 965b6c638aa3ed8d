// The debug settings panel: switches that change how races are set up and shown (a fixed or
// promotional map, theme and backdrop, props, shadows, the elimination notice, rank indicators,
// a single runner, the game mode, the camera distance). While it exists the director, levels,
// racers and themes follow its switches through their debug hooks instead of the tunable
// values; the hooks are cleared when it goes. Its operations are bound to the panel's controls.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Static.h"

namespace engine {
class Text;
}

namespace GameUI {

class SettingsManager : public engine::Behaviour {
  ENGINE_COMPONENT(SettingsManager)
 public:
  static engine::Singleton<SettingsManager> instance;

  // --- Switches (scene values) ---
  bool useCustomMap = false;
  bool useCustomTheme = false;
  bool useProps = false;
  bool useCustomBG = false;
  bool showEliminatePlayer = true;
  bool showShadow = false;
  bool showIndicator = true;
  bool useMarketingMaps = false;
  bool isOnePlayer = false;

  // --- Texts (scene) ---
  engine::Text* distanceText = nullptr;
  engine::Text* aiLevelText = nullptr;
  engine::Text* marketingMapText = nullptr;

  int marketingMapID = 0;       // among the marketing maps
  int marketingLevelCount = 0;  // taken from the director at start
  int bgCycleCounter = 0;       // presses of the background button

  // Becomes the instance and fills the debug hooks.
  void Awake() override;
  // Takes the director's marketing maps into its level list.
  void Start() override;
  void OnEnable() override { ShowAILevel(); }
  void OnDestroy() override;

  // --- Controls ---
  void ChangeCustomMapStatus(bool value) { useCustomMap = value; }
  void ChangeCustomThemeStatus(bool value) { useCustomTheme = value; }
  void ChangeUsePropsStatus(bool value) { useProps = value; }
  void ChangeCustomBGStatus(bool value) { useCustomBG = value; }
  void ChangeEliminatePlayerStatus(bool value) { showEliminatePlayer = value; }
  void ChangeIndicatorStatus(bool value) { showIndicator = value; }
  // Soft shadows on the director's light, or none.
  void ChangeShadowStatus(bool value);
  // A marketing map replaces the custom background.
  void ChangeCustomMarketingMapStatus(bool value);
  // The director's racer count: 1, else the mode's count.
  void OnePlayerToggle(bool value);
  // Option 1 is battleRoyale, any other fixedLap; the director's mode and default mode.
  void ChangeGameMode(int option);
  void ChangeCameraDistance(float distance);
  // The next theme of the style in use.
  void ChangeTheme();
  void ChangeOldTheme(bool value);
  // Tiled, one colour, gradient, tiled, ...
  void ChangeBG();
  // Wraps to the first map; with no marketing maps nothing happens (logged).
  void GoToNextMarketingMap();
  void GoToPrevMarketingMap();  // stops at the first

  // "AI Level: " and the current level. A panel hidden rather than switched off shows it again
  // when opened, as switching it on would.
  void ShowAILevel();

 private:
  void ShowMarketingMap();
};

}  // namespace GameUI
