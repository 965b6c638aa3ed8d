// The race command's scene end to end: whole races on every demo map in both modes, driven by
// the autopilot or by scripted taps, from the start request to a full leaderboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "content/maps/DemoMaps.h"
#include "content/maps/WorldRecords.h"
#include "content/runs/RaceRun.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/GameManager.h"
#include "game/RecordKeeper.h"
#include "race/FirebaseController.h"

namespace {

using content::RaceOptions;
using content::RaceResult;
using content::RunRace;

constexpr uint32_t kSeed = 20240601;

struct RaceCommand : ::testing::Test {
  engine::LogCapture log;
  std::vector<std::string> lines;

  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  RaceResult Run(const RaceOptions& options) {
    lines.clear();
    return RunRace(options, [this](const std::string& line) { lines.push_back(line); });
  }
  int CountLines(const std::string& part) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(part) != std::string::npos;
    }));
  }
};

// Places 1..n, each racer once, the player's place the one its result event gave.
void ExpectFullLeaderboard(const RaceResult& r) {
  ASSERT_EQ(static_cast<int>(r.leaderboard.size()), r.racers);
  std::set<std::string> names;
  int players = 0;
  for (size_t i = 0; i < r.leaderboard.size(); ++i) {
    const content::Standing& s = r.leaderboard[i];
    EXPECT_EQ(s.place, static_cast<int>(i) + 1);
    names.insert(s.name);
    if (s.player) {
      ++players;
      EXPECT_EQ(s.place, r.playerPlace);
    }
    if (r.mode == GameMode::battleRoyale) {
      EXPECT_EQ(s.eliminated, s.place != 1) << s.name;
    }
  }
  EXPECT_EQ(static_cast<int>(names.size()), r.racers) << "a racer is listed twice";
  EXPECT_EQ(players, 1);
  // A battleRoyale list is filled from the last place up; a fixedLap one from the first down.
  for (size_t i = 1; i < r.leaderboard.size(); ++i) {
    if (r.mode == GameMode::battleRoyale) {
      EXPECT_GE(r.leaderboard[i - 1].time, r.leaderboard[i].time);
    } else {
      EXPECT_LE(r.leaderboard[i - 1].time, r.leaderboard[i].time);
    }
  }
}

TEST_F(RaceCommand, EveryDemoMapRunsAWholeRaceInEachModeToAFullLeaderboard) {
  for (const content::DemoMapInfo& map : content::DemoMaps()) {
    for (GameMode mode : {GameMode::battleRoyale, GameMode::fixedLap}) {
      SCOPED_TRACE(map.name + " " + (mode == GameMode::fixedLap ? "fixedLap" : "battleRoyale"));
      engine::Prefs::UseMemoryOnly();  // a first game on a fresh install each time
      RaceOptions options;
      options.mode = mode;
      options.mapId = map.id;
      options.seed = kSeed;
      options.maxSeconds = 600;
      const RaceResult r = Run(options);
      ASSERT_TRUE(r.finished) << r.failure;
      EXPECT_FALSE(r.bonus);
      EXPECT_EQ(r.mode, mode);
      EXPECT_EQ(r.mapId, map.id);
      EXPECT_EQ(r.mapName, map.name);
      EXPECT_EQ(r.racers, 4);  // both modes' own count
      ExpectFullLeaderboard(r);

      // The countdown, then laps: n - 1 eliminating laps at least, or three laps each.
      const auto at = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) - lines.begin();
      };
      EXPECT_LT(at("countdown 3"), at("countdown 2"));
      EXPECT_LT(at("countdown 2"), at("countdown 1"));
      EXPECT_LT(at("countdown 1"), at("countdown GO"));
      EXPECT_LT(at("countdown GO"), static_cast<long>(lines.size()));
      if (mode == GameMode::fixedLap) {
        EXPECT_EQ(CountLines(" lap 3/3: "), 4);
        EXPECT_EQ(CountLines(" finished "), 4);
      } else {
        EXPECT_GE(CountLines(" lap "), 3);
        EXPECT_EQ(CountLines(" out, "), 3);
        EXPECT_EQ(CountLines(" winner: "), 1);
      }
      EXPECT_EQ(r.gamesPlayed, 1);
      // A win completes the first season's one stage; a loss leaves the season as it was.
      EXPECT_EQ(r.season, r.playerPlace == 1 ? 2 : 1);
    }
  }
}

