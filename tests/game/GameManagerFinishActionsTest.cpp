// What follows the player's choice on the finish panel, for every choice and advert result, and
// the map order: the next map, the completed list, the map selector.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ServicesFixture.h"
#include "engine/core/Prefs.h"
#include "game/AnalyticsManager.h"
#include "game/GameManager.h"
#include "game/QuarnRatingController.h"
#include "game/RaceInterfaceHooks.h"
#include "game/SeasonProgress.h"
#include "race/PlayerStats.h"

using engine::AdShowResult;
using engine::Prefs;
using GameUI::PanelType;

namespace {

// Map numbers in the map list run from 1 to this count, while indices into the levels run from 0,
// so the last map is number 15 at index 14.
constexpr int kLevelCount = 15;
constexpr float kPastCooldown = 31.0f;  // s of real time

// The switch has no default, so a compiler that checks enum switches can point out a panel added
// later; the "?" is reached only by a value outside the listed ones.
const char* PanelName(PanelType p) {
  switch (p) {
    case PanelType::MainMenu:
      return "MainMenu";
    case PanelType::Finish:
      return "Finish";
    case PanelType::Search:
      return "Search";
    case PanelType::GamePlay:
      return "GamePlay";
    case PanelType::WorldRecord:
      return "WorldRecord";
    case PanelType::Empty:
      return "Empty";
  }
  return "?";
}

// Base of both suites below. Panel requests and search requests reach the test by different
// routes, a hook and an event, but both append to the one list, so a test can compare the whole
// order, and a screen that appears twice shows up as an extra entry.
struct FinishDirectorFixture : ServicesFixture {
  GameManager* gm = nullptr;
  std::vector<std::string> next;  // panels shown and searches started, in order
  std::optional<DebugRaceSwitches> debugPanel;

  void SetUp() override {
    ServicesFixture::SetUp();
    // Stored before the controller is added, so the controller finds the value from its first
    // moment.
    Prefs::SetInt(AdsController::PREF_HAS_CHECKED_ADS_STATE, 1);
    AddAdsController();
    scene->CreateGameObject("rating")->AddComponent<QuarnRatingController>();
    scene->CreateGameObject("analytics")->AddComponent<AnalyticsManager>();
    gm = scene->CreateGameObject("director")->AddComponent<GameManager>();
    for (int i = 0; i < kLevelCount; ++i)
      gm->levels.push_back(engine::MakePrefab(
          "map" + std::to_string(i + 1), [](engine::Scene& s) { return s.CreateGameObject(); }));
    // The list holds map numbers, not indices: entry n stands for levels[n - 1].
    for (int n = 1; n <= kLevelCount; ++n) gm->mapList.push_back(n);
    RaceInterfaceHooks& ui = RaceInterfaceHooks::current.Mutable();
    ui.showPanel = [this](PanelType p) { next.push_back(PanelName(p)); };
    // During the first step debugPanel is still empty, so the director starts with default
    // switches.
    ui.debugSwitches = [this] { return debugPanel.value_or(DebugRaceSwitches{}); };
    // The panel manager answers a search request with the search panel.
    GameManager::StartSearchingEvent.Add([this] { next.push_back("Search"); });
    scene->Step();
    ui.debugSwitches = nullptr;  // no debug panel unless a test puts one in
  }

