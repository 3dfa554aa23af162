#pragma once

#include <functional>
#include <string>

namespace outside {

enum class Severity { Info, Warning, Error };

// Where a service reports what it did; callable from any thread.
using Logger = std::function<void(Severity, const std::string&)>;

}  // namespace outside
