// Whether the game shows on more than one display: a second display counts once it is active.
#pragma once

namespace GameUI {

class MultiDisplayUtils {
 public:
  static bool IsMultiDisplay();
};

}  // namespace GameUI
