/*
 * Guards a folder with a non-blocking exclusive flock on a file named game.lock inside it. The
 * lock lasts as long as the descriptor the object owns; a descriptor of -1 marks an object that
 * holds no lock.
 */
#include "engine/prefs/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

std::unique_ptr<FolderLock> FolderLock::Take(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path file = dir / "game.lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::unique_ptr<FolderLock>(new FolderLock(-1));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close, which may overwrite errno.
    int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      error = "the data folder " + dir.string() + " is in use by another running game";
      return nullptr;
    }
    // Failures other than a held lock let the game run unlocked.
    return std::unique_ptr<FolderLock>(new FolderLock(-1));
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
