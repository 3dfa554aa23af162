/*
 * Asks the X server for a window's size through the handles SDL holds.
 */
#include "support/XWindowSize.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace test {

SDL_Point XWindowSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to know which struct layout the caller was built with.
  SDL_VERSION(&info.version);
  XWindowAttributes attributes{};
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
      !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
    return {};
  return {attributes.width, attributes.height};
}

}  // namespace test
