/*
 * Takes a command line from its words to an exit status. Once the words have parsed, help comes
 * before version, then the support command, then the game. Exceptions derived from std::exception
 * become a message and status 1.
 */
#include "app/CommandLine.h"

#include <exception>
#include <iostream>

#include "app/AppOptions.h"
#include "app/GameRunner.h"
#include "app/PrefsCommand.h"

namespace app {

namespace {
int RunCommandLineWords(const std::vector<std::string>& args) {
  std::string error;
  std::optional<AppOptions> options = ParseAppOptions(args, error);
  if (!options) {
    // Errors go to standard error, so standard output carries only what was asked for.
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
}  // namespace

int RunCommandLine(int argc, char** argv) {
  try {
    // Skips argv[0], the program name.
    return RunCommandLineWords(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    // A fault nobody foresaw still ends with a message and a status, not an abort.
    std::cerr << "ferrowick: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace app
