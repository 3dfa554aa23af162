#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The document, or null when the text is not one; parse faults are expected.
nlohmann::json ParseOrNull(std::string_view text);

}  // namespace fuzz
