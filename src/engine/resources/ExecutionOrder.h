#pragma once

#include <filesystem>

namespace engine {

class Log;

// Reads which component types step before or after the others, from a JSON object of
// type names and orders ({"ListLevel": -100}); every other type keeps 0. A missing
// file leaves every type at 0; an unknown type or a value that is not an integer is
// reported and skipped.
void LoadExecutionOrder(const std::filesystem::path& file, Log& log);

}  // namespace engine
