/*
 * Re-ranks the racers of one map between two race events: GameStartedEvent switches the per-frame
 * refresh on and GameFinishedEvent switches it off. Start has to run before the countdown ends,
 * since it hands the racers and the finish point to the ranking component and subscribes to both
 * events.
 */
#include "game/Level.h"

#include "engine/core/Log.h"
#include "game/GameManager.h"
#include "game/NavMeshManager.h"
#include "game/RaceInterfaceHooks.h"

void Level::OnEnable() {
  if (!props) return;
  // Hidden first, so props stay hidden when there is no debug panel to ask.
  props->SetActive(false);
  if (const auto debug = RaceInterfaceHooks::current->Debug()) props->SetActive(debug->useProps);
}

void Level::Start() {
  GameManager* director = GameManager::Instance.Get();
  // Taken once, so racers activated later are not ranked on this level.
  if (director) players = director->GetActivePlayers();
  if (navMesh) {
    const engine::Vector3 finish =
        finishPosition ? finishPosition->Position() : GetTransform().Position();
    if (!finishPosition)
      engine::Log::Warning("level '" + GetGameObject().Name() +
                           "' has no finish position; ranking measures to the level's origin");
    navMesh->InitNavNesh(players, finish);
  }
  GameManager::GameStartedEvent.Add(this, &Level::MarkPlaying);
  GameManager::GameFinishedEvent.Add(this, &Level::MarkNotPlaying);
}

void Level::Update() {
  if (!isGamePlaying) return;
  GameManager* director = GameManager::Instance.Get();
  // A bonus level keeps its ranks unrefreshed.
  if (director && director->IsInBonusMode()) return;
  RefreshRanks();
}

void Level::OnDestroy() {
  isGamePlaying = false;
  // The events belong to the class and outlive the level, so a subscription left behind would call
  // a destroyed object.
  GameManager::GameStartedEvent.Remove(this, &Level::MarkPlaying);
  GameManager::GameFinishedEvent.Remove(this, &Level::MarkNotPlaying);
}

engine::Vector3 Level::GetStartPosition() const {
  if (startPosition) return startPosition->GetTransform().Position();
  engine::Log::Warning("level '" + GetGameObject().Name() +
                       "' has no start position; racers start at its origin");
  return GetTransform().Position();
}

void Level::SetGoldType(GoldType type) {
  bool normal = false;
  bool bonus = false;
  switch (type) {
    case GoldType::None:
      break;
    case GoldType::Normal:
      normal = true;
      break;
    case GoldType::Bonus:
      bonus = true;
      break;
    default:
      return;  // not a gold type: leave the paths as they are
  }
  // None leaves both flags false and so hides both paths.
  if (normalGoldPath) normalGoldPath->SetActive(normal);
  if (bonusGoldPath) bonusGoldPath->SetActive(bonus);
}

void Level::RefreshRanks() {
  if (navMesh) navMesh->UpdateRanks();
}

void Level::MarkPlaying(Level*) {
  isGamePlaying = true;
}

void Level::MarkNotPlaying(GameMode, int) {
  isGamePlaying = false;
}
