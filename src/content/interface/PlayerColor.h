// The player's own colour, drawn on its runner in the race and on the search stand, and kept
// apart from every AI runner's.
#pragma once

#include "engine/math/Color.h"

namespace content {

inline constexpr engine::Color kPlayerColor{1.0f, 0.45f, 0.1f, 1.0f};
// The player's name over its runner in the race: yellow, as the search stand shows it, so that it
// stands out among the white names of a pack.
inline constexpr engine::Color kPlayerLabelColor{1.0f, 0.92f, 0.02f, 1.0f};

}  // namespace content
