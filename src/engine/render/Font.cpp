/*
 * Turns UTF-8 text into textured quads, using SDL_ttf to render glyphs into atlas pages. Text is
 * decoded to code points and split into lines; Measure then needs just advances and kerning, while
 * Draw also asks GlyphFor, which renders a glyph on first use and packs it into the newest page.
 * Fonts opens files by name and size and shares the results. It and each Font hold the same
 * library token, so SDL_ttf shuts down after the last holder is gone.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

// The lead byte gives the number of continuation bytes and the top bits of the code; each
// continuation byte adds six bits. C3 A9 starts with 3 and ends as 3 << 6 | 0x29 = 0xE9.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t code = byte;
    if ((byte & 0xE0) == 0xC0) {
      extra = 1, code = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      extra = 2, code = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      extra = 3, code = byte & 0x07;
    } else if (byte >= 0x80) {
      extra = -1;
    }
    // A negative extra marks a byte that cannot start a character; the bound check catches a
    // sequence cut off by the end of the text.
    bool ok = extra >= 0 && i + extra < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // Just one byte is skipped, so an intact character after a broken one survives: C3 41 gives
    // U+FFFD and then 'A'.
    if (!ok) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(code);
    i += extra + 1;
  }
  return out;
}

// Takes over font, which the destructor closes. The first page's side doubles from 128 until it
// covers four line skips or reaches mostSide_: a line skip of 38 needs 152, so the side is 256.
Font::Font(TTF_Font* font, int pixelSize, std::shared_ptr<void> library)
    : font_(font),
      library_(std::move(library)),
      pixelSize_(pixelSize),
      ascent_(TTF_FontAscent(font)),
      lineSkip_(TTF_FontLineSkip(font)),
      mostSide_(pixelSize <= 64 ? 512 : 1024) {
  // Room for about four lines of glyphs on the first page.
  nextSide_ = 128;
  while (nextSide_ < lineSkip_ * 4 && nextSide_ < mostSide_) nextSide_ *= 2;
}

// The body runs before library_ is released, so the font is closed while SDL_ttf is still running.
Font::~Font() {
  TTF_CloseFont(font_);
}

// The 2 added to fits leaves an empty texel on either side of the glyph: 300 pixels need 302, so a
// side of 256 becomes 512. Packing restarts at (1, 1) on the new page, and room left on earlier
// pages is not used again.
void Font::AddPage(int fits) {
  int side = nextSide_;
  while (side < fits + 2 && side < mostSide_) side *= 2;
  // Once uploaded the device holds the page; later glyphs reach it one by one.
  pages_.push_back(std::make_shared<Texture>(Image(side, side)));
  nextSide_ = std::min(side * 2, mostSide_);
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
}

int Font::Advance(char32_t codepoint) {
  if (auto it = advances_.find(codepoint); it != advances_.end()) return it->second;
  // A missing code point borrows the replacement's advance and caches it under its own key.
  // Excluding the replacement itself ends the recursion in fonts that lack it too.
  if (!TTF_GlyphIsProvided32(font_, codepoint) && codepoint != kReplacement)
    return advances_[codepoint] = Advance(kReplacement);
  int advance = 0;
  TTF_GlyphMetrics32(font_, codepoint, nullptr, nullptr, nullptr, nullptr, &advance);
  return advances_[codepoint] = advance;
}

// Returns a reference into glyphs_, which stays valid as the map grows because unordered_map does
// not move its elements. A glyph that fails to render is cached with width 0, so Draw emits no
// quad for it but still advances.
const Font::Glyph& Font::GlyphFor(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  Glyph glyph;
  if (!TTF_GlyphIsProvided32(font_, codepoint) && codepoint != kReplacement)
    return glyphs_[codepoint] = GlyphFor(kReplacement);
  glyph.advance = Advance(codepoint);
  SDL_Surface* rendered =
      TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
  if (rendered) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba) {
      // Cropping to the largest page less its margins ensures that AddPage can always make enough
      // room.
      glyph.width = std::min(rgba->w, mostSide_ - 2);
      glyph.height = std::min(rgba->h, mostSide_ - 2);
      int side = pages_.empty() ? 0 : pages_.back()->Width();
      // A glyph too wide for the rest of the shelf starts a new one below the tallest glyph so
      // far: at x 100 on a 128 page, width 30 needs 131. With no page yet, side is 0 and the next
      // test adds one.
      if (shelfX_ + glyph.width + 1 > side) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
      }
      if (shelfY_ + glyph.height + 1 > side || glyph.width + 2 > side)
        AddPage(std::max(glyph.width, glyph.height));
      glyph.page = static_cast<int>(pages_.size()) - 1;
      glyph.x = shelfX_;
      glyph.y = shelfY_;
      Image pixels(glyph.width, glyph.height);
      SDL_LockSurface(rgba);
      for (int y = 0; y < glyph.height; ++y) {
        const auto* row = static_cast<const Rgba8*>(rgba->pixels) + y * (rgba->pitch / 4);
        // Only coverage is kept, as alpha over white, so the vertex colour decides the text's
        // colour.
        for (int x = 0; x < glyph.width; ++x) pixels.At(x, y) = {255, 255, 255, row[x].a};
      }
      SDL_UnlockSurface(rgba);
      pages_.back()->Patch(glyph.x, glyph.y, std::move(pixels));
      SDL_FreeSurface(rgba);
      shelfX_ += glyph.width + 1;
      shelfHeight_ = std::max(shelfHeight_, glyph.height);
    }
  }
  return glyphs_[codepoint] = glyph;
}

// Adds advances and kerning just as Draw moves its pen; the two must agree or centred and
// right-aligned text shifts.
float Font::LineWidth(std::u32string_view line) {
  float width = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    width += static_cast<float>(Advance(line[i]));
    if (i + 1 < line.size())
      width += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, line[i], line[i + 1]));
  }
  return width;
}

// The views point into text, which must outlive them. Empty text gives one empty line, and a
// trailing '\n' adds another.
static std::vector<std::u32string_view> SplitLines(const std::u32string& text) {
  std::vector<std::u32string_view> lines;
  std::u32string_view rest = text;
  while (true) {
    size_t end = rest.find(U'\n');
    lines.push_back(rest.substr(0, end));
    if (end == std::u32string_view::npos) break;
    rest = rest.substr(end + 1);
  }
  return lines;
}

Vector2 Font::Measure(std::string_view utf8) {
  std::u32string text = DecodeUtf8(utf8);
  auto lines = SplitLines(text);
  float width = 0;
  for (auto line : lines) width = std::max(width, LineWidth(line));
  return {width, static_cast<float>(lineSkip_) * static_cast<float>(lines.size())};
}

void Font::Draw(DrawList& list, std::string_view utf8, Vector2 position, float size, Color color,
                TextAlign align, TextBaseline baseline) {
  std::u32string text = DecodeUtf8(utf8);
  auto lines = SplitLines(text);
  float scale = size / static_cast<float>(lineSkip_);
  float blockHeight = static_cast<float>(lines.size()) * size;
  // With y up, lines go down from top: two lines of size 20 anchored at the bottom at y = 100 have
  // their tops at 140 and 120.
  float top = baseline == TextBaseline::Top      ? position.y
              : baseline == TextBaseline::Middle ? position.y + blockHeight / 2
                                                 : position.y + blockHeight;
  for (size_t l = 0; l < lines.size(); ++l) {
    auto line = lines[l];
    float width = LineWidth(line) * scale;
    float x = align == TextAlign::Left     ? position.x
              : align == TextAlign::Center ? position.x - width / 2
                                           : position.x - width;
    float lineTop = top - static_cast<float>(l) * size;
    for (size_t i = 0; i < line.size(); ++i) {
      // GlyphFor may add a page, so pages_ is read after the call.
      const Glyph& g = GlyphFor(line[i]);
      if (g.width > 0) {
        auto side = static_cast<float>(pages_[g.page]->Width());
        // Blended glyph surfaces span the font's full height from its top.
        float left = x, right = x + static_cast<float>(g.width) * scale;
        float glyphTop = lineTop, glyphBottom = lineTop - static_cast<float>(g.height) * scale;
        const Vector2 corners[4] = {
            {left, glyphBottom}, {right, glyphBottom}, {right, glyphTop}, {left, glyphTop}};
        // Page rows run downwards, so the glyph's bottom edge has the larger v.
        Vector2 uv0{static_cast<float>(g.x) / side, static_cast<float>(g.y + g.height) / side};
        Vector2 uv1{static_cast<float>(g.x + g.width) / side, static_cast<float>(g.y) / side};
        list.AddQuad(pages_[g.page].get(), corners, color, uv0, uv1);
      }
      x += static_cast<float>(g.advance) * scale;
      if (i + 1 < line.size())
        x +=
            static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, line[i], line[i + 1])) * scale;
    }
  }
}

Fonts::Fonts(Engine& engine) : engine_(engine) {
  // Only the token's address is used, to give the shared_ptr something non-null to hold; its
  // deleter calls TTF_Quit.
  static char token;
  if (TTF_Init() == 0) {
    library_ = std::shared_ptr<void>(&token, [](void*) { TTF_Quit(); });
  } else {
    engine_.GetLog().Error(std::string("Text drawing unavailable: ") + TTF_GetError());
  }
}

std::filesystem::path Fonts::Find(std::string_view name) const {
  std::string file = std::string(name) + ".ttf";
  std::filesystem::path own = engine_.Settings().assetsDir / "Fonts" / file;
  return std::filesystem::is_regular_file(own) ? own : std::filesystem::path();
}

std::shared_ptr<Font> Fonts::Get(std::string_view name, int pixelSize) {
  if (!library_ || pixelSize < 1 || pixelSize > 512) return nullptr;
  auto key = std::make_pair(std::string(name), pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.used = ++uses_;
    return it->second.font;
  }
  std::filesystem::path file = Find(name);
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), pixelSize);
  if (!font) {
    engine_.GetLog().Warning("Font not found: " + std::string(name));
    return nullptr;
  }
  ForgetUnused();
  auto loaded = std::make_shared<Font>(font, pixelSize, library_);
  fonts_[key] = {loaded, ++uses_};
  return loaded;
}

// A use count of 1 means that the map alone holds the font. Stamps are unique and nth_element puts
// the eighth newest at index 7: for unused stamps 1 to 10 that is 3, so 1 and 2 are dropped. Fonts
// held elsewhere stay whatever their stamp.
void Fonts::ForgetUnused() {
  std::vector<uint64_t> unused;
  for (const auto& [key, kept] : fonts_)
    if (kept.font.use_count() == 1) unused.push_back(kept.used);
  if (unused.size() < kUnusedKept) return;
  std::nth_element(unused.begin(), unused.begin() + (kUnusedKept - 1), unused.end(),
                   std::greater<>());
  uint64_t oldestKept = unused[kUnusedKept - 1];
  std::erase_if(fonts_, [oldestKept](const auto& entry) {
    return entry.second.font.use_count() == 1 && entry.second.used < oldestKept;
  });
}

}  // namespace engine
