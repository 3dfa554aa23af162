#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Engine;

enum class TextAlign { Left, Center, Right };
enum class TextBaseline { Top, Middle, Bottom };

// A TrueType font at one pixel size. Glyphs are drawn once into atlas pages
// and then reused, so a text costs one quad per character. Pages never
// change size, so quads already in a draw list stay right. Measuring needs no
// page: a font only measured (to fit a text) holds no pixels; the first page is
// small and later ones grow, so a font showing a few words holds little.
class Font {
 public:
  // library keeps the font library open while any font lives.
  Font(TTF_Font* font, int pixelSize, std::shared_ptr<void> library);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int PixelSize() const { return pixelSize_; }
  float LineHeight() const { return static_cast<float>(lineSkip_); }
  // Size of the text in font pixels (lines split at '\n').
  Vector2 Measure(std::string_view utf8);

  // Draws text in the list's space, y up. size is the height of one line in
  // that space's units; position is the anchor that align and baseline pick.
  void Draw(DrawList& list, std::string_view utf8, Vector2 position, float size, Color color,
            TextAlign align = TextAlign::Left, TextBaseline baseline = TextBaseline::Top);

  size_t PageCount() const { return pages_.size(); }
  size_t CachedGlyphCount() const { return glyphs_.size(); }

 private:
  struct Glyph {
    int page = 0, x = 0, y = 0, width = 0, height = 0;  // place in the atlas
    int advance = 0;
  };
  const Glyph& GlyphFor(char32_t codepoint);
  int Advance(char32_t codepoint);
  float LineWidth(std::u32string_view line);
  void AddPage(int fits);

  TTF_Font* font_;
  std::shared_ptr<void> library_;
  int pixelSize_;
  int ascent_ = 0, lineSkip_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<char32_t, int> advances_;
  std::vector<std::shared_ptr<Texture>> pages_;
  int nextSide_, mostSide_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

// The engine's fonts by name and pixel size, from assets/Fonts/<name>.ttf: the
// game ships its own, so it looks the same on every system. A text growing in
// a tween asks for a new size every frame: of the sizes nothing holds any more,
// only the last few used are kept.
class Fonts {
 public:
  static constexpr const char* kDefault = "DejaVuSans";

  explicit Fonts(Engine& engine);

  // Nothing (with a warning) when the font file is missing or unreadable.
  std::shared_ptr<Font> Get(std::string_view name = kDefault, int pixelSize = 32);

 private:
  std::filesystem::path Find(std::string_view name) const;

  Engine& engine_;
  std::shared_ptr<void> library_;  // empty when the font library failed to start
  static constexpr size_t kUnusedKept = 8;
  struct Kept {
    std::shared_ptr<Font> font;
    uint64_t used = 0;
  };
  void ForgetUnused();

  std::map<std::pair<std::string, int>, Kept> fonts_;
  uint64_t uses_ = 0;
};

// Decodes UTF-8; broken bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
