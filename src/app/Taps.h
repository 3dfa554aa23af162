#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/core/Engine.h"

namespace app {

// The active UI objects whose path ends with path, at a name boundary
// ("Hint/Button" matches "Canvas/GamePlay/LayoutGroup/Hint/Button", not "MyHint/Button").
std::vector<engine::GameObject*> FindUiObjects(const engine::Engine& engine,
                                               const std::string& path);

// Plays the --tap options: each presses the centre of its object at its frame
// and lets go one frame later, through the pointer path a click takes.
class Taps {
 public:
  explicit Taps(std::vector<Tap> taps) : taps_(std::move(taps)), pressed_(taps_.size()) {}
  void BeforeFrame(engine::Engine& engine, long frame);

 private:
  std::vector<Tap> taps_;
  std::vector<std::optional<engine::Vector2>> pressed_;  // screen point, while held
};

}  // namespace app
