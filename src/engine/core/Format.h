// How values read in log lines and UI texts.
//
//   ToText(true) == "True", ToText(0.1f) == "0.1", ToText(1.0f) == "1", ToText(1e20f) == "1e+20"
//   Format("{0} of {1}", 3, 10) == "3 of 10"
//   Format("{0:00.00}", 5.256f) == "05.26", Format("{0:##.##}", 0.5f) == ".5"
//   FormatNumber(12.0, "##.##") == "12"
//
// Numbers are rounded half away from zero on their shortest decimal form, i.e. on the digits
// ToText shows: 2.675 with two decimals gives "2.68" even though the nearest double is slightly
// below 2.675. A float keeps its float digits (0.1f is 0.1, not 0.100000001).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/math/Color.h"

namespace engine {

std::string ToText(bool value);  // "True" / "False"
std::string ToText(int value);
std::string ToText(long value);
std::string ToText(long long value);
std::string ToText(unsigned value);
std::string ToText(unsigned long value);
std::string ToText(unsigned long long value);
// Shortest text that reads back to the same value, as std::to_chars writes it ("1", "0.02",
// "-3.5", "1e+20"); non-finite values are "NaN", "Infinity" and "-Infinity".
std::string ToText(float value);
std::string ToText(double value);
std::string ToText(std::string_view value);
std::string ToText(const char* value);
// A pointer would otherwise convert to bool and print as "True".
template <class T>
std::string ToText(T*) = delete;

namespace format_detail {
std::string FormatFloat(float value, std::string_view pattern);
std::string FormatDouble(double value, std::string_view pattern);
std::string FormatSigned(long long value, std::string_view pattern);
std::string FormatUnsigned(unsigned long long value, std::string_view pattern);
}  // namespace format_detail

// Custom numeric pattern:
//   0  digit, or a zero where the number has none: "00.00" shows 5.256 as "05.26"
//   #  digit if there is one: "##.##" shows 0.5 as ".5" and 0 as ""
//   .  decimal point, shown only when decimals follow
//   ,  between integer placeholders: thousands separators ("#,##0" shows 1234 as "1,234");
//      right before the decimal point (or the end): divides by 1000 per comma
//   %  multiplies by 100 and shows a percent sign
//   ;  separates sections for positive;negative;zero values (the negative section shows no sign)
//   'text' "text" \c  literal text; any other character is copied as is
// Exponent notation (E+0) is not supported; 'E' is copied literally.
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) std::string
    FormatNumber(T value, std::string_view pattern) {
  if constexpr (std::is_same_v<T, float>) {
    return format_detail::FormatFloat(value, pattern);
  } else if constexpr (std::is_floating_point_v<T>) {
    return format_detail::FormatDouble(static_cast<double>(value), pattern);
  } else if constexpr (std::is_signed_v<T>) {
    return format_detail::FormatSigned(value, pattern);
  } else {
    return format_detail::FormatUnsigned(value, pattern);
  }
}

// A time or score that may be missing: the number under the pattern, or "-" when there is none.
std::string RecordText(std::optional<float> value, std::string_view pattern);

// A text someone gave (an option's value, a script's word), as a message shows it: at most
// maxChars characters, cut at a character's start with "..." after the cut, and each control
// character (C0, DEL, C1) as '?', so that one line stays one readable line.
//   Excerpt("Fly") == "Fly", Excerpt(std::string(100, 'a'), 5) == "aaaaa..."
inline constexpr std::size_t kExcerptChars = 60;
std::string Excerpt(std::string_view text, std::size_t maxChars = kExcerptChars);

// Six upper-case hexadecimal digits RRGGBB (alpha left out), as colour markup takes them: each
// channel times 255, rounded to the nearest integer with halves to even, clamped to 0..255.
// (1, 0.5, 0) gives "FF8000".
std::string ColorToHex(Color color);

// One argument of Format; converts implicitly from the supported types. Text is viewed, not
// copied, so a FormatArg must not outlive the Format call it is made for.
class FormatArg {
 public:
  FormatArg(bool value) : value_(value) {}
  FormatArg(char value) : value_(value) {}  // the character, not its code
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
      FormatArg(T value) {
    if constexpr (std::is_signed_v<T>) {
      value_ = static_cast<long long>(value);
    } else {
      value_ = static_cast<unsigned long long>(value);
    }
  }
  FormatArg(float value) : value_(value) {}
  FormatArg(double value) : value_(value) {}
  FormatArg(std::string_view value) : value_(value) {}
  FormatArg(const std::string& value) : value_(std::string_view(value)) {}
  FormatArg(const char* value) : value_(std::string_view(value ? value : "")) {}
  template <class T>
  FormatArg(T*) = delete;  // see ToText(T*)

  // The argument as text under a format specifier (the part after ':' in "{0:F2}"); false if the
  // specifier does not apply to this kind of value, in which case out holds the plain text.
  bool Append(std::string& out, std::string_view spec) const;

 private:
  std::variant<bool, char, long long, unsigned long long, float, double, std::string_view> value_;
};

// Composite formatting: "{index[,width][:spec]}" with "{{" and "}}" for literal braces. A
// positive width right-aligns, a negative one left-aligns. Specs for numbers: a custom pattern
// (see FormatNumber), Fn (n decimals, default 2), Nn (Fn with thousands separators), Dn
// (integers, at least n digits), G (same as no specifier). Text and bools ignore the specifier.
// A malformed placeholder or a missing argument is copied as is and reported once in the log.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatList(format, list);
}

}  // namespace engine
