// Pictures of the real game scene where the interface must (and must not) draw something: the
// final-lap banner only on the final lap, the season bar's parts and the store's cards where
// they are laid out, a picture button's words, and the runners of the search in the window.
// Each check compares a picture with one drawn without the element, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/interface/Interface.h"
#include "content/interface/LoadingPanelGone.h"
#include "content/runs/RaceRun.h"
#include "content/scene/RaceLook.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/services/Platform.h"
#include "engine/ui/Ui.h"
#include "engine/window/CanvasView.h"
#include "engine/window/Viewer.h"
#include "ui/FinalLapTextAnim.h"
#include "ui/GamePlayUi.h"
#include "ui/StoreItemScript.h"

namespace {

using engine::Rect;
using engine::UiSystem;
using engine::window::Picture;

// The window, the viewport mapping, the clamping in Changed() and the flip of screen heights share
// this size, so rectangles and pictures index the same pixels.
constexpr int kWidth = 1280, kHeight = 720;

// Pixels of the rectangle (window pixels) that differ between the two pictures.
int Changed(const Picture& a, const Picture& b, const Rect& r) {
  // Any difference in a pixel's value counts, however faint. Edges are cut to whole pixels and
  // clamped to the window, so a rectangle wholly outside it gives 0, the same as an element that
  // draws nothing.
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.yMin()));
       y < std::min(kHeight, static_cast<int>(r.yMax())); ++y)
    for (int x = std::max(0, static_cast<int>(r.xMin()));
         x < std::min(kWidth, static_cast<int>(r.xMax())); ++x)
      if (a.At(x, y) != b.At(x, y)) ++n;
  return n;
}

// A 100x40 rectangle at (200, 100) becomes 50x20 at (225, 110).
Rect Inner(const Rect& r) {  // the middle half, clear of antialiased edges
  return {r.x + r.width / 4, r.y + r.height / 4, r.width / 2, r.height / 2};
}

class InterfaceShownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument, 0, keeps a value the environment already has. This comes before the
    // viewer opens because Mesa reads it while setting up OpenGL.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    std::string error;
    viewer =
        engine::window::Viewer::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
    ASSERT_NE(viewer, nullptr) << error;
  }
  void TearDown() override {
    scene.reset();
    viewer.reset();
    engine::Screen::Reset();
    engine::Log::SetEchoToStderr(true);
  }

  // Leaves the scene on the main menu. The random state is set before the scene is built, so that
  // building and stepping draw from the same sequence in each run. The loading panel lies over the
  // whole canvas, so a picture taken before it is gone would show the panel and not the menu.
  void BuildMenu() {
    engine::Random::InitState(3);
    scene = std::make_unique<engine::Scene>("race");
    race = content::BuildRaceScene(*scene);
    scene->Settings().frameTime = content::kFrameTime;
    engine::Time::SetFixedDeltaTime(content::kFrameTime);
    ASSERT_TRUE(content::StepThroughLoading(*scene));
    interface_test::StepUntilLoadingPanelGone(*scene, race.ui, 300);
  }

  Picture Draw() {
    viewer->Draw(*scene, content::RaceLook(race));
    // RR_KEEP_PICTURES=folder keeps the last picture of each test, to look at.
    if (const char* keep = std::getenv("RR_KEEP_PICTURES")) {
      std::string error;
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      // The file is named after the test, so each Draw() overwrites the one before. The picture
      // kept may therefore be one from DrawWithout(), with an element missing. A failed save does
      // not fail the test.
      viewer->SavePicture(std::string(keep) + "/" + info->name() + ".png", error);
    }
    return viewer->ReadPixels();
  }
  // The scene is not stepped between the full picture and this one, so nothing has moved and the
  // element alone accounts for the difference. It is switched on again so that the same full
  // picture serves for the next element.
  Picture DrawWithout(engine::Behaviour& b) {
    b.SetEnabled(false);
    Picture p = Draw();
    b.SetEnabled(true);
    return p;
  }
  Rect Pixels(const engine::GameObject& go) {
    // Layout runs first, so the rectangle is right even when an object was just shown or moved.
    UiSystem::Of(*scene).ForceLayout();
    const engine::Canvas& canvas = *race.ui.canvas;
    return engine::window::CanvasToPixels(
        engine::window::ViewportOf(canvas, kWidth, kHeight),
        engine::EnsureRectTransform(const_cast<engine::GameObject&>(go))
            .RectIn(canvas.GetTransform()));
  }

  std::unique_ptr<engine::window::Viewer> viewer;
  std::unique_ptr<engine::Scene> scene;
  // Filled by BuildMenu() and pointing into `scene`, so it is of use only until TearDown() resets
  // that. The banner test leaves both unfilled, since RunRace() hands its view a scene through
  // Attach().
  content::RaceScene race;
};

