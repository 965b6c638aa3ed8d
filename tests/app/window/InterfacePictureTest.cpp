// The race interface drawn over the scene, in real races: texts show glyphs inside their own
// rectangles, a panel's background covers the screen it fills, and a Chinese text finds the CJK
// font. Pictures come from a hidden window; pixels are compared by colour distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/interface/Interface.h"
#include "content/runs/RaceRun.h"
#include "content/scene/RaceLook.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/input/Screen.h"
#include "engine/ui/Ui.h"
#include "engine/window/CanvasView.h"
#include "engine/window/TextAtlas.h"
#include "engine/window/Viewer.h"
#include "ui/GamePlayUi.h"
#include "ui/SearchUi.h"
#include "ui/UiManagerNew.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::window::Picture;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kGlyphPixels = 30;  // a short text draws well over this many
constexpr int kInkMargin = 3;     // pixels a glyph's edge may reach beyond its box

Color PixelColor(const Picture& p, int x, int y) {
  const uint32_t v = p.At(x, y);
  return {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, 1};
}

float Distance(Color a, Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// Watches a race through a hidden window. Once `ready` holds, it waits `delay` frames, draws
// the frame, then draws it again with `target` switched off, and ends the run.
class TwoPictureView : public content::RaceView {
 public:
  using Pick = std::function<engine::Graphic*(const content::RaceScene&)>;
  using Ready = std::function<bool(const content::RaceScene&)>;

  TwoPictureView(engine::window::Viewer& viewer, Ready ready, int delay, Pick target)
      : viewer_(viewer), ready_(std::move(ready)), delay_(delay), target_(std::move(target)) {}

  void Attach(engine::Scene& scene, const content::RaceScene& race) override {
    scene_ = &scene;
    race_ = &race;
    look_ = content::RaceLook(race);
  }
  bool AfterFrame(int frame, bool) override {
    if (readyFrame < 0 && ready_(*race_)) readyFrame = frame;
    if (readyFrame < 0 || frame < readyFrame + delay_) return true;
    viewer_.Draw(*scene_, look_);
    with = viewer_.ReadPixels();
    engine::Graphic* g = target_(*race_);
    if (!g) return false;
    const engine::Canvas& canvas = *race_->ui.canvas;
    rect = engine::window::CanvasToPixels(engine::window::ViewportOf(canvas, kWidth, kHeight),
                                          g->GetRectTransform().RectIn(canvas.GetTransform()));
    if (auto* text = dynamic_cast<engine::Text*>(g)) {
      shownText = text->PlainText();
      if (text->font)
        fontFamily = text->font->family.empty() ? text->font->name : text->font->family;
    }
    color = g->color;
    // What the target's own object holds (a panel's rows and buttons) draws over it.
    for (engine::Graphic* inner : g->GetGameObject().GetComponentsInChildren<engine::Graphic>())
      if (inner != g && engine::UiSystem::IsShown(inner))
        covered.push_back(engine::window::CanvasToPixels(
            engine::window::ViewportOf(canvas, kWidth, kHeight),
            inner->GetRectTransform().RectIn(canvas.GetTransform())));
    g->SetEnabled(false);
    viewer_.Draw(*scene_, look_);
    without = viewer_.ReadPixels();
    g->SetEnabled(true);
    taken = true;
    return false;  // the picture is all this run is for
  }

  bool taken = false;
  int readyFrame = -1;
  Picture with, without;
  Rect rect;                  // the target's rectangle, window pixels
  std::vector<Rect> covered;  // shown graphics under the target's object, window pixels
  Color color;
  std::string shownText, fontFamily;

 private:
  engine::window::Viewer& viewer_;
  Ready ready_;
  int delay_;
  Pick target_;
  engine::Scene* scene_ = nullptr;
  const content::RaceScene* race_ = nullptr;
  engine::RenderFrameSettings look_;
};

class InterfacePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    std::string error;
    viewer =
        engine::window::Viewer::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
    ASSERT_NE(viewer, nullptr) << error;
  }
  void TearDown() override {
    unsetenv("RR_LANGUAGE");
    engine::Log::SetEchoToStderr(true);
    engine::Screen::Reset();
  }

  void Run(TwoPictureView& view, content::RaceOptions options) {
    options.view = &view;
    content::RunRace(options);
    ASSERT_TRUE(view.taken) << "the run never got there";
  }

  // Pixels the target drew: where the two pictures differ, inside its rectangle and outside it.
  static std::pair<int, int> InkOf(const TwoPictureView& v) {
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (Distance(PixelColor(v.with, x, y), PixelColor(v.without, x, y)) < 0.1f) continue;
        const bool in = x >= v.rect.x - kInkMargin && x < v.rect.xMax() + kInkMargin &&
                        y >= v.rect.y - kInkMargin && y < v.rect.yMax() + kInkMargin;
        ++(in ? inside : outside);
      }
    return {inside, outside};
  }

  std::unique_ptr<engine::window::Viewer> viewer;
};

