/*
 * Turns each gameplay report into text for the log; apart from the instance set in Awake, the
 * methods share no changing state and can be called in any order.
 */
#include "game/AnalyticsManager.h"

#include "engine/core/Log.h"

using engine::Log;

engine::Singleton<AnalyticsManager> AnalyticsManager::instance;

void AnalyticsManager::Awake() {
  instance = this;
}

void AnalyticsManager::GameWinEvent(int mapIndex) {
  // Shown counted from 1, so index 0 is logged as map 1.
  Log::Info("Analytic Game Win Map " + std::to_string(mapIndex + 1));
}

void AnalyticsManager::GameLoseEvent(int mapIndex) {
  Log::Info("Analytic Game Lose Map " + std::to_string(mapIndex + 1));
}

void AnalyticsManager::CompletedLevel(int level) {
  if (level > kMaxReportedLevel) return;
  Log::Info("Analytic CompletedLevel" + std::to_string(level));
  // Keeps the index inside levelKeys: level 1 reads slot 0 and level 15 reads slot 14. Levels 16
  // to 100 get the line above but no key line, and so does a level of 0 or less.
  if (level >= 1 && level <= kKeyedLevelCount) {
    Log::Info("Attribution event fired level: " + std::to_string(level) +
              " key: " + levelKeys[static_cast<size_t>(level - 1)]);
  }
}

void AnalyticsManager::RewardedButtonShown() {
  Log::Info("Analytic RewardedButtonShown");
}
void AnalyticsManager::RewardedButtonClicked() {
  Log::Info("Analytic RewardedButtonClicked");
}
void AnalyticsManager::RewardedButtonCompleted() {
  Log::Info("Analytic RewardedButtonCompleted");
}
void AnalyticsManager::BonusRewardedButtonClicked() {
  Log::Info("Analytic BonusRewardedButtonClicked");
}
void AnalyticsManager::BonusRewardedButtonCompleted() {
  Log::Info("Analytic BonusRewardedButtonCompleted");
}
void AnalyticsManager::FreeGoldButtonClicked() {
  Log::Info("Analytic FreeGoldButtonClicked");
}
void AnalyticsManager::FreeGoldButtonCompleted() {
  Log::Info("Analytic FreeGoldButtonCompleted");
}
void AnalyticsManager::WorldRecordButtonClicked() {
  Log::Info("Analytic WorldRecordButtonClicked");
}
void AnalyticsManager::PlayMapForWorldRecord() {
  Log::Info("Analytic PlayMapForWorldRecord");
}
