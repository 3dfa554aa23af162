#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// Stencil comparisons by their usual numbers.
enum class CompareFunction {
  Disabled = 0,
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8
};

// How the canvas draws a graphic: named integer properties. The canvas reads
// "_StencilComp" against the masks above the graphic: Equal (the default) draws
// inside them, NotEqual only outside them (a cut-out), Always ignores them.
class UiMaterial {
 public:
  static constexpr const char* kStencilComp = "_StencilComp";

  void SetInt(std::string_view name, int value) {
    ints_[std::string(name)] = value;
    if (name == kStencilComp) stencil_ = static_cast<CompareFunction>(value);
  }
  int GetInt(std::string_view name, int fallback = 0) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? fallback : it->second;
  }
  // Asked of every masked graphic every frame, so kept apart from the rest.
  CompareFunction StencilComparison() const { return stencil_; }

 private:
  std::map<std::string, int, std::less<>> ints_;
  CompareFunction stencil_ = CompareFunction::Equal;
};

}  // namespace engine
