// Pictures of real races, drawn offscreen the way `race --screenshot` draws them, and the command
// lines run with and without a window. Pixels are compared by colour distance in regions.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowView.h"
#include "content/maps/DemoMaps.h"
#include "content/maps/DeviceLook.h"
#include "content/runs/RaceRun.h"
#include "content/scene/RaceLook.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"
#include "engine/window/LeakChecks.h"
#include "engine/window/Window.h"
#include "game/CoinManager.h"
#include "game/CoinTemplate.h"
#include "game/GameManager.h"
#include "game/RankingListTemplate.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::window::Picture;

constexpr uint32_t kSeed = 12;
constexpr int kWidth = 1280, kHeight = 720;

Color PixelColor(const Picture& p, int x, int y) {
  const uint32_t v = p.At(x, y);
  return {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, 1};
}

float Distance(Color a, Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// Lit faces keep their hue: the colour seen divided by its red matches the colour's.
bool SameHue(Color seen, Color want) {
  if (seen.r < 0.3f) return false;
  return std::fabs(seen.g / seen.r - want.g / want.r) < 0.12f &&
         std::fabs(seen.b / seen.r - want.b / want.r) < 0.12f;
}

fs::path WorkDir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("rr-pictures-" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A device's look on the picture: where the middle of its face towards the camera lands, and the
// colour it is drawn in.
struct DeviceSample {
  std::string kind;
  int x = 0, y = 0;  // pixels, origin top-left as the picture's
  Color color;
};

// Watches a race through the hidden window and notes, at each frame, where the player's runner
// is on screen and whether another runner is close enough to cover it; at the shot, where the
// devices' looks are.
class WatchingView : public WindowRaceView {
 public:
  using WindowRaceView::WindowRaceView;

  void Attach(engine::Scene& scene, const content::RaceScene& race) override {
    WindowRaceView::Attach(scene, race);
    race_ = &race;
  }
  bool AfterFrame(int frame, bool raceOver) override {
    const Controller* player = race_->Player();
    GameManager* director = race_->director;
    bool alone = player->isGamePlaying;
    const engine::Vector3 at = player->GetTransform().Position();
    for (const Controller* other : director->GetActivePlayers())
      if (other != player && (other->GetTransform().Position() - at).Magnitude() < kCoverDistance)
        alone = false;
    if (alone && !aloneFrame && frame > kEarliest) aloneFrame = frame;
    const engine::Camera* camera = engine::Camera::Main();
    // The countdown's words and the coins the camera sees, as this frame is drawn.
    const engine::RenderFrame seen =
        engine::BuildRenderFrame(*engine::Scene::Current(), *camera, content::RaceLook(*race_));
    std::vector<engine::RenderText> words;
    for (const engine::RenderText& t : seen.texts)
      if (t.text == "3" || t.text == "2" || t.text == "1" || t.text == "GO") words.push_back(t);
    for (const engine::RenderText& t : words) wordFrames.try_emplace(t.text, frame);
    std::vector<engine::Vector3> coins;
    if (const CoinManager* manager = CoinManager::instance.Get())
      for (const Coin* coin : manager->activeCoins) {
        const engine::Vector3 at = coin->goldTransform->Position();
        const engine::Vector3 p = camera->WorldToScreenPoint(at);
        // A coin the level's solids hide from the camera is left out.
        const bool hidden = engine::Physics::Linecast(camera->GetTransform().Position(), at,
                                                      1u << content::kGroundLayer);
        if (!hidden && p.z > 0 && p.x > 20 && p.x < kWidth - 20 && p.y > 20 && p.y < kHeight - 20)
          coins.push_back(p);
      }
    if (coins.size() >= kCoinsInView && !coinsFrame && frame > kEarliest) coinsFrame = frame;
    if (frame == shotFrame) {
      shotWords = words;
      shotCoins = coins;
      playerOnScreen = camera->WorldToScreenPoint(at);
      shotPlayerRank = player->GetPlayerRank();
      playerTop = camera->WorldToScreenPoint(at + engine::Vector3(0, 0.5f, 0));
      // The sky is the theme's background plane, else the camera's background.
      const engine::RenderFrame f =
          engine::BuildRenderFrame(*engine::Scene::Current(), *camera, content::RaceLook(*race_));
      cameraBackground = skyTop = skyBottom = f.background;
      light = f.light.color * f.light.intensity;
      SampleDevices(f, *camera);
      for (const engine::RenderItem& item : f.items)
        if (item.object->Name().starts_with("bgPlane")) {
          skyTop = item.color;
          skyBottom = item.gradientBottom.value_or(item.color);
        }
    }
    return WindowRaceView::AfterFrame(frame, raceOver);
  }

  // Looks seen whole and big enough to sample, away from the runners (their capsules and name
  // labels) and below the interface's texts at the top.
  void SampleDevices(const engine::RenderFrame& f, const engine::Camera& camera) {
    constexpr float kMinPixels = 4, kEdge = 10, kTextBand = 200;
    for (const engine::RenderItem& item : f.items) {
      const content::DeviceLookStyle* style = nullptr;
      for (const content::DeviceLookStyle& s : content::DeviceLookStyles())
        if (!item.wireframe && item.color == s.color) style = &s;
      if (!style) continue;
      const auto screen = [&](engine::Vector3 local) {
        return camera.WorldToScreenPoint(item.world.MultiplyPoint(local));
      };
      const engine::Vector3 face = item.world.MultiplyPoint({0, 0, -0.5f});
      const engine::Vector3 at = screen({0, 0, -0.5f});
      const float wide = std::fabs(screen({0.5f, 0, -0.5f}).x - screen({-0.5f, 0, -0.5f}).x);
      const float tall = std::fabs(screen({0, 0.5f, -0.5f}).y - screen({0, -0.5f, -0.5f}).y);
      bool clear = wide >= kMinPixels && tall >= kMinPixels && at.x > kEdge &&
                   at.x < kWidth - kEdge && at.y > kEdge && kHeight - at.y > kTextBand;
      for (const Controller* racer : race_->racers) {
        const engine::Vector3 r = racer->GetTransform().Position();
        clear = clear && std::hypot(r.x - face.x, r.y - face.y) > kCoverDistance;
      }
      if (clear)
        devices.push_back({std::string(style->name), static_cast<int>(at.x),
                           kHeight - 1 - static_cast<int>(at.y), item.color});
    }
  }

  static constexpr float kCoverDistance = 2.0f;  // units: two capsule widths
  static constexpr int kEarliest = 350;          // frames: the race runs by then
  static constexpr size_t kCoinsInView = 6;
  int shotFrame = -1;
  std::optional<int> aloneFrame;
  std::map<std::string, int> wordFrames;  // the first frame each countdown word showed
  std::optional<int> coinsFrame;          // the first running with kCoinsInView in the view
  std::vector<engine::RenderText> shotWords;
  std::vector<engine::Vector3> shotCoins;  // screen points, pixels from the bottom-left
  engine::Vector3 playerOnScreen, playerTop;
  int shotPlayerRank = 0;
  Color skyTop, skyBottom;  // a gradient, or one colour twice
  Color cameraBackground;
  Color light;  // the sun's colour times its intensity
  std::vector<DeviceSample> devices;

 private:
  const content::RaceScene* race_ = nullptr;
};

class RacePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
  }
  void TearDown() override {
    engine::Log::SetEchoToStderr(true);
    engine::Screen::Reset();
  }

  // One seeded race watched through a hidden window, with its picture.
  std::unique_ptr<WatchingView> Watch(const ScreenshotArgs& shot, int mapId = 0, int season = 1) {
    std::string error;
    auto viewer =
        engine::window::Viewer::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
    EXPECT_NE(viewer, nullptr) << error;
    if (!viewer) return nullptr;
    auto view = std::make_unique<WatchingView>(std::move(viewer), shot);
    view->shotFrame = shot.frame;
    content::RaceOptions options;
    options.seed = kSeed;
    options.mapId = mapId;
    options.view = view.get();
    engine::Prefs::UseMemoryOnly();
    engine::Prefs::SetInt("CurrentSeason", season);  // the third opens with a bonus level
    EXPECT_TRUE(content::RunRace(options).finished);
    return view;
  }
};