engine::Graphic* LapText(const content::RaceScene& race) {
  return race.ui.gamePlay->lapText;
}

TEST_F(InterfacePictureTest, TheLapTextDrawsGlyphsInItsRectangleMidRace) {
  // Five seconds after the lap display first shows a lap.
  TwoPictureView view(
      *viewer,
      [](const content::RaceScene& race) {
        const engine::Text* lap = race.ui.gamePlay->lapText;
        return engine::UiSystem::IsShown(lap) && !lap->PlainText().empty();
      },
      250, LapText);
  content::RaceOptions options;
  options.seed = 12;
  options.mode = GameMode::fixedLap;
  Run(view, options);
  EXPECT_EQ(view.shownText, "1/3");
  const auto [inside, outside] = InkOf(view);
  EXPECT_GT(inside, kGlyphPixels);
  EXPECT_EQ(outside, 0);
}

TEST_F(InterfacePictureTest, AfterAOneRacerFinishTheFinishPanelsBackgroundCoversTheScreen) {
  TwoPictureView view(
      *viewer,
      [](const content::RaceScene& race) {
        return race.ui.manager->ShownPanel() == GameUI::PanelType::Finish;
      },
      25,
      [](const content::RaceScene& race) -> engine::Graphic* {
        return race.ui.finish->GetComponent<engine::Image>();
      });
  content::RaceOptions options;
  options.seed = 41;
  options.racers = 1;
  options.mapId = 2;
  Run(view, options);
  ASSERT_GT(view.color.a, 0.99f);
  // The panel fills the screen; a grid of points over it, away from the panel's own content,
  // shows its colour and nothing of the course behind.
  EXPECT_NEAR(view.rect.width, kWidth, 1.0f);
  EXPECT_NEAR(view.rect.height, kHeight, 1.0f);
  for (int y = 20; y < kHeight; y += 100)
    for (int x = 20; x < kWidth; x += 100) {
      const auto inside = [&](const Rect& r) {
        return x >= r.x - 1 && x < r.xMax() + 1 && y >= r.y - 1 && y < r.yMax() + 1;
      };
      if (std::any_of(view.covered.begin(), view.covered.end(), inside)) continue;
      ASSERT_LT(Distance(PixelColor(view.with, x, y), view.color), 0.02f) << x << ", " << y;
    }
}

TEST_F(InterfacePictureTest, AChineseTextFindsTheCjkFontAndShowsGlyphs) {
  setenv("RR_LANGUAGE", "Chinese", 1);
  // The search screen's tip, a moment after the search starts.
  TwoPictureView view(
      *viewer,
      [](const content::RaceScene& race) {
        const engine::Text* tip = race.ui.search->tipText;
        return engine::UiSystem::IsShown(tip) && !tip->PlainText().empty();
      },
      5,
      [](const content::RaceScene& race) -> engine::Graphic* { return race.ui.search->tipText; });
  content::RaceOptions options;
  options.seed = 12;
  Run(view, options);
  // Chinese characters are three bytes from E4 up in UTF-8.
  const bool cjk = std::any_of(view.shownText.begin(), view.shownText.end(),
                               [](char c) { return static_cast<unsigned char>(c) >= 0xE4; });
  EXPECT_TRUE(cjk) << view.shownText;
  const auto font = engine::window::FindFont(view.fontFamily);
  ASSERT_TRUE(font) << view.fontFamily;
  EXPECT_EQ(font->family.rfind("Noto Sans CJK", 0), 0u) << font->family;
  const auto [inside, outside] = InkOf(view);
  EXPECT_GT(inside, kGlyphPixels);
  EXPECT_EQ(outside, 0);
}

}  // namespace
