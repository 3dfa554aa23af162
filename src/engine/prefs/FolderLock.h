#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Holds a data folder for one running game, so that a second game on the same
// folder is turned away instead of saving over the first one's progress. The
// system drops the lock when the process ends, however it ends.
class FolderLock {
 public:
  // Nothing, with error set, when another process holds the folder. A lock
  // file that cannot be made (a read-only folder) locks nothing: such a run
  // saves nothing anyway.
  static std::unique_ptr<FolderLock> Take(const std::filesystem::path& dir, std::string& error);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
