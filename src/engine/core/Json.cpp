#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace engine::json_detail {

JsonValue FloatToJson(float value) {
  if (!std::isfinite(value)) return JsonValue(static_cast<double>(value));  // dumped as null
  // The double nearest to the float's shortest text dumps as that same text. Parsing it back and
  // narrowing almost always gives the float again; the check covers the rare double-rounding case.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  double shortest = 0.0;
  std::from_chars(buf, res.ptr, shortest);
  if (static_cast<float>(shortest) != value) shortest = static_cast<double>(value);
  return JsonValue(shortest);
}

bool ToFloat(double value, float& out) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Halfway between FLT_MAX and the next power of two: from here on the value rounds to infinity.
  const double overflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  if (!(std::fabs(value) < overflow)) return false;
  if (std::fabs(value) > kMax) {
    out = value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    return true;
  }
  out = static_cast<float>(value);
  return true;
}

bool Fail(std::string* error, std::string_view path, std::string_view what) {
  if (error) {
    error->assign(path.empty() ? std::string_view("(root)") : path);
    error->append(": ").append(what);
  }
  return false;
}

std::string_view TypeName(const JsonValue& j) {
  switch (j.type()) {
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned:
      return "integer";
    case JsonValue::value_t::number_float:
      return "float";
    default:
      return j.type_name();
  }
}

std::string FieldPath(std::string_view parent, std::string_view field) {
  std::string path(parent);
  if (!path.empty()) path += '.';
  path += field;
  return path;
}

std::string IndexPath(std::string_view parent, std::size_t index) {
  std::string path(parent);
  path += '[';
  path += std::to_string(index);
  path += ']';
  return path;
}

JsonValue Parse(std::string_view text, std::string* error, bool* tooDeep) {
  const bool within = NestingWithin(text, kMaxJsonDepth);
  if (tooDeep) *tooDeep = !within;
  if (!within) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return JsonValue(JsonValue::value_t::discarded);
  }
  try {
    return JsonValue::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {  // syntax errors and number overflow
    if (error) *error = e.what();
    return JsonValue(JsonValue::value_t::discarded);
  }
}

std::string Dump(const JsonValue& j, int indent) {
  return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::json_detail

namespace engine {

bool NestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace engine
