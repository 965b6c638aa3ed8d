// `runner-race jump-paths` as a level designer runs it: every demo map's paths written as JSON
// and drawn as a side view whose lines are those paths, the spot simulations, and the options
// and files it refuses.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/design/JumpPaths.h"
#include "content/maps/DemoMaps.h"
#include "content/runs/CommandProcess.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "race/PolePlatform.h"
#include "race/Rope.h"
#include "race/SlidePlatform.h"
#include "race/SwingRotate.h"
#include "race/Trampoline.h"

namespace {

namespace fs = std::filesystem;
using command_process::FreshWorkFolder;
using command_process::Outcome;
using command_process::ReadFile;
using command_process::RunProgram;

struct JumpPathsCommand : ::testing::Test {
  fs::path work;

  void SetUp() override { work = FreshWorkFolder("jump-paths"); }

  Outcome Run(const std::string& args) const { return RunProgram(work, "jump-paths " + args); }
};

// How many paths of each kind a map must give: three per trampoline, one per slide, swing, rope
// and pole.
std::map<std::string, int> ExpectedKinds(int mapId) {
  engine::Scene scene;
  engine::GameObject* root = scene.Instantiate(*content::BuildDemoMap(mapId));
  std::map<std::string, int> n;
  n["trampoline"] = 3 * static_cast<int>(root->GetComponentsInChildren<Trampoline>(true).size());
  n["slide"] = static_cast<int>(root->GetComponentsInChildren<SlidePlatform>(true).size());
  n["swing"] = static_cast<int>(root->GetComponentsInChildren<SwingRotate>(true).size());
  n["rope"] = 0;
  for (const Rope* r : root->GetComponentsInChildren<Rope>(true)) n["rope"] += !r->GetParentRope();
  n["pole"] = static_cast<int>(root->GetComponentsInChildren<PolePlatform>(true).size());
  return n;
}

std::vector<std::pair<float, float>> PolylinePoints(const char* text) {
  std::vector<std::pair<float, float>> out;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) {
    const size_t comma = pair.find(',');
    out.emplace_back(std::stof(pair.substr(0, comma)), std::stof(pair.substr(comma + 1)));
  }
  return out;
}