  // Fills the value before installing the hook, because the hook dereferences the optional without
  // a check. The hook reads it at call time, so a second call to this method replaces the
  // switches.
  void UseDebugPanel(DebugRaceSwitches s) {
    debugPanel = s;
    RaceInterfaceHooks::current.Mutable().debugSwitches = [this] { return *debugPanel; };
  }
};

// --- Finish actions ---

enum class Advert { Finished, Skipped, Failed, NotShown };

const char* AdvertName(Advert a) {
  switch (a) {
    case Advert::Finished:
      return "finished";
    case Advert::Skipped:
      return "skipped";
    case Advert::Failed:
      return "failed";
    case Advert::NotShown:
      return "not shown";
  }
  return "?";
}

// One finish-panel choice with the progress it is made at. Season and stage are inputs that Play
// stores; rewarded is only an expectation for the checks and does not steer Play.
struct Choice {
  const char* what;
  FinishAction action;
  int season;
  int stage;
  bool rewarded;  // the choice goes through a rewarded video instead of an interstitial
};

struct FinishActionsTest : FinishDirectorFixture {
  // Plays one choice with one advert result; returns what came next.
  std::vector<std::string> Play(const Choice& c, Advert advert) {
    // Stored before the choice is made, since the same action branches on them: trying again at
    // stage 0 leads to an interstitial, at stage 1 to a rewarded video.
    SeasonProgress::GetInstance().SetCurrentSeason(c.season);
    SeasonProgress::GetInstance().SetCurrentStage(c.stage);
    ads->showConsumes = false;
    // Refilled on each call because the not-shown case below removes an entry.
    ads->ready = {"video", "rewardedVideo"};
    if (advert == Advert::NotShown) {
      // Interstitial: within its cool-down. Rewarded video: none ready.
      ads->ready.erase("rewardedVideo");
    } else {
      scene->RunFor(kPastCooldown);
    }
    // Cleared after the clock has run, so that only what the choice itself causes is returned.
    next.clear();
    gm->SetUserActionOnFinish(c.action);
    // An advert holds back what follows until it ends, so its result has to be delivered here.
    // Choices that show none have already finished their work by this point.
    if (ads->showing) {
      switch (advert) {
        case Advert::Finished:
          ads->Finish(AdShowResult::Finished);
          break;
        case Advert::Skipped:
          ads->Finish(AdShowResult::Skipped);
          break;
        case Advert::Failed:
          ads->Finish(AdShowResult::Failed);
          break;
        // Reached only if an advert opened against expectation; it is left open, and the caller's
        // count of shown adverts reports it.
        case Advert::NotShown:
          break;
      }
    }
    return next;
  }
};

// Runs the table row by row on one director. An interstitial's result makes no difference to what
// follows, whereas a rewarded choice goes on only after a finished video; skipped, failed or
// absent, it leaves the player where they were.
TEST_F(FinishActionsTest, EachChoiceAndAdvertResultLeadsToItsNextScreenOnce) {
  using V = std::vector<std::string>;
  const V search{"Search"};
  const V menu{"MainMenu"};
  const V menuThenSearch{"MainMenu", "Search"};
  struct Case {
    Choice choice;
    Advert advert;
    V next;
    bool advertShown;
  };
  const Choice tryAgain{"try again", FinishAction::TryAgain, 2, 0, false};
  const Choice tryAgainRewarded{"try again, rewarded", FinishAction::TryAgain, 2, 1, true};
  const Choice exitChoice{"exit", FinishAction::Exit, 2, 0, false};
  const Choice nextLevel{"next level", FinishAction::NextLevel, 2, 1, false};
  const Choice season4{"complete season into 4", FinishAction::CompleteSeason, 4, 0, false};
  // Season 3 is due for a bonus level, so the choice stops at the main menu with no advert and no
  // search. Season 4 is not, and goes on from the menu to a search.
  const Choice season3{"complete season into 3 (bonus)", FinishAction::CompleteSeason, 3, 0, false};
  const Case cases[] = {
      {tryAgain, Advert::Finished, search, true},
      {tryAgain, Advert::Skipped, search, true},
      {tryAgain, Advert::Failed, search, true},
      {tryAgain, Advert::NotShown, search, false},
      {tryAgainRewarded, Advert::Finished, search, true},
      {tryAgainRewarded, Advert::Skipped, {}, true},
      {tryAgainRewarded, Advert::Failed, {}, true},
      {tryAgainRewarded, Advert::NotShown, {}, false},
      {exitChoice, Advert::Finished, menu, true},
      {exitChoice, Advert::Skipped, menu, true},
      {exitChoice, Advert::Failed, menu, true},
      {exitChoice, Advert::NotShown, menu, false},
      {nextLevel, Advert::Finished, search, true},
      {nextLevel, Advert::Skipped, search, true},
      {nextLevel, Advert::Failed, search, true},
      {nextLevel, Advert::NotShown, search, false},
      {season4, Advert::Finished, menuThenSearch, true},
      {season4, Advert::Skipped, menuThenSearch, true},
      {season4, Advert::Failed, menuThenSearch, true},
      {season4, Advert::NotShown, menuThenSearch, false},
      {season3, Advert::Finished, menu, false},
      {season3, Advert::NotShown, menu, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.choice.what) + " / " + AdvertName(c.advert));
    // The list of shown adverts grows over all rows, so each row compares against its length at
    // the start.
    const size_t shownBefore = ads->shown.size();
    // A new capture for each row keeps a reward line logged by an earlier row from satisfying this
    // one.
    engine::LogCapture log;
    EXPECT_EQ(Play(c.choice, c.advert), c.next);
    EXPECT_EQ(ads->shown.size() - shownBefore, c.advertShown ? 1u : 0u);
    EXPECT_EQ(gm->UserActionOnFinish, c.choice.action);
    if (c.choice.rewarded) {
      // Must be read before the extra adverts further down, which finish a rewarded video of their
      // own.
      EXPECT_EQ(log.Contains("Analytic RewardedButtonCompleted"), c.next == search);
      if (c.advertShown) {
        EXPECT_EQ(ads->shown.back(), "rewardedVideo");
      }
    }

    // Nothing is left to run: later adverts ending bring no second search or menu.
    next.clear();
    // Past the cool-down both kinds of advert can open again. They are given callbacks that do
    // nothing, so an entry in the list could only come from a callback the director left behind.
    scene->RunFor(kPastCooldown);
    ads->ready = {"video", "rewardedVideo"};
    AdsController::ShowRewardedVideoForAReward([] {});
    ads->Finish(AdShowResult::Finished);
    AdsController::ShowInterstitialsAds(nullptr);
    ads->Finish(AdShowResult::Finished);
    EXPECT_TRUE(next.empty());
  }
}