TEST_F(RacePictureTest, ThePlayersCapsuleShowsInItsColourAndTheSkyInTheBackgroundColour) {
  // A first run finds a mid-race frame where no other runner covers the player's.
  const fs::path dir = WorkDir("capsule");
  const auto scout = Watch(ScreenshotArgs{(dir / "first.png").string(), 1});
  ASSERT_TRUE(scout && scout->aloneFrame);
  const fs::path file = dir / "shot.png";
  const auto view = Watch(ScreenshotArgs{file.string(), *scout->aloneFrame});
  ASSERT_TRUE(view && view->PictureWritten());

  Picture p;
  std::string error;
  ASSERT_TRUE(engine::window::ReadPng(file.string(), p, error)) << error;
  ASSERT_EQ(p.width, kWidth);
  ASSERT_EQ(p.height, kHeight);
  // Around the middle of the capsule's upper half (its name label hangs below it).
  const float x = view->playerOnScreen.x;
  const float y = kHeight - (view->playerOnScreen.y + view->playerTop.y) * 0.5f;
  const float r = std::max(1.0f, (view->playerTop.y - view->playerOnScreen.y) * 0.3f);
  int matching = 0, samples = 0;
  for (float dx : {-r, 0.0f, r})
    for (float dy : {-r, 0.0f, r}) {
      ++samples;
      const Color seen = PixelColor(p, static_cast<int>(x + dx), static_cast<int>(y + dy));
      if (SameHue(seen, content::kPlayerColor)) ++matching;
    }
  EXPECT_GE(matching, samples - 2) << "at " << x << ", " << y;
  // The top of the picture, far above the track, is sky: a colour of the background plane's
  // gradient, or the camera's background beyond the plane's edge.
  const auto onSky = [&](Color c) {
    float best = Distance(c, view->cameraBackground);
    for (int i = 0; i <= 100; ++i)
      best = std::min(best, Distance(c, Color::Lerp(view->skyBottom, view->skyTop, i / 100.0f)));
    return best;
  };
  for (int sy = 10; sy < 40; sy += 5)
    for (int sx = 400; sx < 880; sx += 40)
      ASSERT_LT(onSky(PixelColor(p, sx, sy)), 0.03f) << sx << ", " << sy;
}

