/*
 * Supplies the texture a picture is drawn with, from vector shapes or PNG pixels, and lets it be
 * dropped and made anew. A vector sprite starts with a raster job and no texture; GetTexture takes
 * the job's pixels when it has nothing to show and starts a sharper job when the picture is shown
 * too large. SettleMade swaps finished pixels in later, and LetRasterGo drops them. FromJson and
 * LoadFromFile turn faults into a null result.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RasterCache.h"
#include "engine/resources/FieldTraits.h"
#include "engine/resources/JsonFile.h"
#include "engine/resources/Resources.h"

namespace engine {

using nlohmann::json;

namespace {
// The screen vector shapes are drawn for.
constexpr float kArtWidth = 1080, kArtHeight = 1920;
constexpr float kMostScale = 2;
// Shown this much larger than made, a sprite is made again.
constexpr float kSharperAbove = 1.15f;

// Scales come in steps of a fourth of an octave, so a sprite growing in a
// tween is made again a few times, not every frame.
float Stepped(float scale) {
  // Rounds up to the next step: 0.6 has log2 -0.74, times 4 is -2.95, ceil gives -2, and 2^-0.5 is
  // 0.707. The 0.01 keeps a scale already on a step, such as 0.5, from moving up through float
  // error.
  return std::exp2(std::ceil(std::log2(scale) * 4 - 0.01f) / 4);
}
}  // namespace

float Sprite::ScaleForScreen(int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  // The larger ratio counts, so a 1920x1080 screen is taken as 1.78 by its width, not 0.56 by its
  // height, and becomes 2 once stepped.
  float fit =
      std::max(static_cast<float>(width) / kArtWidth, static_cast<float>(height) / kArtHeight);
  return std::clamp(Stepped(fit), 1.0f / 16, kMostScale);
}

// width_ and height_ are declared before art_, so they are read before art is moved from. With no
// current engine scale_ stays 1 and the job is put off, as in a headless run.
Sprite::Sprite(std::string name, VectorArt art, float pixelsPerUnit, Vector2 pivot)
    : name_(std::move(name)),
      width_(art.width),
      height_(art.height),
      pixelsPerUnit_(pixelsPerUnit),
      pivot_(pivot),
      art_(std::make_shared<const VectorArt>(std::move(art))) {
  const Engine* engine = Engine::Current();
  if (engine) scale_ = ScaleForScreen(engine->ScreenWidth(), engine->ScreenHeight());
  // Only a window draws every frame; a headless run makes pixels when it first captures them.
  RasterCache::Get().Drawn(this);
  if (engine && !engine->Headless()) {
    raster_ = RasterJob::Start(art_, scale_);
    RasterCache::Get().Making(this);
  } else {
    raster_ = RasterJob::Later(art_, scale_);
  }
}

Sprite::Sprite(std::string name, Image pixels, float pixelsPerUnit, Vector2 pivot,
               std::filesystem::path file)
    : name_(std::move(name)),
      width_(pixels.Width()),
      height_(pixels.Height()),
      pixelsPerUnit_(pixelsPerUnit),
      pivot_(pivot),
      file_(std::move(file)),
      texture_(std::make_shared<Texture>(std::move(pixels))) {
  // Without a file the cache is not told of the sprite: LetRasterGo does not ask whether pixels
  // can be had again, and these could not.
  if (!file_.empty()) {
    RasterCache::Get().Drawn(this);
    RasterCache::Get().Holds(this, texture_->Bytes());
  }
}

Sprite::~Sprite() {
  // The cache holds a bare pointer to this sprite, registered under the same condition, so it must
  // forget it now.
  if (art_ || !file_.empty()) RasterCache::Get().Remove(this);
}

Vector2 Sprite::Size() const {
  return {static_cast<float>(width_) / pixelsPerUnit_,
          static_cast<float>(height_) / pixelsPerUnit_};
}

float Sprite::RasterScale() const {
  return raster_ ? raster_->Scale() : art_ ? scale_ : 1;
}

void Sprite::Took(Image pixels) const {
  scale_ = raster_->Scale();
  raster_.reset();
  Hold(std::move(pixels));
}

void Sprite::Hold(Image pixels) const {
  texture_ = std::make_shared<Texture>(std::move(pixels));
  RasterCache::Get().Holds(const_cast<Sprite*>(this), texture_->Bytes());
}

void Sprite::ReadAgain() const {
  std::string error;
  Image pixels = Image::LoadPng(file_, error);
  if (pixels.Empty()) {
    if (Engine* engine = Engine::Current())
      engine->GetLog().Error("Sprite " + name_ + " cannot be read again (" + file_.string() +
                             "): " + error);
    pixels = Image(1, 1);  // clear: nothing rather than a plain square
  }
  // Even after a failed read texture_ is set, so the next draw does not try the file again; that
  // happens once the cache has let the texture go.
  Hold(std::move(pixels));
}

const std::shared_ptr<Texture>& Sprite::GetTexture(float shown) const {
  if (!art_ && file_.empty()) return texture_;
  RasterCache::Get().Drawn(const_cast<Sprite*>(this));
  if (!art_) {
    if (!texture_) ReadAgain();
    return texture_;
  }
  // With scale_ 0.5, a sprite shown at 0.6 is past 0.575, so a job starts at 0.707 and a 128 pixel
  // side grows from 64 to 91.
  if (!raster_ && texture_ && shown > scale_ * kSharperAbove && scale_ < kMostScale) {
    float sharper = std::min(Stepped(shown), kMostScale);
    // At the side limit, or for a tiny picture, a higher scale may give no more pixels; then no
    // job starts.
    if (RasterSide(width_, sharper) > texture_->Width() ||
        RasterSide(height_, sharper) > texture_->Height()) {
      raster_ = RasterJob::Start(art_, sharper);
      RasterCache::Get().Making(const_cast<Sprite*>(this));
    }
  }
  if (!raster_ && !texture_) raster_ = RasterJob::Later(art_, scale_);  // let go, shown again
  // With no pixels the frame waits for them. Sharper ones replace the old at the
  // end of a frame (SettleMade): a draw list of this frame may still point at the old.
  if (raster_ && !texture_) Took(raster_->Take());
  return texture_;
}

// Null means nothing changed. The old texture may be freed here, so bare pointers to it must be
// out of use by now.
const Texture* Sprite::SettleMade() {
  if (!raster_ || !raster_->Ready()) return nullptr;
  Took(raster_->Take());
  return texture_.get();
}

bool Sprite::LetRasterGo() {
  // A count above 1 means another owner would keep the memory anyway; bare pointers are not
  // counted. scale_ stays, so a vector sprite comes back as sharp as it was.
  if (!texture_ || raster_ || texture_.use_count() > 1) return false;
  texture_.reset();
  return true;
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
    // An image wins over shapes when both are given.
    if (data.contains("image")) {
      if (!data["image"].is_string()) throw FieldError("image: expected a file name");
      std::string imageError;
      Image pixels = Image::LoadPng(folder / data["image"].get<std::string>(), imageError);
      if (pixels.Empty()) throw FieldError("image: " + imageError);
      return std::make_shared<Sprite>(std::move(name), std::move(pixels), pixelsPerUnit, pivot,
                                      folder / data["image"].get<std::string>());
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
  // extension() gives the last part alone, so "hat.sprite.json" yields ".json" and goes to
  // FromJson.
  if (file.extension() == ".png") {
    Image pixels = Image::LoadPng(file, error);
    if (!pixels.Empty())
      sprite = std::make_shared<Sprite>(std::string(name), std::move(pixels), kDefaultPixelsPerUnit,
                                        Vector2{0.5f, 0.5f}, file);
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
