// Plain records to and from JSON text. Game code declares the fields once:
//
//   struct LevelInfo { int mapID = 0; std::vector<std::string> names; };
//   ENGINE_JSON_RECORD(LevelInfo, mapID, names)   // same namespace as the struct
//
//   std::optional<LevelInfo> info = engine::FromJson<LevelInfo>(text);
//   std::string text = engine::ToJson(*info);
//
// Reading never throws: bad syntax or a value of the wrong type gives nullopt (and the reason, if
// asked). Keys the record does not declare are ignored; declared keys that are absent keep the
// value the struct's default member initialisers give them.
//
// Field types: bool, integers (range-checked), float, double, std::string, std::vector of any
// supported type, and other records. Reading is strict: an int field does not accept 2.5, true or
// "2", and a bool field does not accept 0/1. A number with an integral value (e.g. 3.0) is
// accepted by an int field.
//
// Floats are written in their shortest form that reads back bit-identical ("0.1", not
// "0.10000000149011612"). JSON has no NaN or infinity: such values are written as null, which a
// float field rejects on reading, so keep them out of records.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Field order of written objects follows declaration order, hence the ordered variant.
using JsonValue = nlohmann::ordered_json;

namespace json_detail {

// The float as a JSON number whose shortest text is also the float's shortest text.
JsonValue FloatToJson(float value);
// Narrows like the float parser would (values just above FLT_MAX round down to it); false when
// the value would round to infinity.
bool ToFloat(double value, float& out);

// Sets *error (if given) to "<path>: <what>" and returns false, so readers can `return Fail(...)`.
bool Fail(std::string* error, std::string_view path, std::string_view what);
std::string_view TypeName(const JsonValue& j);
std::string FieldPath(std::string_view parent, std::string_view field);
std::string IndexPath(std::string_view parent, std::size_t index);

// Converts one value; the primary template handles records declared with ENGINE_JSON_RECORD.
template <class T, class Enable = void>
struct Codec {
  static void Write(JsonValue& j, const T& value) { EngineJsonWriteRecord(j, value); }
  static bool Read(const JsonValue& j, T& out, std::string_view path, std::string* error) {
    if (!j.is_object())
      return Fail(error, path, std::string("expected object, got ").append(TypeName(j)));
    return EngineJsonReadRecord(j, out, path, error);
  }
};

template <>
struct Codec<bool> {
  static void Write(JsonValue& j, bool value) { j = value; }
  static bool Read(const JsonValue& j, bool& out, std::string_view path, std::string* error) {
    if (!j.is_boolean())
      return Fail(error, path, std::string("expected bool, got ").append(TypeName(j)));
    out = j.get<bool>();
    return true;
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Write(JsonValue& j, T value) { j = value; }
  static bool Read(const JsonValue& j, T& out, std::string_view path, std::string* error) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
      const auto v = j.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(Limits::max()))
        return Fail(error, path, "integer out of range");
      out = static_cast<T>(v);
      return true;
    }
    if (j.is_number_integer()) {
      const auto v = j.get<std::int64_t>();
      if (v < 0 && !Limits::is_signed) return Fail(error, path, "integer out of range");
      if (Limits::is_signed && (v < static_cast<std::int64_t>(Limits::min()) ||
                                v > static_cast<std::int64_t>(Limits::max())))
        return Fail(error, path, "integer out of range");
      out = static_cast<T>(v);
      return true;
    }
    if (j.is_number_float()) {
      // Writers that only know doubles emit 3.0 for 3; accept exact integral values in range.
      const double v = j.get<double>();
      const double lo = static_cast<double>(Limits::min());        // 0 or -2^n, exact
      const double hi = static_cast<double>(Limits::max()) + 1.0;  // 2^n, exact after rounding
      if (!(v >= lo && v < hi)) return Fail(error, path, "integer out of range");
      if (std::trunc(v) != v) return Fail(error, path, "expected integer, got float");
      out = static_cast<T>(v);
      return true;
    }
    return Fail(error, path, std::string("expected integer, got ").append(TypeName(j)));
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Write(JsonValue& j, T value) {
    if constexpr (std::is_same_v<T, float>) {
      j = FloatToJson(value);
    } else {
      j = static_cast<double>(value);  // doubles are already dumped in shortest round-trip form
    }
  }
  static bool Read(const JsonValue& j, T& out, std::string_view path, std::string* error) {
    if (!j.is_number())
      return Fail(error, path, std::string("expected number, got ").append(TypeName(j)));
    const double v = j.get<double>();
    if constexpr (std::is_same_v<T, float>) {
      if (!ToFloat(v, out)) return Fail(error, path, "number out of range for float");
    } else {
      out = static_cast<T>(v);  // the parser already rejects numbers beyond double range
    }
    return true;
  }
};

