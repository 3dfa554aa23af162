#pragma once

namespace app {

// Parses the command line and runs the game or a support command; returns the exit status.
int RunCommandLine(int argc, char** argv);

}  // namespace app
