#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Cuts a simple outline (either winding) into convex pieces of at most maxVertices
// points each: the outline itself when it is convex and small enough, triangles
// otherwise. Nothing for fewer than three points or an outline without area.
std::vector<std::vector<Vector2>> ConvexPieces(std::vector<Vector2> outline, int maxVertices);

}  // namespace engine