template <>
struct Codec<std::string> {
  static void Write(JsonValue& j, const std::string& value) { j = value; }
  static bool Read(const JsonValue& j, std::string& out, std::string_view path,
                   std::string* error) {
    if (!j.is_string())
      return Fail(error, path, std::string("expected string, got ").append(TypeName(j)));
    out = j.get_ref<const std::string&>();
    return true;
  }
};

template <class T, class A>
struct Codec<std::vector<T, A>> {
  static void Write(JsonValue& j, const std::vector<T, A>& value) {
    j = JsonValue::array();
    for (const T& item : value) {
      JsonValue element;
      Codec<T>::Write(element, item);
      j.push_back(std::move(element));
    }
  }
  static bool Read(const JsonValue& j, std::vector<T, A>& out, std::string_view path,
                   std::string* error) {
    if (!j.is_array())
      return Fail(error, path, std::string("expected array, got ").append(TypeName(j)));
    std::vector<T, A> items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      T item{};  // elements start from their own defaults, like a top-level record
      if (!Codec<T>::Read(j[i], item, IndexPath(path, i), error)) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  }
};

template <class T>
void WriteField(JsonValue& object, const char* name, const T& value) {
  Codec<T>::Write(object[name], value);
}

template <class T>
bool ReadField(const JsonValue& object, const char* name, T& field, std::string_view path,
               std::string* error) {
  const auto it = object.find(name);
  if (it == object.end()) return true;  // absent: keep the default
  return Codec<T>::Read(*it, field, FieldPath(path, name), error);
}

// Parses text; on failure returns a discarded value and sets *error. Text nested deeper than
// kMaxJsonDepth is refused before it is parsed (and *tooDeep set).
JsonValue Parse(std::string_view text, std::string* error, bool* tooDeep = nullptr);
// Compact text; invalid UTF-8 in strings is replaced by U+FFFD rather than throwing.
std::string Dump(const JsonValue& j, int indent = -1);

}  // namespace json_detail

// Whether the text nests arrays and objects at most maxDepth deep. A linear scan that builds
// nothing: a saved text can be refused before anything walks it (printing and copying a parsed
// value recurse once per level, and a few ten thousand levels overflow the stack).
bool NestingWithin(std::string_view text, int maxDepth);
// The deepest nesting any text read from outside may have: a real file or tunable has a few.
inline constexpr int kMaxJsonDepth = 64;

template <class T>
std::optional<T> FromJson(std::string_view text, std::string* error) {
  try {
    JsonValue j = json_detail::Parse(text, error);
    if (j.is_discarded()) return std::nullopt;
    T value{};
    if (!json_detail::Codec<T>::Read(j, value, "", error)) return std::nullopt;
    return value;
  } catch (const std::exception& e) {  // allocation failure and the like
    if (error) *error = e.what();
    return std::nullopt;
  }
}

template <class T>
std::optional<T> FromJson(std::string_view text) {
  return FromJson<T>(text, nullptr);
}

template <class T>
std::string ToJson(const T& value) {
  JsonValue j;
  json_detail::Codec<T>::Write(j, value);
  return json_detail::Dump(j);
}

}  // namespace engine

#define ENGINE_JSON_DETAIL_WRITE(field) ::engine::json_detail::WriteField(j, #field, v.field);
#define ENGINE_JSON_DETAIL_READ(field) \
  if (!::engine::json_detail::ReadField(j, #field, v.field, path, error)) return false;

// Declares the JSON fields of a struct. Place it at namespace scope in the struct's namespace.
// The struct must be default-constructible; its default member values are the missing-key values.
#define ENGINE_JSON_RECORD(Type, ...)                                                         \
  [[maybe_unused]] inline void EngineJsonWriteRecord(::engine::JsonValue& j, const Type& v) { \
    j = ::engine::JsonValue::object();                                                        \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_DETAIL_WRITE, __VA_ARGS__))          \
  }                                                                                           \
  [[maybe_unused]] inline bool EngineJsonReadRecord(                                          \
      const ::engine::JsonValue& j, Type& v, ::std::string_view path, ::std::string* error) { \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_DETAIL_READ, __VA_ARGS__))           \
    return true;                                                                              \
  }