TEST_F(RaceCommand, SavedProgressCarriesOverFromOneRunToTheNext) {
  RaceOptions options;
  options.seed = kSeed;
  options.mapId = 1;
  const RaceResult first = Run(options);
  ASSERT_TRUE(first.finished) << first.failure;
  const RaceResult second = Run(options);
  ASSERT_TRUE(second.finished) << second.failure;
  EXPECT_EQ(second.gamesPlayed, 2);
  EXPECT_GE(second.season, first.season);
  EXPECT_EQ(engine::Prefs::GetInt("GameCount"), 2);
  EXPECT_EQ(engine::Prefs::GetInt("CurrentSeason", 1), second.season);
  EXPECT_EQ(engine::Prefs::GetInt("CurrentAILevel", -1), second.aiLevel);
}

TEST_F(RaceCommand, ARacerCountAndTheDefaultModeComeFromTheOptionsAndTheTunables) {
  RaceOptions options;
  options.seed = kSeed;
  options.mapId = 2;
  options.racers = 6;
  const RaceResult r = Run(options);
  ASSERT_TRUE(r.finished) << r.failure;
  EXPECT_EQ(r.mode, GameMode::battleRoyale);  // the tunable values' mode
  EXPECT_EQ(r.racers, 6);
  ExpectFullLeaderboard(r);
  EXPECT_EQ(CountLines(" out, "), 5);
}

TEST_F(RaceCommand, APlayerWhoNeverTapsIsOutFirstAndTheRaceStillEnds) {
  RaceOptions options;
  options.seed = kSeed;
  options.mapId = 1;
  options.mode = GameMode::battleRoyale;
  options.taps = std::vector<float>{};  // stuck at the first obstacle
  const RaceResult r = Run(options);
  ASSERT_TRUE(r.finished) << r.failure;
  ExpectFullLeaderboard(r);
  EXPECT_EQ(r.playerPlace, r.racers);
}

TEST_F(RaceCommand, ARaceThatCannotFinishIsReportedWhenTimeRunsOut) {
  RaceOptions options;
  options.seed = kSeed;
  options.mapId = 1;
  options.mode = GameMode::fixedLap;
  options.taps = std::vector<float>{};  // the player never reaches the finish line
  options.maxSeconds = 60;
  const RaceResult r = Run(options);
  EXPECT_FALSE(r.finished);
  EXPECT_NE(r.failure.find("did not finish within 60 simulated seconds"), std::string::npos)
      << r.failure;
  EXPECT_NE(r.failure.find("(you)"), std::string::npos) << "names who is still running";
  EXPECT_NEAR(r.simulatedSeconds, 60, 0.05f);
  EXPECT_EQ(r.playerPlace, 0);
}

// A stored value of a test case: an int, a float or a text.
struct Stored {
  enum Kind { Int, Float, Text } kind;
  int i;
  float f;
  std::string text;
  static Stored Of(int v) { return {Int, v, 0, {}}; }
  static Stored Of(float v) { return {Float, 0, v, {}}; }
  static Stored Of(std::string v) { return {Text, 0, 0, std::move(v)}; }
};

