// The race start on a small level built in code: the countdown and its events, racers taken into
// the race and placed, AI hardness, the level template and its coin paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/AILevels.h"
#include "game/RaceFlowFixture.h"
#include "game/RaceInterfaceHooks.h"
#include "game/RecordKeeper.h"
#include "game/TimerZarv.h"

namespace {

using race_flow::kStartX;
using race_flow::Race;

// Drives the director's start of a race and checks what it leaves behind: events, racers, AI
// hardness, level and theme. The Race constructor builds the scene and finishes loading, so tests
// set the director's fields between it and StartGame. RequestStart goes through the opponent
// search first; a direct StartGame skips it. The countdown tests must step the scene for the waits
// to pass, while the others read the result right after StartGame, without a step.
constexpr int P = 0;

TEST(RaceFlow, CountdownShowsThreeTwoOneGoAndThenStartsTheRace) {
  Race race(GameMode::fixedLap, {8, 8, 8, 8});
  auto* stopwatch = race.scene.CreateGameObject("stopwatch")->AddComponent<TimerZarv>();
  race.scene.Step();
  race.director->raceOver = true;  // left from an earlier race
  race.RequestStart();
  const float start = engine::Time::Now();

  std::vector<float> pictureTimes;
  std::string last;
  float startedAt = -1;
  GameManager::GameStartedEvent.Add([&](Level*) { startedAt = engine::Time::Now() - start; });
  for (int f = 0; f < race.Frames(5.0f) && startedAt < 0; ++f) {
    race.scene.Step();
    const auto* image = race.director->countDownImage;
    const std::string now = image->GetGameObject().ActiveSelf() ? image->sprite->name : "";
    if (now != last && !now.empty()) {
      race.events.push_back(now);
      pictureTimes.push_back(engine::Time::Now() - start);
    }
    last = now;
    // Racers wait at the start until the race starts.
    if (startedAt < 0) {
      for (Controller* c : race.racers) {
        EXPECT_FALSE(c->IsPlayerAlive());
        EXPECT_NEAR(c->GetTransform().Position().x, kStartX, 1e-3f);
      }
    }
  }
  EXPECT_EQ(race.events, (std::vector<std::string>{"level", "3", "2", "1", "GO", "started"}));
  // The loop below reads four entries, so a wrong count must end the test here.
  ASSERT_EQ(pictureTimes.size(), 4u);
  // One second apart from the end of the start's frame; each wait ends in the first frame at or
  // past its time, so it may run up to a frame over.
  const float frame = race_flow::kStep;
  for (int i = 0; i < 4; ++i) {
    // For GO, i is 3: due is 0.02 + 3 = 3.02 s and the accepted window is 3.01 to 3.09 s, as the
    // overruns of successive waits add up.
    const float due = frame + static_cast<float>(i);
    EXPECT_GE(pictureTimes[i], due - 0.5f * frame) << "picture " << i;
    EXPECT_LE(pictureTimes[i], due + (i + 0.5f) * frame) << "picture " << i;
  }
  // GO stays up for half a second, so the start is due at 3.52 s and accepted from 3.51 to 3.61 s.
  EXPECT_GE(startedAt, frame + 3.5f - 0.5f * frame);
  EXPECT_LE(startedAt, frame + 3.5f + 4.5f * frame);
  EXPECT_FALSE(race.director->countDownImage->GetGameObject().ActiveSelf());
  EXPECT_FALSE(race.director->raceOver);
  EXPECT_TRUE(RecordKeeper::Instance().isRunning);
  EXPECT_TRUE(stopwatch->isRunning);
  for (Controller* c : race.racers) EXPECT_TRUE(c->IsPlayerAlive());

  race.scene.Step(race.Frames(1.0f));
  // At speed 8 a racer could cover about 8 units in this second; 3 is enough to prove that it
  // runs.
  EXPECT_GT(race.racers[P]->GetTransform().Position().x, kStartX + 3);
  EXPECT_NEAR(RecordKeeper::Instance().GetElapsedTime(), 1.0f, 2 * frame);
}

TEST(RaceFlow, ASecondStartDuringTheCountdownStartsItOverAndTheRaceStartsOnce) {
  Race race(GameMode::fixedLap, {8, 8, 8, 8});
  race.RequestStart();
  race.scene.Step(race.Frames(2.0f));
  // Called directly because RequestStart expects exactly one search, and a second request would
  // count two.
  race.director->StartGame(0, false);
  // The condition is never true, so all 6 s are stepped: enough for the new countdown of about 3.5
  // s, and for the old one to show up as a second start if it were still running.
  race.StepUntil([] { return false; }, 6.0f);
  EXPECT_EQ(std::count(race.events.begin(), race.events.end(), "started"), 1);
  EXPECT_EQ(std::count(race.events.begin(), race.events.end(), "level"), 2);
}

TEST(RaceFlow, RaceStartTakesTheRacersInPlacesThemAndDrawsAIHardness) {
  struct Draw {
    int aiLevel, low, high;
  };
  // Each range runs from 0.8 times the level to the level plus 4: level 50 gives 40 to 54.
  for (const Draw d : {Draw{10, 8, 14}, Draw{50, 40, 54}, Draw{90, 72, 94}}) {
    SCOPED_TRACE(d.aiLevel);
    Race race(GameMode::battleRoyale, {8, 8, 8, 8, 8});
    AILevels::Instance().SetCurrentAILevel(d.aiLevel);
    race.director->activePlayerCount = 2;
    int low = 1000, high = -1000;
    // 20 starts with 4 computer-driven racers give 80 values, enough with the fixed seed to meet
    // both exact ends of the range.
    for (int i = 0; i < 20; ++i) {
      // Moved away before each start, so finding them at kStartX proves that the start placed
      // them, inactive ones included.
      for (Controller* c : race.racers) c->GetTransform().SetPosition({50, 5, 0});
      race.director->StartGame(0, false);
      for (size_t r = 1; r < race.racers.size(); ++r) {
        const float h = race.racers[r]->GetComponent<AIPlayerNew>()->hardnessLevel;
        low = std::min(low, static_cast<int>(h));
        high = std::max(high, static_cast<int>(h));
      }
    }
    EXPECT_EQ(low, d.low);
    EXPECT_EQ(high, d.high);
    for (size_t r = 0; r < race.racers.size(); ++r) {
      EXPECT_EQ(race.racers[r]->PlayerIsActive(), r < 2) << "racer " << r;
      EXPECT_NEAR(race.racers[r]->GetTransform().Position().x, kStartX, 1e-3f) << "racer " << r;
    }
  }
}

TEST(RaceFlow, LevelTemplateWrapsAndCoinPathsFollowTheRaceKind) {
  struct Start {
    int mapIndex;
    bool bonus;
    bool inGameGold;
    const char* level;
    bool normalGold, bonusGold;
  };
  // Index 4 with three templates wraps to 4 % 3 = 1. Bonus mode shows the bonus path alone, even
  // with in-game gold on; with both off, neither path shows.
  for (const Start s : {Start{4, false, true, "Level1", true, false},
                        Start{2, false, false, "Level2", false, false},
                        Start{0, true, true, "Level0", false, true}}) {
    SCOPED_TRACE(s.level);
    Race race(GameMode::fixedLap, {8, 8}, 3);
    FirebaseController::InGameGold = s.inGameGold;
    race.director->currentMapIndex = s.mapIndex;
    race.director->bonusMode = s.bonus;
    race.director->StartGame(7, false);  // not a record run: the arguments are ignored
    Level* level = race.director->currentLevel.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetGameObject().Name(), s.level);
    EXPECT_EQ(level->normalGoldPath->ActiveSelf(), s.normalGold);
    EXPECT_EQ(level->bonusGoldPath->ActiveSelf(), s.bonusGold);
  }
}

