// What a racer asks of the store, the AI skins, the AI difficulty store, analytics, the in-race
// interface and the debug settings panel, all of which sit above the racers. Each owner fills
// its hooks when it is created and clears them when it goes; an empty hook is skipped, so a
// racer runs headless (tests, tools) without them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Static.h"
#include "engine/math/Color.h"

// The debug settings panel's racer switches, read only while that panel exists.
struct RacerDebugSwitches {
  bool showIndicator = true;        // crown and skull over racers
  bool showEliminatePlayer = true;  // the in-race elimination notice
};

struct RacerHooks {
  // Store: the player's skin index in use, and the dance in use.
  std::function<int()> characterInUse;
  std::function<int()> animationInUse;
  // AI skins: a skin for a computer-driven runner.
  std::function<int()> aiCharacterId;
  // AI difficulty store: the player's place after an ordinary race (1 = won).
  std::function<void(int place)> applyAIRaceResult;
  // Analytics, with the map index from 0.
  std::function<void(int levelId)> gameWinEvent;
  std::function<void(int levelId)> gameLoseEvent;
  // Panel manager: completed and total laps; the elimination notice; hiding it on a win.
  std::function<void(int laps, int lapCount)> setLapCount;
  std::function<void(int playerId, const std::string& name, engine::Color color)>
      setEliminatePlayer;
  std::function<void()> hideEliminateNotice;
  // Set only while the debug settings panel exists.
  std::function<RacerDebugSwitches()> debugSwitches;

  std::optional<RacerDebugSwitches> Debug() const {
    if (!debugSwitches) return std::nullopt;
    return debugSwitches();
  }

  // Reset at scene teardown so hooks never outlive the components that set them.
  static engine::Static<RacerHooks> current;
};
