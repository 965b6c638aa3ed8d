// Canvas placement in a window and the way window clicks reach controls. No window is opened:
// events are built as the window would deliver them.
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Ui.h"
#include "engine/window/CanvasView.h"
#include "engine/window/InputAdapter.h"

namespace engine::window {
namespace {

SDL_Event MouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

void ExpectRectNear(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.width, b.width, 1e-3f);
  EXPECT_NEAR(a.height, b.height, 1e-3f);
}

TEST(CanvasViewTest, ReferenceRectsMapIntoWindowsOfEitherShape) {
  struct Case {
    int width, height;
    Rect canvasRect;  // canvas units, origin at the centre, y up
    Rect pixels;      // window pixels, origin top-left
  };
  const Case cases[] = {
      // 1280 x 720 has the reference's shape: two thirds of a unit per pixel, no margin.
      {1280, 720, {-960, -540, 1920, 1080}, {0, 0, 1280, 720}},
      {1280, 720, {-100, 200, 200, 100}, {640 - 66.667f, 360 - 200, 133.333f, 66.667f}},
      // 1000 x 1000: the width decides, the reference band is centred with 218.75 px above and
      // below it.
      {1000, 1000, {-960, -540, 1920, 1080}, {0, 218.75f, 1000, 562.5f}},
      {1000, 1000, {0, 0, 192, 108}, {500, 500 - 56.25f, 100, 56.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const CanvasViewport v = ViewportOf({1920, 1080}, c.width, c.height);
    ExpectRectNear(CanvasToPixels(v, c.canvasRect), c.pixels);
  }
  ExpectRectNear(ViewportOf({1920, 1080}, 1000, 1000).reference, {0, 218.75f, 1000, 562.5f});
}

class WindowClickTest : public ::testing::Test {
 protected:
  WindowClickTest() {
    Input::ResetAll();
    scene.Load();
    canvas = scene.CreateGameObject("Canvas")->AddComponent<Canvas>();
    GameObject* go = scene.CreateGameObject("Play", &canvas->GetTransform());
    RectTransform& rt = EnsureRectTransform(*go);
    rt.SetSizeDelta({400, 200});
    rt.SetAnchoredPosition({300, -100});
    go->AddComponent<Image>();
    button = go->AddComponent<Button>();
    button->onClick.AddListener([this] { ++presses; });
  }
  ~WindowClickTest() override {
    Input::ResetAll();
    Screen::Reset();
  }

  // A click at a window pixel, as the window delivers it, over two frames.
  void Click(InputAdapter& adapter, int x, int y) {
    adapter.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, x, y));
    scene.Step();
    adapter.Handle(MouseButton(SDL_MOUSEBUTTONUP, x, y));
    scene.Step();
  }

  Scene scene;
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  int presses = 0;
};

TEST_F(WindowClickTest, AClickOnTheDrawnButtonPressesItOnceAndTheMarginPressesNothing) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1000, 1000}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    Screen::SetResolution(w, h, false);
    scene.Step();  // lays the canvas out for this screen
    presses = 0;
    InputAdapter adapter(w, h);
    const Rect r =
        CanvasToPixels(ViewportOf(*canvas, w, h),
                       button->GetComponent<RectTransform>()->RectIn(canvas->GetTransform()));
    const Vector2 centre = r.Center();
    Click(adapter, static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_EQ(presses, 1);
    // Just outside the drawn rectangle, then in the margin above the reference band.
    Click(adapter, static_cast<int>(r.xMax() + 3), static_cast<int>(centre.y));
    Click(adapter, static_cast<int>(centre.x), 2);
    EXPECT_EQ(presses, 1);
  }
}

TEST_F(WindowClickTest, TheMouseIsAlsoFingerZeroAndSpaceTapsAtTheTapPoint) {
  Screen::SetResolution(1280, 720, false);
  InputAdapter adapter(1280, 720, {.tapPoint = {200, 300}});
  adapter.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 700));
  scene.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Window rows run down, the game's up: row 700 of 720 is near the bottom.
  EXPECT_EQ(Input::MousePosition().y, 19.5f);
  adapter.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 700));
  scene.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // A touch screen's fingers are touches from 1; their mouse copies are ignored.
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  adapter.Handle(finger);
  SDL_Event copy = MouseButton(SDL_MOUSEBUTTONDOWN, 640, 180);
  copy.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_EQ(adapter.Handle(copy), InputAdapter::Outcome::Ignored);
  scene.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(640.5f, 539.5f));
  finger.type = SDL_FINGERUP;
  adapter.Handle(finger);
  scene.Step();
  scene.Step();

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  adapter.Handle(key);
  scene.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vector3(200, 300, 0));
  key.type = SDL_KEYUP;
  adapter.Handle(key);
  scene.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  EXPECT_EQ(adapter.Handle(key), InputAdapter::Outcome::Quit);

  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 800;
  resize.window.data2 = 600;
  adapter.Handle(resize);
  EXPECT_EQ(Screen::Width(), 800);
  EXPECT_EQ(Screen::Height(), 600);
}

}  // namespace
}  // namespace engine::window
