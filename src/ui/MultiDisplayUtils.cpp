#include "ui/MultiDisplayUtils.h"

#include <cstddef>

#include "engine/input/Screen.h"

namespace GameUI {

bool MultiDisplayUtils::IsMultiDisplay() {
  const auto& displays = engine::Display::Displays();
  for (std::size_t i = 1; i < displays.size(); ++i)
    if (displays[i].active) return true;
  return false;
}

}  // namespace GameUI
