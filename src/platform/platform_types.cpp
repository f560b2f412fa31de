/*
 * Edge arithmetic for qozRect, done in int and narrowed back to 16 bits. The corner setters share
 * setCorner, OffsetTo works through OffsetBy, and the binary operators copy an operand and apply
 * their compound form to it. The editing methods change the rectangle in place and return it, and
 * nothing is kept between calls.
 */
#include "platform/platform_types.h"

#include <algorithm>

namespace {

// Shorts are promoted to int before they are added, so the sum itself is exact; the narrowing then
// wraps modulo 65536, and 32767 + 1 gives -32768.
short s16(int v) { return static_cast<short>(v); }

} // namespace

qozRect& qozRect::OffsetBy(short dx, short dy)
{
    left = s16(left + dx);
    right = s16(right + dx);
    top = s16(top + dy);
    bottom = s16(bottom + dy);
    return *this;
}

qozRect& qozRect::OffsetTo(short newLeft, short newTop)
{
    // A wrapped distance still lands on the target: from left -20000 to 20000 the distance 40000
    // becomes -25536, and adding it gives -45536, which narrows to 20000.
    return OffsetBy(s16(newLeft - left), s16(newTop - top));
}

qozRect& qozRect::InsetBy(short dx, short dy, short collapse)
{
    left = s16(left + dx);
    top = s16(top + dy);
    right = s16(right - dx);
    bottom = s16(bottom - dy);
    // Edges 0 and 5 inset by 4 become 4 and 1; they have crossed, so both are set to 5 / 2 = 2,
    // which inclusively is one pixel wide.
    if (collapse) {
        // The division truncates toward zero, as the edges' midpoint is meant.
        if (right < left)
            left = right = s16((left + right) / 2);
        if (bottom < top)
            top = bottom = s16((top + bottom) / 2);
    }
    return *this;
}

namespace {

// Sets one corner: x on the left (low) or right edge, y on the top (low) or
// bottom edge; with normalise the opposite edge follows a corner that passed it.
void setCorner(qozRect& r, bool xLow, bool yLow, short x, short y, short normalise)
{
    // References pick the edges, so one body serves all four corners and writes straight into the
    // rectangle.
    short& xEdge = xLow ? r.left : r.right;
    short& xOther = xLow ? r.right : r.left;
    short& yEdge = yLow ? r.top : r.bottom;
    short& yOther = yLow ? r.bottom : r.top;
    xEdge = x;
    yEdge = y;
    if (!normalise)
        return;
    // With right at 4, moving the left edge to 10 pulls right to 10; a right edge already at 30
    // stays.
    xOther = xLow ? std::max(xOther, x) : std::min(xOther, x);
    yOther = yLow ? std::max(yOther, y) : std::min(yOther, y);
}

} // namespace

qozRect& qozRect::SetLeftTop(short x, short y, short normalise)
{
    setCorner(*this, true, true, x, y, normalise);
    return *this;
}

qozRect& qozRect::SetRightBottom(short x, short y, short normalise)
{
    setCorner(*this, false, false, x, y, normalise);
    return *this;
}

qozRect& qozRect::SetLeftBottom(short x, short y, short normalise)
{
    setCorner(*this, true, false, x, y, normalise);
    return *this;
}

qozRect& qozRect::SetRightTop(short x, short y, short normalise)
{
    setCorner(*this, false, true, x, y, normalise);
    return *this;
}

qozRect& qozRect::operator+=(const qozRect& other)
{
    left = s16(left + other.left);
    top = s16(top + other.top);
    right = s16(right + other.right);
    bottom = s16(bottom + other.bottom);
    return *this;
}

qozRect& qozRect::operator|=(const qozRect& other)
{
    if (!other.IsValid())
        return *this;
    // Without this case the default (0, 0, -1, -1) joined with (10, 10, 20, 20) would give (0, 0,
    // 20, 20).
    if (!IsValid()) {
        *this = other;
        return *this;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
    return *this;
}

qozRect qozRect::operator|(const qozRect& other) const
{
    // An invalid left operand is swapped for the default, so that its own inverted edges never
    // come back when the other is invalid too.
    qozRect r = IsValid() ? *this : qozRect{};
    return r |= other;
}

qozRect operator+(const qozRect& a, const qozRect& b)
{
    qozRect r = a;
    return r += b;
}
