#pragma once

#include <SDL2/SDL_rect.h>

struct SDL_Window;

namespace engine {

class Log;

// Full screen at the desktop's size, and back. SDL asks the window manager for
// it and at once reports the screen's size as the window's; on an X server
// with no window manager nobody grants the request, so the window would stay
// small while the game lays out and draws for the whole screen (a zoomed
// corner). There the window is moved and sized over the screen by hand.
class FullscreenSwitch {
 public:
  FullscreenSwitch(SDL_Window* window, Log& log) : window_(window), log_(log) {}

  void Toggle();
  bool On() const { return on_; }

 private:
  void EnterByHand();
  void LeaveByHand();

  SDL_Window* window_;
  Log& log_;
  bool on_ = false;
  bool byHand_ = false;
  SDL_Rect windowed_{};  // where the window was before, to go back to
};

// False only when the window is on an X server with no window manager
// (none announces itself on the root window).
bool HasWindowManager(SDL_Window* window);

}  // namespace engine