TEST_F(RacePictureTest, DevicesShowInTheColourOfTheirKindWhereTheirLooksAre) {
  // On the first map, past the swing: the hill's trampoline, its slide and the rope lie in view.
  constexpr int kShotFrame = 1100;
  const fs::path file = WorkDir("devices") / "shot.png";
  const auto view = Watch(ScreenshotArgs{file.string(), kShotFrame}, 1);
  ASSERT_TRUE(view && view->PictureWritten());
  Picture p;
  std::string error;
  ASSERT_TRUE(engine::window::ReadPng(file.string(), p, error)) << error;

  // Lit or in shade, a face keeps its colour's proportions.
  std::set<std::string> seen;
  for (const DeviceSample& d : view->devices) {
    const Color want = d.color * view->light;
    const Color got = PixelColor(p, d.x, d.y);
    const float k = (got.r + got.g + got.b) / std::max(0.01f, want.r + want.g + want.b);
    const bool same = k > 0.45f && k < 1.05f && std::fabs(got.r - want.r * k) < 0.05f &&
                      std::fabs(got.g - want.g * k) < 0.05f &&
                      std::fabs(got.b - want.b * k) < 0.05f;
    EXPECT_TRUE(same) << d.kind << " at " << d.x << ", " << d.y << ": " << got.r << " " << got.g
                      << " " << got.b;
    if (same) seen.insert(d.kind);
  }
  EXPECT_GE(seen.size(), 3u) << "devices in view: " << view->devices.size();
}

// Pixels of the rectangle (top-left origin) within `tolerance` of `c`.
int PixelsLike(const Picture& p, int x0, int y0, int x1, int y1, Color c, float tolerance) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x)
      if (Distance(PixelColor(p, x, y), c) < tolerance) ++n;
  return n;
}