TEST_F(InterfaceShownTest, TheSeasonBarsPartsAndTheStoreButtonsWordsAreDrawnOnTheMenu) {
  BuildMenu();
  const Picture menu = Draw();
  int parts = 0;
  const GameUI::ProgressBarScript& bar = *race.ui.mainMenuUi->progressBarScript;
  for (const engine::RectTransform* row : {bar.emptyBarParent, bar.filledBarParent})
    for (engine::Transform* part : row->GetTransform().Children()) {
      auto* image = part->GetGameObject().GetComponent<engine::Image>();
      if (!image || !part->GetGameObject().ActiveInHierarchy()) continue;
      const Rect r = Inner(Pixels(part->GetGameObject()));
      // A part is a filled picture, so over nine tenths of its middle must change: for a 40x20
      // middle, more than 720 of 800 pixels.
      EXPECT_GT(Changed(menu, DrawWithout(*image), r), r.width * r.height * 0.9f) << parts;
      ++parts;
    }
  // Without this, a bar with no active part would pass with nothing compared.
  EXPECT_GE(parts, 1);
  auto* words =
      race.ui.mainMenuUi->openStoreButton->GetGameObject().GetComponentInChildren<engine::Text>();
  ASSERT_NE(words, nullptr);
  // Glyphs cover only some of their rectangle, so this is a plain count of pixels and not a share
  // of the area.
  EXPECT_GT(Changed(menu, DrawWithout(*words), Pixels(words->GetGameObject())), 50);
}

TEST_F(InterfaceShownTest, EachStoreCardOfEachTabIsDrawnOnTheScreen) {
  BuildMenu();
  ASSERT_TRUE(UiSystem::Press(race.ui.mainMenuUi->openStoreButton));
  scene->Step();
  for (GameUI::ItemTypeData& tab : race.ui.store->typeDatas) {
    SCOPED_TRACE(GameUI::StoreItemTypeName(tab.type));
    ASSERT_TRUE(UiSystem::PointerDown(&tab.tab->GetGameObject()));
    scene->Step();
    ASSERT_TRUE(tab.itemContainer->ActiveInHierarchy());
    // Each tab shows other cards, so each needs a full picture of its own, taken after the step
    // that follows the press.
    const Picture store = Draw();
    for (GameUI::StoreItemScript* item : tab.Items) {
      const Rect r = Pixels(item->GetGameObject());
      // Changed() clamps to the window, so a card partly outside is caught here by its bounds and
      // not left to the pixel count.
      EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= kWidth && r.yMax() <= kHeight)
          << item->GetGameObject().Name();
      // The card's own face shows round its picture and labels: its left edge.
      const Rect strip{r.x + 2, r.y + r.height * 0.1f, r.width * 0.08f, r.height * 0.8f};
      // For a 200x300 card at (100, 200) the strip is 16x240 at (102, 230), and more than 3456 of
      // its 3840 pixels must change.
      EXPECT_GT(Changed(store, DrawWithout(*item->background), strip),
                strip.width * strip.height * 0.9f)
          << item->GetGameObject().Name();
    }
  }
}

