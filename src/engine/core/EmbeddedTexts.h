// The table of text files compiled into the program (cmake/Embed.cmake writes it). Read them
// through Resources::LoadText.
#pragma once

#include <span>
#include <string_view>

namespace engine::embedded {

struct EmbeddedText {
  std::string_view name;
  std::string_view text;
};

std::span<const EmbeddedText> Texts();

}  // namespace engine::embedded
