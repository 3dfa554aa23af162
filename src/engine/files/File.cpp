/*
 * Checks, deletes and writes whole files, giving failures back as return values. WriteAllBytes
 * fills a randomly named file in the target's own folder and renames it over the target as its
 * last step.
 */
#include "engine/files/File.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace engine::File {

namespace {

// Lets a caller set the reason and return false in one statement; a null error is ignored.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// A name beside path that no other writer picks.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return path.parent_path() /
         ("." + path.filename().string() + "." + std::to_string(random() % 1000000000) + ".part");
}

}  // namespace

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool Delete(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  // Looks again instead of using the result of remove, so a path that was already absent counts as
  // deleted.
  return !std::filesystem::exists(path, ec);
}

bool WriteAllBytes(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  std::error_code ec;
  // A failure here is not read, as the open below then fails and reports it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temporary = TemporaryBeside(path);
  // O_EXCL refuses a name that already exists, so two writers cannot share one temporary file.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0)
    return Fail(error, "cannot create " + temporary.string() + ": " + std::strerror(errno));
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // Saved first, because close and Delete may change errno.
      std::string why = std::strerror(errno);
      ::close(fd);
      Delete(temporary);
      return Fail(error, "cannot write " + path.string() + ": " + why);
    }
    // A write may take only part of the bytes; the loop goes on with the rest.
    data += written;
    left -= static_cast<size_t>(written);
  }
  bool synced = ::fsync(fd) == 0;
  std::string why = synced ? "" : std::strerror(errno);
  // A close error counts only if the flush succeeded, so the first reason is the one reported.
  if (::close(fd) != 0 && synced) {
    synced = false;
    why = std::strerror(errno);
  }
  if (!synced) {
    Delete(temporary);
    return Fail(error, "cannot write " + path.string() + ": " + why);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::string why = std::strerror(errno);
    Delete(temporary);
    return Fail(error, "cannot move " + path.string() + " into place: " + why);
  }
  return true;
}

}  // namespace engine::File
