/*
 * Turns JSON text into key and text pairs, all or nothing: one value of another type empties the
 * map and sets the error.
 */
#include "outside/RemoteDocument.h"

#include <nlohmann/json.hpp>

namespace outside {

RemoteDocument ParseRemoteDocument(std::string_view text) {
  RemoteDocument document;
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    document.error = "not valid JSON";
    return document;
  }
  if (!doc.is_object()) {
    document.error = "not a JSON object";
    return document;
  }
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      // With {"a":"x","b":1}, "a" is already stored when "b" fails, so it must be removed again.
      document.values.clear();
      document.error = "the value of \"" + key + "\" is not a text";
      return document;
    }
    document.values[key] = value.get<std::string>();
  }
  return document;
}

}  // namespace outside
