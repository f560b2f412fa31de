// Small value types that the platform functions take and give: screen and
// port rectangles and points in 16-bit pixels, and the window reference.
#pragma once

#include <cstdint>

#include "host/events.h"
#include "host/geometry.h"

namespace host {
class Window;
}

// A system window of the screen (one of the host's windows).
using WindowRef = host::Window*;
using EventRecord = host::EventRecord;

// Left, top, right, bottom: the order the dialog framework builds them in.
struct qozRect {
    short left = 0;
    short top = 0;
    short right = 0;
    short bottom = 0;
    bool operator==(const qozRect&) const = default;
};

struct qozPoint {
    short x = 0;
    short y = 0;
    bool operator==(const qozPoint&) const = default;
};
