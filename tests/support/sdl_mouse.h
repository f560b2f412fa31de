// A mouse event as the SDL window would report it, for the tests that feed
// the platform's event translation by hand.
#pragma once

#include <SDL.h>

namespace testing_support {

// A move to (x, y), or a press or release of the left button there.
inline SDL_Event sdlMouse(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

}  // namespace testing_support
