/*
 * Moves a point along a path at a speed set only by the ease. Capture turns the waypoints into a
 * polyline with running lengths, and RenderAt looks up the eased fraction of the total length
 * through PointAt. Capture must run first, because PointAt reads the last sample and length.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>

namespace engine::detail {
namespace {

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
          (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}

}  // namespace

PathTween::PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                     std::vector<Vector3> waypoints, float duration, PathType type, int resolution)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      waypoints_(std::move(waypoints)),
      duration_(duration),
      type_(type),
      resolution_(std::max(resolution, 1)) {}

void PathTween::Capture() {
  Vector3 start = getter_();
  std::vector<Vector3> points{start};
  // Relative waypoints are each offset from the start, not from one another, and waypoints_ itself
  // stays unchanged.
  for (Vector3 p : waypoints_) points.push_back(relative ? start + p : p);

  samples_.clear();
  if (type_ == PathType::Linear || points.size() < 3) {
    samples_ = points;
  } else {
    samples_.push_back(points.front());
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      // The ends repeat themselves as the outer control points.
      Vector3 p0 = points[i == 0 ? 0 : i - 1];
      Vector3 p3 = points[std::min(i + 2, points.size() - 1)];
      // Starts at 1 because step 0 would repeat the previous segment's last sample.
      for (int step = 1; step <= resolution_; ++step)
        samples_.push_back(CatmullRom(p0, points[i], points[i + 1], p3,
                                      static_cast<float>(step) / static_cast<float>(resolution_)));
    }
  }
  lengths_.assign(1, 0.0f);
  for (size_t i = 1; i < samples_.size(); ++i)
    lengths_.push_back(lengths_.back() + Vector3::Distance(samples_[i - 1], samples_[i]));
}

Vector3 PathTween::PointAt(float fraction) const {
  float total = lengths_.back();
  // A path without length stays at its last point, avoiding a division by zero below.
  if (samples_.size() == 1 || total <= 0) return samples_.back();
  float distance = fraction * total;
  // Lengths 0, 3, 7 at fraction 0.5 give distance 3.5, so the piece from 3 to 7 is used at 0.5 / 4
  // = 0.125. Taking the first length strictly greater skips zero-length pieces.
  auto after = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
  if (after == lengths_.end()) return samples_.back();
  // Reached when an ease dips below 0, as Back does; the point waits at the start rather than
  // leaving the path.
  if (after == lengths_.begin()) return samples_.front();
  size_t i = static_cast<size_t>(after - lengths_.begin());
  float piece = lengths_[i] - lengths_[i - 1];
  return Vector3::Lerp(samples_[i - 1], samples_[i], (distance - lengths_[i - 1]) / piece);
}

void PathTween::RenderAt(int64_t, double head, bool) {
  // A tween without duration goes straight to the end of the path.
  float t = duration_ > 0 ? static_cast<float>(head / duration_) : 1.0f;
  setter_(PointAt(EaseAt(t)));
}

}  // namespace engine::detail
