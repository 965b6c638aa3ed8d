// A scene with one canvas at the world origin (1920 x 1080 layout units, 0.01 world units each)
// and builders for elements under it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Ui.h"

namespace engine {

class UiTestScene : public ::testing::Test {
 protected:
  UiTestScene() {
    Screen::Reset();
    Input::ResetAll();
    scene.Load();
    canvas = scene.CreateGameObject("Canvas")->AddComponent<Canvas>();
  }
  ~UiTestScene() override { Input::ResetAll(); }

  // An element of the given size centred at pos (layout units from the parent's centre).
  GameObject* Element(std::string name, Transform* parent, Vector2 size, Vector2 pos = {}) {
    GameObject* go = scene.CreateGameObject(std::move(name), parent ? parent : &CanvasTf());
    RectTransform& rt = EnsureRectTransform(*go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return go;
  }
  Button* MakeButton(std::string name, Transform* parent, Vector2 size, Vector2 pos = {}) {
    GameObject* go = Element(std::move(name), parent, size, pos);
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
  }
  Transform& CanvasTf() { return canvas->GetTransform(); }
  // Screen pixels of a canvas point (the default screen is the reference size).
  static Vector2 ScreenAt(Vector2 canvasPoint) { return canvasPoint + Vector2{960, 540}; }

  Scene scene;
  Canvas* canvas = nullptr;
};

}  // namespace engine