TEST_F(FinishActionsTest, CompleteSeasonLogsAsksForTheRatingAndSetsTheMapPopup) {
  engine::LogCapture log;
  Play({"into 4", FinishAction::CompleteSeason, 4, 0, false}, Advert::NotShown);
  EXPECT_TRUE(log.Contains("complete season: 4 --- False"));
  // The popup needs an ordinary season, maps still to come and random maps switched off; the next
  // two calls each break one of these.
  EXPECT_TRUE(gm->showMapPopup);   // 4 < 15 maps
  EXPECT_EQ(review->requests, 0);  // first of every two

  Play({"into 3", FinishAction::CompleteSeason, 3, 0, false}, Advert::NotShown);
  EXPECT_TRUE(log.Contains("complete season: 3 --- True"));
  EXPECT_FALSE(gm->showMapPopup);
  EXPECT_EQ(review->requests, 1);

  // Season 6 is below 15 and not a bonus season, so only the random-map switch can keep the popup
  // away here.
  FirebaseController::RandomMap = true;
  Play({"into 6, random maps", FinishAction::CompleteSeason, 6, 0, false}, Advert::NotShown);
  EXPECT_FALSE(gm->showMapPopup);
  // This is the third completion; with one request for every two, the next would come at the
  // fourth.
  EXPECT_EQ(review->requests, 1);
}

TEST_F(FinishActionsTest, TryAgainLogsAndNothingDoesNothing) {
  engine::LogCapture log;
  // The clock is past the cool-down and a video is ready, so the absence of an advert comes from
  // the action alone.
  EXPECT_TRUE(Play({"nothing", FinishAction::Nothing, 2, 0, false}, Advert::Finished).empty());
  EXPECT_TRUE(ads->shown.empty());
  Play({"try again", FinishAction::TryAgain, 2, 0, false}, Advert::NotShown);
  EXPECT_TRUE(log.Contains("LOST... TRY AGAIN!"));
  // The rewarded branch needs the tunable switch as well as a won stage.
  FirebaseController::SeasonRewardedStatus = false;
  // Same season and stage as the rewarded row of the table; with the switch off it falls back to
  // an interstitial and the search follows.
  EXPECT_EQ(Play({"try again, switch off", FinishAction::TryAgain, 2, 1, false}, Advert::Finished),
            (std::vector<std::string>{"Search"}));
  EXPECT_EQ(ads->shown.back(), "video");
}

// --- Map order ---

struct MapOrderTest : FinishDirectorFixture {};

TEST_F(MapOrderTest, NextMapIsTheFirstNotCompleted) {
  // The saved text puts an underscore before each zero-based index: maps 0 and 1 are done, so the
  // first one left is index 2.
  PlayerStats::SetCompletedMapIdsText("_0_1");
  gm->SelectRaceMap();
  EXPECT_EQ(gm->currentMapIndex, 2);
  EXPECT_EQ(Prefs::GetInt("LastBonusLevelID"), 2);
  EXPECT_EQ(gm->GetCurrentMapID(), 2);
}

TEST_F(MapOrderTest, EveryMapCompletedPicksInRangeWhateverTheListLength) {
  std::string all;
  for (int i = 0; i < kLevelCount; ++i) all += "_" + std::to_string(i);
  PlayerStats::SetCompletedMapIdsText(all);
  EXPECT_EQ(gm->GetCurrentMapID(), 0);
  // The pick is random, so many draws are held to a range instead of one to a value.
  for (int draw = 0; draw < 50; ++draw) {
    gm->SelectRaceMap();
    EXPECT_GE(gm->currentMapIndex, 1);  // never the first entry
    EXPECT_LE(gm->currentMapIndex, kLevelCount - 1);
  }
  // With a single entry there is nothing besides the first to draw, so it is taken although
  // completed: number 5 gives index 4.
  gm->mapList = {5};
  gm->SelectRaceMap();
  EXPECT_EQ(gm->currentMapIndex, 4);
  engine::LogCapture log;
  // An empty list gives index 0 and a log line instead of an indexing error.
  gm->mapList.clear();
  gm->SelectRaceMap();
  EXPECT_EQ(gm->currentMapIndex, 0);
  EXPECT_FALSE(log.Lines().empty());
  EXPECT_EQ(gm->GetCurrentMapID(), 0);
}

