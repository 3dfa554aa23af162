#pragma once

#include <SDL2/SDL_keycode.h>

#include <array>
#include <cstdint>
#include <deque>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

// Keys by SDL's key codes: SDLK_ESCAPE, SDLK_SPACE, SDLK_a, ...
using KeyCode = SDL_Keycode;

// One thing the player did. Pointer positions are screen pixels, origin at
// the bottom-left, y up; pointer 0 is the primary mouse button or the first
// finger.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
  Kind kind = Kind::PointerMove;
  Vector2 position;
  int button = 0;  // 0 primary, 1 secondary, 2 middle
  KeyCode key = 0;
  bool worldSpace = false;  // position is in world units: the main camera converts it
};

// Mouse, single touch and keys. Events come from the window's event pump or
// are injected (tests, replays); either way they take effect at the start of
// the next frame, so a frame sees one consistent state.
class Input : public FrameSystem {
 public:
  static constexpr int kButtons = 3;

  explicit Input(Engine& engine);

  void BeginFrame() override;

  void Inject(const InputEvent& event) { queue_.push_back(event); }
  void InjectPointer(InputEvent::Kind kind, Vector2 screen, int button = 0);
  void InjectWorldPointer(InputEvent::Kind kind, Vector2 world, int button = 0);
  void InjectKey(KeyCode key, bool down);
  // Turns a window event into input events; false when it is not input.
  bool HandleSdlEvent(const SDL_Event& event);

  bool GetMouseButtonDown(int button) const { return Valid(button) && down_[button]; }
  bool GetMouseButton(int button) const { return Valid(button) && held_[button]; }
  bool GetMouseButtonUp(int button) const { return Valid(button) && up_[button]; }
  // Screen pixels, z 0.
  Vector3 MousePosition() const { return {pointer_.x, pointer_.y, 0}; }

  bool GetKeyDown(KeyCode key) const { return keysDown_.contains(key); }
  bool GetKey(KeyCode key) const { return keysHeld_.contains(key); }
  bool GetKeyUp(KeyCode key) const { return keysUp_.contains(key); }

  // With multi-touch off (the default) only the first finger counts.
  bool MultiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
  int TouchCount() const;

 private:
  static bool Valid(int button) { return button >= 0 && button < kButtons; }
  void Apply(const InputEvent& event);
  bool ChangesButtonTwice(const InputEvent& event) const;
  void ReleaseEverything();

  Engine& engine_;
  std::deque<InputEvent> queue_;
  std::array<bool, kButtons> down_{}, held_{}, up_{};
  Vector2 pointer_;
  std::unordered_set<KeyCode> keysDown_, keysHeld_, keysUp_;
  bool multiTouch_ = false;
  bool fingerTracked_ = false;
  int64_t primaryFinger_ = 0;
  std::unordered_set<int64_t> fingers_;
};

}  // namespace engine
