/*
 * Fills and shows the screen after a bonus level, and passes its two button presses to the game
 * manager, the replay by way of a rewarded video.
 */
#include "ui/BonusFinishUi.h"

#include "engine/core/Format.h"
#include "game/AdsController.h"
#include "game/AnalyticsManager.h"
#include "game/GameManager.h"
#include "ui/InterfaceTexts.h"

namespace GameUI {

void BonusFinishUi::SetupPanel(int coins) {
  if (goldCount) goldCount->SetText(engine::ToText(coins));
  GetGameObject().SetActive(true);
  if (raceAgainButton) raceAgainButton->SetActive(AdsController::isRewardedVideoReady());
  // The language is read anew and both sets are switched on each call, so a change of language
  // between two levels leaves no stale title.
  const bool english = IsEnglish();
  for (engine::Image* letter : bonusLetters)
    if (letter) letter->GetGameObject().SetActive(english);
  if (levelImage) levelImage->GetGameObject().SetActive(english);
  if (bonusTextForeign) bonusTextForeign->GetGameObject().SetActive(!english);
  if (levelTextForeign) levelTextForeign->GetGameObject().SetActive(!english);
}

void BonusFinishUi::RaceAgainButtonClicked() {
  if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
    analytics->BonusRewardedButtonClicked();
  // The callback captures nothing and looks the managers up when it runs, so it does not need this
  // screen to exist by then.
  AdsController::ShowRewardedVideoForAReward([] {
    if (GameManager* director = GameManager::Instance.Get()) director->RestartBonusLevel();
    if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
      analytics->BonusRewardedButtonCompleted();
  });
}

void BonusFinishUi::ExitButtonClicked() {
  if (GameManager* director = GameManager::Instance.Get()) director->ExitOnBonus();
}

}  // namespace GameUI
