/*
 * Runs the game binary through the shell, with both output streams sent to files in a temporary
 * folder, and reads them back into a RunResult.
 */
#include "support/RunGame.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TestPaths.h"
#include "support/TestEngine.h"

namespace test {

namespace {
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and reopens
  // it: it's becomes 'it'\''s'.
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

RunResult RunGame(const std::string& args) {
  TempDir dir;
  std::filesystem::path out = dir.Path() / "out.txt", err = dir.Path() / "err.txt";
  int status = std::system((std::string(FERROWICK_BINARY) + " " + args + " >" +
                            Quote(out.string()) + " 2>" + Quote(err.string()))
                               .c_str());
  RunResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = Read(out);
  result.err = Read(err);
  return result;
}

}  // namespace test
