#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// `ferrowick prefs`: prints, reads or writes the stored keys; returns the exit status.
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir);

}  // namespace app