TEST_F(MapOrderTest, CompletedMapIsAddedOnce) {
  gm->AddCompletedMapIDsToPrefs(4);
  gm->AddCompletedMapIDsToPrefs(4);
  EXPECT_EQ(Prefs::GetInt("LastCompletedMapID"), 4);
  EXPECT_EQ(Prefs::GetString("CompletedMapIDs"), "_4");
  gm->AddCompletedMapIDsToPrefs(0);
  // Entries stay in the order of completion and are not sorted.
  EXPECT_EQ(Prefs::GetString("CompletedMapIDs"), "_4_0");
  EXPECT_EQ(gm->LastCompletedMapID(), 0);
}

TEST_F(MapOrderTest, MapSelectorStaysWithinTheOrdinaryMaps) {
  UseDebugPanel({});
  gm->GoToPreviousMap();
  EXPECT_EQ(gm->customMapIndex, 0);
  // Eighteen steps from index 0 would reach 18; the selector stops at 14, which the label shows as
  // number 15.
  for (int i = 0; i < kLevelCount + 3; ++i) gm->GoToNextMap();
  EXPECT_EQ(gm->customMapIndex, kLevelCount - 1);
  EXPECT_EQ(gm->mapIDLabel, "Map 15");
  gm->GoToPreviousMap();
  EXPECT_EQ(gm->mapIDLabel, "Map 14");
  gm->GoToFirstMap();
  EXPECT_EQ(gm->customMapIndex, 0);
  EXPECT_EQ(gm->mapIDLabel, "Map 1");

  // Two marketing maps appended by the debug panel lie past the selector's end.
  gm->marketingLevels = {gm->levels[0], gm->levels[1]};
  gm->CombineMarketingLevelsAndNormalLevels();
  EXPECT_EQ(gm->levels.size(), static_cast<size_t>(kLevelCount + 2));
  EXPECT_TRUE(gm->marketingLevels.empty());
  // The panel's count is what separates the two kinds: 17 levels less 2 marketing maps leaves 15,
  // so the last selectable index is still 14.
  UseDebugPanel({.marketingLevelCount = 2});
  gm->GoToLastMap();
  EXPECT_EQ(gm->customMapIndex, kLevelCount - 1);
  EXPECT_EQ(gm->mapIDLabel, "Map 15");
  gm->GoToNextMap();
  EXPECT_EQ(gm->customMapIndex, kLevelCount - 1);
}

TEST_F(MapOrderTest, MapSelectorWithoutLevelsDoesNotFail) {
  // Count minus one would be -1 here, or a huge number if unsigned, so the selector has to treat
  // an empty list separately and stay at 0.
  gm->levels.clear();
  gm->GoToLastMap();
  gm->GoToNextMap();
  EXPECT_EQ(gm->customMapIndex, 0);
}

// --- Debug and link operations ---

TEST_F(FinishDirectorFixture, GoldGiftAndPrivacyPolicyLink) {
  // Read first so the check depends on the gift of 500 and not on the starting gold.
  const int gold = gm->GoldCount();
  gm->AddGoldForSettings();
  EXPECT_EQ(gm->GoldCount(), gold + 500);
  EXPECT_EQ(Prefs::GetInt("PlayerGoldCount"), gold + 500);

  // Stands in for the real browser and records each address it is asked to open.
  auto browser = std::make_shared<engine::ScriptedBrowser>();
  engine::PlatformServices::Install(browser);
  ::unsetenv("RR_PRIVACY_POLICY_URL");
  engine::LogCapture log;
  gm->GoToPP();
  EXPECT_TRUE(browser->opened.empty());
  EXPECT_TRUE(log.ContainsSubstring("privacy policy address is not set"));
  ::setenv("RR_PRIVACY_POLICY_URL", "https://example.invalid/privacy", 1);
  gm->GoToPP();
  ::unsetenv("RR_PRIVACY_POLICY_URL");
  // Comparing the whole list also proves that the first call, made without an address, added
  // nothing.
  EXPECT_EQ(browser->opened, (std::vector<std::string>{"https://example.invalid/privacy"}));
}

}  // namespace
