// Screen size and the display list. The headless driver sets a resolution; a window later
// reports its own. Values are process-wide and survive scene teardown on purpose: the screen
// does not change because a level was reloaded.
#pragma once

#include <vector>

namespace engine {

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;  // Hz
};

struct ScreenSettings {
  int width = 1920;   // pixels
  int height = 1080;  // pixels
  float dpi = 160.0f;
  bool fullScreen = true;
};

class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static bool FullScreen();
  static Resolution CurrentResolution();
  // Non-positive sizes are refused (kept as they were) so no camera ever divides by zero.
  static void SetResolution(int width, int height, bool fullScreen = true);
  static void Reset();  // back to the defaults of ScreenSettings
};

struct Display {
  int systemWidth = 0;
  int systemHeight = 0;
  int renderingWidth = 0;
  int renderingHeight = 0;
  bool active = true;

  // Display 0 is the main one and follows Screen::SetResolution.
  static const std::vector<Display>& Displays();
  static const Display& Main();
  // A second monitor etc.; index 0 cannot be replaced.
  static void AddDisplay(const Display& d);
};

}  // namespace engine
