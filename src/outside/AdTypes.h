#pragma once

#include <cstdint>
#include <string>

namespace outside {

// An ad service's error: its code and message.
struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const { return "Error " + std::to_string(code) + ": " + message; }
};

// What one paid impression earned, in millionths of the currency unit.
struct AdValue {
  int64_t Value = 0;
  std::string CurrencyCode;
};

}  // namespace outside
