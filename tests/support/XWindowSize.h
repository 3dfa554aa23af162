#pragma once

#include <SDL2/SDL_rect.h>

struct SDL_Window;

namespace test {

// The size the X server gave the window, whatever SDL believes; 0x0 when the
// window is not on X. Apart from the tests so that Xlib's macros stay out of them.
SDL_Point XWindowSize(SDL_Window* window);

}  // namespace test
