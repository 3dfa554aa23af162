/*
 * Computes small textures for lines and particles texel by texel. The soft line and soft dot are
 * white, built on first use and shared from then on, while MakeLinePattern builds a new texture on
 * each call. EdgeAlpha gives the line textures their soft sides.
 */
#include "engine/render/LinePatterns.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kAcross = 32;  // texels across a line

// Alpha that fades over 1.5 texels at both sides of a line.
float EdgeAlpha(int y) {
  // Measured from the texel's centre: row 0 gets (0.5 - 0.25) / 1.5 = 0.17, row 1 gets 0.83 and
  // row 2 is already opaque.
  float fromEdge = std::min(y + 0.5f, kAcross - (y + 0.5f));
  return Clamp01((fromEdge - 0.25f) / 1.5f);
}

Color WithAlpha(Color c, float a) {
  return {c.r, c.g, c.b, c.a * a};
}

}  // namespace

const std::shared_ptr<Texture>& SoftLineTexture() {
  static const std::shared_ptr<Texture> texture = [] {
    Image image(1, kAcross);
    for (int y = 0; y < kAcross; ++y) image.At(0, y) = Rgba8::From({1, 1, 1, EdgeAlpha(y)});
    return std::make_shared<Texture>(std::move(image), Texture::Filter::Linear, Texture::Copy::Keep);
  }();
  return texture;
}

const std::shared_ptr<Texture>& SoftDotTexture() {
  static const std::shared_ptr<Texture> texture = [] {
    constexpr int kSide = 32;
    Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        float d =
            Vector2::Distance({x + 0.5f, y + 0.5f}, {kSide / 2.0f, kSide / 2.0f}) / (kSide / 2.0f);
        // Alpha stays 1 up to two thirds of the radius, then falls to 0 at the rim; the smoothstep
        // below rounds off both ends of that ramp.
        float a = Clamp01((1 - d) * 3);  // solid core, soft rim
        image.At(x, y) = Rgba8::From({1, 1, 1, a * a * (3 - 2 * a)});
      }
    return std::make_shared<Texture>(std::move(image), Texture::Filter::Linear, Texture::Copy::Keep);
  }();
  return texture;
}

std::shared_ptr<Texture> MakeLinePattern(std::string_view pattern,
                                         const std::vector<Color>& colors) {
  Color first = colors.empty() ? Color{} : colors[0];
  // A lone colour is paired with its own transparent twin, so gaps fade in alpha without a change
  // of hue.
  Color second = colors.size() > 1 ? colors[1] : Color{first.r, first.g, first.b, 0};
  constexpr int kAlong = 64;
  Image image(kAlong, kAcross);
  for (int y = 0; y < kAcross; ++y) {
    for (int x = 0; x < kAlong; ++x) {
      float u = (x + 0.5f) / kAlong;
      Vector2 p{x + 0.5f, y + 0.5f};
      Color c;
      if (pattern == "stripes") {
        // Two bands with a one-texel blend at each boundary.
        float t = Clamp01(std::fabs(u - 0.5f) * kAlong - kAlong / 4.0f + 0.5f);
        // The second colour fills the middle half of the tile, texels 16 to 47; the first fills
        // the outer quarters, which join into one band when tiles repeat.
        c = WithAlpha(Color::Lerp(first, second, 1 - t), EdgeAlpha(y));
      } else if (pattern == "dashes") {
        // The dash is centred at 0.35 and reaches 0.3 to each side, so it covers u from 0.05 to
        // 0.65 and leaves the rest as a gap.
        float inDash = Clamp01(0.5f - (std::fabs(u - 0.35f) * kAlong - kAlong * 0.3f));
        c = WithAlpha(first, inDash * EdgeAlpha(y));
      } else if (pattern == "dots") {
        // Signed distance to a circle of radius 15 around (16, 16), negative inside; the next line
        // turns it into a one-texel soft edge.
        float d = Vector2::Distance(p, {kAlong / 4.0f, kAcross / 2.0f}) - (kAcross / 2.0f - 1);
        float dot = Clamp01(0.5f - d);
        // Dots on a band of the second colour, when one is given.
        Color band = WithAlpha(second, colors.size() > 1 ? EdgeAlpha(y) : 0.0f);
        c = Color::Lerp(band, first, dot);
      } else {
        return nullptr;
      }
      image.At(x, y) = Rgba8::From(c);
    }
  }
  return std::make_shared<Texture>(std::move(image), Texture::Filter::Linear, Texture::Copy::Keep);
}

}  // namespace engine
