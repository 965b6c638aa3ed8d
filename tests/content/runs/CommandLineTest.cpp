// The built `runner-race` as a user runs it: bad options, a save that cannot be written, a save
// that cannot be read, and the remote advert switch asked over HTTP.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/runs/CommandProcess.h"
#include "engine/core/Prefs.h"
#include "engine/services/LoopbackHttpServer.h"
#include "game/LevelRecordData.h"

namespace {

namespace fs = std::filesystem;
using command_process::FreshWorkFolder;
using command_process::Outcome;
using command_process::ReadFile;
using command_process::RunProgram;
using testing_support::LoopbackHttpServer;

// Runs the built program as a separate process in a fresh folder and judges it by what a user
// could see: exit code, the two output streams and the files left behind. Exit code 2 stands for a
// bad option, 3 for a save that failed and 0 for success, even when an old save could not be read.
// Several tests run the program more than once on the same data folder, so what one run saves is
// what the next one loads; the order of those runs is part of the test.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A clean working folder per test; `data` inside it is the saved data's folder.
struct CommandLine : ::testing::Test {
  fs::path work;

  // Relative paths in the arguments, such as "data", land in this folder, so no test meets
  // another's saved data.
  void SetUp() override { work = FreshWorkFolder("command-line"); }

  // `env` goes before the program, such as "RR_ADS_STATE_URL=http://...".
  Outcome Start(const std::string& args, const std::string& env = "RR_ADS_STATE_URL=") const {
    // The arguments are shell text, not a ready-made list: the tests rely on quotes for an empty
    // value, on $(printf ...) for a control character and on redirected input. The default env
    // sets the advert address to nothing, so a test that does not name a server asks none.
    return RunProgram(work, args, env);
  }
};

// A short race: one racer alone on map 2.
constexpr const char* kShortRace = "race --seed 41 --mode battleRoyale --racers 1 --map 2";

TEST_F(CommandLine, EveryBadOptionExitsWithTwoAndOneLine) {
  struct Case {
    const char* args;
    const char* said;  // part of the one line on the error stream
  };
  // Each entry breaks one rule, and ranges are tried just past their ends: racers at 0 and 31
  // around 1 to 30, maps at 4 above 1 to 3. Numbers that parse but make no sense as a time, such
  // as nan and 1e300, have entries of their own.
  const Case cases[] = {
      {"", "name a command: race"},
      {"fly", "no command is named \"fly\""},
      {"race --seed abc", "--seed"},
      {"race --seed 1 --seed 2", "--seed"},
      {"race --mode foo", "--mode: foo not in"},
      {"race --racers 0", "--racers: Value 0 not in range 1 to 30"},
      {"race --racers 31", "--racers"},
      {"race --map 4", "--map: Value 4 not in range 1 to 3"},
      {"race --frob", "--frob"},
      {"race --max-seconds nan", "--max-seconds: expected a number above 0 and at most 86400"},
      {"race --max-seconds 1e300", "--max-seconds: expected a number above 0 and at most 86400"},
      {"race --max-seconds 0", "--max-seconds"},
      {"race --data-dir ''", "--data-dir: expected a name, got an empty text"},
      {"race --taps 1,x", "--taps: expected times in seconds >= 0"},
      {"race --world-record 4", "--world-record: Value 4 not in range 1 to 3"},
      {"race --world-record 1 --map 2", "--map excludes --world-record"},
      {"race --frames 0 --screenshot a.png",
       "--frames: expected a whole number of at least 1, got \"0\""},
      {"race --screenshot '' --frames 3", "--screenshot: expected a name, got an empty text"},
      {"menu --seed x", "--seed"},
      {"menu --data-dir ''", "--data-dir: expected a name, got an empty text"},
      {"menu --script missing.txt", "--script"},
      {"kit", "name a scenario"},
      {"kit nope", "no scenario is named \"nope\""},
      {"kit capsule-drop --seconds 1e30",
       "--seconds: expected a number from 0 to 86400, got \"1e30\""},
      {"kit capsule-drop --seconds 1e10", "--seconds: expected a number from 0 to 86400"},
      {"kit capsule-drop --seconds -1", "--seconds: expected a number from 0 to 86400, got \"-1\""},
      {"kit capsule-drop --seconds nan", "--seconds: expected a number from 0 to 86400"},
      {"kit capsule-drop --input 1:Nope", "--input: bad input entry \"1:Nope\""},
      {"kit capsule-drop --input 1e9:Jump", "the time is past 86400 s"},
      {"kit capsule-drop --steps-per-frame 3", "--steps-per-frame"},
      {"jump-paths", "--map"},
      {"jump-paths --map 1 --out same.json --svg same.json", "--out and --svg name one file"},
      {"play --size 0x0", "--size: expected WIDTHxHEIGHT"},
      {"play --frames 0 --screenshot a.png", "--frames: expected a whole number of at least 1"},
      {"play --screenshot '' --frames 2", "--screenshot: expected a name, got an empty text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = Start(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> lines = Lines(run.err);
    // Stops here on any other count, since the checks below read the first line.
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
    // 1e300 written out in full would take 301 digits, which this limit would catch.
    EXPECT_LT(lines[0].size(), 200u) << "no 300-digit figures";
  }
  // Some of the refused commands named a data folder or an output file. None may exist now:
  // options are checked before anything is written.
  EXPECT_FALSE(fs::exists(work / "data"));
  EXPECT_FALSE(fs::exists(work / "same.json"));
  EXPECT_FALSE(fs::exists(work / "a.png"));

  // Asking for help is not an error, so it exits with 0 and prints to the normal output stream.
  const Outcome help = Start("race --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--max-seconds"), std::string::npos);
}

// A value given 100 kB long is named once in the one line, cut after 60 characters; a control
// character in it shows as '?'.
TEST_F(CommandLine, ALongGivenValueIsEchoedOnceAndCut) {
  // Long enough that echoing it whole, even once, would go far beyond the 300 characters allowed
  // below.
  const std::string longName(100000, 'F');
  const std::string cut = std::string(60, 'F') + "...";
  // The cut counts the whole text being echoed, not just the run of F's. In "1:FFF..." the two
  // characters "1:" use up part of the 60, leaving 58 F's; the "--" of an unknown option does the
  // same.
  const struct Case {
    std::string args;
    std::string said;  // the line holds this once, and nothing longer of the value
  } cases[] = {
      {"kit capsule-drop --input 1:" + longName,
       "--input: bad input entry \"1:" + std::string(58, 'F') + "...\": the name is neither"},
      {"kit " + longName, "no scenario is named \"" + cut + "\""},
      {longName, "no command is named \"" + cut + "\""},
      {"race --mode " + longName, "--mode: " + cut + " not in"},
      {"race --racers " + longName, cut},
      {"race --max-seconds " + longName, "got \"" + cut + "\""},
      {"race --frames " + longName + " --screenshot a.png", "got \"" + cut + "\""},
      {"race --" + longName, "--" + std::string(58, 'F') + "..."},
      {"race --mode=" + longName, "--mode: " + cut + " not in"},
      {"menu --lang " + longName, "no language \"" + cut + "\""},
      {"jump-paths --map 1 --from " + longName, "got \"" + cut + "\""},
      {"race --mode \"$(printf 'a\\033[31mb')\"", "--mode: a?[31mb not in"},
  };
  for (const Case& c : cases) {
    // The trace is shortened too, or a failure would print the 100 kB argument.
    SCOPED_TRACE(c.args.substr(0, 60));
    const Outcome run = Start(c.args);
    EXPECT_EQ(run.exitCode, 2);
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err.substr(0, 300);
    const std::string& line = lines[0];
    EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
    const size_t at = line.find(c.said);
    EXPECT_NE(at, std::string::npos) << line;
    // The second search begins one character after the first match, so a repeat is found wherever
    // it starts.
    EXPECT_EQ(line.find(c.said, at + 1), std::string::npos) << "named twice: " << line;
    // The last case passes a real escape character, made by printf in the shell. Echoed as it is,
    // it could recolour the user's terminal.
    EXPECT_EQ(line.find('\033'), std::string::npos);
  }
}

TEST_F(CommandLine, ASaveThatFailsExitsWithThreeAndPrintsNoSavedLine) {
  // A plain file stands where a folder is needed, so creating file/data fails whatever the user's
  // rights are.
  std::ofstream(work / "file") << "a file where the data folder's parent should be";
  const Outcome run = Start(std::string(kShortRace) + " --data-dir file/data");
  EXPECT_EQ(run.exitCode, 3);
  // The save comes after the race: the results are printed as usual, and only the saving fails.
  EXPECT_NE(run.out.find("leaderboard:"), std::string::npos) << "the race itself ran";
  EXPECT_EQ(run.out.find("saved:"), std::string::npos);
  EXPECT_NE(run.err.find("cannot create folder"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("the saved data could not be written to file/data/prefs.json"),
            std::string::npos)
      << run.err;

  // A data folder that is a link to nowhere says so, not "File exists".
  fs::create_symlink("gone", work / "dangling");
  const Outcome dangling = Start(std::string(kShortRace) + " --data-dir dangling");
  EXPECT_EQ(dangling.exitCode, 3);
  EXPECT_NE(dangling.err.find("cannot save dangling/prefs.json: the folder is a link to gone, "
                              "which does not exist"),
            std::string::npos)
      << dangling.err;

  // The same race with a usable folder, to show that the failures above came from the folder and
  // not from the race.
  const Outcome good = Start(std::string(kShortRace) + " --data-dir data");
  EXPECT_EQ(good.exitCode, 0) << good.err;
  // With a start position of 0, rfind can match only at the beginning, so this asks whether the
  // last line starts with that text.
  EXPECT_EQ(Lines(good.out).back().rfind("saved: gold ", 0), 0u) << good.out;
}

TEST_F(CommandLine, AnUnreadableSaveIsAlwaysToldOnTheErrorStream) {
  fs::create_directories(work / "data");
  // The JSON breaks off inside its values object, as a half-written file would.
  std::ofstream(work / "data" / "prefs.json") << "{\"version\":1,\"values\":{";
  const Outcome run = Start(std::string(kShortRace) + " --data-dir data");
  // A broken save does not stop the race: the program warns, starts without it and still exits
  // with 0.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("cannot read data/prefs.json"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("moved it to data/prefs.json.corrupt-1"), std::string::npos) << run.err;
  // The broken file is moved aside byte for byte, so its contents can still be recovered after the
  // new save is written.
  EXPECT_EQ(ReadFile(work / "data" / "prefs.json.corrupt-1"), "{\"version\":1,\"values\":{");
}

// A records table nested far past any table's depth (printing it level by level overflowed the
// stack while loading): each command starts, says so once, and keeps every other saved value.
TEST_F(CommandLine, ARecordsTableNestedTooDeepIsRefusedOnceAndTheRestOfTheSaveIsKept) {
  // 70000 opening and as many closing brackets inside mapData make a text of over 140000
  // characters, with nesting far beyond the limit of 64.
  const std::string deep =
      R"({"mapData":[)" + std::string(70000, '[') + std::string(70000, ']') + "]}";
  fs::create_directories(work / "data");
  // Dump turns the table into one quoted JSON string. The save file itself therefore stays shallow
  // and loads normally; the depth is met only when the string is parsed as a table.
  std::ofstream(work / "data" / "prefs.json")
      << R"({"version":1,"values":{"MyRecords":{"type":"string","value":)"
      << engine::json_detail::Dump(engine::JsonValue(deep))
      << R"(},"nickname":{"type":"string","value":"Bob"},"Other":{"type":"int","value":7}}})";
  // Opens the program's data folder in the test's own process, runs the checks and goes back to
  // memory-only prefs, so that the test does not keep the folder open while the next command uses
  // it.
  const auto saved = [&](const std::function<void()>& check) {
    engine::Prefs::Open(work / "data");
    check();
    engine::Prefs::UseMemoryOnly();
  };
  const std::string warning =
      "MyRecords is not a records table (nested deeper than 64 levels); starting with no records";
  const auto count = [](const std::string& text, const std::string& part) {
    int n = 0;
    // Moves on by one character after each match, so no occurrence is skipped.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };

  // The menu only reads the table: it stays as it was.
  const Outcome menu = Start("menu --seed 1 --data-dir data --verbose </dev/null");
  EXPECT_EQ(menu.exitCode, 0) << menu.err.substr(0, 400);
  EXPECT_EQ(count(menu.err, warning), 1) << menu.err.substr(0, 400);
  // The table alone has over 140000 characters, so printing even a small part of it would break
  // this limit.
  EXPECT_LT(menu.err.size(), 4000u) << "the table is not printed back";
  saved([&] {
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both long texts on failure.
    EXPECT_TRUE(engine::Prefs::GetString("MyRecords") == deep) << "kept byte for byte";
    EXPECT_EQ(engine::Prefs::GetString("nickname"), "Bob");
    EXPECT_EQ(engine::Prefs::GetInt("Other"), 7);
  });

  // A race the player finishes writes its best time over it.
  const Outcome race = Start(std::string(kShortRace) + " --data-dir data --verbose");
  EXPECT_EQ(race.exitCode, 0) << race.err.substr(0, 400);
  // The menu left the bad table in place, so the race meets it again and must warn once more,
  // again only once.
  EXPECT_EQ(count(race.err, warning), 1) << race.err.substr(0, 400);
  EXPECT_NE(race.out.find("runners: Bob (you)"), std::string::npos);
  saved([&] {
    // Parsing succeeds only if the deep table was replaced by a proper one. Map 2 on the command
    // line is map id 1 in the table.
    const auto table = engine::FromJson<LevelRecordData>(engine::Prefs::GetString("MyRecords"));
    // A failed ASSERT_TRUE leaves this lambda only, so the prefs still go back to memory
    // afterwards.
    ASSERT_TRUE(table);
    EXPECT_GT(table->GetBestTime(1), 0);
    EXPECT_EQ(engine::Prefs::GetString("nickname"), "Bob");
    EXPECT_EQ(engine::Prefs::GetInt("Other"), 7);
  });
}

TEST_F(CommandLine, TheRaceAsksTheRemoteAdvertSwitchOnceAndRemembersItsAnswer) {
  // No address: adverts on for the launch, but nothing is remembered.
  const Outcome unset = Start(std::string(kShortRace) + " --data-dir data");
  ASSERT_EQ(unset.exitCode, 0) << unset.err;
  // Had this launch stored an answer, the next one would find it and never ask the server.
  EXPECT_EQ(ReadFile(work / "data" / "prefs.json").find("CHECKED_STs"), std::string::npos);

  // Lives through both runs below, so its request count adds up over them.
  LoopbackHttpServer server(LoopbackHttpServer::Reply{200, "true"});
  ASSERT_TRUE(server.Ok());
  const std::string env = "RR_ADS_STATE_URL='" + server.Url() + "'";
  const Outcome first = Start(std::string(kShortRace) + " --data-dir data", env);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_NE(server.LastRequestLine().find("GET /ads-state.txt"), std::string::npos);
  // The key is in the file by the time the program exits, which is how the next launch can know
  // the answer.
  EXPECT_NE(ReadFile(work / "data" / "prefs.json").find("\"CHECKED_STs\""), std::string::npos);

  const Outcome second = Start(std::string(kShortRace) + " --data-dir data", env);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // The server is still up and its address is given again, so a count that stays at 1 shows that
  // the saved answer was used.
  EXPECT_EQ(server.Requests(), 1) << "a passed switch is not asked again";
}

}  // namespace
