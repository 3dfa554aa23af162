// Remote configuration values as they are delivered: a JSON object of strings.
// Each delivery goes to ReadRemoteValues, the place where the services' own
// parser of those values is called.
#include "FuzzSupport.h"
#include "RemoteValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json delivery = fuzz::ParseOrNull(fuzz::Text(data, size));
  if (!delivery.is_object()) return 0;
  fuzz::RemoteValues values;
  for (const auto& item : delivery.items())
    if (item.value().is_string()) values[item.key()] = item.value().get<std::string>();
  fuzz::ReadRemoteValues(values);
  return 0;
}
