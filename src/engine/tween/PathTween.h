#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Linear runs straight from point to point; Smooth bends through the points (Catmull-Rom).
enum class PathType { Linear, Smooth };

namespace detail {

// Moves a point from where it is when the tween starts through the waypoints, at constant
// speed along the path (the ease then shapes the speed). A smooth path is followed as
// `resolution` straight pieces between each pair of waypoints.
class PathTween : public TweenCore {
 public:
  PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
            std::vector<Vector3> waypoints, float duration, PathType type, int resolution);

  double Duration() const override { return duration_; }

 protected:
  void Capture() override;
  void RenderAt(int64_t pass, double head, bool forward) override;

 private:
  Vector3 PointAt(float fraction) const;

  std::function<Vector3()> getter_;
  std::function<void(Vector3)> setter_;
  std::vector<Vector3> waypoints_;
  float duration_;
  PathType type_;
  int resolution_;
  std::vector<Vector3> samples_;  // the path as a polyline
  std::vector<float> lengths_;    // path length from the start to each sample
};

}  // namespace detail
}  // namespace engine