TEST_F(RacePictureTest, TheCountdownsWordsShowLargeInTheRaceCamerasView) {
  const fs::path dir = WorkDir("countdown");
  const auto scout = Watch(ScreenshotArgs{(dir / "first.png").string(), 1});
  ASSERT_TRUE(scout && scout->wordFrames.contains("2") && scout->wordFrames.contains("GO"));
  // White pixels in the middle of the view, where a glyph as high as the words' size stands,
  // halfway through "2" and once the race runs.
  int box = 0;
  const auto shoot = [&](int frame, int& white) {
    const fs::path file = dir / ("shot" + std::to_string(frame) + ".png");
    auto view = Watch(ScreenshotArgs{file.string(), frame});
    Picture p;
    std::string error;
    EXPECT_TRUE(view && view->PictureWritten() && engine::window::ReadPng(file.string(), p, error))
        << error;
    const float size = kHeight * 0.35f;
    const int x0 = static_cast<int>(kWidth / 2 - size * 0.4f), x1 = kWidth - x0;
    const int y0 = static_cast<int>(kHeight / 2 - size * 0.5f), y1 = kHeight - y0;
    white = p.width ? PixelsLike(p, x0, y0, x1, y1, Color::White(), 0.15f) : 0;
    box = (x1 - x0) * (y1 - y0);
    return view;
  };
  int during = 0, after = 0;
  const auto two = shoot(scout->wordFrames.at("2") + 25, during);
  const auto running = shoot(scout->wordFrames.at("GO") + 60, after);
  ASSERT_TRUE(two && running);
  ASSERT_EQ(two->shotWords.size(), 1u);
  const engine::RenderText& t = two->shotWords.front();
  EXPECT_EQ(t.text, "2");
  EXPECT_NEAR(t.screen.x, kWidth / 2, kWidth * 0.1f);
  EXPECT_NEAR(t.screen.y, kHeight / 2, kHeight * 0.15f);
  EXPECT_TRUE(running->shotWords.empty());
  // The strokes of the word: far more white than the runners' labels there make without it.
  EXPECT_GT(during, 3000);
  EXPECT_GT(during, 3 * after);
  EXPECT_LT(during, box / 2) << "the words alone, with no box of their own";
}

TEST_F(RacePictureTest, TheBonusLevelsCoinsShowGoldWhereTheyLie) {
  const fs::path dir = WorkDir("coins");
  const auto scout = Watch(ScreenshotArgs{(dir / "first.png").string(), 1}, 0, 3);
  ASSERT_TRUE(scout && scout->coinsFrame);
  const fs::path file = dir / "shot.png";
  const auto view = Watch(ScreenshotArgs{file.string(), *scout->coinsFrame}, 0, 3);
  ASSERT_TRUE(view && view->PictureWritten());
  Picture p;
  std::string error;
  ASSERT_TRUE(engine::window::ReadPng(file.string(), p, error)) << error;
  ASSERT_GE(view->shotCoins.size(), WatchingView::kCoinsInView);
  int gold = 0, looked = 0;
  for (const engine::Vector3& c : view->shotCoins) {
    // The player's runner and its name may cover the coins round it.
    if (std::fabs(c.x - view->playerOnScreen.x) < 120 &&
        std::fabs(c.y - view->playerOnScreen.y) < 60)
      continue;
    ++looked;
    const int x = static_cast<int>(c.x), y = kHeight - 1 - static_cast<int>(c.y);
    bool seen = false;  // at the centre or a pixel beside it, the disc seen edge-on included
    for (int dx : {-1, 0, 1}) seen = seen || SameHue(PixelColor(p, x + dx, y), kCoinGold);
    // Upright, facing the side camera: as high as it is across (0.7 units, some 14 pixels).
    for (int dy : {-4, 4}) {
      bool rim = false;
      for (int dx : {-1, 0, 1}) rim = rim || SameHue(PixelColor(p, x + dx, y + dy), kCoinGold);
      seen = seen && rim;
    }
    const Color c0 = PixelColor(p, x, y);
    EXPECT_TRUE(seen) << x << ", " << y << ": " << c0.r << " " << c0.g << " " << c0.b;
    gold += seen;
  }
  EXPECT_GE(looked, 3);
  EXPECT_EQ(gold, looked);
}

// --- The command line ---

struct CommandRun {
  int exitCode = -1;
  std::string out;
};

CommandRun Command(const std::string& args, const fs::path& dir) {
  fs::create_directories(dir);
  const fs::path out = dir / "out.txt";
  // Under the sanitizers the windowed runs would end with the leak report SDL and the GL driver
  // cause (exit 1), hiding the exit code under test; the leak check stays on everywhere else.
  const std::string command = std::string("LIBGL_ALWAYS_SOFTWARE=1 LSAN_OPTIONS=detect_leaks=0 '") +
                              RR_RUNNER_RACE + "' " + args + " --data-dir '" +
                              (dir / "data").string() + "' > '" + out.string() + "' 2>/dev/null";
  CommandRun r;
  const int status = std::system(command.c_str());
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out);
  std::ostringstream text;
  text << in.rdbuf();
  r.out = text.str();
  // The first line names the data folder, which differs by run.
  r.out.erase(0, r.out.find('\n') + 1);
  return r;
}

