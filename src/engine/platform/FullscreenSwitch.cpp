/*
 * Switches a window to full screen and back, through SDL or, on an X server without a window
 * manager, by placing the window itself. Toggle asks HasWindowManager on the way in and keeps the
 * answer in byHand_, so that the way out undoes the same method.
 */
#include "engine/platform/FullscreenSwitch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "engine/core/Log.h"

#ifdef FERROWICK_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

void FullscreenSwitch::Toggle() {
  if (!window_) return;
  if (on_) {
    if (byHand_) {
      LeaveByHand();
    } else {
      SDL_SetWindowFullscreen(window_, 0);
    }
    on_ = false;
    return;
  }
  byHand_ = !HasWindowManager(window_);
  if (byHand_) {
    log_.Info("Full screen: no window manager, the window is sized over the screen");
    EnterByHand();
  } else {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  on_ = true;
}

void FullscreenSwitch::EnterByHand() {
  // Saved before the display is looked up, so that leaving after a failed lookup still restores
  // the right place.
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  SDL_Rect screen{};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) return;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, screen.x, screen.y);
  SDL_SetWindowSize(window_, screen.w, screen.h);
}

void FullscreenSwitch::LeaveByHand() {
  SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  SDL_SetWindowBordered(window_, SDL_TRUE);
}

#ifdef FERROWICK_X11
namespace {

bool xFailed = false;
// Xlib's default handler ends the process on an error; this one only notes it.
int RecordXError(Display*, XErrorEvent*) {
  xFailed = true;
  return 0;
}

// The window named by a window manager's check property on `of`, or None.
Window CheckWindow(Display* display, Window of, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window found = None;
  // Xlib hands 32-bit items over as longs, the size of Window, so the cast below also holds where
  // long has 64 bits.
  if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    found = *reinterpret_cast<Window*>(data);
  // Data can be allocated even when the property fails the test above.
  if (data) XFree(data);
  return found;
}

}  // namespace

bool HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL wants the version filled in before the call.
  SDL_VERSION(&info.version);
  // On other systems, or if SDL cannot tell, the switch is left to SDL.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // True means look up only: if the atom does not exist, no client has ever used the name.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Window announced = CheckWindow(display, DefaultRootWindow(display), check);
  if (announced == None) return false;
  // A window manager that ended leaves its property behind, naming a window
  // that is gone: asking that window fails instead of naming itself.
  XSync(display, False);
  // Errors of earlier requests have gone to the old handler by now, so the flag will speak for the
  // next query alone.
  xFailed = false;
  auto previous = XSetErrorHandler(RecordXError);
  Window self = CheckWindow(display, announced, check);
  // Collects any error still on its way before the old handler returns.
  XSync(display, False);
  XSetErrorHandler(previous);
  return !xFailed && self == announced;
}
#else
bool HasWindowManager(SDL_Window*) { return true; }
#endif

}  // namespace engine
