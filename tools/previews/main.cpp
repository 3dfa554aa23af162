// ferrowick-previews: the level select's pictures of the levels.
//   ferrowick-previews check [--assets DIR]    which pictures are missing or stale (exit 1 if any)
//   ferrowick-previews render [--assets DIR] [--all | N...]
//                                              makes the stale ones (or all, or those named)
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/SectionSettings.h"
#include "tools/previews/Previews.h"

namespace {

// Hands back the exit code for bad arguments, so that callers can simply return Usage().
int Usage() {
  std::cerr << "usage: ferrowick-previews check [--assets DIR]\n"
               "       ferrowick-previews render [--assets DIR] [--all | LEVEL...]\n";
  return 2;
}

std::string List(const std::vector<int>& levels) {
  std::string text;
  for (int level : levels) text += (text.empty() ? "" : " ") + std::to_string(level);
  return text;
}

}  // namespace

// Exits with 0 when all is well, 1 for stale pictures or faults, and 2 for bad arguments. Options
// and level numbers may come in any order after the command.
int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  std::filesystem::path assets = std::filesystem::path(FERROWICK_SOURCE_ASSETS);
  bool all = false;
  std::vector<int> named;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    // An --assets with no folder after it falls through to the number parsing below, which rejects
    // it.
    if (arg == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (arg == "--all") {
      all = true;
    } else {
      // std::stoi throws on text that is no number or is too large, and used catches trailing
      // characters such as the x in "12x"; both end in the usage text.
      try {
        size_t used = 0;
        int level = std::stoi(arg, &used);
        if (used != arg.size() || level < 1 || level > SectionSettings::TotalLevel())
          return Usage();
        named.push_back(level);
      } catch (const std::exception&) {
        return Usage();
      }
    }
  }
  const int total = SectionSettings::TotalLevel();
  std::vector<int> stale = previews::StaleLevels(assets, total);
  if (command == "check") {
    // check always looks at every level, so naming some is refused rather than ignored.
    if (!named.empty() || all) return Usage();
    if (stale.empty()) {
      std::cout << "All " << total << " level previews are up to date.\n";
      return 0;
    }
    std::cout << stale.size() << " level previews are missing or out of date: " << List(stale)
              << "\nMake them with: ferrowick-previews render\n";
    return 1;
  }
  if (command != "render") return Usage();
  // Levels named on the command line are drawn again even when up to date; the stale list is used
  // only when neither --all nor a number is given.
  std::vector<int> levels = named;
  if (all)
    for (int level = 1; level <= total; ++level) levels.push_back(level);
  else if (levels.empty())
    levels = stale;
  if (levels.empty()) {
    std::cout << "All " << total << " level previews are up to date.\n";
    return 0;
  }
  std::string faults = previews::RenderPreviews(levels, assets);
  // Faults go to the error stream, apart from the summary; the string is empty when there are
  // none, which also decides the exit code.
  std::cerr << faults;
  std::cout << "Made " << levels.size() << " level previews in "
            << (assets / "SelectLevel").string() << (faults.empty() ? ".\n" : ", with faults.\n");
  return faults.empty() ? 0 : 1;
}
