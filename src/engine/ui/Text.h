#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A UI text: lines split at '\n', placed in the rectangle by alignment, in a
// font from assets/Fonts.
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
