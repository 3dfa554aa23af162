#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Whole-file operations on the persistent and temporary folders; none throws.
namespace File {

bool Exists(const std::filesystem::path& path);
// Answers whether nothing is left there.
bool Delete(const std::filesystem::path& path);
// Writes bytes beside path under a temporary name, flushes them to disk and
// renames them into place, so path holds either its old content or all of the
// new. False, with the reason in error and no file left behind, on failure.
bool WriteAllBytes(const std::filesystem::path& path, std::string_view bytes,
                   std::string* error = nullptr);

}  // namespace File

}  // namespace engine
