#pragma once

#include "outside/Logger.h"
#include "outside/ShareSheet.h"

namespace outside {

// Copies the shared file, under a time-stamped name, into a folder of the
// player's pictures; the subject, text and title go to the log.
class DesktopShareSheet : public ShareSheet {
 public:
  DesktopShareSheet(std::filesystem::path folder, Logger log)
      : folder_(std::move(folder)), log_(std::move(log)) {}

  bool Share(const std::filesystem::path& file, const std::string& subject,
             const std::string& text, const std::string& title) override;

 private:
  std::filesystem::path folder_;
  Logger log_;
};

}  // namespace outside
