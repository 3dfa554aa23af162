/*
 * Reads vector shapes from JSON and draws them into pixels. ParseVectorArt checks the data and
 * throws a FieldError that names the faulty place, so Rasterize can rely on enough points and
 * bounded coordinates. Rasterize asks Distance how far each pixel centre lies from a shape's edge,
 * turns that into coverage and blends in the colour from Paint::At. Finished rows pass through two
 * bleeding passes before they become bytes, with three rows kept per pass.
 */
#include "engine/render/VectorArt.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/resources/FieldTraits.h"

namespace engine {

using nlohmann::json;

namespace {

// Limits the authored size and the rasterized one alike; a full square of this side takes 64 MiB
// as RGBA bytes.
constexpr int kMaxSide = 4096;
// Far outside any picture, yet small enough that no sum of distances overflows.
constexpr float kMaxCoordinate = 1e6f;

// Reads one part of the data; faults name their place ("shapes/2/radius").
class Reader {
 public:
  [[noreturn]] static void Fail(const std::string& place, const std::string& problem) {
    throw FieldError(place + ": " + problem);
  }
  // Runs read and puts place in front of a fault that lacks it: a bare message from ReadFloat
  // becomes "shapes/2/radius: ...". A fault that already starts with place passes through
  // unchanged.
  template <class F>
  static auto At(const std::string& place, F&& read) {
    try {
      return read();
    } catch (const FieldError& e) {
      std::string text = e.what();
      if (text.rfind(place, 0) == 0) throw;  // already placed deeper down
      Fail(place, text);
    }
  }
};

const json& Require(const json& object, const char* key, const std::string& place) {
  // Checked first because operator[] on a const json needs the key to exist. contains() is also
  // false for anything but an object, so that ends here too.
  if (!object.contains(key)) Reader::Fail(place, std::string("missing \"") + key + "\"");
  return object[key];
}

float Bounded(float value, const std::string& place) {
  if (std::fabs(value) > kMaxCoordinate) Reader::Fail(place, "must be from -1000000 to 1000000");
  return value;
}

float Number(const json& v, const std::string& place) {
  return Bounded(Reader::At(place, [&] { return detail::ReadFloat(v); }), place);
}

std::vector<float> Numbers(const json& v, size_t count, const std::string& place) {
  auto f = Reader::At(place, [&] { return detail::ReadFloats(v, count, count); });
  for (float x : f) Bounded(x, place);
  return f;
}

Vector2 Point(const json& v, const std::string& place) {
  auto f = Numbers(v, 2, place);
  return Vector2{f[0], f[1]};
}

std::vector<Vector2> Points(const json& v, size_t minCount, const std::string& place) {
  if (!v.is_array() || v.size() < minCount)
    Reader::Fail(place, "expected a list of at least " + std::to_string(minCount) +
                            " points, got " +
                            (v.is_array() ? std::to_string(v.size()) : detail::JsonKind(v)));
  std::vector<Vector2> points;
  for (size_t i = 0; i < v.size(); ++i)
    points.push_back(Point(v[i], place + "/" + std::to_string(i)));
  return points;
}

Color ReadColor(const json& v, const std::string& place) {
  return Reader::At(place, [&] {
    Color c;
    LoadContext context;
    FieldTraits<Color>::Read(v, c, context);
    return c;
  });
}

Paint ReadPaint(const json& v, const std::string& place) {
  Paint paint;
  // Anything but an object is read as one plain colour; an object must be a gradient.
  if (!v.is_object()) {
    paint.kind = Paint::Kind::Solid;
    paint.colors = {ReadColor(v, place)};
    return paint;
  }
  const json& colors = Require(v, "colors", place);
  if (!colors.is_array() || colors.size() < 2)
    Reader::Fail(place + "/colors", "expected a list of at least 2 colours");
  for (size_t i = 0; i < colors.size(); ++i)
    paint.colors.push_back(ReadColor(colors[i], place + "/colors/" + std::to_string(i)));
  if (v.contains("linear")) {
    auto f = Numbers(v["linear"], 4, place + "/linear");
    paint.kind = Paint::Kind::Linear;
    paint.from = {f[0], f[1]};
    paint.to = {f[2], f[3]};
  } else if (v.contains("radial")) {
    auto f = Numbers(v["radial"], 3, place + "/radial");
    paint.kind = Paint::Kind::Radial;
    paint.from = {f[0], f[1]};
    // The radius is kept as a point on the rim, so At gets it back as the length from from to to:
    // [64, 64, 20] gives (64, 64) and (84, 64).
    paint.to = {f[0] + f[2], f[1]};
  } else {
    Reader::Fail(place, "a gradient needs \"linear\": [x0, y0, x1, y1] or \"radial\": [x, y, r]");
  }
  return paint;
}

VectorShape ReadShape(const json& v, const std::string& place) {
  if (!v.is_object()) Reader::Fail(place, "expected an object, got " + detail::JsonKind(v));
  static const std::vector<std::string> kKnown = {"type",    "rect",        "radius", "center",
                                                  "points",  "width",       "closed", "fill",
                                                  "outline", "outlineWidth"};
  // A misspelt field is reported instead of ignored. A known field that its type does not use,
  // such as "closed" on a circle, passes unread.
  for (const auto& [key, value] : v.items())
    if (std::find(kKnown.begin(), kKnown.end(), key) == kKnown.end())
      Reader::Fail(place, "unknown field \"" + key + "\"");

  VectorShape shape;
  const json& type = Require(v, "type", place);
  // A type that is not a string becomes "" and so ends in the last branch, which reports its kind.
  std::string name = type.is_string() ? type.get<std::string>() : "";
  if (name == "roundRect") {
    shape.kind = VectorShape::Kind::RoundRect;
    auto f = Numbers(Require(v, "rect", place), 4, place + "/rect");
    // The second point is the width and height, not the opposite corner; Distance and Bounds count
    // on this.
    shape.points = {{f[0], f[1]}, {f[2], f[3]}};
    if (v.contains("radius")) shape.radius = Number(v["radius"], place + "/radius");
  } else if (name == "circle") {
    shape.kind = VectorShape::Kind::Circle;
    shape.points = {Point(Require(v, "center", place), place + "/center")};
    shape.radius = Number(Require(v, "radius", place), place + "/radius");
  } else if (name == "polygon") {
    shape.kind = VectorShape::Kind::Polygon;
    shape.points = Points(Require(v, "points", place), 3, place + "/points");
  } else if (name == "stroke") {
    shape.kind = VectorShape::Kind::Stroke;
    shape.points = Points(Require(v, "points", place), 2, place + "/points");
    shape.width = Number(Require(v, "width", place), place + "/width");
    if (shape.width <= 0) Reader::Fail(place + "/width", "must be above 0");
    if (v.contains("closed")) {
      if (!v["closed"].is_boolean()) Reader::Fail(place + "/closed", "expected true or false");
      shape.closed = v["closed"].get<bool>();
    }
  } else {
    Reader::Fail(place + "/type",
                 "expected \"roundRect\", \"circle\", \"polygon\" or \"stroke\", got " +
                     (type.is_string() ? "\"" + name + "\"" : detail::JsonKind(type)));
  }
  if (shape.radius < 0) Reader::Fail(place + "/radius", "must not be negative");
  if (v.contains("fill")) shape.fill = ReadPaint(v["fill"], place + "/fill");
  if (v.contains("outline")) {
    shape.outline = ReadPaint(v["outline"], place + "/outline");
    shape.outlineWidth =
        v.contains("outlineWidth") ? Number(v["outlineWidth"], place + "/outlineWidth") : 2.0f;
  }
  if (shape.fill.kind == Paint::Kind::None && shape.outline.kind == Paint::Kind::None)
    Reader::Fail(place, "needs a \"fill\" or an \"outline\"");
  return shape;
}

// Signed distance in pixels to the shape's edge, negative inside.
float Distance(const VectorShape& s, Vector2 p) {
  switch (s.kind) {
    case VectorShape::Kind::Circle:
      return Vector2::Distance(p, s.points[0]) - s.radius;
    case VectorShape::Kind::RoundRect: {
      Vector2 half = s.points[1] * 0.5f;
      Vector2 center = s.points[0] + half;
      // A radius above half the shorter side is cut to it, which gives a pill shape. The corner
      // circles then sit on the corners of an inner box that is r smaller on each side.
      float r = std::min({s.radius, half.x, half.y});
      float qx = std::fabs(p.x - center.x) - (half.x - r);
      float qy = std::fabs(p.y - center.y) - (half.y - r);
      // For a 112x112 rectangle with radius 24 the inner box reaches 32 from the centre. At the
      // outer corner qx and qy are 24, so the distance is 33.9 - 24 = 9.9, outside; at the centre
      // it is -32 - 24 = -56.
      float outside = Vector2(std::max(qx, 0.0f), std::max(qy, 0.0f)).Magnitude();
      return outside + std::min(std::max(qx, qy), 0.0f) - r;
    }
    case VectorShape::Kind::Polygon:
    case VectorShape::Kind::Stroke: {
      const auto& pts = s.points;
      size_t n = pts.size();
      bool closed = s.kind == VectorShape::Kind::Polygon || s.closed;
      // A closed outline has one segment more, from the last point back to the first, which the %
      // n below finds.
      size_t segments = closed ? n : n - 1;
      float best = std::numeric_limits<float>::max();
      bool inside = false;
      for (size_t i = 0; i < segments; ++i) {
        Vector2 a = pts[i], b = pts[(i + 1) % n];
        Vector2 ab = b - a;
        float len2 = ab.SqrMagnitude();
        // The nearest point on the segment, held between its ends. Two equal points have no
        // direction, so t is 0 and the distance is to the point itself.
        float t = len2 > 0 ? Clamp01(Vector2::Dot(p - a, ab) / len2) : 0;
        best = std::min(best, Vector2::Distance(p, a + ab * t));
        // Counts the edges crossed to the right of p; an odd count means inside, so overlapping
        // parts of a polygon become holes. Comparing both ends the same way counts a shared corner
        // correctly and skips level edges, which would divide by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * ab.x)
          inside = !inside;
      }
      // Distance to the centre line less half the width, which makes ends and joins round.
      if (s.kind == VectorShape::Kind::Stroke) return best - s.width * 0.5f;
      return inside ? -best : best;
    }
  }
  return 1;
}

// A box around the shape, grown by margin, in picture units. A stroke reaches half its width
// beyond its points, so that is added as well.
void Bounds(const VectorShape& s, float margin, Vector2& lo, Vector2& hi) {
  switch (s.kind) {
    case VectorShape::Kind::Circle:
      lo = s.points[0] - Vector2(s.radius, s.radius);
      hi = s.points[0] + Vector2(s.radius, s.radius);
      break;
    case VectorShape::Kind::RoundRect:
      lo = s.points[0];
      hi = s.points[0] + s.points[1];
      break;
    default:
      lo = hi = s.points[0];
      for (Vector2 p : s.points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      margin += s.width * 0.5f;
  }
  lo -= Vector2(margin, margin);
  hi += Vector2(margin, margin);
}

// Source-over onto premultiplied colour.
void Blend(Color& dst, Color src, float coverage) {
  // src is not premultiplied; its colour is scaled by a here. Opaque white at coverage 0.5 over a
  // clear pixel gives 0.5 in all four channels.
  float a = src.a * coverage;
  dst.r = src.r * a + dst.r * (1 - a);
  dst.g = src.g * a + dst.g * (1 - a);
  dst.b = src.b * a + dst.b * (1 - a);
  dst.a = a + dst.a * (1 - a);
}

// Also true for a clear pixel that has been given a colour, so the second bleeding pass leaves the
// first one's colours alone.
bool Drawn(Color c) {
  return c.a > 0 || c.r > 0 || c.g > 0 || c.b > 0;
}

// The last three rows of a picture being made, so that no whole picture of
// floats is ever held: a few rows of it suffice for every pass.
class Rows {
 public:
  explicit Rows(int width) : width_(width), data_(static_cast<size_t>(width) * 3) {}
  // Row y overwrites row y - 3, so a row must be used before the one three further on is written.
  Color* Row(int y) { return &data_[static_cast<size_t>(y % 3) * width_]; }
  const Color* Row(int y) const { return &data_[static_cast<size_t>(y % 3) * width_]; }

 private:
  int width_;
  std::vector<Color> data_;
};

// One row of a pass that gives fully clear pixels the colour of their drawn
// neighbours (still clear), so smooth scaling does not pull dark fringes into
// the edges. in holds rows y - 1 to y + 1 of the pass before.
void BleedRow(const Rows& in, int y, int width, int height, Color* out) {
  const Color* row = in.Row(y);
  for (int x = 0; x < width; ++x) {
    out[x] = row[x];
    if (Drawn(row[x])) continue;
    Color sum{0, 0, 0, 0};
    float weight = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      int ny = y + dy;
      if (ny < 0 || ny >= height) continue;
      const Color* near = in.Row(ny);
      for (int dx = -1; dx <= 1; ++dx) {
        int nx = x + dx;
        if (nx < 0 || nx >= width) continue;
        Color n = near[nx];
        // Drawn neighbours count fully, those coloured by the earlier pass half, empty ones not at
        // all.
        float w = n.a > 0 ? 1.0f : (n.r + n.g + n.b > 0 ? 0.5f : 0.0f);
        if (w == 0) continue;
        // Drawn pixels are premultiplied and must be divided by their alpha; bled ones hold plain
        // colour already.
        float inv = n.a > 0 ? 1.0f / n.a : 1.0f;
        sum = {sum.r + n.r * inv * w, sum.g + n.g * inv * w, sum.b + n.b * inv * w, 0};
        weight += w;
      }
    }
    // Stored as colour with zero alpha; the final pass keeps it unscaled.
    if (weight > 0) out[x] = {sum.r / weight, sum.g / weight, sum.b / weight, 0};
  }
}

}  // namespace

Color Paint::At(Vector2 p) const {
  if (colors.empty()) return {0, 0, 0, 0};
  if (kind == Kind::Solid || colors.size() == 1) return colors[0];
  Vector2 axis = to - from;
  // The floor keeps a gradient whose two points coincide from dividing by zero.
  float len2 = std::max(axis.SqrMagnitude(), 1e-6f);
  float t = kind == Kind::Linear ? Vector2::Dot(p - from, axis) / len2
                                 : Vector2::Distance(p, from) / std::sqrt(len2);
  // With three colours, t 0.75 becomes 1.5: i is 1 and the colour lies halfway from the second to
  // the third. Capping i below lets t = 1 end on the last colour without reading past it.
  t = Clamp01(t) * static_cast<float>(colors.size() - 1);
  size_t i = std::min(static_cast<size_t>(t), colors.size() - 2);
  return Color::Lerp(colors[i], colors[i + 1], t - static_cast<float>(i));
}

VectorArt ParseVectorArt(const json& data) {
  VectorArt art;
  auto size =
      Reader::At("size", [&] { return detail::ReadFloats(Require(data, "size", ""), 2, 2); });
  // Checked as floats: a side beyond int range must not reach the conversion.
  for (float side : size)
    if (!(side >= 1 && side < kMaxSide + 1))
      Reader::Fail("size", "each side must be from 1 to " + std::to_string(kMaxSide) + " pixels");
  // Fractions are cut off, so 128.5 becomes 128; the check above therefore admits anything below
  // 4097.
  art.width = static_cast<int>(size[0]);
  art.height = static_cast<int>(size[1]);
  const json& shapes = Require(data, "shapes", "");
  if (!shapes.is_array())
    Reader::Fail("shapes", "expected a list, got " + detail::JsonKind(shapes));
  for (size_t i = 0; i < shapes.size(); ++i)
    art.shapes.push_back(ReadShape(shapes[i], "shapes/" + std::to_string(i)));
  return art;
}

// Sprite::GetTexture uses this as well to foresee a picture's size, so both must round alike. A
// side of 5 at scale 1/16 would round to 0 and is kept at 1.
int RasterSide(int side, float scale) {
  return std::clamp(static_cast<int>(std::lround(static_cast<float>(side) * scale)), 1, kMaxSide);
}

Image Rasterize(const VectorArt& art, float scale) {
  // Written this way round so that NaN falls back to 1 along with zero and negative scales.
  if (!(scale > 0)) scale = 1;
  const int width = RasterSide(art.width, scale), height = RasterSide(art.height, scale);
  // The pixels each shape may touch; shapes are in picture units, pixels are scaled.
  struct Area {
    int x0, y0, x1, y1;
  };
  std::vector<Area> areas;
  for (const VectorShape& shape : art.shapes) {
    Vector2 lo, hi;
    // Half the outline lies outside the edge. The 1.5 pixels, turned into picture units, leave
    // room for the soft edge.
    Bounds(shape, shape.outlineWidth * 0.5f + 1.5f / scale, lo, hi);
    // Cut to the picture, since these become row and column indexes. A shape wholly outside gets
    // an empty range and is skipped by the loops.
    areas.push_back({std::max(0, static_cast<int>(std::floor(lo.x * scale))),
                     std::max(0, static_cast<int>(std::floor(lo.y * scale))),
                     std::min(width, static_cast<int>(std::ceil(hi.x * scale))),
                     std::min(height, static_cast<int>(std::ceil(hi.y * scale)))});
  }
  auto drawRow = [&](int y, Color* out) {
    std::fill(out, out + width, Color{0, 0, 0, 0});
    // Later shapes cover earlier ones, and a shape's outline covers its own fill.
    for (size_t i = 0; i < art.shapes.size(); ++i) {
      const VectorShape& shape = art.shapes[i];
      const Area& area = areas[i];
      if (y < area.y0 || y >= area.y1) continue;
      float halfOutline = shape.outlineWidth * 0.5f;
      for (int x = area.x0; x < area.x1; ++x) {
        Vector2 p{(x + 0.5f) / scale, (y + 0.5f) / scale};
        float d = Distance(shape, p);
        Color& dst = out[x];
        if (shape.fill.kind != Paint::Kind::None) {
          // Distance in pixels becomes coverage: 0.5 on the edge, 1 from half a pixel inside, 0
          // from half a pixel outside. At scale 2 a distance of -0.125 gives 0.75.
          float coverage = Clamp01(0.5f - d * scale);
          if (coverage > 0) Blend(dst, shape.fill.At(p), coverage);
        }
        if (shape.outline.kind != Paint::Kind::None) {
          // The outline is centred on the edge: a width of 6 covers 3 units on either side.
          float coverage = Clamp01(0.5f - (std::fabs(d) - halfOutline) * scale);
          if (coverage > 0) Blend(dst, shape.outline.At(p), coverage);
        }
      }
    }
  };
  // Drawn rows feed the first bleeding pass, whose rows feed the second, each a
  // row behind the one before.
  Rows drawn(width), bled(width);
  std::vector<Color> last(static_cast<size_t>(width));
  // The next row each pass has to make; both carry on across the loop below, so no row is made
  // twice.
  int drawnUpTo = 0, bledUpTo = 0;
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    // For y = 0 this draws rows 0 to 2 and bleeds rows 0 and 1. For y = 1 it draws row 3 in the
    // place of row 0, which is no longer needed, and bleeds row 2.
    for (; bledUpTo <= std::min(y + 1, height - 1); ++bledUpTo) {
      for (; drawnUpTo <= std::min(bledUpTo + 1, height - 1); ++drawnUpTo)
        drawRow(drawnUpTo, drawn.Row(drawnUpTo));
      BleedRow(drawn, bledUpTo, width, height, bled.Row(bledUpTo));
    }
    // The second pass carries colour one pixel further, so it reaches two pixels beyond the drawn
    // edge.
    BleedRow(bled, y, width, height, last.data());
    for (int x = 0; x < width; ++x) {
      Color c = last[x];
      // Undoes the premultiplying, since the image stores plain colour.
      if (c.a > 0) c = {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
      image.At(x, y) = Rgba8::From(c);
    }
  }
  return image;
}

}  // namespace engine
