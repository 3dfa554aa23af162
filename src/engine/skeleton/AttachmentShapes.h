#pragma once

#include <optional>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine::shapes {

// Builders that turn an attachment's description into triangles in bone space.
// Each fills vertices and triangles (and uvs for a sprite quad) of `out`.

void SpriteQuad(Attachment& out, Vector2 center, float rotation, float width, float height);
void Ellipse(Attachment& out, Vector2 center, float rotation, float radiusX, float radiusY);
void RoundedRect(Attachment& out, Vector2 center, float rotation, float width, float height,
                 float cornerRadius);
// A simple polygon, convex or not; false when no triangulation exists
// (crossing edges, or all points on one line).
bool Polygon(Attachment& out, const std::vector<Vector2>& points);
// Strokes of the given width with round ends and joints.
void Strokes(Attachment& out, const std::vector<std::vector<Vector2>>& paths, float width);

}  // namespace engine::shapes
