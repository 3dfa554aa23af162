#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Log;

// Which layer pairs collide: 32 rows of 32 bits, kept symmetric.
class CollisionMatrix {
 public:
  CollisionMatrix() { rows_.fill(0xffffffffu); }

  bool Collides(int a, int b) const {
    return a >= 0 && a < Layers::kCount && b >= 0 && b < Layers::kCount && (rows_[a] >> b) & 1u;
  }
  void SetCollides(int a, int b, bool collides);
  // The layers that a given layer collides with.
  LayerMask MaskFor(int layer) const {
    return {layer >= 0 && layer < Layers::kCount ? rows_[layer] : 0u};
  }

 private:
  std::array<uint32_t, Layers::kCount> rows_;
};

// World-wide physics settings, read from assets/Settings/Physics.json:
//   {"gravity": [0, -9.81], "velocityIterations": 8, "positionIterations": 3,
//    "queriesHitTriggers": true, "ignoreCollisions": [["Line", "Line"], ["UI", "*"]]}
// Every key is optional; "*" stands for every layer.
struct PhysicsSettings {
  Vector2 gravity{0, -9.81f};
  int velocityIterations = 8;
  int positionIterations = 3;
  bool queriesHitTriggers = true;
  CollisionMatrix matrix;

  // Keeps the defaults for whatever the file lacks or gets wrong, and says what was wrong.
  static PhysicsSettings Load(const std::filesystem::path& file, const Layers& layers, Log& log);
};

}  // namespace engine
