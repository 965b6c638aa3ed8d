/*
 * Turns numbers and other values into text, by custom digit patterns such as "#,##0.0" or by
 * composite strings such as "{0,8:F2}". A number first becomes a Decimal, a string of digits with
 * a point position, so that scaling and rounding work on decimal digits and not on binary
 * fractions. A pattern is split into sections, Analyze measures the chosen one, Prepare scales and
 * rounds the value for it, and Render walks the pattern again to write it out. Standard specifiers
 * are rewritten as patterns and take the same path. Faulty format strings are logged and still
 * yield text.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kDefaultFixedDecimals = 2;  // "F" and "N" without a count
constexpr int kGroupSize = 3;             // digits between thousands separators
constexpr int kPercentShift = 2;          // '%' multiplies by 10^2
constexpr int kPerMilleShift = 3;         // each scaling comma divides by 10^3
constexpr int kMaxWidth = 1000;           // "{0,n}": larger n is taken for a typo

template <class T>
std::string IntegerText(T value) {
  // The longest 64-bit integer takes 20 characters, sign included, so to_chars can't run out of
  // room and its error code isn't checked.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

template <class T>
std::string NonFiniteText(T value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

template <class T>
std::string FloatText(T value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  char buf[64];
  // Without a format argument to_chars writes the fewest digits that read back as the same value,
  // in fixed or scientific notation, whichever is shorter: 0.1f gives "0.1" and 1e20 gives
  // "1e+20".
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

// A finite number as decimal digits: |value| = 0.d1d2d3... * 10^intLen. No leading zeros; zero
// has no digits.
struct Decimal {
  // 1234.5 is held as "12345" with intLen 4, and 0.05 as "5" with intLen -1.
  std::string digits;
  int intLen = 0;
  bool negative = false;

  bool IsZero() const { return digits.empty(); }

  // Restores the struct's rules after an edit. Trailing zeros go without touching intLen, while
  // each leading zero dropped moves the point: "050" with intLen 1 becomes "5" with intLen 0,
  // still 0.5. IsZero relies on this, since it only looks for an empty string.
  void Normalize() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    intLen -= static_cast<int>(lead);
    if (digits.empty()) intLen = 0;
  }

  // Keeps `decimals` digits after the point, rounding half away from zero.
  void Round(int decimals) {
    if (IsZero()) return;
    // Index of the first digit to drop. For 2.345 to two decimals it is 1 + 2 = 3, the '5', so
    // "234" is rounded up to "235". Computed as long to give the sum of two ints more room where
    // long is wider.
    const long keep = static_cast<long>(intLen) + decimals;
    if (keep >= static_cast<long>(digits.size())) return;
    // The cut lies above the first digit's neighbour, so the value is below a tenth of the last
    // kept place and must round to zero: 0.04 to no decimals has keep -1.
    if (keep < 0) {
      digits.clear();
      Normalize();
      return;
    }
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      // Carries through trailing nines. 9.99 to one decimal keeps "99", which turns into "00"; a
      // leading '1' and a longer intLen then make it 10. With keep 0, as for 0.5 to no decimals,
      // the loop is skipped and the same insert gives 1.
      long i = keep - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i)] = '0';
        --i;
      }
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++intLen;
      } else {
        ++digits[static_cast<std::size_t>(i)];
      }
    }
    Normalize();
  }

  std::string IntegerDigits() const {
    // A value below 1 has no integer digits at all, not "0"; a '0' placeholder in the pattern is
    // what brings the zero back.
    if (intLen <= 0) return "";
    std::string s = digits.substr(0, static_cast<std::size_t>(intLen));
    // Puts back the trailing zeros that Normalize took: "12" with intLen 4 reads "1200".
    s.resize(static_cast<std::size_t>(intLen), '0');
    return s;
  }

  std::string FractionDigits(int count) const {
    std::string s;
    for (int j = 0; j < count; ++j) {
      const long index = static_cast<long>(intLen) + j;
      // Places outside the stored digits are zeros on either side. 0.05 has intLen -1, so its
      // first decimal has index -1 and gives '0', and the second has index 0 and gives '5'.
      const bool inside = index >= 0 && index < static_cast<long>(digits.size());
      s += inside ? digits[static_cast<std::size_t>(index)] : '0';
    }
    return s;
  }
};

// Shortest round-trip digits of a finite float or double.
template <class T>
Decimal ToDecimal(T value) {
  Decimal d;
  // signbit also reports -0.0 as negative; FormatDecimal later leaves the minus off a value that
  // is zero.
  d.negative = std::signbit(value);
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t e = text.find('e');
  // Collects the mantissa without sign and point: 1234.5 is written as 1.2345e+03 and leaves
  // "12345".
  for (std::size_t i = d.negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  int exponent = 0;
  const char* expBegin = text.data() + e + 1;
  if (*expBegin == '+') ++expBegin;  // from_chars accepts '-' but not '+'
  std::from_chars(expBegin, text.data() + text.size(), exponent);
  // Scientific notation has one digit before the point and Decimal has none, hence the extra one:
  // exponent 3 gives intLen 4.
  d.intLen = exponent + 1;
  d.Normalize();
  return d;
}

Decimal ToDecimal(unsigned long long magnitude, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits = IntegerText(magnitude);
  // Taken before Normalize strips trailing zeros, so 1200 becomes "12" with intLen 4.
  d.intLen = static_cast<int>(d.digits.size());
  d.Normalize();
  return d;
}

// --- custom patterns --------------------------------------------------------------------------

// What one section of a pattern asks for.
struct Section {
  std::string_view text;
  int intPlaceholders = 0;
  int minIntDigits = 0;  // from the first '0' before the point to the point
  int fracPlaceholders = 0;
  int minFracDigits = 0;  // up to the last '0' after the point
  bool grouping = false;
  int shift = 0;  // power of ten applied before rounding ('%' and scaling commas)
};

// Length of the literal that starts at text[i] when it is quoted or escaped, else 0.
std::size_t QuotedLength(std::string_view text, std::size_t i) {
  const char c = text[i];
  // A backslash takes the next character with it; one at the very end stands alone with length 1.
  // An unclosed quote runs to the end of the text.
  if (c == '\\') return i + 1 < text.size() ? 2 : 1;
  if (c == '\'' || c == '"') {
    const std::size_t close = text.find(c, i + 1);
    return close == std::string_view::npos ? text.size() - i : close - i + 1;
  }
  return 0;
}

// Cuts the pattern at each ';' outside quotes and escapes. The result has at least one entry, even
// for an empty pattern, so callers may read sections[0] unchecked.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  for (std::size_t i = 0; i < pattern.size();) {
    if (const std::size_t q = QuotedLength(pattern, i)) {
      i += q;
    } else if (pattern[i] == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  sections.push_back(pattern.substr(start));
  return sections;
}

// Measures a section before any digit is written, because Render needs the placeholder totals to
// line up digits with the point. It skips quoted text by the same QuotedLength, so both passes see
// the same placeholders.
Section Analyze(std::string_view text) {
  Section s;
  s.text = text;
  bool afterPoint = false;
  int firstIntZero = -1;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t q = QuotedLength(text, i)) {
      i += q;
      continue;
    }
    const char c = text[i];
    if (c == '0' || c == '#') {
      if (afterPoint) {
        ++s.fracPlaceholders;
        // The latest '0' wins, which makes any '#' before it compulsory as well: "0.#0" needs two
        // decimals.
        if (c == '0') s.minFracDigits = s.fracPlaceholders;
      } else {
        if (c == '0' && firstIntZero < 0) firstIntZero = s.intPlaceholders;
        ++s.intPlaceholders;
      }
    } else if (c == '.') {
      afterPoint = true;
    } else if (c == ',' && !afterPoint) {
      // A run of commas is judged as a whole by what follows it. Before another digit placeholder
      // it asks for grouping, as in "#,##0"; otherwise each comma divides by a thousand, so "0,,"
      // shows 2500000 as 3. Commas ahead of the first placeholder do nothing.
      std::size_t end = i;
      while (end < text.size() && text[end] == ',') ++end;
      const bool digitFollows = end < text.size() && (text[end] == '0' || text[end] == '#');
      if (s.intPlaceholders > 0 && digitFollows) {
        s.grouping = true;
      } else if (s.intPlaceholders > 0) {
        s.shift -= kPerMilleShift * static_cast<int>(end - i);
      }
      i = end;
      continue;
    } else if (c == '%') {
      s.shift += kPercentShift;
    }
    ++i;
  }
  // For "#,##0" there are four placeholders and the first zero is at index 3, which leaves one
  // compulsory digit.
  if (firstIntZero >= 0) s.minIntDigits = s.intPlaceholders - firstIntZero;
  return s;
}

// Rounds d as the section asks; the sign is the caller's business.
Decimal Prepare(const Section& s, Decimal d) {
  // Shifting the point multiplies by a power of ten without loss: 0.125 under "0.0%" goes from
  // intLen 0 to 2 and prints as 12.5%. Zero is left out to keep its intLen at 0.
  if (!d.IsZero()) d.intLen += s.shift;
  d.Round(s.fracPlaceholders);
  return d;
}

// Expects d already scaled and rounded by Prepare for this same section. Digits are placed as
// their placeholders turn up, with literals copied between them.
std::string Render(const Section& s, const Decimal& d, bool withMinus) {
  std::string intDigits = d.IntegerDigits();
  if (static_cast<int>(intDigits.size()) < s.minIntDigits)
    intDigits.insert(0, static_cast<std::size_t>(s.minIntDigits) - intDigits.size(), '0');
  std::string fracDigits = d.FractionDigits(s.fracPlaceholders);
  // Drops zeros that only a '#' asked for: 2.5 under "0.0#" starts with "50" and ends with "5".
  while (static_cast<int>(fracDigits.size()) > s.minFracDigits && fracDigits.back() == '0')
    fracDigits.pop_back();

  const int total = static_cast<int>(intDigits.size());
  std::string out;
  if (withMinus) out += '-';
  auto emitIntDigit = [&](int index) {  // index into intDigits
    out += intDigits[static_cast<std::size_t>(index)];
    // Grouping counts the digits still to come, not the commas in the pattern, so it also works
    // for numbers longer than the pattern. In 1234567 the '1' has six to its right and the '4'
    // three, and both get a separator.
    const int right = total - 1 - index;  // digits still to come
    if (s.grouping && right > 0 && right % kGroupSize == 0) out += ',';
  };

  bool afterPoint = false;
  bool pointSeen = false;
  int intIndex = 0;   // integer placeholders met so far
  int fracIndex = 0;  // fraction placeholders met so far
  const std::string_view text = s.text;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t q = QuotedLength(text, i)) {
      if (text[i] == '\\') {
        if (q == 2) out += text[i + 1];
      } else {
        // A closed quote loses both marks, an unclosed one just the opening mark.
        const std::size_t inner = q >= 2 && text[i + q - 1] == text[i] ? q - 2 : q - 1;
        out.append(text.substr(i + 1, inner));
      }
      i += q;
      continue;
    }
    const char c = text[i];
    if ((c == '0' || c == '#') && !afterPoint) {
      const int right = s.intPlaceholders - 1 - intIndex;  // placeholder position from the point
      if (intIndex == 0) {
        // When the number has more digits than placeholders, the surplus goes out at the first
        // placeholder. For 1234567 under "#,##0" that is three digits, and the four placeholders
        // take the rest.
        for (int k = 0; k < total - s.intPlaceholders; ++k) emitIntDigit(k);  // overflow digits
      }
      // A '#' to the left of the number's first digit writes nothing; compulsory zeros were
      // already padded into intDigits.
      if (right < total) emitIntDigit(total - 1 - right);
      ++intIndex;
    } else if (c == '0' || c == '#') {
      if (fracIndex < static_cast<int>(fracDigits.size()))
        out += fracDigits[static_cast<std::size_t>(fracIndex)];
      ++fracIndex;
    } else if (c == '.') {
      if (!pointSeen) {
        // Without integer placeholders the integer digits still go before the point.
        if (s.intPlaceholders == 0) out += intDigits;
        // The point is dropped along with the last fraction digit, so 3 under "0.##" reads "3" and
        // not "3.".
        if (!fracDigits.empty()) out += '.';
      }
      pointSeen = true;
      afterPoint = true;
    } else if (c == ',' && !afterPoint) {
      // Separators and scaling commas were handled by Analyze and emitIntDigit.
    } else {
      out += c;
    }
    ++i;
  }
  return out;
}

std::string FormatDecimal(const Decimal& value, std::string_view pattern) {
  const std::vector<std::string_view> sections = SplitSections(pattern);
  // An empty section counts as absent: in "0;;none" negative values use the first section with a
  // minus, while zero still reads "none". Sections after the third are ignored.
  const bool hasNegative = sections.size() >= 2 && !sections[1].empty();
  const bool hasZero = sections.size() >= 3 && !sections[2].empty();

  const Section first = Analyze(sections[0]);
  Section chosen = value.negative && hasNegative ? Analyze(sections[1]) : first;
  Decimal rounded = Prepare(chosen, value);
  // Zero is tested after rounding, so 0.04 under "0.0;-0.0;none" also reads "none".
  if (rounded.IsZero() && hasZero) {
    const Section zero = Analyze(sections[2]);
    // The zero section gets a fresh zero, not the small value that was rounded away.
    return Render(zero, Prepare(zero, Decimal{}), false);
  }
  // "-0.00" reads as a fault on a timer; a value that rounds to zero shows no sign.
  const bool minus = value.negative && !hasNegative && !rounded.IsZero();
  return Render(chosen, rounded, minus);
}

template <class T>
std::string FormatFloating(T value, std::string_view pattern) {
  // Infinity and NaN have no digits for ToDecimal to split, so they never reach the pattern.
  if (!std::isfinite(value)) return NonFiniteText(value);
  return FormatDecimal(ToDecimal(value), pattern);
}

// --- composite formatting ---------------------------------------------------------------------

// Standard specs are one letter and an optional count: "F2", "N0", "D4", "G".
bool ParseStandard(std::string_view spec, char& letter, int& count) {
  if (spec.empty() || !std::isalpha(static_cast<unsigned char>(spec[0]))) return false;
  // -1 tells callers that no count was given, which differs from a count of 0: "F" gives two
  // decimals, "F0" none.
  count = -1;
  if (spec.size() > 1) {
    const char* begin = spec.data() + 1;
    const char* end = spec.data() + spec.size();
    const auto res = std::from_chars(begin, end, count);
    // Anything but digits after the letter makes this fail, and AppendNumber then reads the whole
    // specifier as a custom pattern.
    if (res.ec != std::errc() || res.ptr != end || count < 0) return false;
  }
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
  return true;
}

// Two decimals with grouping give "#,##0.00"; no decimals leave the point out.
std::string FixedPattern(int decimals, bool grouping) {
  std::string p = grouping ? "#,##0" : "0";
  if (decimals > 0) p += '.' + std::string(static_cast<std::size_t>(decimals), '0');
  return p;
}

constexpr int kMaxStandardCount = 99;  // bounds the pattern a count can make

// Formats a number under a specifier; false when the specifier is not one we support for it.
bool AppendNumber(std::string& out, const Decimal& value, bool integral, std::string_view spec) {
  char letter = 0;
  int count = -1;
  if (!ParseStandard(spec, letter, count)) {
    out += FormatDecimal(value, spec);
    return true;
  }
  // Checked before a pattern is built, since the count sets the length of that string.
  if (count > kMaxStandardCount) return false;
  switch (letter) {
    case 'F':
    case 'N':
      out += FormatDecimal(value,
                           FixedPattern(count < 0 ? kDefaultFixedDecimals : count, letter == 'N'));
      return true;
    case 'D':
      if (!integral) return false;
      // The count becomes that many compulsory zeros: "D4" shows 42 as 0042 and -42 as -0042. No
      // count, or a count of 0, is taken as one digit so that zero still prints.
      out += FormatDecimal(value, std::string(static_cast<std::size_t>(std::max(count, 1)), '0'));
      return true;
    default:
      return false;
  }
}

// Each faulty format string is logged once: texts are often formatted every frame.
void ReportOnce(std::string_view format, std::string_view problem) {
  static std::set<std::string, std::less<>> reported;
  std::string key = std::string(format) + '\n' + std::string(problem);
  // The problem is part of the key, so one format string can be logged once for each different
  // fault. The set keeps its entries for the life of the program.
  if (!reported.insert(std::move(key)).second) return;
  Log::Warning("Format: " + std::string(problem) + " in \"" + std::string(format) + "\"");
}

}  // namespace

std::string ToText(bool value) {
  return value ? "True" : "False";
}
std::string ToText(int value) {
  return IntegerText(value);
}
std::string ToText(long value) {
  return IntegerText(value);
}
std::string ToText(long long value) {
  return IntegerText(value);
}
std::string ToText(unsigned value) {
  return IntegerText(value);
}
std::string ToText(unsigned long value) {
  return IntegerText(value);
}
std::string ToText(unsigned long long value) {
  return IntegerText(value);
}
std::string ToText(float value) {
  return FloatText(value);
}
std::string ToText(double value) {
  return FloatText(value);
}
std::string ToText(std::string_view value) {
  return std::string(value);
}
std::string ToText(const char* value) {
  return value ? std::string(value) : std::string();
}

namespace format_detail {
std::string FormatFloat(float value, std::string_view pattern) {
  return FormatFloating(value, pattern);
}
std::string FormatDouble(double value, std::string_view pattern) {
  return FormatFloating(value, pattern);
}
std::string FormatSigned(long long value, std::string_view pattern) {
  // Negate in unsigned arithmetic so that the most negative value has a magnitude too.
  const unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  // The value goes in as magnitude and sign apart, which is how Decimal stores it.
  return FormatDecimal(ToDecimal(magnitude, value < 0), pattern);
}
std::string FormatUnsigned(unsigned long long value, std::string_view pattern) {
  return FormatDecimal(ToDecimal(value, false), pattern);
}
}  // namespace format_detail

// Appends the argument to out and returns false when the specifier doesn't suit its type. Even
// then the plain text is appended, so the caller only has to report the problem. Strings,
// characters and booleans ignore the specifier and succeed.
bool FormatArg::Append(std::string& out, std::string_view spec) const {
  return std::visit(
      [&](const auto& v) -> bool {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string_view>) {
          out += v;
          return true;
        } else if constexpr (std::is_same_v<T, char>) {
          out += v;
          return true;
        } else if constexpr (std::is_same_v<T, bool>) {
          out += ToText(v);
          return true;
        } else {
          char letter = 0;
          int count = 0;
          // An empty specifier and a bare "G" both mean the shortest plain text. "G3" isn't plain
          // and falls through to AppendNumber, which refuses it.
          const bool plain =
              spec.empty() || (ParseStandard(spec, letter, count) && letter == 'G' && count < 0);
          if (plain) {
            out += ToText(v);
            return true;
          }
          if constexpr (std::is_floating_point_v<T>) {
            // Comes before ToDecimal, which needs a finite value.
            if (!std::isfinite(v)) {
              out += NonFiniteText(v);
              return true;
            }
            if (AppendNumber(out, ToDecimal(v), false, spec)) return true;
          } else if constexpr (std::is_signed_v<T>) {
            if (AppendNumber(out,
                             ToDecimal(v < 0 ? 0ull - static_cast<unsigned long long>(v)
                                             : static_cast<unsigned long long>(v),
                                       v < 0),
                             true, spec))
              return true;
          } else {
            if (AppendNumber(out, ToDecimal(v, false), true, spec)) return true;
          }
          // AppendNumber adds nothing when it refuses, so this text isn't doubled.
          out += ToText(v);
          return false;
        }
      },
      value_);
}

// Copies literal text and replaces each placeholder in one pass from left to right. Inserted text
// isn't scanned again, so braces inside an argument are harmless. A placeholder that can't be read
// or has no argument is copied as written.
std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 8 * args.size());
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '}') {
      out += c;
      // "}}" gives one brace, and a lone '}' is accepted as itself without a warning.
      i += i + 1 < format.size() && format[i + 1] == '}' ? 2 : 1;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // The first '}' ends the item, so a specifier can't contain one, not even in quotes.
    const std::size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      ReportOnce(format, "unclosed '{'");
      out.append(format.substr(i));
      break;
    }
    const std::string_view item = format.substr(i + 1, close - i - 1);
    const std::string_view whole = format.substr(i, close - i + 1);
    // Moved on here, before the checks below, so that their continue statements can't meet the
    // same placeholder again.
    i = close + 1;

    // index[,width][:spec]
    const std::size_t colon = item.find(':');
    const std::string_view head = item.substr(0, colon);
    const std::string_view spec =
        colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    const std::size_t comma = head.find(',');
    std::string_view indexText = head.substr(0, comma);
    std::string_view widthText =
        comma == std::string_view::npos ? std::string_view() : head.substr(comma + 1);
    while (!widthText.empty() && widthText.front() == ' ') widthText.remove_prefix(1);
    while (!widthText.empty() && widthText.back() == ' ') widthText.remove_suffix(1);

    std::size_t index = 0;
    const auto indexRes =
        std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    int width = 0;
    const auto widthRes =
        std::from_chars(widthText.data(), widthText.data() + widthText.size(), width);
    // from_chars stops at the first character it can't use, so the end pointer is compared as
    // well: "0x" is malformed and isn't read as 0. Spaces are trimmed from the width but not from
    // the index.
    const bool indexOk = !indexText.empty() && indexRes.ec == std::errc() &&
                         indexRes.ptr == indexText.data() + indexText.size();
    const bool widthOk =
        comma == std::string_view::npos || (!widthText.empty() && widthRes.ec == std::errc() &&
                                            widthRes.ptr == widthText.data() + widthText.size() &&
                                            width >= -kMaxWidth && width <= kMaxWidth);
    if (!indexOk || !widthOk) {
      ReportOnce(format, "malformed placeholder " + std::string(whole));
      out.append(whole);
      continue;
    }
    if (index >= args.size()) {
      ReportOnce(format, "no argument for " + std::string(whole));
      out.append(whole);
      continue;
    }

    std::string text;
    if (!args[index].Append(text, spec))
      ReportOnce(format,
                 "unsupported format \"" + std::string(spec) + "\" for " + std::string(whole));
    const std::size_t pad = static_cast<std::size_t>(std::abs(width));
    // A positive width aligns right and a negative one left: with "7.50", "{0,8:F2}" puts four
    // spaces in front and "{0,-8:F2}" four behind. Longer text is never cut.
    if (text.size() < pad && width > 0) out.append(pad - text.size(), ' ');
    out += text;
    if (text.size() < pad && width < 0) out.append(pad - text.size(), ' ');
  }
  return out;
}

// Shortens text for display to at most maxChars UTF-8 characters and replaces control characters
// with '?'. Counting looks only at bytes that start a character, so the cut can't split a
// sequence.
std::string Excerpt(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool starts = (c & 0xc0) != 0x80;  // not a UTF-8 continuation byte
    // The cut is made when one character too many begins, so text of exactly maxChars gets no
    // dots. "hello" with a limit of 2 gives "he...".
    if (starts && chars++ == maxChars) return out + "...";
    if (c < 0x20 || c == 0x7f) {
      out += '?';
    } else if (c == 0xc2 && i + 1 < text.size() &&
               (static_cast<unsigned char>(text[i + 1]) & 0xe0) == 0x80) {
      out += '?';  // U+0080 to U+009F
      // Skips the second byte, so the two-byte control character becomes a single '?'.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A missing value shows as "-", which keeps it apart from a real 0.
std::string RecordText(std::optional<float> value, std::string_view pattern) {
  return value ? FormatNumber(*value, pattern) : std::string("-");
}

// Gives six upper-case digits in the order red, green, blue, without '#' and without alpha.
std::string ColorToHex(Color color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (float channel : {color.r, color.g, color.b}) {
    // nearbyint under the default rounding mode takes halves to even; NaN reads as 0.
    const float scaled = std::nearbyint(channel * 255.0f);
    // Clamped while still a float, because casting an out-of-range float to int is undefined. 0.5
    // scales to 127.5, rounds to 128 and prints as 80.
    const int v = scaled >= 0.0f ? static_cast<int>(std::min(scaled, 255.0f)) : 0;
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out;
}

}  // namespace engine
