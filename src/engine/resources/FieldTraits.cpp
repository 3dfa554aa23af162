/*
 * Turns JSON values into field values and throws FieldError for what does not fit. The detail
 * readers check kind and range before converting, and the field readers for layers, masks and
 * colours build on them or on the engine's layer names. Messages here carry no place in the file,
 * which is left to the caller.
 */
#include "engine/resources/FieldTraits.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "engine/core/Engine.h"

namespace engine {
namespace detail {

std::string JsonKind(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "a whole number";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

void WrongType(const char* expected, const nlohmann::json& value) {
  throw FieldError(std::string("expected ") + expected + ", got " + JsonKind(value));
}

// Takes whole numbers as well as fractions. The value is checked as a double first: 1e39 fits a
// double but not a float, and is refused.
float ReadFloat(const nlohmann::json& value) {
  if (!value.is_number()) WrongType("a number", value);
  double number = value.get<double>();
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too.
  if (!(std::fabs(number) <= std::numeric_limits<float>::max()))
    throw FieldError("number beyond float range");
  return static_cast<float>(number);
}

// Goes by how the number is stored, so 3.0 is refused although its value is whole.
int ReadInt(const nlohmann::json& value) {
  if (!value.is_number_integer()) WrongType("a whole number", value);
  // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would become -1
  // and seem to fit.
  bool fits = value.is_number_unsigned()
                  ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                  : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                        value.get<int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) throw FieldError("whole number beyond int range");
  return static_cast<int>(value.get<int64_t>());
}

// Both bounds are inclusive. A list of the wrong length is reported as "got a list", without its
// length.
std::vector<float> ReadFloats(const nlohmann::json& value, size_t minCount, size_t maxCount) {
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
    std::string expected = "a list of " + std::to_string(minCount) +
                           (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
                           " numbers";
    WrongType(expected.c_str(), value);
  }
  std::vector<float> numbers;
  for (const auto& item : value) numbers.push_back(ReadFloat(item));
  return numbers;
}

// Only extracts the path. The object may not exist yet, so Ref fields look it up later in a fixup.
// The key is tested before the lookup because indexing a const object by an absent key is
// undefined.
std::string ReadRefPath(const nlohmann::json& value) {
  if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
    WrongType("a reference {\"ref\": \"path\"}", value);
  return value["ref"].get<std::string>();
}

}  // namespace detail

// Both ends are allowed, and NaN fails both comparisons and is refused.
void FieldRange::Check(float value) const {
  if (value >= lo && value <= hi) return;
  std::ostringstream text;
  text << "must be from " << lo << " to " << hi;
  throw FieldError(text.str());
}

// Without a running engine no name can be resolved, so it fails like an unknown layer.
static int LayerByName(const std::string& name, LoadContext&) {
  Engine* engine = Engine::Current();
  int index = engine ? engine->GetLayers().IndexOf(name) : -1;
  if (index < 0) throw FieldError("no layer named \"" + name + "\"");
  return index;
}

void FieldTraits<LayerIndex>::Read(const nlohmann::json& v, LayerIndex& out, LoadContext& context) {
  // A number outside the range, such as 32, falls through to the type error at the end, since it
  // is not a string either.
  if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < Layers::kCount) {
    out.value = static_cast<int>(v.get<int64_t>());
  } else if (v.is_string()) {
    out.value = LayerByName(v.get<std::string>(), context);
  } else {
    detail::WrongType("a layer name or a number from 0 to 31", v);
  }
}

void FieldTraits<LayerMask>::Read(const nlohmann::json& v, LayerMask& out, LoadContext& context) {
  if (v.is_number_unsigned() || v.is_number_integer()) {
    // 4294967296 would need a 33rd bit and is refused rather than cut down to 0.
    if (v.get<int64_t>() < 0 || v.get<uint64_t>() > 0xffffffffu)
      throw FieldError("expected a mask from 0 to 4294967295");
    out.value = v.get<uint32_t>();
    return;
  }
  if (!v.is_array()) detail::WrongType("a list of layer names", v);
  // Drops the field's default, so the list is the whole mask and an empty list selects no layer.
  // Layers 3 and 5 give 8 | 32 = 40.
  out.value = 0;
  for (const auto& name : v) {
    if (!name.is_string()) detail::WrongType("a layer name", name);
    out.value |= 1u << LayerByName(name.get<std::string>(), context);
  }
}

void FieldTraits<Color>::Read(const nlohmann::json& v, Color& out, LoadContext&) {
  if (v.is_string()) {
    std::string text = v.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    // The length is settled before scanning, so alpha digits are read at offset 7 only when the
    // text has nine characters. "#ff8000" gives 1, about 0.502, 0, and keeps alpha at 255, which
    // is opaque.
    bool ok = !text.empty() && text[0] == '#' && (text.size() == 7 || text.size() == 9) &&
              std::sscanf(text.c_str() + 1, "%2x%2x%2x%n", &r, &g, &b, &n) == 3 &&
              (text.size() == 7 || std::sscanf(text.c_str() + 7, "%2x", &a) == 1);
    if (!ok)
      throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + text + "\"");
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  auto f = detail::ReadFloats(v, 3, 4);
  out = {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
}

}  // namespace engine
