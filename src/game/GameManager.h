// The race director: mode, racer count, laps and maps of the current and next race, the player's
// gold and nickname, and the static events through which the interface, racers, levels and
// progress keepers follow a race.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Static.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/LevelPlayerInfo.h"
#include "game/WorldRecordData.h"
#include "race/FirebaseController.h"
#include "race/GameMode.h"
#include "race/IRaceDirector.h"

class Controller;
class Level;

enum class FinishAction { Nothing = 0, TryAgain = 1, Exit = 2, NextLevel = 3, CompleteSeason = 4 };

std::string_view GameModeName(GameMode mode);

class GameManager : public engine::Behaviour, public IRaceDirector {
  ENGINE_COMPONENT(GameManager)
 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr int kDefaultGold = 350;
  static constexpr int kRaceLapCount = 3;
  static constexpr int kClassicSetUpPlayerCount = 5;
  static constexpr int kFixedLapPlayerCount = 4;
  static constexpr int kBonusLapFallback = 2;  // laps when LapCountOnBonus is below 1
  static constexpr int kWinCountFallback = 3;  // wins a season needs past the last threshold
  static constexpr const char* kDefaultWinPoints = "1,2,10000";
  static constexpr const char* kDefaultMapIds = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
  static constexpr const char* kDefaultNickname = "Player1";
  // Countdown: three, two and one stay up this long each, "go" a little shorter (s, game time).
  static constexpr float kCountdownStepTime = 1.0f;
  static constexpr float kCountdownGoTime = 0.5f;
  // AI hardness is drawn from level - level / 5 up to level + 4.
  static constexpr int kHardnessSpreadDivisor = 5;
  static constexpr int kHardnessAboveLevel = 5;  // exclusive upper end of the draw, above level
  // A won race shows the winner this long before the result is announced (s, game time).
  static constexpr float kWinCelebrationTime = 2.5f;
  static constexpr float kFinishFxHeight = 0.5f;  // the effect plays this far above the winner

  // --- Settings (scene data) ---
  std::vector<engine::PrefabRef> levels;           // a map index is a position here
  std::vector<engine::PrefabRef> marketingLevels;  // appended on the debug panel's request
  std::vector<Controller*> players;                // every racer; the player's runner first
  engine::Light* lightSource = nullptr;            // main light; shadows set at set-up
  // The countdown image and its pictures: three, two, one, go.
  engine::SpriteRenderer* countDownImage = nullptr;
  engine::SpritePtr count3, count2, count1, countGO;
  engine::ParticleSystem* finishFx = nullptr;  // played over a winning player's racer
  bool MapRecordDebugBuild = false;
  const WorldRecordData* worldRecord = nullptr;  // world-record times of the maps

  // --- State ---
  GameMode gameMode = GameMode::battleRoyale;
  GameMode defaultGameMode = GameMode::battleRoyale;
  int lapCount = kRaceLapCount;
  int activePlayerCount = 0;
  int currentMapIndex = 0;
  int customMapIndex = 0;
  engine::Handle<Level> currentLevel;
  std::vector<Controller*> finishedPlayers;
  bool raceOver = false;
  bool showMapPopup = false;
  std::optional<LevelPlayerInfo> levelPlayerInfo;
  std::vector<int> levelWinPoints;
  std::vector<int> mapList;  // map numbers from 1, in race order
  bool bonusMode = false;
  bool recordMode = false;
  bool bonusReplay = false;
  FinishAction UserActionOnFinish = FinishAction::Nothing;
  std::string mapIDLabel;  // text of the map selector's label

  // --- Static members ---
  static engine::Singleton<GameManager> Instance;
  // StartSearchingEvent, LevelCreatedEvent, GameStartedEvent and GameFinishedEvent are
  // IRaceDirector's, so the racers can listen to them.
  static engine::Event<> LoadingFinishedEvent;
  static engine::Event<int> GoldCountChanged;

  void Awake() override;
  void Start() override;
  void Update() override;  // ticks the race timer

  // --- Gold and name ---
  // The count as saved: after a save that took in another run's gold, the stored count.
  int GoldCount() const;
  void SetGoldCount(int value);
  int GetGoldAmount() const { return GoldCount(); }
  std::string GetPlayerName() const;
  void SavePlayerName(std::string_view name);

  // --- Set-up and start requests ---
  void LoadingFinished();
  void InitGame();
  void StartSearching();
  bool ShouldGoBonusMode() const;
  void OnBonusLoadingFinished();
  void RestartBonusLevel();
  void ExitOnBonus();
  void NumberPlayers();
  void SelectRaceMap();

