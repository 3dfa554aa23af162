/*
 * Maps between layer names and the indices 0 to 31, and builds bit masks from names. Load fills
 * the table from JSON, and GetMask looks names up through the current engine's table.
 */
#include "engine/core/Layers.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/resources/JsonFile.h"

namespace engine {

void Layers::Load(const std::filesystem::path& file, Log& log) {
  // Without the names every layer a template names is unknown; say why here, once.
  nlohmann::json data;
  try {
    data = ReadJsonFile(file);
  } catch (const JsonFileError& error) {
    log.Error(file.string() + ": " + error.what() + "; only the layer \"Default\" is named");
    return;
  }
  // A file of the wrong shape is rejected whole, before any name is changed.
  if (!data.is_object() || !data.contains("layers") || !data["layers"].is_array() ||
      data["layers"].size() > kCount) {
    log.Error(file.string() + ": expected {\"layers\": [up to 32 names]}");
    return;
  }
  for (size_t i = 0; i < data["layers"].size(); ++i) {
    const auto& name = data["layers"][i];
    // An entry that is not a string leaves its slot as it was, but the position still counts.
    if (name.is_string()) names_[i] = name.get<std::string>();
  }
}

int Layers::IndexOf(std::string_view name) const {
  // With duplicate names the lowest index wins.
  for (int i = 0; i < kCount; ++i)
    if (!names_[i].empty() && names_[i] == name) return i;
  return -1;
}

const std::string& Layers::NameOf(int index) const {
  static const std::string none;
  return index >= 0 && index < kCount ? names_[index] : none;
}

void Layers::SetName(int index, std::string name) {
  if (index >= 0 && index < kCount) names_[index] = std::move(name);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  Engine* engine = Engine::Current();
  if (!engine) return mask;
  for (auto name : names)
    if (int i = engine->GetLayers().IndexOf(name); i >= 0) mask.value |= 1u << i;
  return mask;
}

}  // namespace engine
