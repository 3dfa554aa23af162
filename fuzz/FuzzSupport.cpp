/*
 * Turns JsonFileError from the engine's parser into null; other exceptions still escape.
 */
#include "FuzzSupport.h"

#include "engine/resources/JsonFile.h"

namespace fuzz {

nlohmann::json ParseOrNull(std::string_view text) {
  try {
    return engine::ParseJson(text);
  } catch (const engine::JsonFileError&) {
    return nullptr;
  }
}

}  // namespace fuzz
