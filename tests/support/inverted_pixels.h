// How many pixels of a window's invert mask are set: what XOR drawing has
// left on the screen (-1 without the window or its overlay).
#pragma once

#include <cstdint>

#include "host/windows.h"
#include "platform/windows.h"

namespace testing_support {

inline long invertedPixels(short windowId)
{
    long ref = 0;
    SYS_GetOSWinId(windowId, ref);
    auto* w = reinterpret_cast<host::Window*>(ref);
    if (w == nullptr || w->overlay() == nullptr) return -1;
    long n = 0;
    for (uint8_t b : w->overlay()->invertMask()) n += b != 0 ? 1 : 0;
    return n;
}

} // namespace testing_support
