// The race scene built in code: the race director with the demo maps, the waits service, the
// racers ("Player" first, then "AIPlayer", "AIPlayer (1)", ...) with every racer companion and
// their skins, the race camera, ranking list, coins, AI skins, and the interface (panels, opponent
// search, bonus and loading screens). The player's runner is driven by an autopilot or by
// scripted taps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/interface/Interface.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector.h"
#include "engine/ui/Controls.h"
#include "game/CoinManager.h"
#include "game/GameManager.h"
#include "game/RankingManager.h"
#include "race/BasicCoroutineHandler.h"
#include "race/CameraFollower.h"
#include "race/Controller.h"
#include "race/RacerTemplate.h"

class AIPlayerNew;
class AdsController;
class AdsStateController;
class AiSkinManager;
class Level;
namespace GameUI {
class MultiLanguageControl;
class ThemeManager;
}  // namespace GameUI

namespace content {

// One frame of the headless race: one physics step of this length (s).
inline constexpr float kFrameTime = 0.02f;
// Frames the loading screen may take at most (its three seconds, with room to spare).
inline constexpr int kLoadingFrames = 500;

// The player's runner taps where the AI brain would: it carries a brain of its own that reads
// the same hint zones, at the current AI level. The brain is added after the racer set itself
// up, so the racer stays the player's (taps, coins, results) and only this component runs it.
class Autopilot : public engine::Behaviour {
  ENGINE_COMPONENT(Autopilot)
 public:
  AIPlayerNew* brain = nullptr;
  Controller* controller = nullptr;

  // After the racer's own update, as the racer runs an AI runner's brain.
  int ExecutionOrder() const override { return 1; }
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void TakeHardness(Level* level);
};

// Taps for the player's runner at fixed race times (s after the countdown's end).
class ScriptedTaps : public engine::Behaviour {
  ENGINE_COMPONENT(ScriptedTaps)
 public:
  // Where the taps land on the screen; any height above PlayerStats::TapMinScreenY counts.
  static constexpr engine::Vector2 kTapPoint{200, 300};

  std::vector<float> times;  // ascending
  size_t next = 0;           // first tap not made yet
  float raceStart = -1;      // game time of the race start; below 0 before it
  bool pressed = false;      // the pointer is down since the last frame

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnGameStarted(Level* level);
};

// The race scene's own rules round the interface: the command line's racer count for the next
// race, and the player's runner named before a bonus level, where no search names it.
class RaceSceneRules : public engine::Behaviour {
  ENGINE_COMPONENT(RaceSceneRules)
 public:
  // Racers of the next race when above 0, whatever the mode's own count (the command's
  // --racers); limited to the racers in the scene.
  int racerCountOverride = 0;

  // Before the interface's: the override is in place when the search reads the count.
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnStartSearching();
  void OnLevelCreated(Level* level);
};

struct RaceSceneSettings {
  int racerCount = 5;       // racers in the scene; a race takes the first ones it needs
  bool autopilot = true;    // else the player's runner gets `taps`
  std::vector<float> taps;  // race times of the player's taps (s)
  // The animators' call record serves tests; a long headless race does without it.
  bool recordAnimatorCalls = false;
};

struct RaceScene {
  GameManager* director = nullptr;
  std::vector<Controller*> racers;  // the player's first
  CameraFollower* camera = nullptr;
  RankingManager* ranking = nullptr;
  CoinManager* coins = nullptr;
  AiSkinManager* aiSkins = nullptr;
  Interface ui;
  RaceSceneRules* rules = nullptr;
  BasicCoroutineHandler* waits = nullptr;
  AdsController* ads = nullptr;
  AdsStateController* adsState = nullptr;            // the remote advert switch
  GameUI::MultiLanguageControl* language = nullptr;  // texts and fonts of the device language
  GameUI::ThemeManager* themes = nullptr;            // the level look of each race

  Controller* Player() const { return racers.empty() ? nullptr : racers.front(); }
};

// Object name of racer `index`: "Player", "AIPlayer", "AIPlayer (1)", ...
using ::RacerObjectName;
// The headless frame: kFrameTime of game time and one physics step per frame.
void UseRaceFrames(engine::Scene& scene);
// Builds the race scene into `scene` (frames set with UseRaceFrames) with the demo maps as the
// director's levels. The scene loads on its first step.
RaceScene BuildRaceScene(engine::Scene& scene, const RaceSceneSettings& settings = {});
// Steps the scene through its loading screen until the director has been told loading finished
// (afterFrame runs after each frame); false when that did not happen within maxFrames.
bool StepThroughLoading(engine::Scene& scene, const std::function<void()>& afterFrame = {},
                        int maxFrames = kLoadingFrames);

}  // namespace content
