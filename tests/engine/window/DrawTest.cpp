// Pictures drawn in a hidden window (under Xvfb with the software renderer), compared by colour
// distance in regions, never byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"
#include "engine/window/CanvasView.h"
#include "engine/window/LeakChecks.h"
#include "engine/window/TextAtlas.h"
#include "engine/window/Viewer.h"

#include <SDL2/SDL_events.h>

namespace engine::window {
namespace {

constexpr int kWidth = 640, kHeight = 360;

Color PixelColor(const Picture& p, int x, int y) {
  const uint32_t v = p.At(x, y);
  return {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, 1};
}

float Distance(Color a, Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// Pixels of the rectangle (window pixels, top-left origin) farther than `tolerance` from `c`.
int PixelsUnlike(const Picture& p, const Rect& r, Color c, float tolerance = 0.1f) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
      if (Distance(PixelColor(p, x, y), c) > tolerance) ++n;
  return n;
}

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mesa's software renderer draws the same pixels on every machine.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    std::string error;
    viewer = Viewer::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
    ASSERT_NE(viewer, nullptr) << error;
    GameObject* cam = scene.CreateGameObject("camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = kSky;
    scene.Load();
  }
  void TearDown() override { Screen::Reset(); }

  Picture Shot(const RenderFrameSettings& settings = {}) {
    scene.Step();
    viewer->Draw(scene, settings);
    // RR_KEEP_PICTURES=folder keeps what was drawn, to look at.
    if (const char* keep = std::getenv("RR_KEEP_PICTURES")) {
      std::string error;
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      viewer->SavePicture(std::string(keep) + "/" + info->name() + ".png", error);
    }
    return viewer->ReadPixels();
  }