TEST_F(JumpPathsCommand, EveryDemoMapGivesOneLandedPathPerObjectAndASideViewOfThem) {
  for (const content::DemoMapInfo& map : content::DemoMaps()) {
    SCOPED_TRACE(map.name);
    const Outcome run = Run("--map " + std::to_string(map.id) + " --svg side.svg");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("wall time"), std::string::npos);
    EXPECT_NE(run.out.find("(zipline): full ride"), std::string::npos);
    EXPECT_EQ(run.out.find("step limit"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("no start point"), std::string::npos) << run.out;

    const fs::path file = work / content::DefaultJumpPathsFile(map.id);
    std::string error;
    const engine::JsonValue json = engine::json_detail::Parse(ReadFile(file), &error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(json["map"].get<int>(), map.id);
    EXPECT_EQ(json["name"].get<std::string>(), map.name);
    EXPECT_FLOAT_EQ(json["fixedStep"].get<float>(), 0.02f);

    std::map<std::string, int> kinds;
    std::vector<std::string> edges;
    for (const engine::JsonValue& p : json["paths"]) {
      const std::string kind = p["kind"].get<std::string>();
      ++kinds[kind];
      EXPECT_TRUE(p["landed"].get<bool>()) << p["object"].get<std::string>() << " " << kind;
      EXPECT_GT(p["points"].size(), 5u);
      EXPECT_GT(p["time"].get<float>(), 0);
      EXPECT_EQ(p.contains("edge"), kind == "trampoline");
      if (kind == "trampoline") edges.push_back(p["edge"].get<std::string>());
      // A line per path on the command's output, naming where it landed.
      const std::string line = p["object"].get<std::string>() + " (" + kind;
      EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(kinds, ExpectedKinds(map.id));
    ASSERT_EQ(edges.size() % 3, 0u);
    for (size_t i = 0; i < edges.size(); i += 3)
      EXPECT_EQ(edges[i] + edges[i + 1] + edges[i + 2], "middlerightleft");

    // The picture parses, and its lines are the file's paths, in order.
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_file((work / "side.svg").c_str()));
    const pugi::xpath_node_set lines = svg.select_nodes("//g[@class='path']/polyline");
    ASSERT_EQ(lines.size(), json["paths"].size());
    EXPECT_FALSE(svg.select_nodes("//rect[@class='solid']").empty());
    EXPECT_FALSE(svg.select_nodes("//rect[@class='device']").empty());
    EXPECT_FALSE(svg.select_nodes("//rect[@class='zone'][@stroke-dasharray]").empty());
    EXPECT_EQ(svg.select_nodes("//g[@class='path']/path[@class='landed']").size(), lines.size());
    size_t i = 0;
    for (const engine::JsonValue& p : json["paths"]) {
      const auto drawn = PolylinePoints(lines[i++].node().attribute("points").value());
      ASSERT_EQ(drawn.size(), p["points"].size());
      for (size_t k = 0; k < drawn.size(); ++k) {
        EXPECT_NEAR(drawn[k].first, p["points"][k][0].get<float>(), 1e-3f);
        EXPECT_NEAR(drawn[k].second, p["points"][k][1].get<float>(), 1e-3f);
      }
    }
  }
}

TEST(JumpPathsRun, FromASpotJumpsDoubleJumpsClimbsAndWallClimbsEitherWay) {
  engine::LogCapture log;
  engine::Log::SetEchoToStderr(false);
  // The first map's start: a floor from x = 0 with the back wall at x = -5..-4.
  content::JumpPathsOptions options;
  options.mapId = 1;
  options.from = engine::Vector2{2, 3};
  std::vector<std::string> lines;
  content::JumpPathsResult r =
      content::RunJumpPaths(options, [&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(r.ran);
  std::map<std::string, const content::JumpPath*> spot;
  for (const content::JumpPath& p : r.paths)
    if (p.object == "spot") spot[p.kind] = &p;
  ASSERT_EQ(spot.size(), 4u);
  const content::JumpPath& jump = *spot["jump"];
  // Snapped onto the floor below the spot, then off to the right.
  EXPECT_NEAR(jump.start.x, 2, 1e-4f);
  EXPECT_NEAR(jump.start.y, 1, 0.05f);
  EXPECT_GT(jump.points.back().x, 6);
  // The double jump continues the jump's own path from its middle.
  const content::JumpPath& second = *spot["double jump"];
  EXPECT_EQ(second.points.front(), jump.points.front());
  EXPECT_GT(second.points.back().x, jump.points.back().x);
  for (const auto& [kind, p] : spot) EXPECT_TRUE(p->landed) << kind;
  EXPECT_NE(std::find(lines.begin(), lines.end(), content::DescribePath(second)), lines.end());

  EXPECT_NE(content::DescribePath(jump).find(", lands at ("), std::string::npos);

  // Leftwards the back wall stops the jump, told as a wall stop; the wall climb comes back off
  // it and lands.
  options.direction = SimulationDirection::left;
  lines.clear();
  r = content::RunJumpPaths(options, [&](const std::string& l) { lines.push_back(l); });
  for (const content::JumpPath& p : r.paths) {
    if (p.object != "spot") continue;
    SCOPED_TRACE(p.kind);
    EXPECT_LT(p.points[1].x, p.points[0].x);
    const std::string told = content::DescribePath(p);
    EXPECT_NE(std::find(lines.begin(), lines.end(), told), lines.end());
    if (p.kind == "jump") {
      EXPECT_GT(p.points.back().x, -4.0f);
      EXPECT_TRUE(p.atWall);
      EXPECT_NE(told.find(", stops at a wall at ("), std::string::npos) << told;
      EXPECT_EQ(told.find("lands at"), std::string::npos) << told;
    }
    if (p.kind == "wall climb") {
      EXPECT_FALSE(p.atWall);
      EXPECT_NE(told.find(", lands at ("), std::string::npos) << told;
    }
  }
  engine::Log::SetEchoToStderr(true);
}

// The demo maps' pads are flat: from the edges the runner flies the middle path, shifted.
TEST(JumpPathsRun, OnEveryDemoMapATrampolinesEdgePathsAreItsMiddlePathShifted) {
  engine::LogCapture log;
  engine::Log::SetEchoToStderr(false);
  for (const content::DemoMapInfo& map : content::DemoMaps()) {
    SCOPED_TRACE(map.name);
    content::JumpPathsOptions options;
    options.mapId = map.id;
    const content::JumpPathsResult r = content::RunJumpPaths(options);
    ASSERT_TRUE(r.ran);
    int pads = 0;
    for (size_t i = 0; i < r.paths.size(); ++i) {
      if (r.paths[i].kind != "trampoline" || r.paths[i].edge != "middle") continue;
      ++pads;
      ASSERT_LT(i + 2, r.paths.size());
      const content::JumpPath& middle = r.paths[i];
      for (const content::JumpPath* edge : {&r.paths[i + 1], &r.paths[i + 2]}) {
        SCOPED_TRACE(middle.object + " " + edge->edge);
        ASSERT_EQ(edge->points.size(), middle.points.size());
        const engine::Vector3 shift = edge->start - middle.start;
        EXPECT_GT(std::fabs(shift.x), 0.1f);
        for (size_t k = 0; k < middle.points.size(); ++k) {
          EXPECT_NEAR(edge->points[k].x - middle.points[k].x, shift.x, 1e-3f) << k;
          EXPECT_NEAR(edge->points[k].y, middle.points[k].y, 1e-3f) << k;
        }
      }
    }
    EXPECT_GT(pads, 0);
  }
  engine::Log::SetEchoToStderr(true);
}

// A double jump at the whole of the jump's length starts where the jump ended.
TEST(JumpPathsRun, ADoubleJumpAtRangeOneStartsAtTheJumpsLastPoint) {
  engine::LogCapture log;
  engine::Log::SetEchoToStderr(false);
  for (const content::DemoMapInfo& map : content::DemoMaps()) {
    for (SimulationDirection direction : {SimulationDirection::right, SimulationDirection::left}) {
      SCOPED_TRACE(map.name + (direction == SimulationDirection::right ? " right" : " left"));
      content::JumpPathsOptions options;
      options.mapId = map.id;
      options.from = engine::Vector2{2, 3};
      options.direction = direction;
      options.doubleJumpRange = 1;
      log.Clear();
      const content::JumpPathsResult r = content::RunJumpPaths(options);
      ASSERT_TRUE(r.ran);
      const content::JumpPath *jump = nullptr, *second = nullptr;
      for (const content::JumpPath& p : r.paths) {
        if (p.object == "spot" && p.kind == "jump") jump = &p;
        if (p.object == "spot" && p.kind == "double jump") second = &p;
      }
      ASSERT_TRUE(jump && second);
      EXPECT_FALSE(second->noStart);
      EXPECT_EQ(log.Count("Double Jump Failed"), 0);
      ASSERT_FALSE(jump->points.empty());
      // The jump's path up to its last segment, then the double jump from the jump's end.
      const size_t kept = jump->points.size() - 1;
      ASSERT_GT(second->points.size(), kept);
      for (size_t k = 0; k < kept; ++k) EXPECT_EQ(second->points[k], jump->points[k]) << k;
      EXPECT_NEAR(engine::Vector3::Distance(second->points[kept], jump->points.back()), 0, 1e-4f);
    }
  }
  engine::Log::SetEchoToStderr(true);
}

// Spots at the far ends of the float range: the picture's size, view box and every coordinate
// are finite numbers, and the spot's paths are drawn at its edge.
TEST_F(JumpPathsCommand, SpotsFarOutStillGiveAPictureOfFiniteNumbers) {
  for (const char* spot : {"3.4e38,-3.4e38", "-3.4028235e38,3.4028235e38"}) {
    SCOPED_TRACE(spot);
    const Outcome run = Run(std::string("--map 1 --svg side.svg --from ") + spot);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_file((work / "side.svg").c_str()));
    const pugi::xml_node root = svg.child("svg");
    const double width = root.attribute("width").as_double();
    const double height = root.attribute("height").as_double();
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_LT(width, 1e6);
    EXPECT_LT(height, 1e6);
    EXPECT_EQ(std::string(root.attribute("viewBox").value()),
              "0 0 " + std::string(root.attribute("width").value()) + " " +
                  root.attribute("height").value());
    // Every figure of every attribute but the colours.
    int figures = 0;
    for (const pugi::xpath_node& n : svg.select_nodes("//*")) {
      for (const pugi::xml_attribute& a : n.node().attributes()) {
        const std::string value = a.value();
        if (value.rfind('#', 0) == 0) continue;
        EXPECT_EQ(value.find("inf"), std::string::npos) << a.name() << "=" << value.substr(0, 80);
        EXPECT_EQ(value.find("nan"), std::string::npos) << a.name() << "=" << value.substr(0, 80);
        for (size_t i = 0; i < value.size();) {
          if (!std::isdigit(static_cast<unsigned char>(value[i]))) {
            ++i;
            continue;
          }
          size_t used = 0;
          const double v = std::stod(value.substr(i), &used);
          ++figures;
          EXPECT_LE(std::fabs(v), 1e6) << a.name() << "=" << value.substr(0, 80);
          i += used;
        }
      }
    }
    EXPECT_GT(figures, 100);
    const pugi::xpath_node_set spots =
        svg.select_nodes("//g[@class='path'][@data-object='spot']/polyline");
    ASSERT_EQ(spots.size(), 4u);
    const auto drawn = PolylinePoints(spots[0].node().attribute("points").value());
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(std::fabs(drawn[0].first), 10000.0f) << "at the picture's edge";
  }
}

TEST_F(JumpPathsCommand, BadOptionsExitWithTwo) {
  for (const char* args : {"", "--map 0", "--map 99", "--map x", "--map 1 --from 3",
                           "--map 1 --from a,b", "--map 1 --from 1,2,3", "--map 1 --direction up",
                           "--map 1 --double-jump-range 2", "--map 1 --out ''", "--map 1 --nope"}) {
    SCOPED_TRACE(args);
    const Outcome run = Run(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(run.err.empty());
    EXPECT_FALSE(fs::exists(work / "jump-paths-1.json"));
  }
  EXPECT_EQ(Run("--help").exitCode, 0);
}

TEST_F(JumpPathsCommand, AFileThatCannotBeWrittenExitsWithOneAndSaysWhy) {
  // An old file in the way is replaced whole, with nothing left beside it.
  std::ofstream(work / "paths.json") << "old";
  Outcome run = Run("--map 1 --out paths.json --svg missing/side.svg");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("missing/side.svg"), std::string::npos) << run.err;
  EXPECT_NE(ReadFile(work / "paths.json").find("\"paths\""), std::string::npos);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(work))
    files += entry.path().extension() != ".txt";
  EXPECT_EQ(files, 1);

  fs::create_directories(work / "folder.json");
  run = Run("--map 1 --out folder.json");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("cannot write paths folder.json"), std::string::npos) << run.err;
}

