#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

// What a file was when it was read, to tell later whether it has changed. File
// times are coarse (a clock tick, two seconds on some file systems), so a file
// written shortly before it was read could be written again without its time
// moving: while its time is that recent, its text is compared too.
class FileStamp {
 public:
  // Taken just before the file is read, so that a write in between is seen as a change.
  explicit FileStamp(std::filesystem::path file);
  // What was read after the stamp was taken.
  void SetText(std::string_view text);

  const std::filesystem::path& File() const { return file_; }
  // False once the file is gone, unreadable, or no longer holds the text read.
  bool Unchanged() const;

 private:
  std::filesystem::path file_;
  std::filesystem::file_time_type time_{};
  std::uintmax_t size_ = 0;
  bool found_ = false;
  size_t textHash_ = 0;
  mutable bool recent_ = true;  // the time alone cannot tell a later write yet
};

}  // namespace engine
