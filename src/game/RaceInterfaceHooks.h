// What the race director asks of the interface. The interface library sits above the director
// (it reads the director), so it fills these in when its components are created and clears them
// when they go. An empty hook is skipped: the race runs headless without an interface.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Static.h"
#include "engine/render/Texture.h"
#include "game/PanelType.h"

// The debug settings panel's race switches, read only while that panel exists.
struct DebugRaceSwitches {
  bool isOnePlayer = false;
  bool useCustomMap = false;
  bool useMarketingMaps = false;
  int marketingMapID = 0;
  int marketingLevelCount = 0;
  bool useProps = false;        // levels show their decorative props
  bool useCustomTheme = false;  // races keep the theme chosen on the panel
  bool useCustomBG = false;     // the background stays the one chosen on the panel
};

struct RaceInterfaceHooks {
  std::function<void(GameUI::PanelType)> showPanel;  // panel manager
  // Bonus loading screen: start it with an end callback; hide its object.
  std::function<void(std::function<void()>)> startBonusLoading;
  std::function<void()> hideBonusLoading;
  std::function<void()> hideBonusFinish;          // bonus finish screen
  std::function<void()> checkForBonusLevel;       // main menu
  std::function<void(int)> changeBackgroundType;  // theme switcher
  std::function<void()> changeTheme;              // theme switcher: next old-style theme
  std::function<void()> changeNewTheme;           // theme switcher: next new-style theme
  // Finish panel's leaderboard, filled from the finished racers: bottom-up after eliminations,
  // top-down as racers complete a fixed-lap race.
  std::function<void()> fillFromLastPlace;
  std::function<void()> fillFromFirstPlace;
  std::function<DebugRaceSwitches()> debugSwitches;  // set only while the debug panel exists
  // Theme switcher's arrow sprites of a colour (0 green, 1 blue, 2 red), by arrow direction.
  std::function<std::vector<engine::SpritePtr>(int)> arrowSprites;

  std::optional<DebugRaceSwitches> Debug() const {
    if (!debugSwitches) return std::nullopt;
    return debugSwitches();
  }

  // Reset at scene teardown so hooks never outlive the components that set them.
  static engine::Static<RaceInterfaceHooks> current;
};
