/*
 * Stores pixels and moves them to and from PNG files through SDL_image. Loading and saving both
 * pass through an SDL surface in RGBA32 byte order, which matches the layout of Rgba8, so pixels
 * need no reordering. SavePng gathers the reason for a failure in one string, releases its
 * resources and only then reports it.
 */
#include "engine/render/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

Rgba8 Rgba8::From(Color c) {
  // NaN, from colours far outside 0 to 1, must not reach the conversion.
  auto byte = [](float v) {
    return std::isnan(v) ? uint8_t{0} : static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The sizes are declared before pixels_, so they are already clamped when the pixel count is
// computed from them.
Image::Image(int width, int height, Rgba8 fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

Image Image::LoadPng(const std::filesystem::path& file, std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    error = IMG_GetError();
    return {};
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return {};
  }
  Image image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Rows are copied one by one because a surface's pitch may include padding beyond width * 4
  // bytes.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&image.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

bool Image::SavePng(const std::filesystem::path& file, bool withAlpha, std::string* error) const {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (Empty()) return fail("no pixels");
  // The surface borrows pixels_ without copying, so it must be freed before the image changes or
  // goes away.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Rgba8*>(pixels_.data()), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return fail(SDL_GetError());
  SDL_Surface* toWrite = surface;
  if (!withAlpha) toWrite = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  // The file is ours to close: SDL_image would drop the error of a close
  // that flushes onto a full disk, and report success.
  errno = 0;
  std::FILE* out = toWrite ? std::fopen(file.c_str(), "wb") : nullptr;
  std::string why = !toWrite ? SDL_GetError() : !out ? std::strerror(errno) : "";
  if (out) {
    // SDL_FALSE keeps the FILE open when rw is closed, so the results of fflush and fclose can be
    // checked here.
    SDL_RWops* rw = SDL_RWFromFP(out, SDL_FALSE);
    bool encoded = rw && IMG_SavePNG_RW(toWrite, rw, 0) == 0;
    if (!encoded) why = IMG_GetError();
    if (rw) SDL_RWclose(rw);
    errno = 0;
    bool flushed = std::fflush(out) == 0 && !std::ferror(out);
    if (encoded && !flushed) why = std::strerror(errno ? errno : EIO);
    errno = 0;
    if (std::fclose(out) != 0 && why.empty()) why = std::strerror(errno ? errno : EIO);
    // A half-written picture is worse than none.
    std::error_code ec;
    // Only a regular file is removed, so a device given as the target stays.
    if (!why.empty() && std::filesystem::is_regular_file(file, ec))
      std::filesystem::remove(file, ec);
  }
  // With alpha, toWrite is the surface itself and must not be freed twice.
  if (toWrite && toWrite != surface) SDL_FreeSurface(toWrite);
  SDL_FreeSurface(surface);
  if (!why.empty()) return fail(why);
  return true;
}

}  // namespace engine