TEST_F(RaceCommand, HostileSavedValuesAreBroughtIntoRangeAndNothingOverflows) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // The keys a race reads, with the range the game takes from each; text keys have none.
  struct Key {
    const char* name;
    bool text;
    int lo, hi;
  };
  const Key keys[] = {
      {"CurrentSeason", false, 1, kMax}, {"CurrentStage", false, 0, kMax},
      {"GameCount", false, 0, kMax},     {"PlayerGoldCount", false, 0, kMax},
      {"CurrentAILevel", false, 10, 90}, {"LastPlayedBonusLevelID", false, kMin, kMax},
      {"CompletedMapIDs", true, 0, 0},   {"nickname", true, 0, 0},
  };
  const Stored values[] = {
      Stored::Of(kMax),
      Stored::Of(kMin),
      Stored::Of(-1),
      Stored::Of(2.5f),
      Stored::Of(std::string("12abc")),
  };
  for (const Key& key : keys) {
    for (const Stored& v : values) {
      engine::Prefs::UseMemoryOnly();
      if (v.kind == Stored::Int) engine::Prefs::SetInt(key.name, v.i);
      if (v.kind == Stored::Float) engine::Prefs::SetFloat(key.name, v.f);
      if (v.kind == Stored::Text) engine::Prefs::SetString(key.name, v.text);
      const std::string shown = v.kind == Stored::Int     ? std::to_string(v.i)
                                : v.kind == Stored::Float ? "2.5"
                                                          : "the text \"" + v.text + "\"";
      SCOPED_TRACE(std::string(key.name) + " = " + shown);
      engine::LogCapture captured;
      RaceOptions options;
      options.seed = kSeed;
      options.mapId = 1;
      options.racers = 2;
      const RaceResult r = Run(options);
      ASSERT_TRUE(r.finished) << r.failure;

      const bool wrongType = key.text ? v.kind != Stored::Text : v.kind != Stored::Int;
      const bool outOfRange = !key.text && v.kind == Stored::Int && (v.i < key.lo || v.i > key.hi);
      const std::string line = "Prefs: \"" + std::string(key.name) + "\" holds " + shown;
      if (wrongType || outOfRange) {
        EXPECT_TRUE(captured.ContainsSubstring(line));
      } else {
        EXPECT_FALSE(captured.ContainsSubstring(line));
      }
      // What the race saved is in range: a counter at its maximum stays there.
      EXPECT_GE(r.season, 1);
      EXPECT_GE(r.stage, 0);
      EXPECT_GE(r.gold, 0);
      EXPECT_GE(r.gamesPlayed, r.bonus ? 0 : 1);
      EXPECT_GE(r.aiLevel, 10);
      EXPECT_LE(r.aiLevel, 100);
      if (v.kind == Stored::Int && v.i == kMax) {
        if (std::string(key.name) == "GameCount") {
          EXPECT_EQ(r.gamesPlayed, kMax);
        }
        if (std::string(key.name) == "PlayerGoldCount") {
          EXPECT_EQ(r.gold, kMax);
        }
      }
    }
  }
}

// Saved texts a player or another program may have left: what the race shows, what it keeps.
TEST_F(RaceCommand, ImpossibleRecordTimesAreDroppedAndNothingShowsInfinity) {
  const struct Case {
    const char* time;  // map 1's saved time, as written in the file
    bool dropped;
    const char* best;  // map 1's personal record on the result view; null: this run's time
  } cases[] = {
      {"-5", true, nullptr},   {"0", true, nullptr},      {"null", true, nullptr},
      {"1e39", true, nullptr}, {"1e-30", false, "00.00"}, {"1e30", false, nullptr},
  };
  const auto shown = [](const RaceResult& r, const std::string& path) {
    for (const std::string& line : r.shownTexts)
      if (line.rfind(path + ": ", 0) == 0) return line.substr(path.size() + 2);
    return std::string("(not shown)");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    engine::Prefs::UseMemoryOnly();
    engine::Prefs::SetString(RecordKeeper::kPrefKey,
                             std::string(R"({"mapData":[{"mapID":0,"time":)") + c.time +
                                 R"(},{"mapID":1,"time":40.5}]})");
    engine::LogCapture captured;
    RaceOptions options;
    options.seed = kSeed;
    options.worldRecordMap = 1;
    options.ui = true;
    const RaceResult r = Run(options);
    ASSERT_TRUE(r.finished) << r.failure;
    int warnings = 0;
    for (const engine::LogLine& line : captured.Lines())
      if (line.text.find("MyRecords: dropped the record time") != std::string::npos) {
        ++warnings;
        EXPECT_NE(line.text.find(" of map 1, not a time above 0"), std::string::npos) << line.text;
      }
    EXPECT_EQ(warnings, c.dropped ? 1 : 0);
    const std::string finish = shown(r, "Canvas/WorldRecord/Result/FinishTime");
    EXPECT_EQ(shown(r, "Canvas/WorldRecord/Result/PersonalRecord"), c.best ? c.best : finish);
    for (const std::string& line : r.shownTexts) {
      EXPECT_EQ(line.find("Infinity"), std::string::npos) << line;
      EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
    }
    // Map 2's record is kept whatever map 1 held.
    const auto saved =
        engine::FromJson<LevelRecordData>(engine::Prefs::GetString(RecordKeeper::kPrefKey));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetBestTime(1), 40.5f);
    if (c.best) {
      EXPECT_EQ(saved->GetBestTime(0), 1e-30f);
    } else {
      EXPECT_EQ(engine::FormatNumber(saved->GetBestTime(0), "00.00"), finish);
    }
  }

  // The finish panel's score sentence, after an ordinary race, with a time no run can beat.
  engine::Prefs::UseMemoryOnly();
  engine::Prefs::SetString(RecordKeeper::kPrefKey, R"({"mapData":[{"mapID":1,"time":1e-30}]})");
  RaceOptions race;
  race.seed = 41;
  race.mode = GameMode::battleRoyale;
  race.racers = 1;
  race.mapId = 2;
  race.ui = true;
  const RaceResult r = Run(race);
  ASSERT_TRUE(r.finished) << r.failure;
  EXPECT_EQ(shown(r, "Canvas/Finish/Record/PersonalRecord"), "00.00");
  for (const std::string& line : r.shownTexts) {
    EXPECT_EQ(line.find("Infinity"), std::string::npos) << line;
    EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
  }
}

