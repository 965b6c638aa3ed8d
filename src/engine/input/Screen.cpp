/*
 * Keeps one process-wide record of screen settings and displays, built on first use; each size
 * change also rewrites display 0, and the list stays empty until a change or a first read fills
 * it.
 */
#include "engine/input/Screen.h"

namespace engine {
namespace {

struct ScreenState {
  ScreenSettings settings;
  std::vector<Display> displays;
};

ScreenState& State() {
  static ScreenState s;
  return s;
}

// Replaces entry 0 whole, so its active flag returns to true; entries from index 1 on are
// untouched.
void SyncMainDisplay() {
  ScreenState& s = State();
  Display main;
  main.systemWidth = main.renderingWidth = s.settings.width;
  main.systemHeight = main.renderingHeight = s.settings.height;
  if (s.displays.empty())
    s.displays.push_back(main);
  else
    s.displays[0] = main;
}

}  // namespace

int Screen::Width() {
  return State().settings.width;
}
int Screen::Height() {
  return State().settings.height;
}
float Screen::Dpi() {
  return State().settings.dpi;
}
bool Screen::FullScreen() {
  return State().settings.fullScreen;
}
Resolution Screen::CurrentResolution() {
  return {Width(), Height(), Resolution{}.refreshRate};
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) return;
  ScreenState& s = State();
  s.settings.width = width;
  s.settings.height = height;
  s.settings.fullScreen = fullScreen;
  SyncMainDisplay();
}

// Added displays go too, leaving just the main one at 1920 x 1080.
void Screen::Reset() {
  State() = ScreenState{};
  SyncMainDisplay();
}

const std::vector<Display>& Display::Displays() {
  if (State().displays.empty()) SyncMainDisplay();
  return State().displays;
}
// The reference may dangle after AddDisplay, whose push_back can reallocate the list.
const Display& Display::Main() {
  return Displays().front();
}
void Display::AddDisplay(const Display& d) {
  // Fills entry 0 first; otherwise d would land there and the next SetResolution would overwrite
  // it.
  Displays();
  State().displays.push_back(d);
}

}  // namespace engine
