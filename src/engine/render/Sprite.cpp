#include "engine/render/Sprite.h"

#include "engine/resources/FieldTraits.h"
#include "engine/resources/JsonFile.h"
#include "engine/resources/Resources.h"

namespace engine {

using nlohmann::json;

Sprite::Sprite(std::string name, VectorArt art, float pixelsPerUnit, Vector2 pivot)
    : name_(std::move(name)),
      width_(art.width),
      height_(art.height),
      pixelsPerUnit_(pixelsPerUnit),
      pivot_(pivot),
      raster_(RasterJob::Start(std::move(art))) {}

Sprite::Sprite(std::string name, Image pixels, float pixelsPerUnit, Vector2 pivot)
    : name_(std::move(name)),
      width_(pixels.Width()),
      height_(pixels.Height()),
      pixelsPerUnit_(pixelsPerUnit),
      pivot_(pivot),
      texture_(std::make_shared<Texture>(std::move(pixels))) {}

Vector2 Sprite::Size() const {
  return {static_cast<float>(width_) / pixelsPerUnit_,
          static_cast<float>(height_) / pixelsPerUnit_};
}

const std::shared_ptr<Texture>& Sprite::GetTexture() const {
  if (!texture_) {
    texture_ = std::make_shared<Texture>(raster_->Take());
    raster_.reset();
  }
  return texture_;
}

std::shared_ptr<Sprite> Sprite::FromJson(std::string name, const json& data,
                                         const std::filesystem::path& folder, std::string& error) {
  try {
    if (!data.is_object()) throw FieldError("expected an object, got " + detail::JsonKind(data));
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    if (data.contains("pixelsPerUnit")) {
      try {
        pixelsPerUnit = detail::ReadFloat(data["pixelsPerUnit"]);
      } catch (const FieldError& e) {
        throw FieldError(std::string("pixelsPerUnit: ") + e.what());
      }
      if (pixelsPerUnit <= 0) throw FieldError("pixelsPerUnit: must be above 0");
    }
    Vector2 pivot{0.5f, 0.5f};
    if (data.contains("pivot")) {
      try {
        auto f = detail::ReadFloats(data["pivot"], 2, 2);
        pivot = {f[0], f[1]};
      } catch (const FieldError& e) {
        throw FieldError(std::string("pivot: ") + e.what());
      }
    }
    if (data.contains("image")) {
      if (!data["image"].is_string()) throw FieldError("image: expected a file name");
      std::string imageError;
      Image pixels = Image::LoadPng(folder / data["image"].get<std::string>(), imageError);
      if (pixels.Empty()) throw FieldError("image: " + imageError);
      return std::make_shared<Sprite>(std::move(name), std::move(pixels), pixelsPerUnit, pivot);
    }
    return std::make_shared<Sprite>(std::move(name), ParseVectorArt(data), pixelsPerUnit, pivot);
  } catch (const FieldError& e) {
    error = e.what();
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return nullptr;
  }
}

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::filesystem::path& file,
                                             std::string_view name, Resources& resources) {
  std::string error;
  std::shared_ptr<Sprite> sprite;
  if (file.extension() == ".png") {
    Image pixels = Image::LoadPng(file, error);
    if (!pixels.Empty())
      sprite = std::make_shared<Sprite>(std::string(name), std::move(pixels), kDefaultPixelsPerUnit,
                                        Vector2{0.5f, 0.5f});
  } else {
    try {
      sprite = FromJson(std::string(name), ReadJsonFile(file), file.parent_path(), error);
    } catch (const JsonFileError& e) {
      error = e.what();  // names the line and column
    }
  }
  if (!sprite)
    resources.GetLog().Error("Broken sprite " + std::string(name) + " (" + file.string() +
                             "): " + error);
  return sprite;
}

}  // namespace engine