TEST_F(RaceCommand, ASavedNicknameIsShownWithoutItsControlCharacters) {
  const struct Case {
    std::string saved, shown;
  } cases[] = {
      {"Bob\nresult: you won", "Bobresult: you won"},
      {std::string("Al\0ice", 6), "Alice"},
      {"\x1b[31mRed\x1b[0m", "[31mRed[0m"},
      {"Tab\tand\r\x7f"
       "\xc2\x85"
       "end",
       "Tabandend"},
      {"\n\n", "Player1"},  // nothing printable left: the default name
      {"Zoë", "Zoë"},
      // The edges of C0, DEL and C1: U+001F, U+007F, U+0080 and U+009F go; U+0020, U+007E and
      // U+00A0 stay.
      {"a\x1f"
       "b\x7f"
       "c\xc2\x80"
       "d\xc2\x9f"
       "e",
       "abcde"},
      {"a b~c\xc2\xa0"
       "d",
       "a b~c\xc2\xa0"
       "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    engine::Prefs::UseMemoryOnly();
    engine::Prefs::SetString("nickname", c.saved);
    RaceOptions options;
    options.seed = 41;
    options.mode = GameMode::battleRoyale;
    options.racers = 2;
    options.mapId = 2;
    options.ui = true;
    const RaceResult r = Run(options);
    ASSERT_TRUE(r.finished) << r.failure;
    std::vector<std::string> all = lines;
    all.insert(all.end(), r.shownTexts.begin(), r.shownTexts.end());
    for (const std::string& line : all)
      for (const char ch : line) {
        const auto u = static_cast<unsigned char>(ch);
        ASSERT_FALSE(u < 0x20 || u == 0x7f) << "control character in: " << line;
      }
    EXPECT_EQ(CountLines("runners: " + c.shown + " (you)"), 1);
    EXPECT_EQ(engine::Prefs::GetString("nickname"), c.saved) << "the saved text is left as it is";
  }
}

TEST_F(RaceCommand, AHealthyRaceLogsNoWarning) {
  RaceOptions options;
  options.seed = kSeed;
  const RaceResult r = Run(options);
  ASSERT_TRUE(r.finished) << r.failure;
  for (const engine::LogLine& line : log.Lines())
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  EXPECT_FALSE(log.ContainsSubstring("map id limit exceeded"));
}

TEST_F(RaceCommand, TheInterfaceFollowsTheRaceWithoutChangingIt) {
  RaceOptions options;
  options.seed = kSeed;
  options.mapId = 1;
  Run(options);
  const std::vector<std::string> plain = lines;

  engine::Prefs::UseMemoryOnly();
  options.ui = true;
  const RaceResult r = Run(options);
  ASSERT_TRUE(r.finished);
  std::vector<std::string> panels, rest;
  for (const std::string& line : lines) {
    if (line.find(" panel ") != std::string::npos)
      panels.push_back(line.substr(line.find(" panel ") + 7));
    else if (line.find(" ui ") == std::string::npos)
      rest.push_back(line);
  }
  EXPECT_EQ(panels,
            (std::vector<std::string>{"MainMenu", "Search", "GamePlay", "GamePlay", "Finish"}));
  EXPECT_EQ(rest, plain) << "the race's own lines are the same";
  EXPECT_GT(CountLines(" ui Canvas/GamePlay/Lap/LapText: 1/3"), 0);
  EXPECT_GT(CountLines(" is eliminated!"), 0) << "the elimination line, in English";
  EXPECT_GT(CountLines(" ui SearchPlatform/Slot1/Name: "), 0);
}

// The interface is looked at again only when something it shows may have changed: a text
// hidden for one frame, in any of the ways a script may hide it, and shown again is told again.
TEST_F(RaceCommand, ATextHiddenForAFrameAndShownAgainIsToldAgain) {
  struct Way {
    const char* what;
    std::function<void(engine::Text&, bool hide)> set;
  };
  float alpha = 1, groupAlpha = 1;
  engine::Vector3 scale;
  std::string words;
  const Way ways[] = {
      {"its colour's alpha",
       [&](engine::Text& t, bool hide) {
         if (hide) alpha = t.color.a;
         t.color.a = hide ? 0.0f : alpha;
       }},
      {"the panel's group alpha",
       [&](engine::Text& t, bool hide) {
         auto* group = t.GetComponentInParent<engine::CanvasGroup>();
         if (hide) groupAlpha = group->alpha;
         group->alpha = hide ? 0.0f : groupAlpha;
       }},
      {"a scale of zero",
       [&](engine::Text& t, bool hide) {
         engine::Transform& tf = t.GetTransform();
         if (hide) scale = tf.LocalScale();
         tf.SetLocalScale(hide ? engine::Vector3::Zero() : scale);
       }},
      {"switched off", [](engine::Text& t, bool hide) { t.SetEnabled(!hide); }},
      {"its object inactive",
       [](engine::Text& t, bool hide) { t.GetGameObject().SetActive(!hide); }},
      {"emptied",
       [&](engine::Text& t, bool hide) {
         if (hide) words = t.text();
         t.SetText(hide ? "" : words);
       }},
  };
  constexpr int kFirst = 600, kEvery = 10;
  engine::Text* lap = nullptr;
  size_t mark = 0;
  std::vector<std::string> missed;
  RaceOptions options;
  options.seed = kSeed;
  options.mapId = 1;
  options.ui = true;
  // Hidden after one frame, shown after the next; the look after the frame after that tells it.
  options.onFrame = [&](int frame) {
    const int way = (frame - kFirst) / kEvery, step = (frame - kFirst) % kEvery;
    if (frame < kFirst || way >= static_cast<int>(std::size(ways))) return;
    if (step == 0) {
      engine::GameObject* go = engine::GameObject::Find("LapText");
      ASSERT_NE(go, nullptr);
      lap = go->GetComponent<engine::Text>();
      ways[way].set(*lap, true);
    } else if (step == 1) {
      ways[way].set(*lap, false);
      mark = lines.size();
    } else if (step == 2 && std::none_of(lines.begin() + static_cast<long>(mark), lines.end(),
                                         [](const std::string& l) {
                                           return l.find(" ui Canvas/GamePlay/Lap/LapText: ") !=
                                                  std::string::npos;
                                         })) {
      missed.push_back(ways[way].what);
    }
  };
  ASSERT_TRUE(Run(options).finished);
  EXPECT_TRUE(missed.empty()) << "not told again after: " << testing::PrintToString(missed);
}

// The lap rule may end the player's race inside its last lap's event (and reset the runner):
// the counter shows the lap reached all the same, never an earlier one.
TEST_F(RaceCommand, TheLapTextNeverGoesBackAfterTheLastLap) {
  struct Case {
    const char* what;
    GameMode mode;
    int racers;
    uint32_t seed;
  };
  const Case cases[] = {
      {"fixedLap alone", GameMode::fixedLap, 1, 1},
      {"fixedLap among others", GameMode::fixedLap, 0, 4},
      {"battleRoyale alone", GameMode::battleRoyale, 1, 1},
      {"battleRoyale among others", GameMode::battleRoyale, 0, 7},
  };
  const std::string lapLine = " ui Canvas/GamePlay/Lap/LapText: ";
  bool lastLapReached = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Prefs::UseMemoryOnly();
    RaceOptions options;
    options.seed = c.seed;
    options.mode = c.mode;
    options.racers = c.racers;
    options.ui = true;
    const RaceResult r = Run(options);
    ASSERT_TRUE(r.finished) << r.failure;
    // "2/3" is lap 2; the final-lap text is the last lap.
    std::vector<std::string> shown;
    int total = 0, lap = 0;
    for (const std::string& line : lines) {
      const size_t at = line.find(lapLine);
      if (at == std::string::npos) continue;
      const std::string text = line.substr(at + lapLine.size());
      shown.push_back(text);
      const size_t slash = text.find('/');
      int now = 0;
      if (slash != std::string::npos) {
        now = std::stoi(text.substr(0, slash));
        total = std::stoi(text.substr(slash + 1));
      } else {
        now = total;
        lastLapReached |= r.playerPlace != 0;
      }
      EXPECT_GE(now, lap) << "after " << testing::PrintToString(shown);
      lap = std::max(lap, now);
    }
    EXPECT_FALSE(shown.empty());
  }
  EXPECT_TRUE(lastLapReached) << "some player reached its last lap";
}

