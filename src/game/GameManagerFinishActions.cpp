// The race director's answers to the player's choice after a race, the map selector's controls
// and small debug and link operations.
#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneList.h"
#include "engine/math/MathUtil.h"
#include "engine/services/Platform.h"
#include "game/AdsController.h"
#include "game/AnalyticsManager.h"
#include "game/GameManager.h"
#include "game/QuarnRatingController.h"
#include "game/RaceInterfaceHooks.h"
#include "game/SeasonProgress.h"
#include "race/PlayerStats.h"

using engine::Log;
using engine::ToText;
using GameUI::PanelType;

namespace {

constexpr int kSettingsGoldGift = 500;  // gold added by the debug control

void ShowPanel(PanelType panel) {
  const RaceInterfaceHooks& ui = RaceInterfaceHooks::current.Value();
  if (ui.showPanel) ui.showPanel(panel);
}

// The map selector reads the debug panel's marketing level count; none without the panel.
int MarketingLevelCount() {
  const auto debug = RaceInterfaceHooks::current->Debug();
  return debug ? debug->marketingLevelCount : 0;
}

// Runs the search through the director that is live when the advert ends, not a stale one.
void StartSearchingLater() {
  if (GameManager* gm = GameManager::Instance.Get()) gm->StartSearching();
}

}  // namespace

void GameManager::SetUserActionOnFinish(FinishAction action) {
  UserActionOnFinish = action;
  switch (action) {
    case FinishAction::TryAgain: {
      Log::Info("LOST... TRY AGAIN!");
      if (SeasonProgress::GetInstance().GetCurrentStage() != 0 &&
          FirebaseController::SeasonRewardedStatus) {
        // The new search starts only through the reward.
        AdsController::ShowRewardedVideoForAReward([] {
          StartSearchingLater();
          if (AnalyticsManager* a = AnalyticsManager::instance.Get()) a->RewardedButtonCompleted();
        });
      } else {
        AdsController::ShowInterstitialsAds(&StartSearchingLater);
      }
      break;
    }
    case FinishAction::Exit:
      AdsController::ShowInterstitialsAds(nullptr);
      ShowPanel(PanelType::MainMenu);
      break;
    case FinishAction::NextLevel:
      AdsController::ShowInterstitialsAds(&StartSearchingLater);
      break;
    case FinishAction::CompleteSeason: {
      const int season = SeasonProgress::GetInstance().GetCurrentSeason();
      showMapPopup =
          FirebaseController::RandomMap ? false : season < static_cast<int>(mapList.size());
      const bool bonusSeason = PositiveModulo(season - 1, BonusFrequency()) == 0;
      Log::Info("complete season: " + ToText(season) + " --- " + ToText(bonusSeason));
      if (QuarnRatingController* rating = QuarnRatingController::instance.Get())
        rating->ShowRatingDialog();
      // The menu comes first: when no advert is shown the search starts at once, and it must
      // open over the menu, not under it.
      ShowPanel(PanelType::MainMenu);
      if (!bonusSeason) {
        AdsController::ShowInterstitialsAds(&StartSearchingLater);
      } else {
        // The new season opens with a bonus level, started from the menu.
        showMapPopup = false;
      }
      break;
    }
    case FinishAction::Nothing:
    default:
      break;
  }
}

int GameManager::GetCurrentMapID() const {
  const std::vector<int> completed = PlayerStats::GetCompletedMapIds();
  for (int n : mapList)
    if (std::find(completed.begin(), completed.end(), n - 1) == completed.end()) return n - 1;
  return 0;
}

namespace {

void UpdateMapLabel(GameManager& gm) {
  if (gm.levels.empty()) {
    Log::Warning("map selector: the race director has no levels");
    return;
  }
  const int k = GameManager::PositiveModulo(gm.customMapIndex, static_cast<int>(gm.levels.size()));
  gm.mapIDLabel = "Map " + ToText(k + 1);
}

}  // namespace

void GameManager::GoToFirstMap() {
  customMapIndex = 0;
  mapIDLabel = "Map 1";
}

void GameManager::GoToNextMap() {
  const int last = static_cast<int>(levels.size()) - MarketingLevelCount() - 1;
  if (customMapIndex >= last) return;
  ++customMapIndex;
  UpdateMapLabel(*this);
}

void GameManager::GoToPreviousMap() {
  if (customMapIndex == 0) return;
  --customMapIndex;
  UpdateMapLabel(*this);
}

void GameManager::GoToLastMap() {
  // Never below the first map when the list is shorter than the marketing count.
  customMapIndex = std::max(0, static_cast<int>(levels.size()) - (MarketingLevelCount() + 1));
  UpdateMapLabel(*this);
}

void GameManager::CombineMarketingLevelsAndNormalLevels() {
  if (marketingLevels.empty()) return;
  levels.insert(levels.end(), marketingLevels.begin(), marketingLevels.end());
  marketingLevels.clear();
}

void GameManager::AddGoldForSettings() {
  SetGoldCount(engine::SaturatingAdd(GoldCount(), kSettingsGoldGift));
}

void GameManager::GoToPP() {
  const std::string url = engine::PlatformSettings::FromEnvironment().privacyPolicyUrl;
  if (url.empty()) {
    Log::Warning("privacy policy address is not set (RR_PRIVACY_POLICY_URL)");
    return;
  }
  engine::PlatformServices::Browser().OpenUrl(url);
}

void GameManager::ChangeScene(int sceneIndex) {
  // Through the app's scene list, once this frame is over; refused (logged) without one.
  engine::LoadScene(sceneIndex);
}
