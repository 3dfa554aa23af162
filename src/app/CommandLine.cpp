#include "app/CommandLine.h"

#include <iostream>

#include "app/AppOptions.h"
#include "app/GameRunner.h"
#include "app/PrefsCommand.h"

namespace app {

int RunCommandLine(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<AppOptions> options = ParseAppOptions(args, error);
  if (!options) {
    std::cerr << "ferrowick: " << error << "\n\n" << kUsage;
    return 2;
  }
  if (options->help) {
    std::cout << kUsage;
    return 0;
  }
  if (options->version) {
    std::cout << "ferrowick " << FERROWICK_VERSION << "\n";
    return 0;
  }
  if (options->command == "prefs") return RunPrefsCommand(options->commandArgs, options->dataDir);
  return RunGame(*options);
}

}  // namespace app
