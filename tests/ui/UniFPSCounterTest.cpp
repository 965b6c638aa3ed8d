// The frame-rate label: its layout from the larger screen side, the half-second window, the
// rounding and the items it draws.
#include "ui/UniFPSCounter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiSystem.h"

namespace GameUI {
namespace {

using engine::Gui;
using engine::GuiItem;
using engine::Screen;

class FpsCounterTest : public ::testing::Test {
 protected:
  FpsCounterTest() {
    Screen::Reset();
    engine::UiSystem::Of(scene);
    scene.Load();  // components made from now on are created at once
  }
  ~FpsCounterTest() override { Screen::Reset(); }
  UniFPSCounter* Make() { return scene.CreateGameObject("FPS")->AddComponent<UniFPSCounter>(); }
  engine::Scene scene;
};

TEST_F(FpsCounterTest, LayoutFollowsTheLargerSideWithWholeNumberDivision) {
  struct Case {
    int width, height;
    float w, h;
    int font;
  };
  const Case cases[] = {
      {1920, 1080, 192, 64, 52},  // 1920 / 36.8 = 52.17
      {1080, 1920, 192, 64, 52},  // portrait: same label
      {1279, 720, 127, 42, 34},   // 127.9 and 42.6 dropped to whole pixels; 34.75 to 34
      {29, 9, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Screen::SetResolution(c.width, c.height);
    UniFPSCounter* fps = Make();
    EXPECT_EQ(fps->screenSize, std::max(c.width, c.height));
    EXPECT_FLOAT_EQ(fps->labelRect.x, 1);
    EXPECT_FLOAT_EQ(fps->labelRect.y, 1);
    EXPECT_FLOAT_EQ(fps->labelRect.width, c.w);
    EXPECT_FLOAT_EQ(fps->labelRect.height, c.h);
    EXPECT_EQ(fps->labelStyle.fontSize, c.font);
    EXPECT_FLOAT_EQ(fps->labelStyle.textColor.r, 1);
    EXPECT_FLOAT_EQ(fps->labelStyle.textColor.b, 1);
  }
}

TEST(FpsRoundingTest, OneDecimalHalvesAwayFromZero) {
  const struct {
    double in, out;
  } cases[] = {{59.96, 60}, {59.94, 59.9}, {12.25, 12.3}, {0.25, 0.3}, {0.04, 0}, {144.0, 144}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(UniFPSCounter::RoundToTenth(c.in), c.out) << c.in;
}

TEST_F(FpsCounterTest, DrawsABoxAndTheRateMeasuredOverHalfASecond) {
  scene.Settings().frameTime = 1.0f / 59.96f;
  UniFPSCounter* fps = Make();
  scene.Step();
  ASSERT_EQ(Gui::Items().size(), 2u);
  EXPECT_EQ(Gui::Items()[0].kind, GuiItem::Kind::Box);
  EXPECT_EQ(Gui::Items()[0].text, "");
  EXPECT_EQ(Gui::Items()[1].kind, GuiItem::Kind::Label);
  EXPECT_EQ(Gui::Items()[1].text, " 0fps");  // no window closed yet
  EXPECT_FLOAT_EQ(Gui::Items()[1].rect.width, 192);
  EXPECT_FLOAT_EQ(Gui::Items()[1].rect.height, 64);

  // 30 frames are 0.5003 s: the first to pass half a second closes the window.
  scene.Step(28);
  EXPECT_EQ(fps->frameCount, 29);
  EXPECT_DOUBLE_EQ(fps->framesPerSecond, 0);
  scene.Step();
  EXPECT_EQ(fps->frameCount, 0);
  EXPECT_FLOAT_EQ(fps->timeAccumulated, 0);
  EXPECT_DOUBLE_EQ(fps->framesPerSecond, 60);
  EXPECT_EQ(Gui::Items()[1].text, " 60fps");

  scene.Settings().frameTime = 1.0f / 59.94f;
  scene.Step(30);
  EXPECT_EQ(Gui::Items()[1].text, " 59.9fps");
}

TEST_F(FpsCounterTest, ANewScreenSizeIsLaidOutWhenAWindowCloses) {
  scene.Settings().frameTime = 0.1f;
  UniFPSCounter* fps = Make();
  scene.Step(2);
  Screen::SetResolution(720, 1280);
  scene.Step(2);  // 0.4 s: the window is still open
  EXPECT_EQ(fps->screenSize, 1920);
  scene.Step(2);
  EXPECT_EQ(fps->screenSize, 1280);
  EXPECT_FLOAT_EQ(fps->labelRect.width, 128);
  EXPECT_FLOAT_EQ(fps->labelRect.height, 42);
  EXPECT_EQ(fps->labelStyle.fontSize, 34);
  EXPECT_EQ(fps->LabelText(), " 10fps");
}

}  // namespace
}  // namespace GameUI