  static constexpr Color kSky{0.2f, 0.4f, 0.8f, 1};
  Scene scene;
  std::unique_ptr<Viewer> viewer;
  Camera* camera = nullptr;
};

TEST_F(DrawTest, MeshesAndCollidersShowInTheirColoursOverTheBackground) {
  GameObject* block = CreatePrimitive(scene, PrimitiveType::Cube, "block");
  block->GetTransform().SetPosition({-2, 0, 0});
  block->GetComponent<MeshRenderer>()->SetSharedMaterial(MakeMaterial("red", Color::Red()));
  GameObject* body = scene.CreateGameObject("body");
  body->GetTransform().SetPosition({2, 0, 0});
  body->AddComponent<CapsuleCollider>();
  scene.CreateGameObject("zone")->AddComponent<BoxCollider>()->SetIsTrigger(true);

  const Picture p = Shot();
  const auto at = [&](Vector3 world) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return PixelColor(p, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  };
  // Lit from the default sun, the red face stays red and the capsule keeps the palette's hue.
  const Color block_ = at({-2, 0, 0});
  EXPECT_GT(block_.r, 0.3f);
  EXPECT_LT(block_.g + block_.b, 0.05f);
  const Color capsule = at({2, 0, 0});
  EXPECT_GT(capsule.r + capsule.g + capsule.b, 0.8f);
  EXPECT_LT(Distance(capsule * (1 / capsule.b), kColliderPalette.capsule * (1 / 0.9f)), 0.1f);
  // The trigger at the origin is not drawn: sky there, and in the corners.
  EXPECT_LT(Distance(at({0, 0, 0}), kSky), 0.02f);
  EXPECT_LT(Distance(PixelColor(p, 2, 2), kSky), 0.02f);
  EXPECT_LT(Distance(PixelColor(p, kWidth - 3, kHeight - 3), kSky), 0.02f);
}

TEST_F(DrawTest, ABodyInFrontShowsOverNearerBodiesButNotOverTheScene) {
  const auto capsule = [&](const char* name, Vector3 at) {
    GameObject* go = scene.CreateGameObject(name);
    go->GetTransform().SetPosition(at);
    go->AddComponent<CapsuleCollider>();
    return go;
  };
  GameObject* you = capsule("you", {0, 0, 0});
  capsule("them", {0, 0, -2});  // nearer the camera, over the same pixels
  GameObject* wall = CreatePrimitive(scene, PrimitiveType::Cube, "wall");
  wall->GetTransform().SetPosition({0, -1, -4});
  wall->GetTransform().SetLocalScale({3, 1, 0.2f});
  wall->GetComponent<MeshRenderer>()->SetSharedMaterial(MakeMaterial("red", Color::Red()));
  RenderFrameSettings look;
  look.colliderColor = [&](const GameObject& go) -> std::optional<Color> {
    return &go == you ? Color::Magenta() : Color::Cyan();
  };
  const auto at = [&](const Picture& p, Vector3 world) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return PixelColor(p, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  };
  const auto magenta = [](Color c) { return c.r > 0.3f && c.b > 0.3f && c.g < 0.1f; };
  const auto cyan = [](Color c) { return c.g > 0.3f && c.b > 0.3f && c.r < 0.1f; };

  // As depth has it, the nearer body covers the other.
  Picture p = Shot(look);
  EXPECT_TRUE(cyan(at(p, {0, 0.3f, 0})));
  look.inFront = [&](const GameObject& go) { return &go == you; };
  p = Shot(look);
  const Color seen = at(p, {0, 0.3f, 0});
  EXPECT_TRUE(magenta(seen)) << seen.r << ", " << seen.g << ", " << seen.b;
  // The nearer body still shows round it, and the wall before both still covers them.
  EXPECT_TRUE(cyan(at(p, {0.45f, 0.3f, -2})));
  const Color covered = at(p, {0, -1, -4});
  EXPECT_GT(covered.r, 0.3f);
  EXPECT_LT(covered.g + covered.b, 0.05f);
}

TEST_F(DrawTest, CanvasImagesFillTheirMappedRectsAndTextsShowGlyphs) {
  auto* canvas = scene.CreateGameObject("Canvas")->AddComponent<Canvas>();
  const auto element = [&](const char* name, Vector2 size, Vector2 pos) {
    GameObject* go = scene.CreateGameObject(name, &canvas->GetTransform());
    RectTransform& rt = EnsureRectTransform(*go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return go;
  };
  auto* panel = element("Panel", {600, 300}, {-500, 200})->AddComponent<Image>();
  panel->color = Color::Green();
  auto* half = element("Bar", {600, 100}, {500, -300})->AddComponent<Image>();
  half->color = Color::Red();
  half->type = ImageType::Filled;
  half->fillAmount = 0.5f;
  auto* label = element("Label", {800, 200}, {-400, -200})->AddComponent<Text>();
  label->SetText("Lap <color=#FF0000>2</color>/3");
  label->fontSize = 120;
  auto* chinese = element("Chinese", {600, 150}, {300, 350})->AddComponent<Text>();
  chinese->SetText("最后一圈");
  chinese->fontSize = 120;
  chinese->font = MakeFont("Noto Sans CJK");

  const Picture p = Shot();
  const CanvasViewport v = ViewportOf(*canvas, kWidth, kHeight);
  const auto rectOf = [&](const Graphic* g) {
    return CanvasToPixels(v, g->GetRectTransform().RectIn(canvas->GetTransform()));
  };
  const auto inset = [](Rect r, float by) {
    return Rect{r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
  };
  EXPECT_EQ(PixelsUnlike(p, inset(rectOf(panel), 2), Color::Green()), 0);
  // The bar is filled over its left half only.
  Rect bar = rectOf(half);
  EXPECT_EQ(PixelsUnlike(p, inset({bar.x, bar.y, bar.width / 2, bar.height}, 2), Color::Red()), 0);
  EXPECT_EQ(PixelsUnlike(p, inset({bar.Center().x, bar.y, bar.width / 2, bar.height}, 2), kSky), 0);
  // Glyphs: white pixels and the red run's pixels inside the text's rect, sky outside the ink.
  const Rect text = rectOf(label);
  EXPECT_GT(text.width * text.height - PixelsUnlike(p, text, Color::White(), 0.3f), 0) << "white";
  EXPECT_GT(text.width * text.height - PixelsUnlike(p, text, Color::Red(), 0.3f), 0) << "red";
  EXPECT_GT(PixelsUnlike(p, text, kSky), 100);
  EXPECT_GT(PixelsUnlike(p, rectOf(chinese), kSky), 100);
}

// A debug panel drawn from OnGui: a box, a label and a button.
class DebugPanel : public Behaviour {
  ENGINE_COMPONENT(DebugPanel)
 public:
  void OnGui() override {
    Gui::Box({20, 20, 300, 200}, "Settings");
    Gui::Label({30, 60, 200, 40}, "FPS 50");
    if (Gui::Button({30, 140, 200, 60}, "One player")) ++clicks;
  }
  int clicks = 0;
};

TEST_F(DrawTest, GuiRecordsDrawInWindowPixelsAndAClickOnAButtonReachesIt) {
  UiSystem::Of(scene);
  auto* panel = scene.CreateGameObject("debug")->AddComponent<DebugPanel>();
  const Picture p = Shot();
  // The box darkens the sky; the label's glyphs and the button's face differ from it.
  const Color boxed = PixelColor(p, 25, 25);
  EXPECT_LT(boxed.b, kSky.b * 0.7f);
  EXPECT_GT(PixelsUnlike(p, {30, 60, 200, 40}, boxed), 30);
  EXPECT_GT(Distance(PixelColor(p, 40, 195), boxed), 0.2f);

  // A click on the button (window pixels, top-left origin) is seen by the next pass.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 170;
  viewer->Input().Handle(e);
  e.type = SDL_MOUSEBUTTONUP;
  viewer->Input().Handle(e);
  scene.Step(2);
  EXPECT_EQ(panel->clicks, 1);
}

TEST(FontTest, TheFontsTheLanguagesNeedAreInstalled) {
  // DejaVu Sans for Latin and Cyrillic scripts, Noto Sans CJK for Chinese, Korean and Japanese.
  const auto dejavu = FindFont("DejaVu Sans");
  ASSERT_TRUE(dejavu);
  EXPECT_EQ(dejavu->family, "DejaVu Sans");
  const auto cjk = FindFont("Noto Sans CJK");
  ASSERT_TRUE(cjk);
  EXPECT_EQ(cjk->family.rfind("Noto Sans CJK", 0), 0u) << cjk->family;
  EXPECT_FALSE(FindFont("No Such Font Family"));
}

}  // namespace
}  // namespace engine::window
