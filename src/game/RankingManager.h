// The in-race ranking list: up to five rows, top row first, refreshed after every ranking pass
// and frozen row by row as racers are eliminated or finish. The rows are interface elements on a
// canvas of their own (see RankingListTemplate.h).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Static.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

class Controller;

// One row of the list.
class RankItem : public engine::Behaviour {
  ENGINE_COMPONENT(RankItem)
 public:
  static constexpr int kNoPlayer = -1;
  static constexpr engine::Color kAiTextColor = engine::Color::White();
  static constexpr engine::Color kPlayerTextColor = engine::Color::Black();

  // --- Settings (scene data) ---
  engine::Text* playerName = nullptr;
  engine::GameObject* lastPlayerImage = nullptr;  // marker of the last place
  engine::GameObject* eliminatedRed = nullptr;    // eliminated marker
  engine::GameObject* outlineGo = nullptr;        // highlight of the player's row

  // --- State ---
  bool isEliminated = false;
  bool discardUpdate = false;  // the row is frozen
  int shownPlayerId = kNoPlayer;

  void Awake() override { ResetItem(); }

  void ResetItem();
  // Shows racer at rank; a frozen row, or one already showing this racer, is left as it is, so
  // the last-place marker changes only when another racer moves into the row.
  void SetPlayer(int rank, Controller* racer, bool isLast);
  void PlayerFinished(int rank, std::string_view name);
  void EliminatePlayer();
};

class RankingManager : public engine::Behaviour {
  ENGINE_COMPONENT(RankingManager)
 public:
  static constexpr int kRowCount = 5;

  static engine::Singleton<RankingManager> Instance;

  // --- Settings (scene data) ---
  std::vector<RankItem*> rankItems;  // top row first

  // --- State ---
  std::vector<Controller*> activePlayers;  // racers of the last refresh

  void Awake() override { Instance = this; }

  // At a race start: every row cleared, one row per racer shown (none in a one-racer run).
  void ResetRanking();
  // Every active racer with a rank is shown on its rank's row.
  void SetRanking();
  // An eliminated computer-driven racer's row is frozen at its place.
  void PlayerFinished(Controller* racer, int place);
  // The row of the last live place (counted after the death) shows the eliminated marker.
  void EliminatePlayer();

 private:
  RankItem* Row(int index) const;
};
