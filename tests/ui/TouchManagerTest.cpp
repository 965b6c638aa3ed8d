// Touch events: the first finger through a whole touch, a second finger, the world points.
#include "ui/TouchManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace GameUI::Tools {
namespace {

using engine::Input;
using engine::Vector2;

struct Seen {
  char what;  // 'b'egan, 'm'oved, 'e'nded
  TouchData touch;
};

class TouchTest : public ::testing::Test {
 protected:
  TouchTest() {
    engine::Screen::Reset();  // 1920 x 1080
    Input::ResetAll();
    // Orthographic, 1080 pixels = 10.8 units: 100 pixels a unit, the screen centre at 0, 0.
    auto* cam = scene.CreateGameObject("uiCamera")->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.4f;
    cam->GetTransform().SetPosition({0, 0, -10});
    touch = scene.CreateGameObject("touch")->AddComponent<TouchManager>();
    touch->touchEventCamera = cam;
    touch->onTouchBegan.AddListener([this](TouchData t) { seen.push_back({'b', t}); });
    touch->onTouchMoved.AddListener([this](TouchData t) { seen.push_back({'m', t}); });
    touch->onTouchEnded.AddListener([this](TouchData t) { seen.push_back({'e', t}); });
  }
  ~TouchTest() override { Input::ResetAll(); }
  // The notifications of the next frame, as letters.
  std::string Frame() {
    seen.clear();
    scene.Step();
    std::string out;
    for (const Seen& s : seen) out += s.what;
    return out;
  }

  engine::Scene scene;
  TouchManager* touch = nullptr;
  std::vector<Seen> seen;
};

TEST_F(TouchTest, OneTouchFromBeganToEndedAndNothingAround) {
  EXPECT_EQ(Frame(), "");
  EXPECT_EQ(touch->currentTouch.phase, TouchDataPhase::NotActive);

  Input::SimulateTouchBegin(0, {1060, 640});
  EXPECT_EQ(Frame(), "b");
  EXPECT_EQ(seen[0].touch.startScreenPosition, Vector2(1060, 640));
  EXPECT_EQ(seen[0].touch.worldPosition, Vector2(1, 1));
  EXPECT_EQ(seen[0].touch.startWorldPosition, Vector2(1, 1));

  Input::SimulateTouchMove(0, {1160, 590});
  Input::SimulateTouchBegin(1, {100, 100});  // a second finger counts for nothing
  EXPECT_EQ(Frame(), "m");
  EXPECT_EQ(seen[0].touch.screenDelta, Vector2(100, -50));
  EXPECT_EQ(seen[0].touch.worldDelta, Vector2(1, -0.5f));
  EXPECT_EQ(seen[0].touch.screenPosition, Vector2(1160, 590));
  EXPECT_EQ(seen[0].touch.startScreenPosition, Vector2(1060, 640));

  EXPECT_EQ(Frame(), "m");  // held still: moved, with zero deltas
  EXPECT_EQ(seen[0].touch.screenDelta, Vector2(0, 0));
  EXPECT_EQ(seen[0].touch.worldDelta, Vector2(0, 0));
  EXPECT_EQ(seen[0].touch.worldPosition, Vector2(2, 0.5f));

  Input::SimulateTouchEnd(1);
  Input::SimulateTouchEnd(0);
  EXPECT_EQ(Frame(), "e");
  EXPECT_EQ(seen[0].touch.screenPosition, Vector2(1160, 590));  // the last positions
  EXPECT_EQ(Frame(), "");
  EXPECT_EQ(Frame(), "");
}

TEST_F(TouchTest, SecondManagerRemovesItself) {
  engine::Handle<TouchManager> second =
      scene.CreateGameObject("touch2")->AddComponent<TouchManager>();
  scene.Step();
  EXPECT_FALSE(second);  // its object is gone
  EXPECT_EQ(TouchManager::Instance.Get(), touch);
}

}  // namespace
}  // namespace GameUI::Tools
