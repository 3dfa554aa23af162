/*
 * Turns SDL events and injected ones into the pointer, button and key state of a frame.
 * HandleSdlEvent converts positions to screen pixels with y pointing up and hands the events to
 * Inject; BeginFrame later takes them from the queue in order and Apply changes the state. Held
 * state lasts across frames, while the down and up marks last for one. Finger tracking does not
 * wait for BeginFrame: it changes as the SDL events come in.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include "engine/render/Camera.h"

namespace engine {

Input::Input(Engine& engine) : engine_(engine) {}

void Input::InjectPointer(InputEvent::Kind kind, Vector2 screen, int button) {
  InputEvent event;
  event.kind = kind;
  event.position = screen;
  event.button = button;
  Inject(event);
}

void Input::InjectWorldPointer(InputEvent::Kind kind, Vector2 world, int button) {
  InputEvent event;
  event.kind = kind;
  event.position = world;
  event.button = button;
  // Tells Apply that the position is in world units and still has to be converted.
  event.worldSpace = true;
  Inject(event);
}

void Input::InjectKey(KeyCode key, bool down) {
  InputEvent event;
  event.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  event.key = key;
  Inject(event);
}

// Must run once per frame, before the input is read: it clears the down and up marks of the last
// frame and sets the new ones.
void Input::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  keysDown_.clear();
  keysUp_.clear();
  while (!queue_.empty()) {
    // A press and its release in one frame would read as a press that never
    // ends: a second change of a button waits, with all after it, for the next frame.
    if (ChangesButtonTwice(queue_.front())) break;
    // Copied, because pop_front destroys the element.
    InputEvent event = queue_.front();
    queue_.pop_front();
    Apply(event);
  }
}

// With a press and a release queued together, the first frame applies the press and the next one
// the release. Keys are not held back: both can fall in one frame and set both marks.
bool Input::ChangesButtonTwice(const InputEvent& event) const {
  using Kind = InputEvent::Kind;
  if (event.kind != Kind::PointerDown && event.kind != Kind::PointerUp) return false;
  return Valid(event.button) && (down_[event.button] || up_[event.button]);
}

void Input::Apply(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp: {
      Vector2 position = event.position;
      if (event.worldSpace) {
        // Converted on arrival, with the camera as it stands this frame.
        Camera* camera = Camera::Main(engine_);
        // Without a main camera there is no screen position, and the event is dropped whole,
        // button change included.
        if (!camera) return;
        position = camera->WorldToScreenPoint(position).XY();
      }
      pointer_ = position;
      // The pointer has already moved by now, even when the button index is out of range.
      if (!Valid(event.button) || event.kind == Kind::PointerMove) return;
      if (event.kind == Kind::PointerDown) {
        // A second press of a held button makes no new down mark, just as a release of a button
        // that is not held makes no up mark.
        if (!held_[event.button]) down_[event.button] = true;
        held_[event.button] = true;
      } else if (held_[event.button]) {
        up_[event.button] = true;
        held_[event.button] = false;
      }
      return;
    }
    case Kind::KeyDown:
      if (!keysHeld_.contains(event.key)) keysDown_.insert(event.key);
      keysHeld_.insert(event.key);
      return;
    case Kind::KeyUp:
      // erase gives the number of keys removed, so releasing a key that was not held leaves no
      // mark.
      if (keysHeld_.erase(event.key)) keysUp_.insert(event.key);
      return;
  }
}

// Without multi-touch the count is at most 1, however many fingers are down.
int Input::TouchCount() const {
  if (multiTouch_) return static_cast<int>(fingers_.size());
  return fingerTracked_ ? 1 : 0;
}

// SDL numbers the middle button before the right one, while here right is 1 and middle 2. Other
// buttons give -1, which the caller ignores.
static int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// The releases of what is held when the window loses focus go to another
// window: let go of everything here, or a stroke would never end.
void Input::ReleaseEverything() {
  using Kind = InputEvent::Kind;
  // What will be held once the queue is applied, and where the pointer will be.
  std::array<bool, kButtons> pressed = held_;
  std::unordered_set<KeyCode> keys = keysHeld_;
  Vector2 at = pointer_;
  // Kept together with the position, since the last queued position may still be in world units.
  bool worldSpace = false;
  // Plays the queue through on copies: a press that is still queued counts as held and gets its
  // release, and one whose release is queued gets no second.
  for (const InputEvent& event : queue_) {
    if (event.kind == Kind::KeyDown) keys.insert(event.key);
    if (event.kind == Kind::KeyUp) keys.erase(event.key);
    if (event.kind == Kind::KeyDown || event.kind == Kind::KeyUp) continue;
    at = event.position;
    worldSpace = event.worldSpace;
    if (event.kind != Kind::PointerMove && Valid(event.button))
      pressed[event.button] = event.kind == Kind::PointerDown;
  }
  for (int button = 0; button < kButtons; ++button) {
    if (!pressed[button]) continue;
    InputEvent up{Kind::PointerUp, at, button, 0, worldSpace};
    Inject(up);
  }
  for (KeyCode key : keys) InjectKey(key, false);
  // Later moves or lifts of these fingers are ignored, until a new finger goes down and drives the
  // pointer.
  fingers_.clear();
  fingerTracked_ = false;
}

// True means the event was of a kind dealt with here, even if it was then ignored, such as a key
// repeat.
bool Input::HandleSdlEvent(const SDL_Event& event) {
  using Kind = InputEvent::Kind;
  int screenW = engine_.ScreenWidth(), screenH = engine_.ScreenHeight();
  // Mouse positions come in window points; the screen is in drawable pixels (high-DPI).
  auto fromWindow = [&](Uint32 windowId, int x, int y) {
    // The scale stays 1 when the window is not found. The added half aims at the centre of a
    // point, and y is flipped: with a 400 by 300 window on an 800 by 600 screen, (10, 20) becomes
    // (21, 559).
    float sx = 1, sy = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      if (w > 0 && h > 0)
        sx = static_cast<float>(screenW) / w, sy = static_cast<float>(screenH) / h;
    }
    return Vector2{(static_cast<float>(x) + 0.5f) * sx,
                   static_cast<float>(screenH) - (static_cast<float>(y) + 0.5f) * sy};
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;  // the finger events carry it
      int button = ButtonIndex(event.button.button);
      if (button < 0) return true;
      InjectPointer(event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                    fromWindow(event.button.windowID, event.button.x, event.button.y), button);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      InjectPointer(Kind::PointerMove,
                    fromWindow(event.motion.windowID, event.motion.x, event.motion.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int64_t finger = event.tfinger.fingerId;
      // Each finger is counted, including those that do not drive the pointer, because TouchCount
      // reads this set.
      if (event.type == SDL_FINGERDOWN) fingers_.insert(finger);
      if (event.type == SDL_FINGERUP) fingers_.erase(finger);
      // Only the first finger down drives the pointer until it lifts.
      if (event.type == SDL_FINGERDOWN && !fingerTracked_) {
        fingerTracked_ = true;
        primaryFinger_ = finger;
      } else if (!fingerTracked_ || finger != primaryFinger_) {
        return true;
      }
      // SDL gives finger positions as fractions of the window with y pointing down: on an 800 by
      // 600 screen, (0.25, 0.1) becomes (200, 540).
      Vector2 position{event.tfinger.x * static_cast<float>(screenW),
                       (1 - event.tfinger.y) * static_cast<float>(screenH)};
      Kind kind = event.type == SDL_FINGERDOWN ? Kind::PointerDown
                  : event.type == SDL_FINGERUP ? Kind::PointerUp
                                               : Kind::PointerMove;
      // Fingers that are still down do not take over the pointer; the next one to touch does.
      if (kind == Kind::PointerUp) fingerTracked_ = false;
      InjectPointer(kind, position);
      return true;
    }
    case SDL_KEYDOWN:
      if (!event.key.repeat) InjectKey(event.key.keysym.sym, true);
      return true;
    case SDL_KEYUP:
      InjectKey(event.key.keysym.sym, false);
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      ReleaseEverything();
      return true;
    default:
      return false;
  }
}

}  // namespace engine
