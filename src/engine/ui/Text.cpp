/*
 * Draws a label through two caches. Lay fits the text, asks the font for glyphs and keeps them as
 * white meshes in the rectangle's space; Draw then maps and tints those into the meshes it emits.
 * A move or a colour change redoes just the second step, while a new text, rectangle or scale goes
 * back to the first. Lay replaces the whole of laid_, which also discards the mapped meshes.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"

namespace engine {

void Text::Describe(FieldList<Text>& f) {
  DescribeGraphic<Text>(f);
  f.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("font", &Text::font)
      .Field("wrap", &Text::wrap)
      .Field("bestFit", &Text::bestFit)
      .Field("minSize", &Text::minSize);
}

const FittedText& Text::Fit(const engine::Rect& rect, float scale) {
  FitKey key = KeyFor(rect, scale);
  if (key == fitKey_) return fitted_;
  fitKey_ = key;
  // Without rules there is nothing to measure: the text keeps its own line breaks and size.
  if (!wrap && !bestFit) {
    fitted_ = {text, fontSize};
    return fitted_;
  }
  Fonts& fonts = GetEngine().Service<Fonts>();
  auto faceAt = [&fonts, this, scale](int size) {
    return fonts.Get(font, std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale))));
  };
  TextMetrics metrics{[&](std::string_view line, int size) {
                        auto face = faceAt(size);
                        return face ? face->Measure(line).x / scale : 0.0f;
                      },
                      [&](int size) {
                        auto face = faceAt(size);
                        return face ? face->LineHeight() / scale : 0.0f;
                      }};
  fitted_ = FitText(text, fontSize, {wrap, bestFit, minSize}, rect.width, rect.height, metrics);
  return fitted_;
}

void Text::Lay(const engine::Rect& rect, float scale) {
  laid_ = {};
  const FittedText& shown = Fit(rect, scale);
  // Glyphs are rasterised at the size they show on screen, so they stay sharp.
  int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(shown.fontSize) * scale)));
  std::shared_ptr<Font> face = GetEngine().Service<Fonts>().Get(font, pixels);
  // laid_.face stays null here, so nothing is emitted and the next Draw tries again.
  if (!face) return;
  // Relies on the order of Anchor, three columns to a row: LowerCenter is 7, so column 1 and row
  // 2. The y axis points up, which is why the top row starts at Max().y.
  int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  TextAlign align = column == 0   ? TextAlign::Left
                    : column == 1 ? TextAlign::Center
                                  : TextAlign::Right;
  TextBaseline baseline = row == 0   ? TextBaseline::Top
                          : row == 1 ? TextBaseline::Middle
                                     : TextBaseline::Bottom;
  Vector2 at{column == 0   ? rect.x
             : column == 1 ? rect.Center().x
                           : rect.Max().x,
             row == 0   ? rect.Max().y
             : row == 1 ? rect.Center().y
                        : rect.y};
  DrawList glyphs;
  face->Draw(glyphs, shown.lines, at, face->LineHeight() / scale, {1, 1, 1, 1}, align, baseline);
  // Glyphs may sit on several atlas pages: one mesh per page.
  for (const DrawList::Batch& batch : glyphs.Batches()) {
    Laid::Page& page = laid_.pages.emplace_back();
    page.texture = batch.texture;
    // Batch indices refer to the vertex list shared by all pages. Each index gets a vertex of its
    // own here, so a page stands alone and its indices simply count up.
    for (uint32_t i = 0; i < batch.indexCount; ++i) {
      const DrawVertex& v = glyphs.Vertices()[glyphs.Indices()[batch.firstIndex + i]];
      page.mesh.vertices.push_back(
          {{v.x, v.y}, {v.r / 255.0f, v.g / 255.0f, v.b / 255.0f, v.a / 255.0f}, {v.u, v.v}});
      page.mesh.indices.push_back(i);
    }
  }
  laid_.face = std::move(face);
  // The key holds only the rectangle's width and height; the rectangle is kept as well because the
  // glyph positions depend on where it lies.
  laid_.fit = KeyFor(rect, scale);
  laid_.alignment = alignment;
  laid_.rect = rect;
  ++layoutCount_;
}

namespace {

// Exact comparison is enough: a label at rest gets the same numbers each frame, and a false
// mismatch costs just one rebuild.
bool SameMap(const Affine2& m, const Affine2& n) {
  return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
}

}  // namespace

void Text::Draw(const engine::Rect& rect, const Affine2& toScreen, Color multiply, UiMesh&,
                const EmitMesh& emit) {
  float scale = toScreen.Scale();
  if (text.empty() || fontSize <= 0 || scale <= 0) return;
  // A null face means that nothing has been laid out yet or that the last attempt found no font.
  if (!laid_.face || laid_.alignment != alignment || !(laid_.rect == rect) ||
      !Matches(laid_.fit, rect, scale))
    Lay(rect, scale);
  Color tint = Multiply(Multiply(color, Tint()), multiply);
  if (!laid_.hasShown || !SameMap(laid_.shownAt, toScreen) || !(laid_.shownTint == tint)) {
    for (Laid::Page& page : laid_.pages) {
      page.shown.vertices.clear();
      for (const Vertex& v : page.mesh.vertices)
        page.shown.vertices.push_back({toScreen.Apply(v.position), Multiply(v.color, tint), v.uv});
      // Mapping keeps the number and order of the vertices, so the indices carry over unchanged.
      page.shown.indices = page.mesh.indices;
    }
    laid_.hasShown = true;
    laid_.shownAt = toScreen;
    laid_.shownTint = tint;
  }
  for (const Laid::Page& page : laid_.pages) emit(page.shown, page.texture);
}

}  // namespace engine