// The first hurdle of map 1 and where the player's runner is 6 s into the race, with the taps.
struct HurdleRun {
  float face = 0;     // x of the hurdle's face
  float playerX = 0;  // the runner's x
};
HurdleRun RunToTheFirstHurdle(std::vector<float> taps) {
  engine::Prefs::UseMemoryOnly();
  engine::Random::InitState(kSeed);
  FirebaseController::MapIDList = std::string("1");
  engine::Scene scene("race");
  content::UseRaceFrames(scene);
  content::RaceSceneSettings settings;
  settings.autopilot = false;
  settings.taps = std::move(taps);
  content::RaceScene race = content::BuildRaceScene(scene, settings);
  EXPECT_TRUE(content::StepThroughLoading(scene));
  race.director->StartSearching();
  bool started = false;
  GameManager::GameStartedEvent.Add([&](Level*) { started = true; });
  scene.StepUntil([&] { return started; }, 1000);
  scene.RunFor(6.0f);
  HurdleRun out;
  out.face = 1e9f;
  for (engine::GameObject* go : scene.Objects())
    if (go->Name() == "hurdle" && !go->IsDestroyed())
      out.face = std::min(out.face, go->GetComponent<engine::BoxCollider>()->GetBounds().Min().x);
  out.playerX = race.Player()->GetTransform().Position().x;
  FirebaseController::MapIDList = std::string(GameManager::kDefaultMapIds);
  return out;
}

