/*
 * Tells whether a file is still as it was when stamped. Differing time or size settles it at once;
 * equal ones suffice only if the last write was old enough, otherwise the text's hash decides.
 * That hash comes from SetText, which must run before such a check.
 */
#include "engine/resources/FileStamp.h"

#include <chrono>
#include <functional>
#include <string>

#include "engine/resources/JsonFile.h"

namespace engine {

namespace {

using Clock = std::filesystem::file_time_type::clock;

// Longer than the coarsest file time in common use (FAT's two seconds).
constexpr auto kCoarsestFileTime = std::chrono::seconds(3);

bool Stat(const std::filesystem::path& file, std::filesystem::file_time_type& time,
          std::uintmax_t& size) {
  std::error_code ec;
  time = std::filesystem::last_write_time(file, ec);
  if (ec) return false;
  size = std::filesystem::file_size(file, ec);
  return !ec;
}

// A file time ahead of the clock gives a negative age and counts as recent.
bool Recent(std::filesystem::file_time_type time, Clock::time_point checked) {
  return checked - time < kCoarsestFileTime;
}

}  // namespace

FileStamp::FileStamp(std::filesystem::path file) : file_(std::move(file)) {
  // Read before the file's time, so a delay between the two can only make the file seem younger.
  Clock::time_point now = Clock::now();
  found_ = Stat(file_, time_, size_);
  recent_ = !found_ || Recent(time_, now);
}

// Must get the same text that ReadTextFile returns, as Unchanged hashes that.
void FileStamp::SetText(std::string_view text) {
  textHash_ = std::hash<std::string_view>{}(text);
}

bool FileStamp::Unchanged() const {
  Clock::time_point now = Clock::now();
  std::filesystem::file_time_type time;
  std::uintmax_t size = 0;
  if (!found_ || !Stat(file_, time, size) || time != time_ || size != size_) return false;
  if (!recent_) return true;
  try {
    if (std::hash<std::string_view>{}(ReadTextFile(file_)) != textHash_) return false;
  } catch (const JsonFileError&) {
    return false;
  }
  // A write from now on gets a later time than the one kept.
  recent_ = Recent(time_, now);
  return true;
}

}  // namespace engine
