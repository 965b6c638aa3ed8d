/*
 * Converts colours between float RGBA, HSV, 8-bit RGBA and hex text. Output runs from floats
 * through ToColor32 to hex digits, so text and bytes agree on rounding; parsing runs the other
 * way, from digits to bytes to floats. The functions share no state, and only the byte conversion
 * and Lerp's t are clamped, so float channels may otherwise lie outside [0, 1].
 */
#include "engine/math/Color.h"

#include "engine/math/MathUtil.h"

namespace engine {

namespace {

constexpr float kByteMax = 255.0f;
constexpr float kEqualSqrDistance = 1e-10f;

uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(RoundToInt(Clamp01(channel) * kByteMax));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHex(std::string& out, uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(kDigits[v >> 4]);
  out.push_back(kDigits[v & 0xF]);
}

}  // namespace

Color Color::LerpUnclamped(Color a, Color b, float t) {
  return a + (b - a) * t;
}
Color Color::Lerp(Color a, Color b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

float Color::MaxColorComponent() const {
  return Max(Max(r, g), b);
}

Color Color::HSVToRGB(float h, float s, float v) {
  if (s <= 0.0f) return {v, v, v, 1.0f};
  const float sector = Repeat(h, 1.0f) * 6.0f;
  // Repeat can return exactly 1 for a tiny negative hue, making sector 6. The clamp keeps i at 5,
  // so f is 1 and q equals p, which is the same red as hue 0.
  const int i = Clamp(FloorToInt(sector), 0, 5);
  const float f = sector - static_cast<float>(i);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0:
      return {v, t, p, 1.0f};
    case 1:
      return {q, v, p, 1.0f};
    case 2:
      return {p, v, t, 1.0f};
    case 3:
      return {p, q, v, 1.0f};
    case 4:
      return {t, p, v, 1.0f};
    default:
      return {v, p, q, 1.0f};
  }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  const float maxC = c.MaxColorComponent();
  const float minC = Min(Min(c.r, c.g), c.b);
  const float delta = maxC - minC;
  v = maxC;
  s = maxC > 0.0f ? delta / maxC : 0.0f;
  // Greys have no hue; leaving here also avoids dividing by a zero delta.
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  float sector;
  if (maxC == c.r)
    sector = (c.g - c.b) / delta;
  else if (maxC == c.g)
    sector = 2.0f + (c.b - c.r) / delta;
  else
    sector = 4.0f + (c.r - c.g) / delta;
  // The red case goes negative when blue exceeds green: magenta (1, 0, 1) gives sector -1, wrapped
  // to 5/6.
  h = Repeat(sector / 6.0f, 1.0f);
  if (h >= 1.0f) h = 0.0f;
}

bool operator==(Color x, Color y) {
  // One channel may differ by just under 1e-5. Such equality is not transitive, and a NaN channel
  // makes a colour unequal to itself.
  const Color d = x - y;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kEqualSqrDistance;
}

Color32 ToColor32(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color ToColor(Color32 c) {
  return {c.r / kByteMax, c.g / kByteMax, c.b / kByteMax, c.a / kByteMax};
}

std::string ToHtmlStringRGB(const Color& c) {
  const Color32 b = ToColor32(c);
  std::string out;
  out.reserve(6);
  AppendHex(out, b.r);
  AppendHex(out, b.g);
  AppendHex(out, b.b);
  return out;
}

std::string ToHtmlStringRGBA(const Color& c) {
  std::string out = ToHtmlStringRGB(c);
  AppendHex(out, ToColor32(c).a);
  return out;
}

bool TryParseHtmlString(std::string_view text, Color& out) {
  const bool hash = !text.empty() && text.front() == '#';
  if (hash) text.remove_prefix(1);
  const size_t n = text.size();
  const bool shortForm = n == 3 || n == 4;
  // Bounds n at 8, so the digits array below cannot overflow.
  if (!(n == 6 || n == 8 || (hash && shortForm))) return false;
  int digits[8];
  for (size_t i = 0; i < n; ++i) {
    digits[i] = HexDigit(text[i]);
    if (digits[i] < 0) return false;
  }
  int channels[4] = {255, 255, 255, 255};
  const size_t count = shortForm ? n : n / 2;
  // Times 17 doubles a digit: "#F80" gives 255, 136, 0. With 3 or 6 digits the loop stops before
  // alpha, which stays 255.
  for (size_t i = 0; i < count; ++i)
    channels[i] = shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
  out = ToColor(Color32{static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                        static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3])});
  return true;
}

}  // namespace engine
