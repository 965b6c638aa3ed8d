/*
 * Fills the ranking rows from the director's racers, row index being rank minus one. ResetRanking
 * clears the rows and picks how many show; SetRanking then refreshes them, while PlayerFinished
 * and EliminatePlayer freeze single rows by flags that SetPlayer checks. Without a director, a
 * refresh does nothing.
 */
#include "game/RankingManager.h"

#include <string>

#include "engine/core/Format.h"
#include "game/GameManager.h"
#include "race/Controller.h"

namespace {
void Show(engine::GameObject* go, bool visible) {
  if (go) go->SetActive(visible);
}

std::string RowText(int rank, std::string_view name) {
  return engine::ToText(rank) + ". " + std::string(name);
}
}  // namespace

engine::Singleton<RankingManager> RankingManager::Instance;

void RankItem::ResetItem() {
  Show(eliminatedRed, false);
  Show(outlineGo, false);
  Show(lastPlayerImage, false);
  shownPlayerId = kNoPlayer;
  isEliminated = false;
  discardUpdate = false;
}

void RankItem::SetPlayer(int rank, Controller* racer, bool isLast) {
  // The rank needs no comparison: the manager passes each row the same rank every time, so an
  // unchanged racer means unchanged text.
  if (!racer || isEliminated || discardUpdate || racer->playerID == shownPlayerId) return;
  shownPlayerId = racer->playerID;
  if (playerName) {
    playerName->SetText(RowText(rank, racer->GetPlayerName()));
    playerName->color = racer->isAIPlayer ? kAiTextColor : kPlayerTextColor;
  }
  Show(outlineGo, !racer->isAIPlayer);
  GameManager* director = GameManager::Instance.Get();
  if (director && director->GetCurrentGameMode() == GameMode::battleRoyale)
    Show(lastPlayerImage, isLast);
}

void RankItem::PlayerFinished(int rank, std::string_view name) {
  discardUpdate = true;
  if (playerName) playerName->SetText(RowText(rank, name));
}

void RankItem::EliminatePlayer() {
  Show(eliminatedRed, true);
  Show(lastPlayerImage, false);
  isEliminated = true;
}

// Null for an index outside the list, so callers can pass ranks unchecked.
RankItem* RankingManager::Row(int index) const {
  if (index < 0 || index >= static_cast<int>(rankItems.size())) return nullptr;
  return rankItems[index];
}

void RankingManager::ResetRanking() {
  // Only this reset lifts the frozen flags; a row skipped here would ignore the next race's
  // racers.
  for (RankItem* row : rankItems)
    if (row) row->ResetItem();
  GameManager* director = GameManager::Instance.Get();
  const int racers = director ? director->activePlayerCount : 0;
  for (int i = 0; i < kRowCount; ++i) {
    RankItem* row = Row(i);
    if (!row) continue;
    // No list at all in a one-racer run.
    row->GetGameObject().SetActive(i < racers && racers != 1);
  }
}

void RankingManager::SetRanking() {
  GameManager* director = GameManager::Instance.Get();
  if (!director) return;
  activePlayers = director->GetActivePlayers();
  const int live = director->GetLivePlayerCount();
  for (Controller* racer : activePlayers) {
    const int rank = racer->GetPlayerRank();
    // A rank of 0 or less means no place yet, so the racer gets no row.
    if (rank <= 0) continue;
    if (RankItem* row = Row(rank - 1)) row->SetPlayer(rank, racer, rank == live);
  }
}

void RankingManager::PlayerFinished(Controller* racer, int place) {
  GameManager* director = GameManager::Instance.Get();
  RankItem* row = Row(place - 1);
  if (!row || !racer || !director) return;
  // Must come before the row's PlayerFinished, which sets discardUpdate and would make SetPlayer
  // return without updating colour, outline and marker.
  row->SetPlayer(place, racer, place == director->GetLivePlayerCount());
  row->PlayerFinished(place, racer->GetPlayerName());
}

void RankingManager::EliminatePlayer() {
  GameManager* director = GameManager::Instance.Get();
  if (!director) return;
  // The live count serves as a zero-based index: when one of five racers dies, 4 are left and
  // Row(4) is the fifth row.
  if (RankItem* row = Row(director->GetLivePlayerCount())) row->EliminatePlayer();
}