  // --- Race start and countdown, lap rules and finish (GameManagerRace.cpp) ---
  // Theme, a fresh ranking, the level of currentMapIndex (or of mapIndex on a record run), the
  // racers at its start, then the countdown.
  void StartGame(int mapIndex, bool recordRun);
  // A one-racer fixedLap run of 3 laps on the map, against its record.
  void StartGameToWorldRecord(int mapIndex);
  void CreateLevel();
  void ActivatePlayers();
  engine::Routine CountdownRoutine();
  // Applies the current mode's rule to the racer that just completed a lap.
  void HandleLapFinished(Controller* racer);
  void ApplyBattleRoyaleRule(Controller* racer);
  void ApplyFixedLapRule(Controller* racer);
  void AddFinishedPlayer(Controller* racer);  // once per racer
  void StartFinishSequence(Controller* racer, bool won, int place);
  engine::Routine FinishSequenceRoutine(Controller* racer, bool won, int place);

  // --- Map order bookkeeping ---
  int LastCompletedMapID() const;
  void SetLastCompletedMapID(int mapIndex);
  void AddCompletedMapIDsToPrefs(int mapIndex);

  // --- Finish actions, map selector and debug links (GameManagerFinishActions.cpp) ---
  // The player's choice on the finish panel: an advert or the rating prompt where due, then
  // the next search or the main menu.
  void SetUserActionOnFinish(FinishAction action);
  // Map index of the first map of mapList not completed yet; 0 when all are.
  int GetCurrentMapID() const;
  void GoToFirstMap();
  void GoToNextMap();
  void GoToPreviousMap();
  void GoToLastMap();
  void CombineMarketingLevelsAndNormalLevels();
  void AddGoldForSettings();
  void GoToPP();
  void ChangeScene(int sceneIndex);

  // --- Accessors ---
  int GetPlayerCountOnBattleRoyale(int mapNumber) const;
  int GetWinCount(int season) const { return WinCountFor(levelWinPoints, season); }
  bool IsInBonusMode() const override { return bonusMode; }
  bool IsInRecordMode() const override { return recordMode; }
  bool IsRecordModeActive() const { return recordMode; }
  bool InRecordMode() const { return recordMode; }
  bool IsRecordRun() const { return recordMode; }
  GameMode GetCurrentGameMode() const override { return gameMode; }
  int GetCurrentLevelID() const override { return currentMapIndex; }
  int GetRaceLapCount() const override { return lapCount; }
  engine::Vector3 GetLevelStartDirection(const Level& level) const override;
  int GetActivePlayerCount() const { return activePlayerCount; }
  const std::vector<Controller*>& GetAllPlayers() const { return players; }
  std::vector<Controller*> GetActivePlayers() const;
  int GetActivePlayerOnGame() const { return static_cast<int>(GetActivePlayers().size()); }
  int GetLivePlayerCount() const override;
  const std::vector<Controller*>& GetFinishedPlayers() const { return finishedPlayers; }

  // Every component of type T under the current scene's roots, inactive ones included.
  template <class T>
  static std::vector<T*> FindObjectsOfTypeAll();

  // --- Helpers shared with the progress keepers ---
  // Integers of a comma-separated tunable; entries that are not integers, or below `minimum`,
  // are skipped with a log line naming `what`.
  static std::vector<int> ParseIntList(std::string_view text, std::string_view what, int minimum);
  static int WinCountFor(const std::vector<int>& points, int season);
  // The last season from `season` on that needs the same count as `season` (the int maximum
  // when every later season does).
  static int LastSeasonWithWinCountOf(const std::vector<int>& points, int season);
  // BonusModeFrequency, treated as 1 when below 1.
  static int BonusFrequency();
  // Modulo whose result is never negative (season 0 or a negative index must not escape it).
  static int PositiveModulo(int value, int divisor);

 private:
  void PlayerWinsBattleRoyale(Controller* player);
  engine::Routine WorldRecordStartRoutine(int mapIndex);
  void ShowCountdown(const engine::SpritePtr& picture);

  // Read again when the saved data's view changed (another run's save taken in).
  void FollowSavedGold() const;

  mutable int goldCount_ = 0;
  mutable std::uint64_t goldViewVersion_ = engine::Prefs::ViewVersion();
  engine::RoutineHandle countdown_;       // the running countdown, if any
  engine::RoutineHandle finishSequence_;  // the player's running finish sequence, if any
};

template <class T>
std::vector<T*> GameManager::FindObjectsOfTypeAll() {
  std::vector<T*> out;
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return out;
  for (engine::GameObject* root : scene->RootObjects())
    for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
  return out;
}
