#pragma once

namespace engine {

// Something with an opacity that fades can drive: an image, a canvas group, a sprite.
class Fadable {
 public:
  virtual ~Fadable() = default;
  virtual float Alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
