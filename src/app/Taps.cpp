/*
 * Finds UI objects by the end of their path and turns each tap into a pointer press and a release
 * one frame later. pressed_ runs parallel to taps_ and links the two frames: a slot is filled at
 * the press and emptied at the release. Frames are compared for equality, so BeforeFrame has to be
 * called for every frame number in turn.
 */
#include "app/Taps.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace {
bool EndsWithPath(const std::string& full, const std::string& path) {
  if (full.size() < path.size() || full.compare(full.size() - path.size(), path.size(), path) != 0)
    return false;
  // The length test also guards the index: only a longer full path has a character before the
  // match, and it must be a slash.
  return full.size() == path.size() || full[full.size() - path.size() - 1] == '/';
}

engine::Vector2 Centre(engine::RectTransform& rect) {
  engine::Vector2 sum;
  std::vector<engine::Vector2> corners = rect.ScreenCorners();
  // The mean of the corners: (0,0), (4,0), (4,2) and (0,2) give (2,1).
  for (const engine::Vector2& corner : corners) sum = sum + corner;
  return sum * (1.0f / static_cast<float>(corners.size()));
}
}  // namespace

std::vector<engine::GameObject*> FindUiObjects(const engine::Engine& engine,
                                               const std::string& path) {
  std::vector<engine::GameObject*> found;
  for (engine::RectTransform* rect : engine.FindObjectsOfType<engine::RectTransform>())
    if (!rect->Owner().IsDestroying() && EndsWithPath(rect->Owner().Path(), path))
      found.push_back(&rect->Owner());
  return found;
}

void Taps::BeforeFrame(engine::Engine& engine, long frame) {
  using Kind = engine::InputEvent::Kind;
  engine::Input& input = engine.Service<engine::Input>();
  for (size_t i = 0; i < taps_.size(); ++i) {
    const Tap& tap = taps_[i];
    // A tap that found no single target has an empty slot and so sends no release. The stored
    // point is used again, so the release lands where the press did even if the object has moved.
    if (tap.frame + 1 == frame && pressed_[i]) {
      input.InjectPointer(Kind::PointerUp, *pressed_[i]);
      pressed_[i].reset();
    }
    if (tap.frame != frame) continue;
    std::vector<engine::GameObject*> found = FindUiObjects(engine, tap.path);
    std::string where = "--tap " + tap.path + "@" + std::to_string(tap.frame) + ": ";
    if (found.empty()) {
      engine::LogWarning(where + "no active UI object's path ends with \"" + tap.path + "\"");
      continue;
    }
    if (found.size() > 1) {
      std::string names;
      for (engine::GameObject* object : found)
        names += (names.empty() ? "" : ", ") + object->Path();
      engine::LogWarning(where + std::to_string(found.size()) + " active UI objects match (" +
                         names + "); nothing is tapped");
      continue;
    }
    // The lookup went through RectTransform owners, so the component is there.
    pressed_[i] = Centre(*found.front()->GetComponent<engine::RectTransform>());
    input.InjectPointer(Kind::PointerDown, *pressed_[i]);
  }
}

}  // namespace app
