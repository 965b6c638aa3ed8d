// Best times per map in "MyRecords" and the score against the world-record table: what a finish
// stores and logs, what it leaves byte for byte, and how a corrupt text is read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"
#include "game/RecordKeeper.h"

namespace {

// Checks how the keeper reads and writes its table, using in-memory preferences and captured log
// lines. A test stores a text, calls NewScene to get a keeper that has read nothing yet, clears
// the log, and then compares the records, the stored text and the log. The text has to be in place
// before the keeper is first used, and the log has to be cleared before that too, since the read
// itself logs its warnings. The world-record test needs no scene and works on a table built in
// place.
struct RecordsScene : ::testing::Test {
  engine::LogCapture log;
  // Optional so that a test can destroy and rebuild the scene for each case. The director pointer
  // belongs to the current scene and is set again with it.
  std::optional<engine::Scene> scene;
  GameManager* director = nullptr;

  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  // A fresh scene, so the keeper reads the preference again.
  void NewScene() {
    // The old keeper goes with its scene; one that lived on would answer from records it had
    // already read.
    scene.reset();
    scene.emplace("records");
    director = scene->CreateGameObject("director")->AddComponent<GameManager>();
    scene->Step();  // the scene loads: the director takes its instance
  }

  std::vector<std::string> InfoLines() const {
    std::vector<std::string> out;
    // A search from position 0 backwards matches only at the start of the line. Other lines, such
    // as the warning about a corrupt text, are left out of the comparison.
    for (const engine::LogLine& line : log.Lines())
      if (line.text.rfind("mapID: ", 0) == 0 || line.text.rfind("myrecords: ", 0) == 0)
        out.push_back(line.text);
    return out;
  }
};

TEST_F(RecordsScene, AFinishStoresOnlyABetterTimeOfAFinishedOrdinaryRace) {
  // Stored by hand with spaces, so any rewrite shows.
  const std::string prior = R"({"mapData": [{"mapID": 0, "time": 40}]})";
  struct Case {
    const char* name;
    // Empty means the key is not set at all, rather than set to an empty text.
    std::string before;  // "MyRecords" before the race
    int map;
    float time;
    bool finished, bonus;
    std::string after;               // "MyRecords" after it
    std::vector<std::string> lines;  // the keeper's log lines
  };
  // The first log line shows the record as it was before the race, with 0 for none, and the second
  // shows the table afterwards. For 39.25 against a stored 40 they read 40 and then 39.25. An
  // equal time is no improvement and leaves the text as it was.
  const Case cases[] = {
      {"first finish",
       "",
       0,
       41.5f,
       true,
       false,
       R"({"mapData":[{"mapID":0,"time":41.5}]})",
       {"mapID: 0 finished time: 41.5 --- recordTime: 0",
        R"(myrecords: {"mapData":[{"mapID":0,"time":41.5}]})"}},
      {"slower",
       prior,
       0,
       41.5f,
       true,
       false,
       prior,
       {"mapID: 0 finished time: 41.5 --- recordTime: 40",
        R"(myrecords: {"mapData":[{"mapID":0,"time":40.0}]})"}},
      {"equal",
       prior,
       0,
       40,
       true,
       false,
       prior,
       {"mapID: 0 finished time: 40 --- recordTime: 40",
        R"(myrecords: {"mapData":[{"mapID":0,"time":40.0}]})"}},
      {"faster",
       prior,
       0,
       39.25f,
       true,
       false,
       R"({"mapData":[{"mapID":0,"time":39.25}]})",
       {"mapID: 0 finished time: 39.25 --- recordTime: 40",
        R"(myrecords: {"mapData":[{"mapID":0,"time":39.25}]})"}},
      {"another map",
       prior,
       2,
       50,
       true,
       false,
       R"({"mapData":[{"mapID":0,"time":40.0},{"mapID":2,"time":50.0}]})",
       {"mapID: 2 finished time: 50 --- recordTime: 0",
        R"(myrecords: {"mapData":[{"mapID":0,"time":40.0},{"mapID":2,"time":50.0}]})"}},
      {"eliminated", prior, 0, 10, false, false, prior, {}},
      {"bonus level", "", 0, 10, true, true, "", {}},
      {"corrupt text",
       "{not json",
       0,
       41.5f,
       true,
       false,
       R"({"mapData":[{"mapID":0,"time":41.5}]})",
       {"mapID: 0 finished time: 41.5 --- recordTime: 0",
        R"(myrecords: {"mapData":[{"mapID":0,"time":41.5}]})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case an empty store. The bonus level row expects no text, although rows before it
    // have saved some.
    engine::Prefs::UseMemoryOnly();
    if (!c.before.empty()) engine::Prefs::SetString(RecordKeeper::kPrefKey, c.before);
    NewScene();
    log.Clear();
    director->bonusMode = c.bonus;
    RecordKeeper& keeper = RecordKeeper::Instance();
    keeper.StartRaceTimer();
    // Writing the elapsed time into the running timer ends the race at an exact value such as
    // 39.25 without stepping frames.
    keeper.elapsedTime = c.time;
    keeper.OnRaceFinished(c.map, c.finished);
    // The timer stops after an elimination or a bonus level too, where nothing is stored.
    EXPECT_FALSE(keeper.isRunning);
    EXPECT_EQ(engine::Prefs::GetString(RecordKeeper::kPrefKey), c.after);
    EXPECT_EQ(InfoLines(), c.lines);
  }
}

// `depth` brackets opening, then as many closing.
std::string Nested(int depth) {
  // Nested(2) gives [[]], which is two levels deep.
  return std::string(static_cast<size_t>(depth), '[') +
         std::string(static_cast<size_t>(depth), ']');
}

// A table whose one entry for map index 0 carries an unknown key of that nesting: depth 3 + n.
std::string WithExtra(const std::string& extra) {
  // The outer object, the list and the entry are the three fixed levels, so Nested(61) reaches 64
  // and Nested(62) reaches 65. The extra goes in as raw JSON, so a text must bring its own quotes.
  return R"({"mapData":[{"mapID":0,"time":5,"x":)" + extra + "}]}";
}

// One malformed entry discards the whole table, even when a good entry stands before it. The depth
// is judged before the shape: 70000 nested lists are reported as too deep, while [1,2] is reported
// as not an object. A number too large for a double, such as 1e999, makes the whole text count as
// not JSON.
TEST_F(RecordsScene, ATextThatIsNotARecordsTableReadsAsNoneWithOneShortWarning) {
  const std::string huge(120000, 'a');
  const struct Case {
    std::string text;
    const char* said;  // part of the one warning
  } cases[] = {
      {"{not json", "(not a JSON object)"},
      {R"({"mapData":5})", "(mapData: not a list)"},
      {R"({"mapData":[{"mapID":"a"}]})", "(mapData[0]: an object without a map index)"},
      {"[1,2]", "(not a JSON object)"},
      {R"({"mapData":[{"mapID":0,"time":1e999}]})", "(not a JSON object)"},
      // Nested past the bound, where a printer or a copy would recurse level by level.
      {R"({"mapData":[)" + Nested(70000) + "]}", "(nested deeper than 64 levels)"},
      {WithExtra(Nested(62)), "(nested deeper than 64 levels)"},
      {Nested(70000), "(nested deeper than 64 levels)"},
      // Named by place and kind, never printed back.
      {R"({"mapData":[{"mapID":0,"time":2},[")" + huge + R"("]]})",
       "(mapData[1]: an array without a map index)"},
      {R"({"mapData":[{"time":")" + huge + R"("}]})",
       "(mapData[0]: an object without a map index)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    engine::Prefs::SetString(RecordKeeper::kPrefKey, c.text);
    NewScene();
    // Cleared after the scene's own start and before the first read, so the single line counted
    // below is the read's warning.
    log.Clear();
    EXPECT_TRUE(RecordKeeper::Instance().GetRecords().mapData.empty());
    // Stops the test here if there is no line, because the next statement indexes the first one.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    // The line is compared in full, so a warning that also printed the 120000 characters would
    // fail.
    EXPECT_EQ(line, std::string("MyRecords is not a records table ") + c.said +
                        "; starting with no records");
    EXPECT_EQ(engine::Prefs::GetString(RecordKeeper::kPrefKey), c.text) << "kept until a new best";
  }
}

TEST_F(RecordsScene, ATableAtTheNestingBoundOrWithBracketsInItsTextsIsRead) {
  // Brackets inside a text are not levels, and 100 of them would pass the bound of 64 if counted.
  // In the last case, taking the escaped quote for the end of the text would expose the brackets
  // to the count.
  const std::string cases[] = {
      WithExtra(Nested(61)),                                 // 64 levels
      WithExtra("\"" + std::string(100, '[') + "\""),        // brackets in a text
      WithExtra("[\"\\\"" + std::string(100, '[') + "\"]"),  // after an escaped quote
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    engine::Prefs::SetString(RecordKeeper::kPrefKey, text);
    NewScene();
    log.Clear();
    EXPECT_EQ(RecordKeeper::Instance().GetRecords().GetBestTime(0), 5.0f);
    EXPECT_TRUE(log.Lines().empty());
  }
}

// Here only the bad entry is dropped and the rest of the table stays. The warning counts maps from
// 1, so index 1 is map 2, and index 2147483647 becomes 2147483648 without wrapping. An index
// outside the 32-bit range is printed unchanged as a map index. The time 1e39 fits a double but
// not a float, so it is dropped as well.
TEST_F(RecordsScene, AnImpossibleTimeIsDroppedByItsMapWithoutPrintingItBack) {
  const std::string huge(120000, '9');
  const struct Case {
    // Kept as text because some of these indices do not fit an int and some times are not numbers.
    std::string id, time;  // the second entry's, as written
    std::string said;      // the warning
  } cases[] = {
      {"1", "-5", "MyRecords: dropped the record time -5 of map 2, not a time above 0"},
      {"1", "1e39", "MyRecords: dropped the record time 1e+39 of map 2, not a time above 0"},
      {"1", "\"" + huge + "\"",
       "MyRecords: dropped the record time (a string) of map 2, not a time above 0"},
      {"1", Nested(40),
       "MyRecords: dropped the record time (an array) of map 2, not a time above 0"},
      // An index no map has, at the ends of the integers the text may hold.
      {"2147483647", "0",
       "MyRecords: dropped the record time 0 of map 2147483648, not a time above 0"},
      {"-2147483648", "0",
       "MyRecords: dropped the record time 0 of map -2147483647, not a time above 0"},
      {"2147483648", "0",
       "MyRecords: dropped the record time 0 of map index 2147483648, not a time above 0"},
      {"-2147483649", "0",
       "MyRecords: dropped the record time 0 of map index -2147483649, not a time above 0"},
      {"18446744073709551615", "0",
       "MyRecords: dropped the record time 0 of map index 18446744073709551615, not a time above "
       "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + " " + c.time.substr(0, 60));
    // The good entry for index 0 comes first, so the checks can show that it survives its
    // neighbour.
    engine::Prefs::SetString(RecordKeeper::kPrefKey, R"({"mapData":[{"mapID":0,"time":3},)"
                                                     R"({"mapID":)" +
                                                         c.id + R"(,"time":)" + c.time + "}]}");
    NewScene();
    log.Clear();
    const LevelRecordData& read = RecordKeeper::Instance().GetRecords();
    ASSERT_EQ(read.mapData.size(), 1u);
    EXPECT_EQ(read.GetBestTime(0), 3.0f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, c.said);
  }
}

TEST_F(RecordsScene, RecordsRoundTripAndNothingIsWrittenBeforeTheFirstBest) {
  NewScene();
  EXPECT_TRUE(RecordKeeper::Instance().GetRecords().mapData.empty());
  // Reading an absent table must not create the key.
  EXPECT_FALSE(engine::Prefs::HasKey(RecordKeeper::kPrefKey));

  LevelRecordData data;
  // Map 1 is stored before map 0, so the lookups below cannot rely on the order of the entries.
  data.StoreBestTime(1, 33.3f);
  data.StoreBestTime(0, 0.1f);
  data.StoreBestTime(1, 35);  // slower: kept
  RecordKeeper::Instance().SaveRecords(data);
  NewScene();
  const LevelRecordData& read = RecordKeeper::Instance().GetRecords();
  ASSERT_EQ(read.mapData.size(), 2u);
  // Exact equality means the saved text must keep enough digits to give back the same float.
  EXPECT_EQ(read.GetBestTime(1), 33.3f);
  EXPECT_EQ(read.GetBestTime(0), 0.1f);
  EXPECT_EQ(read.GetBestTime(5), 0.0f);
}

TEST(WorldRecordScore, RisesWithTheRatioAndIsZeroWithoutARecordOrATime) {
  // The entry numbered 1 answers for map index 0, and the entry numbered 2 for index 1.
  const WorldRecordData table{{{1, 100, 0}, {2, 0, 0}}};
  const struct {
    // The scores fit 100 * (1 - ratio^-1.65): a ratio of 2 gives 100 * (1 - 0.3186) = 68.14. A
    // time faster than the record scores below zero, and slower times approach 100.
    float ratio, score;
  } cases[] = {{0.8f, -44.51f}, {1.0f, 0}, {1.1f, 14.55f}, {1.5f, 48.78f}, {2.0f, 68.14f}};
  for (const auto& c : cases)
    EXPECT_NEAR(table.GetRecordGapScore(0, c.ratio * 100), c.score, 0.01f) << c.ratio;
  EXPECT_EQ(table.GetRecordGapScore(0, 0), 0.0f);
  EXPECT_EQ(table.GetRecordGapScore(0, -5), 0.0f);
  EXPECT_EQ(table.GetRecordGapScore(1, 12.5f), 100.0f) << "a record of 0";
  EXPECT_EQ(table.GetWorldRecord(0), 100.0f);

  engine::LogCapture log;
  // An unknown map scores 0, just like a missing time, so the log line is what tells them apart.
  EXPECT_EQ(table.GetRecordGapScore(7, 50), 0.0f);
  EXPECT_TRUE(log.Contains("MapID: 7 world record not found"));
  EXPECT_EQ(table.GetWorldRecord(7), 0.0f);
}

}  // namespace
