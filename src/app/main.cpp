/*
 * Tunes memory before any other work, then exits with the command line's status.
 */
#include "app/CommandLine.h"
#include "engine/platform/MemoryTuning.h"

int main(int argc, char** argv) {
  engine::ReturnLargeBlocksToTheSystem();
  return app::RunCommandLine(argc, argv);
}
