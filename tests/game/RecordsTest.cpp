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

struct RecordsScene : ::testing::Test {
  engine::LogCapture log;
  std::optional<engine::Scene> scene;
  GameManager* director = nullptr;

  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  // A fresh scene, so the keeper reads the preference again.
  void NewScene() {
    scene.reset();
    scene.emplace("records");
    director = scene->CreateGameObject("director")->AddComponent<GameManager>();
    scene->Step();  // the scene loads: the director takes its instance
  }

  std::vector<std::string> InfoLines() const {
    std::vector<std::string> out;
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
    std::string before;  // "MyRecords" before the race
    int map;
    float time;
    bool finished, bonus;
    std::string after;               // "MyRecords" after it
    std::vector<std::string> lines;  // the keeper's log lines
  };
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
    engine::Prefs::UseMemoryOnly();
    if (!c.before.empty()) engine::Prefs::SetString(RecordKeeper::kPrefKey, c.before);
    NewScene();
    log.Clear();
    director->bonusMode = c.bonus;
    RecordKeeper& keeper = RecordKeeper::Instance();
    keeper.StartRaceTimer();
    keeper.elapsedTime = c.time;
    keeper.OnRaceFinished(c.map, c.finished);
    EXPECT_FALSE(keeper.isRunning);
    EXPECT_EQ(engine::Prefs::GetString(RecordKeeper::kPrefKey), c.after);
    EXPECT_EQ(InfoLines(), c.lines);
  }
}

TEST_F(RecordsScene, ATextThatIsNotARecordsTableReadsAsNoneWithAWarning) {
  for (const char* text : {"{not json", R"({"mapData":5})", R"({"mapData":[{"mapID":"a"}]})",
                           "[1,2]", R"({"mapData":[{"mapID":0,"time":1e999}]})"}) {
    SCOPED_TRACE(text);
    engine::Prefs::SetString(RecordKeeper::kPrefKey, text);
    NewScene();
    log.Clear();
    EXPECT_TRUE(RecordKeeper::Instance().GetRecords().mapData.empty());
    EXPECT_TRUE(log.ContainsSubstring("MyRecords is not a records table"));
    EXPECT_EQ(engine::Prefs::GetString(RecordKeeper::kPrefKey), text) << "kept until a new best";
  }
}

TEST_F(RecordsScene, RecordsRoundTripAndNothingIsWrittenBeforeTheFirstBest) {
  NewScene();
  EXPECT_TRUE(RecordKeeper::Instance().GetRecords().mapData.empty());
  EXPECT_FALSE(engine::Prefs::HasKey(RecordKeeper::kPrefKey));

  LevelRecordData data;
  data.StoreBestTime(1, 33.3f);
  data.StoreBestTime(0, 0.1f);
  data.StoreBestTime(1, 35);  // slower: kept
  RecordKeeper::Instance().SaveRecords(data);
  NewScene();
  const LevelRecordData& read = RecordKeeper::Instance().GetRecords();
  ASSERT_EQ(read.mapData.size(), 2u);
  EXPECT_EQ(read.GetBestTime(1), 33.3f);
  EXPECT_EQ(read.GetBestTime(0), 0.1f);
  EXPECT_EQ(read.GetBestTime(5), 0.0f);
}

TEST(WorldRecordScore, RisesWithTheRatioAndIsZeroWithoutARecordOrATime) {
  const WorldRecordData table{{{1, 100, 0}, {2, 0, 0}}};
  const struct {
    float ratio, score;
  } cases[] = {{0.8f, -44.51f}, {1.0f, 0}, {1.1f, 14.55f}, {1.5f, 48.78f}, {2.0f, 68.14f}};
  for (const auto& c : cases)
    EXPECT_NEAR(table.GetRecordGapScore(0, c.ratio * 100), c.score, 0.01f) << c.ratio;
  EXPECT_EQ(table.GetRecordGapScore(0, 0), 0.0f);
  EXPECT_EQ(table.GetRecordGapScore(0, -5), 0.0f);
  EXPECT_EQ(table.GetRecordGapScore(1, 12.5f), 100.0f) << "a record of 0";
  EXPECT_EQ(table.GetWorldRecord(0), 100.0f);

  engine::LogCapture log;
  EXPECT_EQ(table.GetRecordGapScore(7, 50), 0.0f);
  EXPECT_TRUE(log.Contains("MapID: 7 world record not found"));
  EXPECT_EQ(table.GetWorldRecord(7), 0.0f);
}

}  // namespace