TEST(RaceFlow, EachRaceStartsWithTheNextThemeUnlessTheDebugPanelHoldsOne) {
  struct Case {
    bool newTheme, debugPanel, customTheme;
    std::vector<std::string> calls;
  };
  // The lists are compared in order: the theme changes before the background. A panel alone makes
  // no difference; its custom theme suppresses the theme call, but the background is still set.
  const std::vector<Case> cases = {
      {true, false, false, {"new", "background 3"}},
      {false, false, false, {"old", "background 3"}},
      {false, true, false, {"old", "background 3"}},
      {true, true, true, {"background 3"}},
  };
  for (const Case& c : cases) {
    Race race(GameMode::fixedLap, {8, 8});
    std::vector<std::string> calls;
    RaceInterfaceHooks hooks;
    hooks.changeNewTheme = [&] { calls.push_back("new"); };
    hooks.changeTheme = [&] { calls.push_back("old"); };
    hooks.changeBackgroundType = [&](int t) { calls.push_back("background " + std::to_string(t)); };
    if (c.debugPanel) {
      const bool custom = c.customTheme;
      hooks.debugSwitches = [custom] {
        DebugRaceSwitches d;
        d.useCustomTheme = custom;
        return d;
      };
    }
    // Installed after Race is built, so calls made during its set-up are not recorded.
    RaceInterfaceHooks::current = hooks;
    FirebaseController::NewTheme = c.newTheme;
    FirebaseController::BackgroundType = 3;
    race.director->StartGame(0, false);
    EXPECT_EQ(calls, c.calls) << "new theme " << c.newTheme << ", panel " << c.debugPanel
                              << ", custom " << c.customTheme;
  }
}

}  // namespace
