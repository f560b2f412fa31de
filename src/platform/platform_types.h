// Small value types that the platform functions take and give: screen and
// port rectangles and points in 16-bit pixels, and the window reference.
#pragma once

#include <cstdint>

#include "host/events.h"
#include "host/geometry.h"

namespace host {
class Window;
struct Control;
}

// A system window of the screen (one of the host's windows).
using WindowRef = host::Window*;
// A native control of a dialog window.
using ControlRef = host::Control*;
using EventRecord = host::EventRecord;

struct qozPoint {
    short x = 0;
    short y = 0;
    bool operator==(const qozPoint&) const = default;
};

// Left, top, right, bottom: the order the dialog framework builds them in.
// Right and bottom are inclusive where the framework measures (width is
// right - left + 1); valid when right >= left and bottom >= top. The default
// is the empty rectangle (0, 0, -1, -1). The editing operations return the
// rectangle itself so that they chain.
struct qozRect {
    short left = 0;
    short top = 0;
    short right = -1;
    short bottom = -1;
    bool operator==(const qozRect&) const = default;

    bool IsValid() const { return right >= left && bottom >= top; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }

    qozRect& OffsetBy(short dx, short dy);
    qozRect& OffsetBy(const qozPoint& d) { return OffsetBy(d.x, d.y); }
    qozRect& OffsetTo(short newLeft, short newTop);
    qozRect& OffsetTo(const qozPoint& p) { return OffsetTo(p.x, p.y); }
    // Shrinks by dx and dy on every side; with collapse, an inverted pair of
    // edges meets at its midpoint.
    qozRect& InsetBy(short dx, short dy, short collapse);
    qozRect& InsetBy(qozPoint& d, short collapse) { return InsetBy(d.x, d.y, collapse); }
    // Sets a corner; with normalise, an opposite edge that the corner passed
    // moves along. The point forms always normalise.
    qozRect& SetLeftTop(short x, short y, short normalise);
    qozRect& SetRightBottom(short x, short y, short normalise);
    qozRect& SetLeftBottom(short x, short y, short normalise);
    qozRect& SetRightTop(short x, short y, short normalise);
    qozRect& SetLeftTop(const qozPoint& p, short = 1) { return SetLeftTop(p.x, p.y, 1); }
    qozRect& SetRightBottom(const qozPoint& p, short = 1) { return SetRightBottom(p.x, p.y, 1); }
    qozRect& SetLeftBottom(const qozPoint& p, short = 1) { return SetLeftBottom(p.x, p.y, 1); }
    qozRect& SetRightTop(const qozPoint& p, short = 1) { return SetRightTop(p.x, p.y, 1); }
    bool Contains(const qozPoint& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }

    // Component-wise sum.
    qozRect& operator+=(const qozRect& other);
    // Union; an invalid other changes nothing, an invalid this becomes the other.
    qozRect& operator|=(const qozRect& other);
    // Union of the valid ones; the empty rectangle when neither is valid.
    qozRect operator|(const qozRect& other) const;
};

qozRect operator+(const qozRect& a, const qozRect& b);
