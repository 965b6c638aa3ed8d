// Race director set-up and start requests: saved gold and name, the level list and map list from
// the tunable values (with their bad inputs), bonus levels, racer counts, single subscriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/AILevels.h"
#include "game/GameManager.h"
#include "game/RaceInterfaceHooks.h"
#include "game/SeasonProgress.h"
#include "race/CameraFollower.h"
#include "race/Controller.h"
#include "race/FirebaseController.h"
#include "race/PlayerStats.h"

namespace {

using GameUI::PanelType;

// Leaves the director to be made by each test, because many of them must set tunable values, saved
// progress or hooks before it starts. Preferences are kept in memory and the random generator has
// a fixed seed, so runs neither touch saved data nor differ from one another.
struct DirectorFixture : ::testing::Test {
  engine::Scene scene;
  engine::LogCapture log;
  GameManager* director = nullptr;
  std::vector<PanelType> panels;
  // Held here instead of being run at once, so a test decides when the bonus loading ends and can
  // check the state before and after.
  std::function<void()> bonusLoadingEnd;

  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    engine::Random::InitState(1234);
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  // A director with `levelCount` map templates and `racers` racers, created and started.
  GameManager* MakeDirector(int levelCount = 15, int racers = 5) {
    {
      // Levels and racers are put into the director's lists inside this scope, ahead of the step
      // below, because the director numbers the racers from its list when it starts.
      engine::Scene::BuildScope build(scene);
      director = scene.CreateGameObject("director")->AddComponent<GameManager>();
      for (int i = 0; i < levelCount; ++i)
        director->levels.push_back(engine::MakePrefab(
            "Level" + std::to_string(i), [](engine::Scene& s) { return s.CreateGameObject(); }));
      for (int i = 0; i < racers; ++i) {
        auto* go = scene.CreateGameObject("racer" + std::to_string(i));
        go->AddComponent<engine::Rigidbody>();
        go->AddComponent<engine::CapsuleCollider>();
        director->players.push_back(go->AddComponent<Controller>());
      }
    }
    scene.Step();
    return director;
  }

  // Replaces the whole set of hooks, so anything installed earlier is gone, debug switches
  // included.
  void HookInterface() {
    RaceInterfaceHooks hooks;
    hooks.showPanel = [this](PanelType p) { panels.push_back(p); };
    hooks.startBonusLoading = [this](std::function<void()> end) { bonusLoadingEnd = end; };
    RaceInterfaceHooks::current = hooks;
  }

