#pragma once

#include <map>
#include <string>
#include <string_view>

namespace outside {

// A remote configuration document: a JSON object whose values are all texts.
struct RemoteDocument {
  std::map<std::string, std::string> values;  // in key order
  std::string error;                          // empty when the document is valid

  bool Valid() const { return error.empty(); }
};

// Never throws; anything but a JSON object of texts answers an error.
RemoteDocument ParseRemoteDocument(std::string_view text);

}  // namespace outside
