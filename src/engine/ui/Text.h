#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextFit.h"

namespace engine {

class Font;

// A UI text: lines split at '\n', placed in the rectangle by alignment, in a
// font from assets/Fonts. With wrap the lines also break at spaces to stay
// within the width; with bestFit the size shrinks (not below minSize) until
// the lines fit the rectangle. The glyphs are laid out again only when the
// text, its rules, font, size, alignment or rectangle change.
class Text : public Graphic {
 public:
  enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  std::string text;
  int fontSize = 48;
  Anchor alignment = Anchor::UpperLeft;
  std::string font = "DejaVuSans";
  bool wrap = false;
  bool bestFit = false;
  int minSize = 10;

  Text() { color = {0.2f, 0.2f, 0.25f, 1}; }

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }

  // Text draws glyphs, not a mesh of its own.
  const Texture* BuildMesh(const engine::Rect&, UiMesh&) override { return nullptr; }
  void Draw(const engine::Rect& rect, const Affine2& toScreen, Color multiply, UiMesh& out,
            const EmitMesh& emit) override;

  static void Describe(FieldList<Text>& f);

  // How many times the glyphs were laid out.
  int LayoutCount() const { return layoutCount_; }

 private:
  // The lines and size shown in rect, kept until the text, its rules or the rect change.
  const FittedText& Fit(const engine::Rect& rect, float scale);

  struct FitKey {
    std::string text, font;
    int fontSize = 0, minSize = 0;
    bool wrap = false, bestFit = false;
    float width = -1, height = -1, scale = 0;
    bool operator==(const FitKey&) const = default;
  };
  FitKey fitKey_;
  FittedText fitted_;

  // Glyphs in the rectangle's space, in white; a frame maps and colours them.
  struct Laid {
    struct Page {
      const Texture* texture = nullptr;
      UiMesh mesh;
      UiMesh shown;  // mapped and coloured as last drawn
    };
    std::shared_ptr<Font> face;  // keeps the atlas pages alive
    FitKey fit;
    Anchor alignment = Anchor::UpperLeft;
    engine::Rect rect;
    std::vector<Page> pages;
    // What the shown meshes were made for: a still label is handed on as it was.
    bool hasShown = false;
    Affine2 shownAt;
    Color shownTint;
  };
  void Lay(const engine::Rect& rect, float scale);
  FitKey KeyFor(const engine::Rect& rect, float scale) const {
    return {text, font, fontSize, minSize, wrap, bestFit, rect.width, rect.height, scale};
  }
  // KeyFor(rect, scale) == key, without copying the strings every frame.
  bool Matches(const FitKey& key, const engine::Rect& rect, float scale) const {
    return key.text == text && key.font == font && key.fontSize == fontSize &&
           key.minSize == minSize && key.wrap == wrap && key.bestFit == bestFit &&
           key.width == rect.width && key.height == rect.height && key.scale == scale;
  }

  Laid laid_;
  int layoutCount_ = 0;
};

template <>
struct EnumNames<Text::Anchor> {
  using A = Text::Anchor;
  static constexpr std::array<std::pair<std::string_view, A>, 9> values{
      {{"UpperLeft", A::UpperLeft},
       {"UpperCenter", A::UpperCenter},
       {"UpperRight", A::UpperRight},
       {"MiddleLeft", A::MiddleLeft},
       {"MiddleCenter", A::MiddleCenter},
       {"MiddleRight", A::MiddleRight},
       {"LowerLeft", A::LowerLeft},
       {"LowerCenter", A::LowerCenter},
       {"LowerRight", A::LowerRight}}};
};

}  // namespace engine
