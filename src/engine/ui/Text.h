#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Font;

// A UI text: lines split at '\n', placed in the rectangle by alignment, in a
// font from assets/Fonts or the system's DejaVu fonts. The glyphs are laid out
// again only when the text, font, size, alignment or rectangle changes.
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
  struct Laid {
    struct Page {
      const Texture* texture = nullptr;
      UiMesh mesh;
    };
    std::shared_ptr<Font> face;  // keeps the atlas pages alive
    std::string text, font;
    int fontSize = 0;
    Anchor alignment = Anchor::UpperLeft;
    float scale = 0;
    engine::Rect rect;
    std::vector<Page> pages;
    bool Matches(const Text& t, const engine::Rect& r, float s) const;
  };
  void Lay(const engine::Rect& rect, float scale);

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
