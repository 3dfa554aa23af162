// Remote configuration documents as a server may deliver them: the services'
// own reader must answer values or an error, never crash or throw.
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "outside/RemoteDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  outside::RemoteDocument document = outside::ParseRemoteDocument(fuzz::Text(data, size));
  // A document is either values or an error: both at once would be applied half-read.
  if (!document.Valid() && !document.values.empty()) std::abort();
  return 0;
}