TEST(RaceWindowCommandTest, TheSameSeedAndTapsPrintTheSameLinesWithOrWithoutAWindow) {
  const std::string race = "--seed 12 --racers 3 --map 2 --taps 0.5,2,3.5,5,7,9,11";
  const fs::path work = WorkDir("commands");
  const CommandRun plain = Command("race " + race, work / "plain");
  const CommandRun shot =
      Command("race " + race + " --screenshot '" + (work / "race.png").string() + "' --frames 600",
              work / "shot");
  const CommandRun play = Command("play " + race + " --size 640x360 --screenshot '" +
                                      (work / "play.png").string() + "' --frames 600",
                                  work / "play");
  ASSERT_NE(plain.out.find("leaderboard:"), std::string::npos) << plain.out;
  EXPECT_EQ(shot.exitCode, plain.exitCode);
  EXPECT_EQ(play.exitCode, plain.exitCode);
  EXPECT_EQ(shot.out, plain.out);
  EXPECT_EQ(play.out, plain.out);

  Picture p;
  std::string error;
  ASSERT_TRUE(engine::window::ReadPng((work / "race.png").string(), p, error)) << error;
  EXPECT_EQ(p.width, 1280);
  ASSERT_TRUE(engine::window::ReadPng((work / "play.png").string(), p, error)) << error;
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 360);

  // A frame the run never reaches leaves no picture and says so.
  const CommandRun late = Command("race --seed 12 --racers 1 --max-seconds 20 --screenshot '" +
                                      (work / "late.png").string() + "' --frames 5000",
                                  work / "late");
  EXPECT_EQ(late.exitCode, 4);
  EXPECT_FALSE(fs::exists(work / "late.png"));
}

TEST_F(RacePictureTest, TheRankingRowsShowAtTheLeftWithThePlayersRowOutlined) {
  namespace l = ranking_list;
  constexpr int kShotFrame = 900;  // mid-race, all four running
  const fs::path file = WorkDir("ranking") / "shot.png";
  const auto view = Watch(ScreenshotArgs{file.string(), kShotFrame});
  ASSERT_TRUE(view && view->PictureWritten());
  ASSERT_GE(view->shotPlayerRank, 1);
  Picture p;
  std::string error;
  ASSERT_TRUE(engine::window::ReadPng(file.string(), p, error)) << error;
  // The 1920 x 1080 canvas fills the 16:9 picture: canvas units to pixels from the top-left.
  const float scale = static_cast<float>(kHeight) / 1080.0f;
  const auto px = [&](float x) { return static_cast<int>(kWidth * 0.5f + x * scale); };
  const auto py = [&](float y) { return static_cast<int>(kHeight * 0.5f - y * scale); };
  for (int rank = 1; rank <= 4; ++rank) {
    // The band along the row's top edge, above its name's letters.
    const float top =
        l::kTopRow.y - l::kRowStep * static_cast<float>(rank - 1) + 0.5f * l::kRowSize.y;
    const float left = l::kTopRow.x - 0.5f * l::kRowSize.x;
    const int x0 = px(left + 20), x1 = px(left + l::kRowSize.x - 80);
    const int y0 = py(top - 2), y1 = py(top - 8);
    const int yellow = PixelsLike(p, x0, y0, x1, y1, l::kOutlineColor, 0.1f);
    const int all = (x1 - x0) * (y1 - y0);
    if (rank == view->shotPlayerRank)
      EXPECT_GT(yellow, all * 9 / 10) << "the player's row " << rank;
    else
      EXPECT_EQ(yellow, 0) << "row " << rank;
    // A row's plate darkens what lies under it.
    if (rank != view->shotPlayerRank) {
      const Color seen = PixelColor(p, (x0 + x1) / 2, (y0 + y1) / 2);
      EXPECT_LT(seen.r + seen.g + seen.b, 1.6f) << "row " << rank;
    }
  }
}

}  // namespace
