#include "app/CommandLine.h"

#include <cstdio>

namespace app {

int RunCommandLine(int, char**) {
  std::puts("ferrowick");
  return 0;
}

}  // namespace app
