// The opponent search's table of bot nicknames.
#pragma once

#include <array>

namespace GameUI {

inline constexpr int kBotNameCount = 288;

// Each 2 to 19 characters long.
extern const std::array<const char*, kBotNameCount> kBotNames;

}  // namespace GameUI
