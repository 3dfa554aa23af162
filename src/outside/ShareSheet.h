#pragma once

#include <filesystem>
#include <string>

namespace outside {

// Shares a file with a subject, a text and a title; answers whether it could.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual bool Share(const std::filesystem::path& file, const std::string& subject,
                     const std::string& text, const std::string& title) = 0;
};

}  // namespace outside
