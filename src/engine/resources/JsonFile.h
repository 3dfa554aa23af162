#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A JSON text that cannot be used: a file that cannot be opened or read, a
// syntax error, a number beyond double range, or nesting too deep to walk.
// The message says which and, for the text, where ("... at line 3, column 5").
class JsonFileError : public std::runtime_error {
 public:
  enum class Kind { Unreadable, Malformed };
  JsonFileError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind GetKind() const { return kind_; }

 private:
  Kind kind_;
};

// Our readers walk documents recursively; deeper nesting than this is refused
// before it can exhaust the stack.
constexpr int kMaxJsonDepth = 256;

nlohmann::json ParseJson(std::string_view text);

// The whole file; "cannot be opened" and "cannot be read" as Unreadable.
std::string ReadTextFile(const std::filesystem::path& file);

// The file's text parsed; "cannot be opened" and "cannot be read" are told
// apart from a fault in the text.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

}  // namespace engine
