/*
 * Evaluates a keyed curve and reads one from JSON. Read checks the key order that Evaluate's
 * binary search relies on; the constructor takes keys as given.
 */
#include "engine/tween/EaseCurve.h"

#include <algorithm>
#include <string>

namespace engine {

EaseCurve::EaseCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}

float EaseCurve::Evaluate(float t) const {
  if (keys_.empty()) return t;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The two checks above leave t strictly inside the key range, so next has a key before it and is
  // never end().
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float time, const Key& key) { return time < key.time; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  float span = b.time - a.time;
  float s = (t - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time, so span converts them to slopes per unit of s. With flat
  // tangents, s = 0.5 gives the average of the two values.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

void FieldTraits<EaseCurve>::Read(const nlohmann::json& v, EaseCurve& out, LoadContext&) {
  if (!v.is_array()) detail::WrongType("a list of curve keys", v);
  std::vector<EaseCurve::Key> keys;
  for (size_t i = 0; i < v.size(); ++i) {
    std::vector<float> f = detail::ReadFloats(v[i], 2, 4);
    if (f.size() == 3)
      throw FieldError("curve key " + std::to_string(i) +
                       ": expected [time, value] or "
                       "[time, value, inTangent, outTangent]");
    // Equal times are refused as well, which keeps span above zero in Evaluate.
    if (!keys.empty() && f[0] <= keys.back().time)
      throw FieldError("curve key " + std::to_string(i) + ": keys must be in rising time order");
    keys.push_back({f[0], f[1], f.size() == 4 ? f[2] : 0, f.size() == 4 ? f[3] : 0});
  }
  // Assigned only once every key has passed, so an error leaves out untouched.
  out = EaseCurve(std::move(keys));
}

}  // namespace engine
