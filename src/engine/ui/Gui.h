// An immediate-mode interface for debug panels: a component draws it from Component::OnGui(),
// which the scene calls once a frame after LateUpdate. Each call is recorded in the frame's list
// (Items()), which a window draws and a test reads. Drawing needs the scene's UiSystem (every
// Canvas brings it; otherwise call UiSystem::Of(scene) once); outside OnGui nothing is recorded.
//
//   void OnGui() override {
//     Gui::Box({10, 10, 300, 200}, "Settings");
//     if (Gui::Button({20, 40, 120, 30}, "One player")) OnePlayerToggle(true);
//   }
//   Gui::SimulateClick("One player");  // Button returns true in the next frame's pass
//
// Rectangles are screen pixels, origin top-left (the usual immediate-mode convention).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

struct GuiItem {
  enum class Kind { Box, Label, Button };
  Kind kind;
  Rect rect;
  std::string text;
};

class Gui {
 public:
  static void Box(const Rect& rect, std::string_view text);
  static void Label(const Rect& rect, std::string_view text);
  // True in the pass that follows a click on it (SimulateClick with its label).
  static bool Button(const Rect& rect, std::string_view label);

  // A click on the button with this label, seen by the next OnGui pass (a window turns a mouse
  // click into this call).
  static void SimulateClick(std::string label);
  // The items recorded by the last complete pass.
  static const std::vector<GuiItem>& Items();

  // The pass itself (UiSystem calls these).
  static void BeginPass();
  static void EndPass();
  static void Reset();  // scene teardown
};

}  // namespace engine
