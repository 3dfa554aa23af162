#pragma once

#include <string>

namespace test {

// What a run of the built game printed, and how it ended.
struct RunResult {
  int status = -1;  // exit status, or -1 when it did not exit by itself
  std::string out, err;
};

// Runs the built game with these arguments (shell-quoted by the caller).
RunResult RunGame(const std::string& args);

// Quotes one argument for the shell.
std::string Quote(const std::string& arg);

}  // namespace test