TEST_F(RaceCommand, ScriptedTapsJumpThePlayerOverTheFirstHurdle) {
  const HurdleRun still = RunToTheFirstHurdle({});
  EXPECT_LT(still.playerX, still.face) << "without a tap the runner waits at the hurdle";
  // 3.3 s in, the runner (still gaining speed) is about 3.5 units short of the face: a jump
  // from there clears it.
  const HurdleRun tapped = RunToTheFirstHurdle({3.3f});
  EXPECT_GT(tapped.playerX, tapped.face + 10);
  // Tapping much too early lands in front of the hurdle again.
  const HurdleRun early = RunToTheFirstHurdle({1.0f});
  EXPECT_LT(early.playerX, early.face);
}

// A record run from the map's card: the result view with this run's time, the world record, the
// best and the score; a later run that is slower keeps the best byte for byte.
TEST_F(RaceCommand, AWorldRecordRunEndsOnTheResultViewAndKeepsTheBest) {
  RaceOptions options;
  options.seed = kSeed;
  options.worldRecordMap = 1;
  const RaceResult first = Run(options);
  ASSERT_TRUE(first.finished) << first.failure;
  EXPECT_EQ(first.racers, 1);
  EXPECT_EQ(first.mode, GameMode::fixedLap);
  EXPECT_EQ(first.shownPanel, "WorldRecord");
  const auto shown = [](const RaceResult& r, const std::string& path) {
    const std::string prefix = "Canvas/WorldRecord/Result/" + path + ": ";
    for (const std::string& line : r.shownTexts)
      if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return std::string("(not shown)");
  };
  // Read from the saved text: the run's keeper went with its scene.
  const auto saved =
      engine::FromJson<LevelRecordData>(engine::Prefs::GetString(RecordKeeper::kPrefKey));
  ASSERT_TRUE(saved);
  const float time = saved->GetBestTime(0);
  ASSERT_GT(time, 0);
  EXPECT_EQ(shown(first, "FinishTime"), engine::FormatNumber(time, "00.00"));
  EXPECT_EQ(shown(first, "PersonalRecord"), shown(first, "FinishTime"));
  EXPECT_EQ(shown(first, "WorldRecord"),
            engine::FormatNumber(content::DemoWorldRecords().GetWorldRecord(0), "00.00"));
  EXPECT_EQ(
      shown(first, "Percentile"),
      "%" + engine::FormatNumber(content::DemoWorldRecords().GetRecordGapScore(0, time), "##.##"));
  EXPECT_EQ(shown(first, "NewBest/Text"), "New Personal Record!");
  EXPECT_EQ(CountLines("panel WorldRecord"), 2) << "the list, then the result";

  const std::string best = R"({"mapData":[{"mapID":0,"time":100.0}]})";
  engine::Prefs::SetString(RecordKeeper::kPrefKey, best);
  const RaceResult slower = Run(options);
  ASSERT_TRUE(slower.finished) << slower.failure;
  EXPECT_EQ(shown(slower, "PersonalRecord"), "100.00");
  EXPECT_EQ(shown(slower, "FinishTime"), shown(first, "FinishTime")) << "the same seed";
  EXPECT_EQ(shown(slower, "NewBest/Text"), "(not shown)");
  EXPECT_EQ(engine::Prefs::GetString(RecordKeeper::kPrefKey), best);

  // Map 3 has no card before map 2 is completed.
  options.worldRecordMap = 3;
  const RaceResult closed = Run(options);
  EXPECT_FALSE(closed.finished);
  EXPECT_NE(closed.failure.find("map 3 has no card on the world-record list yet"),
            std::string::npos)
      << closed.failure;
}

