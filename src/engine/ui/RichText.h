// Colour markup in interface texts: "<color=#RRGGBB>" or "<color=#RRGGBBAA>" up to "</color>",
// nestable. A tag that does not parse (a bad colour, a stray close) stays in the text as
// written; an open tag with no close colours the rest of the text.
//
//   ParseRichText("<color=#FF0000>Ann</color> is out")
//     -> plain "Ann is out", runs {"Ann", red}, {" is out", no colour}
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct TextRun {
  std::string text;
  std::optional<Color> color;  // none: the text's own colour
};

struct RichText {
  std::string plain;          // the text with the tags taken out
  std::vector<TextRun> runs;  // consecutive pieces of one colour; empty for an empty text
};

RichText ParseRichText(std::string_view raw);

}  // namespace engine