  bool Logged(std::string_view text) const { return log.Contains(text); }
};

TEST_F(DirectorFixture, FirstLaunchSavesDefaultGoldAndCapsTheFrameRate) {
  MakeDirector();
  EXPECT_EQ(director->GoldCount(), 350);
  // The fallback of -1 cannot be mistaken for a saved amount, so this proves that the default was
  // written and not just held in memory.
  EXPECT_EQ(engine::Prefs::GetInt("PlayerGoldCount", -1), 350);
  EXPECT_EQ(director->GetPlayerName(), "Player1");
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  director->SavePlayerName("Zed");
  EXPECT_EQ(director->GetPlayerName(), "Zed");
}

TEST_F(DirectorFixture, GoldSetterSavesAndRaisesOnlyOnChange) {
  MakeDirector();
  std::vector<int> raised;
  GameManager::GoldCountChanged.Add([&](int g) { raised.push_back(g); });
  // Serves as a marker: the director holds 350, so setting 350 again must leave the 1 in place.
  // Had the setter saved regardless of change, the preference would read 350.
  engine::Prefs::SetInt("PlayerGoldCount", 1);  // a stale value the setter must not touch
  director->SetGoldCount(350);
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(engine::Prefs::GetInt("PlayerGoldCount"), 1);
  director->SetGoldCount(400);
  EXPECT_EQ(raised, std::vector<int>{400});
  EXPECT_EQ(engine::Prefs::GetInt("PlayerGoldCount"), 400);
}

TEST_F(DirectorFixture, StartNumbersTheRacersInListOrder) {
  MakeDirector(15, 3);
  for (int i = 0; i < 3; ++i) {
    // Identifiers count from 0 and ranks from 1, so the first racer has identifier 0 and rank 1.
    EXPECT_EQ(director->players[i]->playerID, i);
    EXPECT_EQ(director->players[i]->GetPlayerRank(), i + 1);
  }
  EXPECT_EQ(director->mapIDLabel, "Map 1");
}

TEST_F(DirectorFixture, SetUpReadsTheTunableValuesAndLogsThem) {
  auto* cameraObject = scene.CreateGameObject("camera");
  // The tag is given before the director exists, so the main camera can already be found when the
  // director sets up.
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  auto* camera = cameraObject->AddComponent<CameraFollower>();
  auto* light = scene.CreateGameObject("light")->AddComponent<engine::Light>();
  FirebaseController::levelInfoJson =
      std::string(R"({"levelInfos":[{"mapID":3,"playerCount":5}]})");
  MakeDirector();
  // The light is assigned after the start but before loading ends, since the end of loading is
  // when the shadows are set.
  director->lightSource = light;
  director->LoadingFinished();
  EXPECT_EQ(light->shadows, engine::LightShadows::Soft);
  EXPECT_EQ(director->gameMode, GameMode::battleRoyale);
  // Five racers are present, but the battleRoyale default puts only four in the race.
  EXPECT_EQ(director->activePlayerCount, 4);
  EXPECT_EQ(director->lapCount, 3);
  EXPECT_TRUE(Logged("lap count: 3 --- battleRoyale"));
  EXPECT_TRUE(Logged("****************** " + FirebaseController::levelInfoJson.Value()));
  EXPECT_EQ(camera->zDistance, 30.0f);
  EXPECT_EQ(director->levelWinPoints, (std::vector<int>{1, 2, 10000}));
  EXPECT_EQ(director->mapList.size(), 15u);
  ASSERT_TRUE(director->levelPlayerInfo.has_value());
  // Map number 3 (index 2) gets its own count; every other map the battleRoyale default.
  EXPECT_EQ(director->GetPlayerCountOnBattleRoyale(3), 5);
  EXPECT_EQ(director->GetPlayerCountOnBattleRoyale(4), 4);
  // No game has been played yet, so the launch decrease does not apply and the starting level of
  // 10 is logged.
  EXPECT_TRUE(Logged("AILevels.Instance().CurrentAILevel: 10"));
}

TEST_F(DirectorFixture, UnreadableLevelListLogsJsonFailedAndFallsBack) {
  // A readable list beside a key nested past the bound is refused all the same.
  const std::string deep = R"({"levelInfos":[{"mapID":3,"playerCount":5}],"x":)" +
                           std::string(70, '[') + std::string(70, ']') + "}";
  // Four ways to have no usable list: no text, broken syntax, a map number given as text with no
  // player count, and nesting 70 deep. Each must leave the list unset as a whole, never half
  // filled.
  for (const std::string& text : {std::string(), std::string("{levelInfos:"),
                                  std::string(R"({"levelInfos":[{"mapID":"3"}]})"), deep}) {
    log.Clear();
    FirebaseController::levelInfoJson = text;
    MakeDirector();
    director->InitGame();
    // Empty is the tunable's default, no list at all: nothing to warn about.
    EXPECT_EQ(Logged("json failed: " + text), !text.empty()) << text;
    EXPECT_FALSE(director->levelPlayerInfo.has_value());
    EXPECT_EQ(director->GetPlayerCountOnBattleRoyale(3),
              FirebaseController::BattleRoyalePlayerCount);
    // Only one director can exist at a time, as a second one is destroyed, so the old one has to
    // be gone before the next pass makes its own. The step lets the destruction take effect.
    engine::Destroy(&director->GetGameObject());
    scene.Step();
  }
}

TEST_F(DirectorFixture, LevelPlayerCountIsLimitedToTheRacersPresent) {
  // The counts lie on both sides of the allowed range: with three racers, 9 comes down to 3 and 0
  // goes up to 1.
  FirebaseController::levelInfoJson =
      std::string(R"({"levelInfos":[{"mapID":1,"playerCount":9},{"mapID":2,"playerCount":0}]})");
  MakeDirector(15, 3);
  director->InitGame();
  EXPECT_EQ(director->GetPlayerCountOnBattleRoyale(1), 3);
  EXPECT_EQ(director->GetPlayerCountOnBattleRoyale(2), 1);
}

TEST_F(DirectorFixture, MapListSkipsUnknownBadAndTooHighEntriesWithALogLine) {
  struct Case {
    std::string text;
    std::vector<int> expected;
    std::vector<std::string> logged;
  };
  // Order is kept and blanks around a number are ignored. Bad entries are dropped one at a time,
  // so "1,x,2,,0,-3,4" still gives 1, 2 and 4; the empty piece between two commas is logged with
  // nothing after the colon. 2.5 is refused and not cut to 2, and 16 is one above the 15 levels
  // present.
  const std::vector<Case> cases = {
      {"1,2,99", {1, 2}, {"map id limit exceeded: 99"}},
      {"3, 1 ,2", {3, 1, 2}, {}},
      {"1,x,2,,0,-3,4",
       {1, 2, 4},
       {"map id is not an integer: x", "map id is not an integer: ", "map id below 1: 0",
        "map id below 1: -3"}},
      {"2.5,16", {}, {"map id is not an integer: 2.5", "map id limit exceeded: 16"}},
  };
  MakeDirector();
  for (const Case& c : cases) {
    log.Clear();
    FirebaseController::MapIDList = c.text;
    // Each call rebuilds the map list from the text; entries kept from the previous row would
    // break the exact comparison below.
    director->InitGame();
    EXPECT_EQ(director->mapList, c.expected) << c.text;
    for (const std::string& line : c.logged) EXPECT_TRUE(Logged(line)) << c.text << ": " << line;
  }
}

TEST_F(DirectorFixture, EmptyTunableListsGetTheirDefaultsAndWinPointsSkipNonIntegers) {
  MakeDirector();
  FirebaseController::MapIDList = std::string();
  FirebaseController::levelWinPoints = std::string();
  director->InitGame();
  // The defaults are written back into the tunable values themselves, so later readers of those
  // values see them as well.
  EXPECT_EQ(FirebaseController::MapIDList.Value(), "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
  EXPECT_EQ(FirebaseController::levelWinPoints.Value(), "1,2,10000");

  FirebaseController::levelWinPoints = std::string("1,two,3");
  director->InitGame();
  EXPECT_EQ(director->levelWinPoints, (std::vector<int>{1, 3}));
  EXPECT_TRUE(Logged("level win point is not an integer: two"));
  // With points 1 and 3 the results fit one plus the number of points below the argument: none
  // below 1 gives 1, one below 3 gives 2, two below 4 gives 3. The last shows that the result may
  // exceed the length of the list.
  EXPECT_EQ(director->GetWinCount(1), 1);
  EXPECT_EQ(director->GetWinCount(3), 2);
  EXPECT_EQ(director->GetWinCount(4), 3);
}

TEST_F(DirectorFixture, BonusModeIsDueOnlyAtTheRightSeasonStageAndHistory) {
  struct Case {
    int season, stage, lastPlayed, frequency;
    bool replay, expected;
  };
  // The rows fit this rule: at stage 0, season minus one must divide by the frequency and differ
  // from the last played value. Season 5 with frequency 2 gives 4, which divides and is not 2, so
  // it is due; season 3 gives 2, already played. Season 1 gives 0, equal to the initial 0. A
  // frequency below 1 acts as 1, which also avoids dividing by zero. A replay ignores the history
  // but, like the others here, stands at stage 0.
  const std::vector<Case> cases = {
      {3, 0, 0, 2, false, true},  {3, 1, 0, 2, false, false},
      {2, 0, 0, 2, false, false}, {1, 0, 0, 2, false, false},
      {1, 0, 0, 2, true, true},   {3, 0, 2, 2, false, false},
      {3, 0, 2, 2, true, true},   {5, 0, 2, 2, false, true},
      {4, 0, 0, 3, false, true},  {2, 0, 0, 0, false, true},
      {2, 0, 0, -4, false, true}, {0, 0, 0, 2, true, true},  // a stored season 0 reads as season 1
  };
  MakeDirector();
  for (const Case& c : cases) {
    SeasonProgress::GetInstance().SetCurrentSeason(c.season);
    SeasonProgress::GetInstance().SetCurrentStage(c.stage);
    engine::Prefs::SetInt("LastPlayedBonusLevelID", c.lastPlayed);
    FirebaseController::BonusModeFrequency = c.frequency;
    director->bonusReplay = c.replay;
    EXPECT_EQ(director->ShouldGoBonusMode(), c.expected)
        << "season " << c.season << " stage " << c.stage << " last " << c.lastPlayed << " freq "
        << c.frequency << " replay " << c.replay;
  }
}

TEST_F(DirectorFixture, BonusLevelRunsWithOneRacerThenTheNextRequestIsOrdinary) {
  HookInterface();
  MakeDirector();
  director->InitGame();
  int searches = 0;
  GameManager::StartSearchingEvent.Add([&] { ++searches; });
  SeasonProgress::GetInstance().SetCurrentSeason(3);
  // Chosen unlike the default of 0, so that index 4 below can only come from this preference.
  engine::Prefs::SetInt("LastBonusLevelID", 4);

  // A bonus lap count of 0 is replaced by 2, while 1 is used as given.
  for (const auto& [bonusLaps, expectedLaps] : {std::pair{0, 2}, std::pair{1, 1}}) {
    // The first pass stores 2 for season 3, which would make the bonus level count as played; the
    // reset makes it due again.
    engine::Prefs::SetInt("LastPlayedBonusLevelID", 0);
    FirebaseController::LapCountOnBonus = bonusLaps;
    panels.clear();
    director->StartSearching();
    EXPECT_TRUE(director->bonusMode);
    EXPECT_EQ(director->activePlayerCount, 1);
    EXPECT_EQ(director->currentMapIndex, 4);
    // A bonus request goes to the loading hook and does not raise the search event.
    EXPECT_EQ(searches, 0);
    // Asserted because calling an empty std::function throws.
    ASSERT_TRUE(bonusLoadingEnd);
    bonusLoadingEnd();
    EXPECT_EQ(director->gameMode, GameMode::fixedLap);
    EXPECT_EQ(director->lapCount, expectedLaps);
    EXPECT_EQ(engine::Prefs::GetInt("LastPlayedBonusLevelID"), 2);
    EXPECT_EQ(panels, (std::vector<PanelType>{PanelType::Empty, PanelType::GamePlay}));
  }

  // The history is not reset this time: the stored 2 matches season 3, so the same season now
  // yields an ordinary race and the mode returns from fixedLap to battleRoyale.
  director->StartSearching();
  EXPECT_FALSE(director->bonusMode);
  EXPECT_EQ(director->gameMode, GameMode::battleRoyale);
  EXPECT_EQ(searches, 1);
}

TEST_F(DirectorFixture, OrdinaryRequestNeedsASubscriberAndSettlesTheRacerCount) {
  MakeDirector();
  FirebaseController::ClassicModeOn = true;
  director->InitGame();
  // Classic mode takes all five racers at set-up; the request further down settles on four.
  EXPECT_EQ(director->activePlayerCount, 5);

  GameManager::StartSearchingEvent.Clear();  // the racers listen too; here nobody does
  director->StartSearching();                // nobody listens: nothing happens
  EXPECT_FALSE(Logged("go to normal mode"));
  // An unchanged count shows that the request stopped before altering any race state, not merely
  // before raising the event.
  EXPECT_EQ(director->activePlayerCount, 5);

  int searches = 0;
  GameManager::StartSearchingEvent.Add([&] { ++searches; });
  director->StartSearching();
  EXPECT_EQ(searches, 1);
  EXPECT_EQ(director->activePlayerCount, 4);
  EXPECT_EQ(director->lapCount, 3);
  EXPECT_TRUE(Logged("current season: 1"));
}

TEST_F(DirectorFixture, DebugOnePlayerSwitchGivesOneRacer) {
  RaceInterfaceHooks hooks;
  hooks.debugSwitches = [] {
    DebugRaceSwitches s;
    s.isOnePlayer = true;
    return s;
  };
  RaceInterfaceHooks::current = hooks;
  MakeDirector();
  director->InitGame();
  // The handler does nothing but has to be there, since a request without subscribers is ignored
  // and the count would not be settled.
  GameManager::StartSearchingEvent.Add([] {});
  director->StartSearching();
  EXPECT_EQ(director->activePlayerCount, 1);
}

TEST_F(DirectorFixture, StartRequestWithoutLevelsIsRefusedWithALogLine) {
  MakeDirector(0, 2);
  director->InitGame();
  int searches = 0;
  // With a subscriber present, the refusal can only be due to the missing levels.
  GameManager::StartSearchingEvent.Add([&] { ++searches; });
  director->StartSearching();
  EXPECT_EQ(searches, 0);
  EXPECT_TRUE(Logged("start request refused: the race director has no levels"));
}

TEST_F(DirectorFixture, MapOrderTakesTheFirstUncompletedMapOrAnyButTheFirst) {
  MakeDirector();
  director->InitGame();
  PlayerStats::SetCompletedMapIdsText("_0_1");
  director->SelectRaceMap();
  EXPECT_EQ(director->currentMapIndex, 2);
  EXPECT_EQ(engine::Prefs::GetInt("LastBonusLevelID"), 2);

  std::string all;
  for (int i = 0; i < 15; ++i) all += "_" + std::to_string(i);
  PlayerStats::SetCompletedMapIdsText(all);
  // Index 0 is left out of the draw once all maps are completed, so fifty picks must fall within 1
  // to 14.
  for (int draw = 0; draw < 50; ++draw) {
    director->SelectRaceMap();
    EXPECT_GE(director->currentMapIndex, 1);
    EXPECT_LE(director->currentMapIndex, 14);
  }

  // Lists too short for "any but the first" must not index past their end.
  FirebaseController::MapIDList = std::string("7");
  director->InitGame();
  director->SelectRaceMap();
  EXPECT_EQ(director->currentMapIndex, 6);
  // 99 is above the 15 levels and is dropped, which leaves an empty list; the selection then
  // settles on index 0.
  FirebaseController::MapIDList = std::string("99");
  director->InitGame();
  director->SelectRaceMap();
  EXPECT_EQ(director->currentMapIndex, 0);
}

TEST_F(DirectorFixture, MigrationMarksTheMapsOfEarlierSeasonsOnce) {
  // Season 4 means seasons 1 to 3 are behind the player, which marks indices 0, 1 and 2.
  SeasonProgress::GetInstance().SetCurrentSeason(4);
  MakeDirector();
  director->InitGame();
  EXPECT_EQ(PlayerStats::GetCompletedMapIdsText(), "_0_1_2");
  EXPECT_TRUE(PlayerStats::IsOldUserMigrationDone());
  // Map 2 is already listed, so the text stays as it was and only the last completed map changes.
  // The second set-up must then find the migration done and add nothing.
  director->AddCompletedMapIDsToPrefs(2);
  director->InitGame();
  EXPECT_EQ(PlayerStats::GetCompletedMapIdsText(), "_0_1_2");
  EXPECT_EQ(director->LastCompletedMapID(), 2);
}

TEST_F(DirectorFixture, SubscriptionsStaySingleAcrossASecondDirectorAndRestarts) {
  MakeDirector();
  auto* second = scene.CreateGameObject("director2")->AddComponent<GameManager>();
  // A handle is taken before the step because the object is destroyed during it; the handle then
  // reads as empty, where a plain pointer would dangle.
  engine::Handle<engine::GameObject> secondObject(&second->GetGameObject());
  scene.Step();
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(GameManager::Instance.Get(), director);

  // Counted just before the repeated start, as the total depends on how many racers subscribed.
  const int finishedHandlers = GameManager::GameFinishedEvent.Count();  // racers listen too
  director->Start();  // a repeated start must not double the handlers
  EXPECT_EQ(Controller::LapFinishedEvent.Count(), 1);
  EXPECT_EQ(GameManager::GameFinishedEvent.Count(), finishedHandlers);
  EXPECT_EQ(GameManager::LoadingFinishedEvent.Count(), 1);
}

// The events outlive any one scene, so a director has to remove its handlers when its scene goes.
// If it did not, the second pass would count 2. There are no racers here, which is why the
// finished event can be compared with 1 directly.
TEST(DirectorReload, AReloadedSceneSubscribesOnce) {
  engine::Log::SetEchoToStderr(false);
  engine::Prefs::UseMemoryOnly();
  for (int load = 0; load < 2; ++load) {
    engine::Scene scene;
    scene.CreateGameObject("director")->AddComponent<GameManager>();
    scene.Step();
    EXPECT_EQ(Controller::LapFinishedEvent.Count(), 1);
    EXPECT_EQ(GameManager::GameFinishedEvent.Count(), 1);
  }
  engine::Log::SetEchoToStderr(true);
}

TEST_F(DirectorFixture, LoadingFinishedCatchesUpSeasonsWhoseStagesAreAlreadyWon) {
  // Progress is set before the listener is added, so the listener sees only the change made by the
  // catch-up. With the default points 1, 2 and 10000, season 2 takes two wins: 3 less 2 leaves
  // stage 1 of season 3, too few to move on again.
  SeasonProgress::GetInstance().SetCurrentSeason(2);
  SeasonProgress::GetInstance().SetCurrentStage(3);
  MakeDirector();
  std::vector<int> changed;
  SeasonProgress::GetInstance().SeasonChanged.Add([&](int s) { changed.push_back(s); });
  director->LoadingFinished();
  EXPECT_EQ(SeasonProgress::GetInstance().GetCurrentSeason(), 3);
  EXPECT_EQ(SeasonProgress::GetInstance().GetCurrentStage(), 1);
  EXPECT_EQ(changed, std::vector<int>{3});
}

TEST(AILevelsTest, LaunchDecreaseAndRaceResultsStayWithinBounds) {
  engine::Scene scene;
  engine::LogCapture log;
  engine::Log::SetEchoToStderr(false);
  engine::Prefs::UseMemoryOnly();
  AILevels& ai = AILevels::Instance();
  EXPECT_EQ(ai.CurrentAILevel(), 10);
  ai.SetUpForLaunch();  // no game played yet: no drop
  EXPECT_EQ(ai.CurrentAILevel(), 10);

  // With games played, a launch lowers the level by 10, from 50 to 40.
  PlayerStats::SetGameCount(3);
  ai.SetCurrentAILevel(50);
  ai.SetUpForLaunch();
  EXPECT_TRUE(log.Contains("AILevels.Instance().CurrentAILevel: 40"));

  struct Case {
    int level, place, expected;
  };
  // A win cannot lift the level above 90, whether it starts at 85, 88 or the limit itself, and a
  // second place at 12 stops at the lower limit of 10.
  for (const Case c : {Case{85, 1, 90}, Case{88, 1, 90}, Case{90, 1, 90}, Case{12, 2, 10}}) {
    ai.SetCurrentAILevel(c.level);
    ai.ApplyAIRaceResult(c.place);
    EXPECT_EQ(ai.CurrentAILevel(), c.expected) << c.level << " place " << c.place;
  }
  // Written straight to the preference, past the setter, to show that the limit is also applied
  // when the level is read.
  engine::Prefs::SetInt("CurrentAILevel", 100);
  EXPECT_EQ(ai.CurrentAILevel(), 90);
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
