// Composition of the screen: the desktop, every visible window back to front
// with the frame the host draws for it, and the menu bar strip; and the
// layers of a drawing window (the 3D view's image, the overlay drawn in copy
// mode over it, and the invert mask of XOR drawing over both).
#pragma once

#include <cstdint>
#include <vector>

#include "host/port.h"
#include "host/windows.h"

namespace host {

// The drawing window's content as 0x00RRGGBB pixels: viewRgba (rows of red,
// green, blue, alpha; white when empty) under the overlay, inverted where the
// overlay's mask is set. The overlay's size gives the result's.
std::vector<uint32_t> composeDrawingLayers(const std::vector<uint8_t>& viewRgba, const Port& overlay);
// The part of the same (in the overlay's pixels) into rows `stride` pixels
// apart, out holding the part's top left pixel.
void composeDrawingLayersInto(const std::vector<uint8_t>& viewRgba, const Port& overlay, uint32_t* out, size_t stride,
                              Rect part);

// Draws the whole screen into target (an opaque port of the screen's size):
// desktop, windows back to front, the menu bar port in the top strip.
void composeScreen(Port& target, const WindowStack& windows, const Port* menuBar);

} // namespace host
