#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/resources/FieldTraits.h"

namespace engine {

// An easing curve drawn by a designer: keys of (time, value) with in and out slopes,
// joined by cubic Hermite segments and flat beyond the first and last key. A curve
// without keys is linear.
class EaseCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
  };

  EaseCurve() = default;
  explicit EaseCurve(std::vector<Key> keys);

  float Evaluate(float t) const;
  const std::vector<Key>& Keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

// A curve is a list of keys, each [time, value] (flat slopes) or
// [time, value, inTangent, outTangent], in time order.
template <>
struct FieldTraits<EaseCurve> : ValueTraits<EaseCurve> {
  static void Read(const nlohmann::json& v, EaseCurve& out, LoadContext&);
};

}  // namespace engine
