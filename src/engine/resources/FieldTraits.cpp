#include "engine/resources/FieldTraits.h"

#include <cstdio>

namespace engine {
namespace detail {

std::string JsonKind(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "a whole number";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "something else";
  }
}

void WrongType(const char* expected, const nlohmann::json& value) {
  throw FieldError(std::string("expected ") + expected + ", got " + JsonKind(value));
}

float ReadFloat(const nlohmann::json& value) {
  if (!value.is_number()) WrongType("a number", value);
  return value.get<float>();
}

std::vector<float> ReadFloats(const nlohmann::json& value, size_t minCount, size_t maxCount) {
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
    std::string expected = "a list of " + std::to_string(minCount) +
                           (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
    WrongType(expected.c_str(), value);
  }
  std::vector<float> numbers;
  for (const auto& item : value) numbers.push_back(ReadFloat(item));
  return numbers;
}

std::string ReadRefPath(const nlohmann::json& value) {
  if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
    WrongType("a reference {\"ref\": \"path\"}", value);
  return value["ref"].get<std::string>();
}

}  // namespace detail

void FieldTraits<Color>::Read(const nlohmann::json& v, Color& out, LoadContext&) {
  if (v.is_string()) {
    std::string text = v.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    bool ok = !text.empty() && text[0] == '#' &&
              (text.size() == 7 || text.size() == 9) &&
              std::sscanf(text.c_str() + 1, "%2x%2x%2x%n", &r, &g, &b, &n) == 3 &&
              (text.size() == 7 || std::sscanf(text.c_str() + 7, "%2x", &a) == 1);
    if (!ok) throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + text + "\"");
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  auto f = detail::ReadFloats(v, 3, 4);
  out = {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
}

}  // namespace engine
