/*
 * Builds a Material from its JSON file, or logs why it can't and gives back null. LoadFromFile
 * reads the file and hands it to Parse, which fills a fresh Material key by key with the two small
 * readers above it. Any of them may throw halfway, and the unfinished Material is then dropped, so
 * callers get a whole one or none.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/render/LinePatterns.h"
#include "engine/render/Sprite.h"
#include "engine/resources/FieldTraits.h"
#include "engine/resources/JsonFile.h"
#include "engine/resources/Resources.h"

namespace engine {

using nlohmann::json;

namespace {

// The caller checks that the key exists first: indexing a const json object with a missing key is
// undefined.
std::string Text(const json& data, const char* key) {
  if (!data[key].is_string()) throw FieldError(std::string(key) + ": expected a string");
  return data[key].get<std::string>();
}

// Puts the place in front of the message, so a bad third entry is reported as "colors/2: ...".
Color ReadColor(const json& value, const std::string& place) {
  Color color;
  LoadContext context;
  try {
    FieldTraits<Color>::Read(value, color, context);
  } catch (const FieldError& e) {
    throw FieldError(place + ": " + e.what());
  }
  return color;
}

std::shared_ptr<Material> Parse(const json& data, std::string_view name, Resources& resources) {
  if (!data.is_object()) throw FieldError("expected an object, got " + detail::JsonKind(data));
  auto material = std::make_shared<Material>();
  material->name = std::string(name);
  // A sprite wins over a pattern: with both keys present, "pattern" and "colors" are not even
  // read.
  if (data.contains("sprite")) {
    std::string spriteName = Text(data, "sprite");
    std::shared_ptr<Sprite> sprite = resources.Load<Sprite>(spriteName);
    if (!sprite) throw FieldError("sprite: no usable sprite \"" + spriteName + "\"");
    material->texture = sprite->GetTexture();
  } else if (data.contains("pattern")) {
    std::vector<Color> colors;
    if (data.contains("colors")) {
      if (!data["colors"].is_array()) throw FieldError("colors: expected a list of colours");
      for (size_t i = 0; i < data["colors"].size(); ++i)
        colors.push_back(ReadColor(data["colors"][i], "colors/" + std::to_string(i)));
    }
    std::string pattern = Text(data, "pattern");
    material->texture = MakeLinePattern(pattern, colors);
    if (!material->texture)
      throw FieldError("pattern: expected \"stripes\", \"dots\" or \"dashes\", got \"" + pattern +
                       "\"");
    // Defaults for patterns, set before "textureMode" and "tileLength" are read so that those keys
    // can still override them.
    material->textureMode = Material::TextureMode::Tile;
    material->tileLength = 0.4f;
  }
  if (data.contains("textureMode")) {
    std::string mode = Text(data, "textureMode");
    if (mode == "tile") {
      material->textureMode = Material::TextureMode::Tile;
    } else if (mode == "stretch") {
      material->textureMode = Material::TextureMode::Stretch;
    } else {
      throw FieldError("textureMode: expected \"stretch\" or \"tile\", got \"" + mode + "\"");
    }
  }
  if (data.contains("tileLength")) {
    try {
      material->tileLength = detail::ReadFloat(data["tileLength"]);
    } catch (const FieldError& e) {
      throw FieldError(std::string("tileLength: ") + e.what());
    }
    // The length of one repeat can't be zero or negative.
    if (material->tileLength <= 0) throw FieldError("tileLength: must be above 0");
  }
  if (data.contains("color")) material->color = ReadColor(data["color"], "color");
  if (data.contains("blend")) {
    std::string blend = Text(data, "blend");
    if (blend == "alpha") {
      material->blend = BlendMode::Alpha;
    } else if (blend == "additive") {
      material->blend = BlendMode::Additive;
    } else {
      throw FieldError("blend: expected \"alpha\" or \"additive\", got \"" + blend + "\"");
    }
  }
  return material;
}

}  // namespace

// Three kinds of failure end in the same log line: an unreadable file, a value refused by Parse,
// and an error from the JSON library itself.
std::shared_ptr<Material> Material::LoadFromFile(const std::filesystem::path& file,
                                                 std::string_view name, Resources& resources) {
  std::string error;
  try {
    return Parse(ReadJsonFile(file), name, resources);
  } catch (const JsonFileError& e) {
    error = e.what();
  } catch (const FieldError& e) {
    error = e.what();
  } catch (const json::exception& e) {
    error = e.what();
  }
  resources.GetLog().Error("Broken material " + std::string(name) + " (" + file.string() +
                           "): " + error);
  return nullptr;
}

}  // namespace engine
