#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

// A fill: one colour or a gradient through evenly spaced colours.
struct Paint {
  enum class Kind { None, Solid, Linear, Radial };
  Kind kind = Kind::None;
  std::vector<Color> colors;
  Vector2 from, to;  // linear: the gradient line; radial: centre and a point on the rim
  Color At(Vector2 p) const;
};

// One shape of a vector picture, in pixels from the top-left corner.
struct VectorShape {
  enum class Kind { RoundRect, Circle, Polygon, Stroke };
  Kind kind = Kind::RoundRect;
  std::vector<Vector2> points;  // rect: corner and size; circle: centre; polygon / stroke: points
  float radius = 0;             // corner radius or circle radius
  float width = 0;              // stroke width
  bool closed = false;          // a stroke that returns to its first point
  Paint fill;
  Paint outline;
  float outlineWidth = 0;
};

struct VectorArt {
  int width = 0, height = 0;
  std::vector<VectorShape> shapes;
};

// Reads the "size" and "shapes" of a sprite file. Throws FieldError whose text
// starts with the place inside the data ("shapes/2/radius: ...").
VectorArt ParseVectorArt(const nlohmann::json& data);

// Draws the shapes with smooth, distance-based edges, at scale times the
// picture's size (its sides rounded, at least one pixel, at most 4096).
Image Rasterize(const VectorArt& art, float scale = 1);
// A side of the picture drawn at that scale.
int RasterSide(int side, float scale);

}  // namespace engine
