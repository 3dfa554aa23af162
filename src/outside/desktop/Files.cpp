/*
 * Small file, time and random-text helpers for the desktop services. The writers create missing
 * parent folders and report failure through a return value and an error text, so callers decide
 * whether it matters.
 */
#include "outside/desktop/Files.h"

#include <cstring>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace outside {

bool AppendLine(const std::filesystem::path& file, const std::string& line, std::string& error) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << line << '\n';
  // Flushing first brings a failed write to light before the stream is checked.
  out.flush();
  if (!out) {
    error = file.string() + ": cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& content,
                         std::string& error) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temporary = file;
  // The temporary file lies beside the target, so the rename stays within one file system and
  // swaps the whole content in one step. If writing fails, the old file is untouched.
  temporary += ".tmp";
  {
    // The inner block closes the stream before the file is renamed.
    std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
    out << content;
    out.flush();
    if (!out) {
      error = temporary.string() + ": cannot be written (" + std::strerror(errno) + ")";
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = file.string() + ": cannot be replaced (" + ec.message() + ")";
    return false;
  }
  return true;
}

bool ReadFile(const std::filesystem::path& file, std::string& content) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  content = text.str();
  // An empty file counts as read and gives empty content.
  return !in.bad();
}

std::string IsoTime(std::chrono::system_clock::time_point time) {
  // Rounds down, not to nearest: 5.6789 seconds past the minute is written as "05.678Z".
  auto millis = std::chrono::floor<std::chrono::milliseconds>(time);
  std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::floor<std::chrono::seconds>(millis));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char date[32], text[40];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text, sizeof text, "%s.%03dZ", date,
                static_cast<int>(millis.time_since_epoch().count() % 1000));
  return text;
}

std::string RandomHex(int digits) {
  std::random_device entropy;
  std::string hex;
  char word[9];
  while (static_cast<int>(hex.size()) < digits) {
    // Each word gives eight digits, zeros in front included, so 64 digits take eight words; a
    // length such as 10 takes two and is cut below.
    std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(entropy()));
    hex += word;
  }
  hex.resize(digits);
  return hex;
}

}  // namespace outside
