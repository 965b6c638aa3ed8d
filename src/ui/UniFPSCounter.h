// A frame-rate label in the top-left corner, drawn through the immediate-mode interface: an
// empty box and " <fps>fps" over it, the rate measured over windows of just over half a second
// and sized from the larger screen side so it reads the same in portrait and landscape.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace GameUI {

// How the label's text is drawn; the immediate-mode items carry only rect and text, so a window
// that draws them reads the style here.
struct GuiTextStyle {
  int fontSize = 0;
  engine::Color textColor = engine::Color::White();
};

class UniFPSCounter : public engine::Behaviour {
  ENGINE_COMPONENT(UniFPSCounter)
 public:
  static constexpr float kWindowSeconds = 0.5f;

  int screenSize = 0;  // the larger screen side at the last layout, pixels
  engine::Rect labelRect;
  GuiTextStyle labelStyle;
  int frameCount = 0;
  float timeAccumulated = 0;  // seconds
  double framesPerSecond = 0;

  // A scene load rebuilds the scene from its builder, which makes a fresh counter, so nothing
  // here needs to outlive a scene.
  void Awake() override;
  void Update() override;
  void OnGui() override;

  void LayoutLabel();
  // " " + the rate + "fps", the rate in its shortest form (60 shows as "60").
  std::string LabelText() const;
  // One decimal, halves away from zero (12.25 -> 12.3, not 12.2).
  static double RoundToTenth(double value);
};

}  // namespace GameUI
