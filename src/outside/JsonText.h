#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace outside {

// Reads an optional text field: absent leaves `out` as it is; any other type is an error.
inline bool ReadText(const nlohmann::json& doc, const char* key, std::string& out, std::string& error) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_string()) {
    error = std::string("\"") + key + "\" must be a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace outside