// With the interface followed, the run ends on the finish panel as the player sees it once its
// bar has filled: the leaderboard, the record line and a choice.
TEST_F(RaceCommand, AFollowedRaceEndsOnTheFinishPanel) {
  RaceOptions options;
  options.seed = 41;
  options.mode = GameMode::battleRoyale;
  options.racers = 1;
  options.mapId = 2;
  options.ui = true;
  const RaceResult r = Run(options);
  ASSERT_TRUE(r.finished) << r.failure;
  EXPECT_EQ(r.shownPanel, "Finish");
  const auto has = [&](const std::string& line) {
    return std::find(r.shownTexts.begin(), r.shownTexts.end(), line) != r.shownTexts.end();
  };
  EXPECT_TRUE(has("Canvas/Finish/Board/Rows/Row0/Name: " +
                  r.leaderboard[0].name.substr(0, r.leaderboard[0].name.find(" ("))));
  EXPECT_TRUE(has("Canvas/Finish/SeasonCompleted/Label: Season Completed"))
      << "the first win completes the first season";
  EXPECT_TRUE(has("Canvas/Finish/ReturnToMainMenu/Label: Exit"));
  EXPECT_TRUE(has("Canvas/Finish/Record/WorldRecord: " +
                  engine::FormatNumber(content::DemoWorldRecords().GetWorldRecord(1), "###.##")));
  EXPECT_EQ(content::ShownPanelLines(r).front(), "shown panel Finish:");
}

}  // namespace
