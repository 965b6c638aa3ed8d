// The race director's race itself: level creation, racers at the start, the countdown, the lap
// rules of both modes and the player's finish sequence.
#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/AILevels.h"
#include "game/CoinManager.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/RaceInterfaceHooks.h"
#include "game/RankingManager.h"
#include "game/RecordKeeper.h"
#include "game/TimerZarv.h"
#include "race/CameraFollower.h"
#include "race/Controller.h"

using engine::Log;
using engine::ToText;
using GameUI::PanelType;

namespace {
// The individual hooks may be unset, so callers test each one before calling it.
const RaceInterfaceHooks& Ui() {
  return RaceInterfaceHooks::current.Value();
}

// Null without a main camera or when that camera has no follower, so every use here tests the
// result and the race runs on without camera moves.
CameraFollower* RaceCamera() {
  engine::Camera* main = engine::Camera::Main();
  return main ? main->GetComponent<CameraFollower>() : nullptr;
}

RankingManager* Ranking() {
  return RankingManager::Instance.Get();
}
}  // namespace

// Ticks every frame, also outside a race; the timer itself is started at the end of
// CountdownRoutine.
void GameManager::Update() {
  RecordKeeper::Instance().TickRaceTimer();
}

// --- Race start and countdown ---

void GameManager::StartGame(int mapIndex, bool recordRun) {
  // CreateLevel takes the map index modulo the number of levels, so an empty list has to be
  // refused before anything is changed.
  if (levels.empty()) {
    Log::Error("race start refused: the race director has no levels");
    return;
  }
  const auto debug = Ui().Debug();
  // A custom theme chosen in the debug panel stays as it is; otherwise NewTheme picks which of the
  // two theme hooks runs.
  if (!(debug && debug->useCustomTheme)) {
    const auto& change = FirebaseController::NewTheme ? Ui().changeNewTheme : Ui().changeTheme;
    if (change) change();
  }
  if (Ui().changeBackgroundType) Ui().changeBackgroundType(FirebaseController::BackgroundType);

  finishedPlayers.clear();
  if (RankingManager* ranking = Ranking()) ranking->ResetRanking();
  // Only a record run takes its map from the argument; any other start plays the map
  // currentMapIndex already holds.
  if (recordRun) currentMapIndex = mapIndex;

  // A countdown or finish sequence left from an earlier start must not raise its events into
  // this race.
  StopRoutine(countdown_);
  StopRoutine(finishSequence_);
  CreateLevel();
  // CreateLevel leaves currentLevel empty when it fails, and then no countdown may run.
  if (!currentLevel) return;
  countdown_ = StartRoutine(CountdownRoutine());
}

void GameManager::CreateLevel() {
  // Has to come before the level is built, because Level::Start copies the list of active racers.
  ActivatePlayers();
  if (Level* old = currentLevel.Get()) engine::Destroy(&old->GetGameObject());
  // Emptied before the new level is built, so that a failure below reads as no level in StartGame.
  currentLevel.Reset();

  // Any index maps to a level: with 5 levels, 7 gives 2 and -1 gives 4.
  const int index = PositiveModulo(currentMapIndex, static_cast<int>(levels.size()));
  const engine::PrefabRef& prefab = levels[index];
  engine::GameObject* root = prefab ? GetScene().Instantiate(*prefab) : nullptr;
  Level* level = root ? root->GetComponent<Level>() : nullptr;
  if (!level) {
    Log::Error("level template " + ToText(index) + " builds no level; the race does not start");
    if (root) engine::Destroy(root);
    return;
  }
  // Set before the event, so listeners already find the new level in the director.
  currentLevel = level;
  LevelCreatedEvent.Raise(level);

  const engine::Vector3 start = level->GetStartPosition();
  // Inactive racers are placed as well; only empty slots are skipped.
  for (Controller* racer : players) {
    if (!racer) continue;
    racer->GetTransform().SetPosition(start);
    racer->SetStartDirection(level->startDirection);
    if (racer->isAIPlayer) {
      const int d = AILevels::Instance().CurrentAILevel();
      // Each AI racer draws its own value around the current AI level, so the field is not
      // uniform.
      racer->SetAIHardness(
          engine::Random::Range(d - d / kHardnessSpreadDivisor, d + kHardnessAboveLevel));
    }
  }

  // Follows the placing, so ranking and camera start from the racers' new positions.
  if (RankingManager* ranking = Ranking()) ranking->SetRanking();
  if (CameraFollower* camera = RaceCamera()) camera->SetCamera();
  // Bonus mode shows its own coins whatever InGameGold says; that switch only decides between
  // ordinary coins and none.
  if (bonusMode)
    level->SetGoldType(GoldType::Bonus);
  else
    level->SetGoldType(FirebaseController::InGameGold ? GoldType::Normal : GoldType::None);
}

