/*
 * Pins down the exact text made from values: plain conversions, custom number patterns, composite
 * placeholders, hex colours and shortened excerpts. Larger tests loop over a local table of inputs
 * and expected texts, and stream the input on failure so the row can be found. Numbers are rounded
 * on their shortest decimal digits, so many rows depend on whether a value arrives as a float or a
 * double. Only the faulty-format test touches shared state: it silences the log's echo for its run
 * and reads the warnings through a capture.
 */
#include "engine/core/Format.h"

#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using engine::Format;
using engine::FormatNumber;
using engine::ToText;

TEST(FormatTest, BoolsAndIntegers) {
  EXPECT_EQ(ToText(true), "True");
  EXPECT_EQ(ToText(false), "False");
  EXPECT_EQ(ToText(0), "0");
  EXPECT_EQ(ToText(-42), "-42");
  // The magnitude 2147483648 does not fit an int, so negating the value as an int before printing
  // would overflow.
  EXPECT_EQ(ToText(std::numeric_limits<int>::min()), "-2147483648");
  EXPECT_EQ(ToText(std::numeric_limits<unsigned long long>::max()), "18446744073709551615");
  EXPECT_EQ(ToText("text"), "text");  // not "True" through a pointer-to-bool conversion
}

TEST(FormatTest, FloatsUseTheirShortestReadableForm) {
  struct Case {
    double value;
    // Picks the overload under test, since value holds floats and doubles alike as a double.
    bool isFloat;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.1f, true, "0.1"},
      {1.0f, true, "1"},
      {0.02f, true, "0.02"},
      {-3.5f, true, "-3.5"},
      {100.0f, true, "100"},
      {16777216.0f, true, "16777216"},
      {1e20f, true, "1e+20"},
      {1e-7f, true, "1e-07"},
      {-0.0f, true, "-0"},
      {inf, true, "Infinity"},
      {-inf, true, "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), true, "NaN"},
      {0.1, false, "0.1"},
      {0.1 + 0.2, false, "0.30000000000000004"},
      {1.0 / 3.0, false, "0.3333333333333333"},
      {0.1f, false, "0.10000000149011612"},  // the float's value seen as a double
      {1e300, false, "1e+300"},
  };
  for (const Case& c : cases) {
    // Widening a float to double is exact, so the cast gives back the original float. Without it,
    // 0.1f would print as 0.10000000149011612.
    const std::string text = c.isFloat ? ToText(static_cast<float>(c.value)) : ToText(c.value);
    EXPECT_EQ(text, c.text);
  }
  // Short text must not lose the value: parsing it gives the same float, even for a third, the
  // smallest denormal and the largest finite float.
  for (float f : {0.1f, 1.0f / 3.0f, 123456.79f, 1e-45f, std::numeric_limits<float>::max()})
    EXPECT_EQ(std::strtof(ToText(f).c_str(), nullptr), f) << ToText(f);
}

