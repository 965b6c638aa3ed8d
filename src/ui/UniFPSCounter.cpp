/*
 * Counts frames and their time in Update and, once a window has passed, turns them into a rate
 * that OnGui draws until the next window ends. The layout is computed in Awake and checked again
 * only at the end of a window.
 */
#include "ui/UniFPSCounter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/ui/Gui.h"

namespace GameUI {

using engine::Gui;
using engine::Screen;

namespace {
int LargerSide() {
  return std::max(Screen::Width(), Screen::Height());
}
}  // namespace

void UniFPSCounter::Awake() {
  LayoutLabel();
}

void UniFPSCounter::LayoutLabel() {
  const int m = LargerSide();
  screenSize = m;
  // Whole-number division first, as the layout is defined, then to pixels.
  labelRect = {1.0f, 1.0f, static_cast<float>(m / 10), static_cast<float>(m / 30)};
  // With a larger side of 1920 the box is 192 by 64 pixels and the font size is 52 (52.17 cut
  // down).
  labelStyle.fontSize = static_cast<int>(std::trunc(m / 36.8));
  labelStyle.textColor = engine::Color::White();
}

void UniFPSCounter::Update() {
  ++frameCount;
  timeAccumulated += engine::Time::DeltaTime();
  if (timeAccumulated <= kWindowSeconds) return;
  // The time is above half a second here, so the divisor is never zero. 31 frames in 0.52 seconds
  // give 59.6.
  framesPerSecond = RoundToTenth(static_cast<double>(frameCount) / timeAccumulated);
  frameCount = 0;
  timeAccumulated = 0;
  if (LargerSide() != screenSize) LayoutLabel();
}

void UniFPSCounter::OnGui() {
  Gui::Box(labelRect, "");
  Gui::Label(labelRect, LabelText());
}

std::string UniFPSCounter::LabelText() const {
  return " " + engine::ToText(framesPerSecond) + "fps";
}

double UniFPSCounter::RoundToTenth(double value) {
  return std::round(value * 10.0) / 10.0;
}

}  // namespace GameUI