// The first activePlayerCount slots race and the rest are switched off. An empty slot still uses
// up its number: with a count of 3 and slot 1 empty, slots 0 and 2 race, which is two racers.
void GameManager::ActivatePlayers() {
  for (size_t i = 0; i < players.size(); ++i) {
    if (!players[i]) continue;
    if (static_cast<int>(i) < activePlayerCount)
      players[i]->SetActivePlayer();
    else
      players[i]->DeActivePlayer();
  }
}

// Also switches the image object on, since the previous countdown ended by hiding it. Without an
// image the countdown still runs its full time.
void GameManager::ShowCountdown(const engine::SpritePtr& picture) {
  if (!countDownImage) return;
  countDownImage->sprite = picture;
  countDownImage->GetGameObject().SetActive(true);
}

engine::Routine GameManager::CountdownRoutine() {
  // Lets the frame that built the level finish before coins are created on it.
  co_await engine::wait::EndOfFrame();
  if (CoinManager* coins = CoinManager::instance.Get()) coins->CreateLevelCoins();
  if (CameraFollower* camera = RaceCamera()) camera->AnimateCamera();
  ShowCountdown(count3);
  co_await engine::wait::Seconds(kCountdownStepTime);
  ShowCountdown(count2);
  co_await engine::wait::Seconds(kCountdownStepTime);
  ShowCountdown(count1);
  co_await engine::wait::Seconds(kCountdownStepTime);
  ShowCountdown(countGO);
  co_await engine::wait::Seconds(kCountdownGoTime);

  if (countDownImage) countDownImage->GetGameObject().SetActive(false);
  // Cleared only here, before the event, so the flag of the previous race holds through the
  // countdown.
  raceOver = false;
  GameStartedEvent.Raise(currentLevel.Get());
  // Both timers start once GO has been hidden, so the countdown does not count towards the race
  // time.
  if (TimerZarv* stopwatch = TimerZarv::instance.Get()) stopwatch->StartTimer();
  RecordKeeper::Instance().StartRaceTimer();
}

void GameManager::StartGameToWorldRecord(int mapIndex) {
  Log::Info("start map: " + ToText(mapIndex) + " to break record");
  // These must be set before StartGame runs at the end of the frame: the count decides who is
  // activated and bonusMode which coins appear.
  activePlayerCount = 1;
  bonusMode = false;
  recordMode = true;
  if (Ui().showPanel) Ui().showPanel(PanelType::Empty);
  // On the director, so the start dies with it instead of calling into a destroyed director.
  StartRoutine(WorldRecordStartRoutine(mapIndex));
}

engine::Routine GameManager::WorldRecordStartRoutine(int mapIndex) {
  co_await engine::wait::EndOfFrame();
  gameMode = GameMode::fixedLap;
  lapCount = kRaceLapCount;
  if (Ui().showPanel) Ui().showPanel(PanelType::GamePlay);
  StartGame(mapIndex, true);
}

// --- Lap rules and finish ---

void GameManager::HandleLapFinished(Controller* racer) {
  if (!racer) return;
  if (gameMode == GameMode::battleRoyale)
    ApplyBattleRoyaleRule(racer);
  else
    ApplyFixedLapRule(racer);
}

// Knocks out one racer per lap. With 4 racers, the first two to complete lap 1 still have 3 and 2
// behind them and nothing happens; the third leaves one behind, and that one drops out.
void GameManager::ApplyBattleRoyaleRule(Controller* racer) {
  const int laps = racer->GetLapCount();
  std::vector<Controller*> behind;
  for (Controller* c : players)
    if (c && c != racer && c->IsPlayerAlive() && c->GetLapCount() < laps) behind.push_back(c);
  const bool byPlayer = !racer->isAIPlayer;

  // The player's final lap (lap n - 1 of n racers; in a one-racer run the first lap): everyone
  // still short of it drops out at once.
  if (byPlayer && laps >= activePlayerCount - 1) {
    for (Controller* c : behind) {
      c->Die();
      AddFinishedPlayer(c);
    }
    PlayerWinsBattleRoyale(racer);
    return;
  }

  if (behind.size() > 1) return;  // more than one still short of the lap: nobody drops out yet
  // With nobody behind, all other live racers have at least as many laps, so the racer itself
  // drops out.
  Controller* eliminated = behind.empty() ? racer : behind.front();
  eliminated->Die();
  AddFinishedPlayer(eliminated);
  // Counted after Die, so the place is one more than the racers left: 3 still alive means the
  // eliminated one came 4th.
  const int live = GetLivePlayerCount();
  const int place = live + 1;
  if (RankingManager* ranking = Ranking()) ranking->EliminatePlayer();
  if (raceOver && Ui().fillFromLastPlace) Ui().fillFromLastPlace();

  if (!eliminated->isAIPlayer) {
    Log::Info(std::string(GameModeName(gameMode)) + " " + ToText(place));
    // Two were left and the player lost, so the race is decided here and the winner is settled
    // along with the player's second place.
    if (live == 1) {
      // The one left wins: the racer that completed the lap, unless that was the player itself.
      Controller* winner = racer;
      if (winner == eliminated) {
        const auto it = std::find_if(players.begin(), players.end(),
                                     [](Controller* c) { return c && c->IsPlayerAlive(); });
        winner = it != players.end() ? *it : nullptr;
      }
      if (winner) {
        AddFinishedPlayer(winner);
        winner->FinishGame(true);
      }
    }
    StartFinishSequence(eliminated, false, place);
    raceOver = true;
    RecordKeeper::Instance().OnRaceFinished(currentMapIndex, false);
    return;
  }

  // An eliminated AI racer only gets its place recorded; the race goes on while more than one is
  // alive.
  eliminated->SetPlayerRank(place);
  if (RankingManager* ranking = Ranking()) ranking->PlayerFinished(eliminated, place);
  if (live != 1) return;
  if (byPlayer) {
    Log::Info(std::string(GameModeName(gameMode)) + " 1");
    PlayerWinsBattleRoyale(racer);
    return;
  }
  racer->FinishGame(true);
  AddFinishedPlayer(racer);
  if (Ui().fillFromLastPlace) Ui().fillFromLastPlace();
}