TEST(FormatTest, CustomNumberPatterns) {
  struct Case {
    double value;
    const char* pattern;
    const char* text;
  };
  // '0' forces a digit and '#' shows one only if it is significant. Rounding may carry into a new
  // digit, as 99.995 to 100.00. Each trailing comma divides by 1000, so 12345678 with "0,,"
  // becomes 12.345678 and shows 12. A negative value takes the second section without its sign,
  // unless that section is empty: then the first is used and the sign stays. A value that the
  // first section rounds to zero, such as 0.001, takes the third.
  const Case cases[] = {
      // Timer displays.
      {5.256, "00.00", "05.26"},
      {0, "00.00", "00.00"},
      {123.4, "00.00", "123.40"},
      {9.999, "00.00", "10.00"},
      {99.995, "00.00", "100.00"},
      {0.005, "00.00", "00.01"},  // half away from zero
      {2.675, "00.00", "02.68"},  // on the shortest digits, not the binary value below 2.675
      {-5.256, "00.00", "-05.26"},
      {-0.005, "00.00", "-00.01"},
      {-0.001, "00.00", "00.00"},  // rounds to zero: no sign
      {5.256, "##.##", "5.26"},
      {0.5, "##.##", ".5"},
      {0, "##.##", ""},
      {12.0, "##.##", "12"},
      {12.30, "##.##", "12.3"},
      {0.004, "##.##", ""},
      {100.0, "##.##", "100"},
      {-0.5, "##.##", "-.5"},
      // Whole numbers.
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {0.4, "0", "0"},
      {0.4, "#", ""},
      {1234.5, "0", "1235"},
      {7, "000", "007"},
      // Separators, scaling, percent.
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {12, "#,##0.00", "12.00"},
      {-999999.5, "#,##0", "-1,000,000"},
      {12345678, "0,,", "12"},
      {0.256, "0.0%", "25.6%"},
      // Literals and sections.
      {5.256, "Time: 00.00s", "Time: 05.26s"},
      {5, "'#'0", "#5"},
      {5, "\\#0", "#5"},
      {5, "0 \"0.0\"", "5 0.0"},
      {0.5, ".00", ".50"},
      {5.256, ".00", "5.26"},
      {1.5, "0.00;(0.00);zero", "1.50"},
      {-1.5, "0.00;(0.00);zero", "(1.50)"},
      {0, "0.00;(0.00);zero", "zero"},
      {0.001, "0.00;(0.00);zero", "zero"},
      {-1.5, "0.00;", "-1.50"},
      {-1.5, "0.00;0.0 'below'", "1.5 below"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.value << " as " << c.pattern;
}

// Race times are floats: the shown digits are those of the float, not of its double widening.
TEST(FormatTest, RaceTimePatternsOnFloats) {
  struct Case {
    // Must stay a float: 2.675f widened is about 2.67499995 and would round to 2.67, while its own
    // shortest digits, 2.675, give 2.68.
    float value;
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {7.5f, "00.00", "07.50"},     {123.456f, "00.00", "123.46"}, {12.5f, "##.##", "12.5"},
      {12.0f, "##.##", "12"},       {0.5f, "##.##", ".5"},         {0.0f, "##.##", ""},
      {-44.51f, "##.##", "-44.51"}, {-0.001f, "##.##", ""},        {2.675f, "00.00", "02.68"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.value << " as " << c.pattern;
  EXPECT_EQ(engine::RecordText(std::nullopt, "##.##"), "-");
  EXPECT_EQ(engine::RecordText(12.5f, "##.##"), "12.5");
  // A record of zero is still a record, so it is formatted and not shown as the dash of an absent
  // one.
  EXPECT_EQ(engine::RecordText(0.0f, "00.00"), "00.00");
}

TEST(FormatTest, ColourToSixHexDigits) {
  using engine::Color;
  using engine::ColorToHex;
  EXPECT_EQ(ColorToHex({1, 0.5f, 0, 1}), "FF8000");  // 127.5 rounds to even: 128
  // Alpha has no place in the six digits, so 0.2 leaves no trace.
  EXPECT_EQ(ColorToHex(Color::Red().WithAlpha(0.2f)), "FF0000");
  EXPECT_EQ(ColorToHex({2, -1, 0.1f, 1}), "FF001A");  // clamped; 25.5 rounds to even: 26
  // The ties 1.5, 2.5 and 0.5 go to the even neighbours 2, 2 and 0; rounding halves up would give
  // 020301.
  EXPECT_EQ(ColorToHex({1.5f / 255.0f, 2.5f / 255.0f, 0.5f / 255.0f, 1}), "020200");
}

TEST(FormatTest, NumberPatternsKeepTheArgumentType) {
  EXPECT_EQ(FormatNumber(2.675f, "0.00"), "2.68");
  // Widened to double first, the value would show as 0.1000000015 at ten places.
  EXPECT_EQ(FormatNumber(0.1f, "0.0000000000"), "0.1000000000");  // float digits, not double's
  EXPECT_EQ(FormatNumber(0.1, "0.0000000000"), "0.1000000000");
  EXPECT_EQ(FormatNumber(5, "00"), "05");
  // Digits fill the places from the right: 4567, then 123, then 555. The literal needs LL because
  // it exceeds a 32-bit int.
  EXPECT_EQ(FormatNumber(5551234567LL, "(###) ###-####"), "(555) 123-4567");
  // Integers keep all their digits. The shortest digits of the equal double, 9.223372036854776e18,
  // would end in 6000 instead of 5808.
  EXPECT_EQ(FormatNumber(std::numeric_limits<long long>::min(), "0"), "-9223372036854775808");
  EXPECT_EQ(FormatNumber(std::numeric_limits<unsigned long long>::max(), "#,#"),
            "18,446,744,073,709,551,615");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), "00.00"), "NaN");
  // The shortest digits are a single 1, padded with 300 zeros; the double's exact binary value has
  // other digits there.
  EXPECT_EQ(FormatNumber(1e300, "0"), "1" + std::string(300, '0'));
}

TEST(FormatTest, CompositeFormatting) {
  EXPECT_EQ(Format("{0} and {1}", 3, "four"), "3 and four");
  EXPECT_EQ(Format("{1}{0}{1}", 'x', std::string("y")), "yxy");
  // Doubled braces are read in pairs from the left: "{{0}}" becomes the literal {0}, then {0}
  // becomes 1, and the last "}}" is one brace.
  EXPECT_EQ(Format("{{0}} {0}}}", 1), "{0} 1}");
  EXPECT_EQ(Format("no placeholders"), "no placeholders");
  EXPECT_EQ(Format("{0} {1} {2}", true, 0.1f, 0.5), "True 0.1 0.5");
  EXPECT_EQ(Format("{0:00.00}", 5.256f), "05.26");
  EXPECT_EQ(Format("{0:##.##}", 0.5f), ".5");
  EXPECT_EQ(Format("{0:0}", 2.5f), "3");
  // The float lies just below 1.005, but its shortest digits are a tie, which goes away from zero.
  EXPECT_EQ(Format("{0:F2}", 1.005f), "1.01");
  EXPECT_EQ(Format("{0:F2}", 3), "3.00");
  EXPECT_EQ(Format("{0:f}", 0.125), "0.13");
  EXPECT_EQ(Format("{0:F0}", -0.4), "0");
  EXPECT_EQ(Format("{0:N2}", 1234.5), "1,234.50");
  EXPECT_EQ(Format("{0:D3}", 7), "007");
  // The 3 counts digits only, so the sign comes on top of it.
  EXPECT_EQ(Format("{0:D3}", -7), "-007");
  EXPECT_EQ(Format("{0:G}", 0.25), "0.25");
  // A positive width pads on the left, a negative one on the right, and a space after the comma is
  // accepted.
  EXPECT_EQ(Format("[{0,5}|{1,-4}|{2, 3}]", "ab", 1, 'c'), "[   ab|1   |  c]");
  EXPECT_EQ(Format("{0:00.00}", "text"), "text");  // text ignores number specs
  EXPECT_EQ(Format("{0:0.0}", true), "True");
}

TEST(FormatTest, FaultyFormatsAreCopiedAndReportedOnce) {
  struct Case {
    const char* format;
    const char* text;
    const char* problem;
  };
  // A placeholder that cannot be read is copied as it stands and the rest is still formatted. One
  // with an unsupported format shows the argument in its plain form; D2 is among these because 1.5
  // is not an integer.
  const Case cases[] = {
      {"a {2} b", "a {2} b", "no argument for {2}"},
      {"{x} {0}", "{x} 1.5", "malformed placeholder {x}"},
      {"{} {0}", "{} 1.5", "malformed placeholder {}"},
      {"{0,} {0}", "{0,} 1.5", "malformed placeholder {0,}"},
      {"{0,99999}", "{0,99999}", "malformed placeholder {0,99999}"},
      {"{0} {0", "1.5 {0", "unclosed '{'"},
      {"{0:D2}", "1.5", "unsupported format \"D2\""},
      {"{0:Q}", "1.5", "unsupported format \"Q\""},
  };
  engine::Log::SetEchoToStderr(false);
  for (const Case& c : cases) {
    // A new capture for each row, so the count below covers this format alone.
    engine::LogCapture log;
    EXPECT_EQ(Format(c.format, 1.5), c.text) << c.format;
    // The same call again must give the same text but add no second warning.
    EXPECT_EQ(Format(c.format, 1.5), c.text) << c.format;
    ASSERT_EQ(log.Lines().size(), 1u) << c.format;
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find(c.problem), std::string::npos) << log.Lines()[0].text;
  }
  engine::Log::SetEchoToStderr(true);
}

}  // namespace