TEST_F(InterfaceShownTest, TheSearchShowsEachNamedRunnerInTheWindow) {
  BuildMenu();
  // Set before Play is pressed, so that the search it starts sees the count.
  race.rules->racerCountOverride = 4;
  ASSERT_TRUE(UiSystem::Press(race.ui.mainMenuUi->playButton));
  auto named = [&] {
    int n = 0;
    for (const GameUI::SearchingPlayer* slot : race.ui.slots)
      if (slot->GetGameObject().ActiveInHierarchy() && !slot->playerName->text.empty()) ++n;
    return n;
  };
  // Names arrive over time, so the scene is stepped until four slots are both active and named,
  // for 400 steps at most.
  for (int i = 0; i < 400 && named() < 4; ++i) scene->Step();
  ASSERT_EQ(named(), 4);
  const Picture shown = Draw();
  // Only the platform goes; the rest of the screen stays the same in both pictures, so what
  // changes belongs to the runners standing there.
  race.ui.searchPlatform->SetActive(false);
  const Picture bare = Draw();
  race.ui.searchPlatform->SetActive(true);
  const engine::Camera* camera = engine::Camera::Main();
  for (int i = 0; i < 4; ++i) {
    const GameUI::SearchingPlayer* slot = race.ui.slots[i];
    SCOPED_TRACE(slot->GetGameObject().Name());
    // Mid-body (a metre up) and just over the name's anchor, where its glyphs are.
    const engine::Vector3 body =
        camera->WorldToScreenPoint(slot->GetTransform().Position() + engine::Vector3{0, 1, 0});
    const engine::Vector3 name =
        camera->WorldToScreenPoint(slot->playerName->GetTransform().Position());
    // Screen points count up from the bottom and picture rows down from the top: a height of 200
    // is row 520.
    const float bx = body.x, by = static_cast<float>(kHeight) - body.y;
    const float nx = name.x, ny = static_cast<float>(kHeight) - name.y;
    EXPECT_GT(Changed(shown, bare, {bx - 5, by - 5, 10, 10}), 90);
    // The box ends at the anchor's row and reaches 30 rows up from it. Thin glyphs need to change
    // only 30 of its 1800 pixels, while the body's 10x10 box above must change almost wholly.
    EXPECT_GT(Changed(shown, bare, {nx - 30, ny - 30, 60, 30}), 30);
  }
}

// A race's frames drawn at lap 1 and on the final lap, with and without the banner.
struct BannerPictures : content::RaceView {
  engine::window::Viewer* viewer = nullptr;
  engine::Scene* scene = nullptr;
  const content::RaceScene* race = nullptr;
  int gamePlayFrame = -1, finalLapFrame = -1;
  Rect banner;
  // -1 means never compared, which keeps a run that missed its moment apart from a true count of
  // 0.
  int changedOnLapOne = -1, changedOnFinalLap = -1;

  void Attach(engine::Scene& s, const content::RaceScene& r) override {
    scene = &s;
    race = &r;
  }
  // Draws the same frame twice, the second time with the banner's whole object off so that its
  // children go too, and counts the change inside the banner's rectangle.
  int Compare() {
    GameUI::FinalLapTextAnim& anim = *race->ui.gamePlay->finalLapTextAnim;
    const engine::Canvas& canvas = *race->ui.canvas;
    banner = engine::window::CanvasToPixels(
        engine::window::ViewportOf(canvas, kWidth, kHeight),
        engine::EnsureRectTransform(anim.GetGameObject()).RectIn(canvas.GetTransform()));
    viewer->Draw(*scene, content::RaceLook(*race));
    const Picture with = viewer->ReadPixels();
    anim.GetGameObject().SetActive(false);
    viewer->Draw(*scene, content::RaceLook(*race));
    const Picture without = viewer->ReadPixels();
    anim.GetGameObject().SetActive(true);
    return Changed(with, without, banner);
  }
  bool AfterFrame(int frame, bool) override {
    const GameUI::GamePlayUi& play = *race->ui.gamePlay;
    if (!UiSystem::IsShown(&play.GetGameObject())) return true;
    if (gamePlayFrame < 0) gamePlayFrame = frame;
    // The frame must match exactly, so this compares once: if the race display first shows at
    // frame 400, at frame 500.
    if (frame == gamePlayFrame + 100) changedOnLapOne = Compare();
    // Only the first frame with this text is kept; the wait for the letters counts from it.
    if (finalLapFrame < 0 && play.lapText->text() == "Final Lap") finalLapFrame = frame;
    // Once every letter has popped in.
    if (finalLapFrame >= 0 && frame == finalLapFrame + 75) {
      changedOnFinalLap = Compare();
      // Returning false ends the run, as nothing is left to measure.
      return false;
    }
    return true;
  }
};

TEST_F(InterfaceShownTest, TheFinalLapBannerIsDrawnOnTheFinalLapAndNotOnLapOne) {
  BannerPictures view;
  view.viewer = viewer.get();
  content::RaceOptions options;
  options.mode = GameMode::fixedLap;
  options.racers = 1;
  options.mapId = 1;
  options.seed = 5;
  options.view = &view;
  content::RunRace(options);
  // Exactly 0 is asked for, so this also fails if the lap-one comparison never ran and left -1.
  EXPECT_EQ(view.changedOnLapOne, 0);
  EXPECT_GT(view.changedOnFinalLap, 2000) << "of " << view.banner.width * view.banner.height;
}

}  // namespace