// Where the files go: a regular file is replaced whole, a stream (FIFO, device node, a link to
// one) is written in place and stays what it was, and one file named twice is refused.
TEST_F(JumpPathsCommand, OutputPathsOfEveryKind) {
  // A FIFO: a reader takes the paths as they are written.
  ASSERT_EQ(::mkfifo((work / "pipe").c_str(), 0600), 0);
  // Opened without waiting for a writer, and read until the writer is done: a run that never
  // writes into the FIFO leaves it empty instead of hanging the test.
  const int pipe = ::open((work / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(pipe, 0);
  auto reader = std::async(std::launch::async, [pipe] {
    std::string text;
    char buffer[4096];
    for (int idle = 0; idle < 6000;) {  // 60 s without a byte ends the wait
      const ssize_t n = ::read(pipe, buffer, sizeof buffer);
      if (n > 0) {
        text.append(buffer, static_cast<size_t>(n));
        idle = 0;
        continue;
      }
      if (n == 0 && !text.empty()) break;  // the writer closed it
      ++idle;                              // no writer yet, or nothing written yet
      ::usleep(10000);
    }
    ::close(pipe);
    return text;
  });
  fs::create_symlink("/dev/null", work / "null-link");
  Outcome run = Run("--map 1 --out pipe --svg null-link");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(reader.get().find("\"paths\""), std::string::npos);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(work / "pipe")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(work / "null-link")));
  EXPECT_TRUE(fs::is_character_file(fs::status("/dev/null")));

  // A link to a regular file stays a link: the file it names is replaced.
  std::ofstream(work / "real.json") << "old";
  fs::create_symlink("real.json", work / "linked.json");
  run = Run("--map 1 --out linked.json --svg /dev/null");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(work / "linked.json")));
  EXPECT_NE(ReadFile(work / "real.json").find("\"paths\""), std::string::npos);

  // What cannot be written exits with 1 and names the file.
  fs::create_directories(work / "locked");
  fs::permissions(work / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  // The superuser writes into any folder of its own; a system one refuses it too.
  const std::string locked = ::geteuid() == 0 ? "/sys" : (work / "locked").string();
  run = Run("--map 1 --out " + locked + "/paths.json");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("cannot write paths " + locked + "/paths.json: cannot create a file in"),
            std::string::npos)
      << run.err;
  fs::permissions(work / "locked", fs::perms::owner_all);

  // One file named twice would keep only the side view: refused before anything runs.
  for (const char* args : {"--out same --svg same", "--out ./same --svg same",
                           "--out linked.json --svg real.json", "--svg jump-paths-1.json"}) {
    SCOPED_TRACE(args);
    run = Run(std::string("--map 1 ") + args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--out and --svg name one file"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_FALSE(fs::exists(work / "same"));
  EXPECT_FALSE(fs::exists(work / "jump-paths-1.json"));
}

}  // namespace