namespace {

TEST(FormatTest, AnExcerptIsCutByCharactersAndShowsControlsAsQuestionMarks) {
  const std::string e = "\xc3\xa9";  // one character, two bytes
  const struct Case {
    // Strings and not char pointers, because one case starts with a NUL byte, which would end a C
    // string.
    std::string text, shown;
  } cases[] = {
      {"Fly", "Fly"},
      {std::string(60, 'a'), std::string(60, 'a')},
      {std::string(61, 'a'), std::string(60, 'a') + "..."},
      {std::string(59, 'a') + e, std::string(59, 'a') + e},
      {std::string(60, 'a') + e, std::string(60, 'a') + "..."},
      {[&] {
         // The fill constructor repeats a single byte, so the two-byte character is appended in a
         // loop: 61 characters, 122 bytes.
         std::string s;
         for (int i = 0; i < 61; ++i) s += e;
         return s;
       }(),
       [&] {
         std::string s;
         for (int i = 0; i < 60; ++i) s += e;
         return s + "...";
       }()},
      // C0 to U+001F, DEL and C1 from U+0080 to U+009F; a space, '~' and U+00A0 stand.
      {std::string("\0a", 2) + "\x1f \x7f~\xc2\x80\xc2\x9f\xc2\xa0\n", "?a? ?~??\xc2\xa0?"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Excerpt(c.text), c.shown) << c.text.size();
  // The limit counts the kept characters; the dots come on top of it.
  EXPECT_EQ(engine::Excerpt("abcdef", 3), "abc...");
}

}  // namespace
