// Menu icons drawn from their meaning rather than loaded: an arrowhead at
// the left end of a short line, or a framed swatch of a fill pattern.
#include "platform/menu_icons.h"

#include <cstdlib>
#include <utility>

#include "host/patterns.h"

namespace {

constexpr int kFirstArrowIcon = 300;
constexpr int kArrowIcons = 11;
constexpr int kFirstPatternIcon = 401;
// The fill patterns of the Pen menu's picture items, in order.
constexpr int kPatternOfIcon[] = {1, 4, 8, 27, 28, 26, 11, 14};

class Bits {
public:
    void set(int x, int y)
    {
        if (x >= 0 && x < 16 && y >= 0 && y < 16)
            icon[static_cast<size_t>(y)] |= static_cast<uint16_t>(0x8000u >> x);
    }
    void line(int x0, int y0, int x1, int y1)
    {
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            set(x0, y0);
            if (x0 == x1 && y0 == y1)
                return;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // A head pointing left whose rows widen from the tip to its base.
    void head(int tipX, int baseX, int halfHeight, bool filled, int notch = 0)
    {
        for (int x = tipX; x <= baseX; ++x) {
            const int h = (x - tipX) * halfHeight / (baseX - tipX);
            if (filled || x == baseX) {
                for (int y = 8 - h; y <= 8 + h; ++y)
                    if (!(notch > 0 && x > baseX - notch && std::abs(y - 8) < (x - (baseX - notch))))
                        set(x, y);
            }
        }
        line(tipX, 8, baseX, 8 - halfHeight);
        line(tipX, 8, baseX, 8 + halfHeight);
    }
    void circle(int cx, int cy, int r, bool filled)
    {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x) {
                const int d = x * x + y * y;
                if (filled ? d <= r * r + r : (d <= r * r + r && d >= r * r - r))
                    set(cx + x, cy + y);
            }
    }
    host::MenuIcon icon{};
};

host::MenuIcon arrowIcon(int kind)
{
    Bits b;
    const int shaftStart = kind == 4 ? 1 : 5;
    b.line(shaftStart, 8, 15, 8);
    switch (kind) {
    case 1: b.head(1, 9, 4, true, 3); break;  // a filled dart
    case 2: b.head(1, 8, 4, true); break;     // a filled triangle
    case 3: b.head(1, 9, 4, false); break;    // an open head
    case 4: break;                            // no head
    case 5: b.line(2, 13, 8, 3); break;       // a slash
    case 6: b.line(2, 3, 8, 13); break;       // the other slash
    case 7: b.circle(4, 8, 3, true); break;   // a filled dot
    case 8: b.circle(4, 8, 3, false); break;  // an open dot
    case 9:                                   // a filled datum triangle
    case 10: {
        for (int x = 1; x <= 6; ++x) {
            const int h = 6 - x;
            if (kind == 9 || x == 1)
                b.line(x, 8 - h, x, 8 + h);
        }
        b.line(1, 3, 6, 8);
        b.line(1, 13, 6, 8);
        break;
    }
    case 11: // a cross
        b.line(1, 4, 8, 12);
        b.line(1, 12, 8, 4);
        break;
    default: break;
    }
    return b.icon;
}

host::MenuIcon patternIcon(int number)
{
    host::MenuIcon icon{};
    host::Pattern pattern{};
    host::standardPattern(number, pattern);
    for (int y = 0; y < 16; ++y) {
        uint16_t row = 0;
        if (y == 0 || y == 15) {
            row = 0xFFFF;
        } else {
            const uint8_t bits = pattern[static_cast<size_t>(y % 8)];
            row = static_cast<uint16_t>((bits << 8) | bits);
            row = static_cast<uint16_t>((row & 0x7FFE) | 0x8001);
        }
        icon[static_cast<size_t>(y)] = row;
    }
    return icon;
}

} // namespace

bool SYS_MenuIcon(int iconId, host::MenuIcon& icon)
{
    if (iconId >= kFirstArrowIcon && iconId < kFirstArrowIcon + kArrowIcons) {
        icon = arrowIcon(iconId - kFirstArrowIcon + 1);
        return true;
    }
    const int patterns = static_cast<int>(sizeof kPatternOfIcon / sizeof kPatternOfIcon[0]);
    if (iconId >= kFirstPatternIcon && iconId < kFirstPatternIcon + patterns) {
        icon = patternIcon(kPatternOfIcon[iconId - kFirstPatternIcon]);
        return true;
    }
    return false;
}
