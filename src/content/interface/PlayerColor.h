// The player's own colour: its runner is drawn in the colour of the shirt it wears, in the race
// and on the search stand, and every AI runner is kept apart from it. The default shirt, which
// no AI runner wears, stands for the player's orange.
#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Texture.h"

namespace content {

inline constexpr engine::Color kPlayerColor{1.0f, 0.45f, 0.1f, 1.0f};
// The texture of the store's default shirt.
inline constexpr std::string_view kDefaultShirt = "classic";

inline engine::Color ShirtColor(std::string_view shirtTexture) {
  if (shirtTexture.empty() || shirtTexture == kDefaultShirt) return kPlayerColor;
  return engine::TextureColor(shirtTexture);
}

inline engine::Color ShirtColor(const engine::TexturePtr& shirt) {
  return ShirtColor(shirt ? std::string_view(shirt->name) : std::string_view());
}

// The player's name over its runner in the race: yellow, as the search stand shows it, so that it
// stands out among the white names of a pack.
inline constexpr engine::Color kPlayerLabelColor{1.0f, 0.92f, 0.02f, 1.0f};

}  // namespace content
