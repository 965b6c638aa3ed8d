// Whole races of the built `runner-race race` command against their recorded stdout, byte for
// byte: a change anywhere in the simulation that moves a single racer shows up here.
//
// A change that is meant to alter race results rewrites the files with
//   RR_UPDATE_GOLDEN=1 ctest --test-dir build -R GoldenRace
// and says why in its commit message.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct GoldenCase {
  const char* name;  // the golden file is golden/<name>.txt
  const char* args;  // after `race`; every case gets a fresh --data-dir of its own
  int exitCode;
};

const GoldenCase kCases[] = {
    {"seed12-defaults-map1", "--seed 12 --map 1", 0},
    {"seed7-fixedLap-8-map2", "--seed 7 --mode fixedLap --racers 8 --map 2", 0},
    {"seed41-battleRoyale-1-map2", "--seed 41 --mode battleRoyale --racers 1 --map 2", 0},
    {"seed99-battleRoyale-16-map3", "--seed 99 --mode battleRoyale --racers 16 --map 3", 0},
    {"seed2024-fixedLap-30-map3", "--seed 2024 --mode fixedLap --racers 30 --map 3", 0},
    {"seed5-battleRoyale-30-map3", "--seed 5 --mode battleRoyale --racers 30 --map 3", 0},
    {"seed3-fixedLap-4-map1-taps",
     "--seed 3 --mode fixedLap --racers 4 --map 1 --taps 0.8,2.5,4,6.5,9 --max-seconds 120", 1},
    {"seed8-fixedLap-6-map2-timeout",
     "--seed 8 --mode fixedLap --racers 6 --map 2 --max-seconds 30", 1},
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.name;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct GoldenRace : ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRace, StdoutMatchesTheRecordedRace) {
  const GoldenCase& c = GetParam();
  // The data folder is relative to a clean working folder, so the printed path is the same on
  // every machine.
  const fs::path work = fs::path(RR_GOLDEN_WORK_DIR) / c.name;
  fs::remove_all(work);
  fs::create_directories(work);
  const std::string command = "cd '" + work.string() + "' && '" RR_RUNNER_RACE "' race " + c.args +
                              " --data-dir data 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr) << command;
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << command;
  EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << command;

  const fs::path golden = fs::path(RR_GOLDEN_DIR) / (std::string(c.name) + ".txt");
  const char* update = std::getenv("RR_UPDATE_GOLDEN");
  if (update && *update && std::string(update) != "0") {
    std::ofstream(golden, std::ios::binary) << out;
    GTEST_SKIP() << "rewrote " << golden;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; RR_UPDATE_GOLDEN=1 records it";
  const std::string expected = ReadFile(golden);
  if (out == expected) return;
  // Name the first line that differs rather than dumping two whole races.
  std::istringstream a(expected), b(out);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB) break;
    if (!moreA || !moreB || la != lb) {
      FAIL() << c.name << " differs from " << golden << " at line " << line
             << ":\n  recorded: " << (moreA ? la : "<end>")
             << "\n  now:      " << (moreB ? lb : "<end>");
    }
  }
  FAIL() << c.name << " differs from " << golden << " in line endings";
}

INSTANTIATE_TEST_SUITE_P(Races, GoldenRace, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
