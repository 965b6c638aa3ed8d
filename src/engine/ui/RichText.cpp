/*
 * Splits marked-up text into coloured runs and a tag-free string in one left-to-right scan.
 * Characters gather in a piece, which is flushed whenever a valid tag is about to change the
 * colour stack; the top of the stack colours the piece. The texts of the runs joined together
 * equal the plain string.
 */
#include "engine/ui/RichText.h"

namespace engine {
namespace {

constexpr std::string_view kOpen = "<color=#";
constexpr std::string_view kClose = "</color>";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RRGGBB" or "RRGGBBAA" followed by '>'; returns the colour and the tag length from '<'.
std::optional<std::pair<Color, size_t>> ReadOpenTag(std::string_view s) {
  if (!s.starts_with(kOpen)) return std::nullopt;
  const size_t end = s.find('>', kOpen.size());
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view hex = s.substr(kOpen.size(), end - kOpen.size());
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha stays 1 when there are six digits. The pair "80" reads as 8 * 16 + 0 = 128, so the
  // channel is 128 / 255, about 0.5.
  float channel[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return std::make_pair(Color{channel[0], channel[1], channel[2], channel[3]}, end + 1);
}

}  // namespace

RichText ParseRichText(std::string_view raw) {
  RichText out;
  std::vector<Color> stack;
  std::string piece;
  auto flush = [&] {
    if (piece.empty()) return;
    std::optional<Color> color;
    if (!stack.empty()) color = stack.back();
    // Text of the same colour joins the previous run, as after a nested tag that repeats the outer
    // colour, so neighbouring runs always differ in colour.
    if (!out.runs.empty() && out.runs.back().color == color)
      out.runs.back().text += piece;
    else
      out.runs.push_back({piece, color});
    out.plain += piece;
    piece.clear();
  };
  size_t i = 0;
  while (i < raw.size()) {
    const std::string_view rest = raw.substr(i);
    if (rest[0] == '<') {
      if (auto tag = ReadOpenTag(rest)) {
        // Flushed before the push, because the gathered text belongs to the colour outside the
        // tag.
        flush();
        stack.push_back(tag->first);
        i += tag->second;
        continue;
      }
      if (rest.starts_with(kClose) && !stack.empty()) {
        flush();
        stack.pop_back();
        i += kClose.size();
        continue;
      }
    }
    piece += rest[0];
    ++i;
  }
  flush();
  return out;
}

}  // namespace engine
