// Replay files: any text either reads as pointer steps or names its bad line.
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "app/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in{std::string(fuzz::Text(data, size))};
  std::string error;
  auto steps = app::ReadPlayScript(in, error);
  if (!steps && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