// Joins the list after the racers eliminated before, so in this mode finishedPlayers runs from the
// first one out to the winner. The record keeper hears at once, while GameFinishedEvent waits for
// the celebration.
void GameManager::PlayerWinsBattleRoyale(Controller* player) {
  AddFinishedPlayer(player);
  StartFinishSequence(player, true, 1);
  RecordKeeper::Instance().OnRaceFinished(currentMapIndex, true);
}

void GameManager::ApplyFixedLapRule(Controller* racer) {
  const int laps = racer->GetLapCount();
  // Equality, not at least: a racer that runs on past lapCount is not entered a second time.
  const bool finished = laps == lapCount;
  if (finished) {
    finishedPlayers.push_back(racer);
    if (Ui().fillFromFirstPlace) Ui().fillFromFirstPlace();
    if (MapRecordDebugBuild) RecordKeeper::Instance().OnRaceFinished(currentMapIndex, true);
  }

  if (!racer->isAIPlayer) {
    if (!finished) return;
    // The player is already in the list but is not counted, being no AI racer. Two AI racers
    // before it give ahead 2, place 3 and a lost race; none gives place 1 and a win.
    const int ahead =
        static_cast<int>(std::count_if(finishedPlayers.begin(), finishedPlayers.end(),
                                       [](Controller* c) { return c && c->isAIPlayer; }));
    raceOver = true;
    Log::Info(std::string(GameModeName(gameMode)) + " " + ToText(ahead + 1));
    StartFinishSequence(racer, ahead == 0, ahead + 1);
    if (TimerZarv* stopwatch = TimerZarv::instance.Get()) stopwatch->EndTimer();
    RecordKeeper::Instance().OnRaceFinished(currentMapIndex, true);
    return;
  }

  // AI racers need nothing on the laps before their last.
  if (!finished) return;
  // The first to finish plays the winner's ending, every later one the loser's.
  racer->FinishGame(!raceOver);
  raceOver = true;
}

// Keeps the order of adding and ignores a racer already listed.
void GameManager::AddFinishedPlayer(Controller* racer) {
  if (std::find(finishedPlayers.begin(), finishedPlayers.end(), racer) == finishedPlayers.end())
    finishedPlayers.push_back(racer);
}

void GameManager::StartFinishSequence(Controller* racer, bool won, int place) {
  if (!racer) return;
  // The handle is kept so that StartGame can stop a sequence still running when the next race
  // begins.
  finishSequence_ = StartRoutine(FinishSequenceRoutine(racer, won, place));
}

engine::Routine GameManager::FinishSequenceRoutine(Controller* racer, bool won, int place) {
  // Control goes first, then the ending waits, frame by frame, until the racer is on the ground,
  // so it does not begin in mid-air.
  racer->SetInteractionState(false);
  while (racer->GetState() != PlayerState::OnGround) co_await engine::wait::NextFrame();

  if (!won) {
    // A loss is announced at once, whereas a win is announced only after the celebration below.
    GameFinishedEvent.Raise(gameMode, place);
    racer->FinishRace(false);
    co_return;
  }
  racer->FinishRace(true);
  if (finishFx) {
    engine::Transform& fx = finishFx->GetTransform();
    // Moves the parent when there is one, so the effect keeps its own offset within it.
    engine::Transform& holder = fx.Parent() ? *fx.Parent() : fx;
    // Subtracting a multiple of Down puts the effect above the racer.
    holder.SetPosition(racer->GetTransform().Position() -
                       kFinishFxHeight * engine::Vector3::Down());
    finishFx->Play();
  }
  if (CameraFollower* camera = RaceCamera()) camera->WinCam(racer);
  co_await engine::wait::Seconds(kWinCelebrationTime);
  // The level goes on re-ranking until this event, so ranks still refresh during the celebration.
  GameFinishedEvent.Raise(gameMode, place);
}
