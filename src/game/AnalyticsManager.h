// The one place the game reports what players do. Every report is one log line and nothing
// else; no analytics service receives it.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Static.h"

class AnalyticsManager : public engine::Behaviour {
  ENGINE_COMPONENT(AnalyticsManager)

 public:
  // The live component; a later one replaces it.
  static engine::Singleton<AnalyticsManager> instance;

  // Levels 1..15 have an attribution key (all still empty); higher levels have none.
  static constexpr int kKeyedLevelCount = 15;
  // Levels above this are not reported at all.
  static constexpr int kMaxReportedLevel = 100;
  std::array<std::string, kKeyedLevelCount> levelKeys{};

  void Awake() override;

  void GameWinEvent(int mapIndex);   // mapIndex counted from 0
  void GameLoseEvent(int mapIndex);  // mapIndex counted from 0
  void CompletedLevel(int level);
  void RewardedButtonShown();
  void RewardedButtonClicked();
  void RewardedButtonCompleted();
  void BonusRewardedButtonClicked();
  void BonusRewardedButtonCompleted();
  void FreeGoldButtonClicked();
  void FreeGoldButtonCompleted();
  void WorldRecordButtonClicked();
  void PlayMapForWorldRecord();
};
