// The look that menus, alerts and controls share: the interface font size,
// text colours, the highlight (selection, default button) and the keys that
// navigate them.
#pragma once

#include "host/fonts.h"
#include "host/port.h"

namespace host::theme {

constexpr int kTextSize = 13;

// The width of an interface text in the system font.
inline int textWidth(std::string_view text, int face = 0)
{
    return static_cast<int>(fonts().textWidth(kSystemFontNumber, kTextSize, face, text) + 0.5);
}

constexpr RGB16 kText{0x1E1E, 0x1F1F, 0x2121};
constexpr RGB16 kDisabledText{0x9E9E, 0xA0A0, 0xA4A4};
constexpr RGB16 kHighlight{0x2F2F, 0x6D6D, 0xD6D6};
constexpr RGB16 kHighlightPressed{0x2222, 0x5252, 0xA8A8};

// Control characters of the arrow, Return, Enter and Escape keys.
constexpr unsigned char kLeftArrow = 28, kRightArrow = 29, kUpArrow = 30, kDownArrow = 31;
constexpr unsigned char kReturn = 13, kEnter = 3, kEscape = 27;

} // namespace host::theme
