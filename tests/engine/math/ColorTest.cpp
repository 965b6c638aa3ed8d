/*
 * Pins how float colours turn into bytes and hex text and back, then colour arithmetic and HSV.
 * Conversion clamps a channel to 0..1, scales it by 255 and rounds to a byte, while arithmetic on
 * float colours stays unclamped. The parser returns success and fills the colour passed in, which
 * must keep its old value on failure.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"

namespace engine {
namespace {

TEST(ColorText, ChannelsRoundHalfToEven) {
  struct Case {
    Color c;
    const char* rgb;
  } cases[] = {
      {{1, 0, 0}, "FF0000"},
      {{0.5f, 0.5f, 0.5f}, "808080"},                        // 127.5 -> 128
      {{2.5f / 255, 126.5f / 255, 254.5f / 255}, "027EFE"},  // halves go to the even byte
      {{1.5f / 255, 0.502f, 0.498f}, "02807F"},
      {{0.2f, 0.25f, 0.75f}, "3340BF"},
      {{1.2f, -0.3f, 0}, "FF0000"},  // clamped
  };
  for (const auto& c : cases) EXPECT_EQ(ToHtmlStringRGB(c.c), c.rgb) << c.rgb;
  EXPECT_EQ(ToHtmlStringRGBA(Color{1, 0.5f, 0, 0.25f}), "FF800040");
  EXPECT_EQ(ToHtmlStringRGBA(Color::Clear()), "00000000");
}

TEST(ColorText, Parse) {
  Color c;
  ASSERT_TRUE(TryParseHtmlString("#FF8000", c));
  EXPECT_EQ(c, (Color{1, 128 / 255.0f, 0, 1}));
  ASSERT_TRUE(TryParseHtmlString("ff8000", c));
  EXPECT_EQ(c, (Color{1, 128 / 255.0f, 0, 1}));
  ASSERT_TRUE(TryParseHtmlString("FF800040", c));
  EXPECT_EQ(c, (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
  // The short form doubles each digit: f80 reads as FF8800, and 88 hex is 136.
  ASSERT_TRUE(TryParseHtmlString("#f80", c));
  EXPECT_EQ(c, (Color{1, 136 / 255.0f, 0, 1}));
  ASSERT_TRUE(TryParseHtmlString("#F808", c));
  EXPECT_EQ(c.a, 136 / 255.0f);

  // Differs from the default colour, so a parser that resets its output before failing is caught
  // too.
  const Color before{0.1f, 0.2f, 0.3f, 0.4f};
  // Short forms need the #, so F80 and FF80 fail although #f80 and #F808 parse. Spaces are not
  // trimmed.
  for (const char* bad : {"", "#", "FF80", "F80", "GG0000", "#FF80000", "FF8000 ", " FF8000",
                          "##FF8000", "#FF80-0"}) {
    Color out = before;
    EXPECT_FALSE(TryParseHtmlString(bad, out)) << '"' << bad << '"';
    EXPECT_EQ(out, before) << '"' << bad << '"';
  }
}

TEST(ColorBytes, ConversionsBothWays) {
  EXPECT_EQ(ToColor32(Color{0.5f, 1, 0, 1}), (Color32{128, 255, 0, 255}));
  EXPECT_EQ(ToColor32(Color{-1, 2, 0.001f, 0.999f}), (Color32{0, 255, 0, 255}));
  // Every byte survives the trip through float.
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<uint8_t>(v);
    const Color32 c{b, b, b, b};
    ASSERT_EQ(ToColor32(ToColor(c)), c) << v;
  }
  // Formatting rounds to bytes, so the parsed colour may differ slightly from the input; the text
  // must still repeat exactly.
  Color parsed;
  ASSERT_TRUE(TryParseHtmlString(ToHtmlStringRGBA(Color{0.3f, 0.6f, 0.9f, 0.1f}), parsed));
  EXPECT_EQ(ToHtmlStringRGBA(parsed), ToHtmlStringRGBA(Color{0.3f, 0.6f, 0.9f, 0.1f}));
}

TEST(ColorMath, OperatorsAndLerp) {
  EXPECT_EQ(Color{}.a, 1.0f);
  EXPECT_EQ((Color{0.2f, 0.4f, 0.6f}).a, 1.0f);
  const Color tint{0.5f, 0.25f, 1, 0.5f};
  EXPECT_EQ(Color::White() * tint, tint);
  EXPECT_EQ(tint * 2.0f, (Color{1, 0.5f, 2, 1}));
  // Alpha adds like the other channels: 1 + 1 = 2.
  EXPECT_EQ(Color::Red() + Color::Blue(), (Color{1, 0, 1, 2}));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 4), Color::White());
  EXPECT_EQ(Color::LerpUnclamped(Color::Clear(), Color::Gray(), 2), (Color{1, 1, 1, 2}));
  EXPECT_NE(Color::Red(), Color::Green());
  EXPECT_EQ(ToHtmlStringRGB(Color::Yellow()), "FFEB04");

  float h, s, v;
  // Hue is a fraction of a full turn: cyan sits at 180 of 360 degrees, hence 0.5.
  Color::RGBToHSV(Color{0, 0.5f, 0.5f}, h, s, v);
  EXPECT_FLOAT_EQ(h, 0.5f);
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  EXPECT_EQ(Color::HSVToRGB(h, s, v), (Color{0, 0.5f, 0.5f}));
  EXPECT_EQ(Color::HSVToRGB(1.0f / 6, 1, 1), (Color{1, 1, 0}));
}

}  // namespace
}  // namespace engine
