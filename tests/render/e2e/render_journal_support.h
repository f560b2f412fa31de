// What the render dialogs' journals share: the rectangles the helper prints
// for a dialog's controls, a click on one, and a drop-down's item chosen by
// a click in its open list or by the arrow key.
#pragma once

#include <sstream>
#include <string>

#include "app/app_journal.h"

namespace render_journal {

// A control's rectangle in screen pixels, as the helper prints it.
struct Rect {
    long left = 0, top = 0, right = 0, bottom = 0;
    long h() const { return (left + right) / 2; }
    long v() const { return (top + bottom) / 2; }
};

// A drop-down's open list: 20 pixels a row, 6 pixels below its box.
constexpr long kRowHeight = 20, kDropGap = 6;

inline std::string clickOn(const Rect& r) { return app_testing::AppClickAt(r.h(), r.v()); }

// A drop-down opened and its item chosen by a click `intoRow` pixels below
// the row's upper edge (its middle unless told).
inline std::string chooseItem(const Rect& box, long item, long intoRow = kRowHeight / 2)
{
    return clickOn(box) + app_testing::AppClickAt(box.h(), box.bottom + kDropGap + item * kRowHeight + intoRow);
}

// A drop-down opened by a click on its box (the top of its rectangle),
// stepped down `steps` items with the arrow key and closed with Return.
inline std::string stepDown(const Rect& box, long steps)
{
    using app_testing::AppJournalEvent;
    const long h = box.h(), v = box.top + 10;
    std::string out = app_testing::AppClickAt(h, v);
    for (long i = 0; i < steps; ++i)
        out += AppJournalEvent(22222, 31 | (0x7D << 8), 0, h, v); // Down
    return out + AppJournalEvent(22222, 13 | (0x24 << 8), 0, h, v); // Return
}

// The part of a render properties line of the helper's dump from its
// material on.
inline std::string materialOf(const std::string& line)
{
    const auto at = line.find(" material ");
    return at == std::string::npos ? std::string() : line.substr(at);
}
// The id of the solid a render properties line hangs on; -1 on anything
// else, -2 on a line of no owner.
inline int ownerOf(const std::string& line)
{
    const auto at = line.find(" props on ");
    if (at == std::string::npos) return -2;
    std::istringstream in(line.substr(at + 10));
    int type = 0, subType = 0, id = -1;
    in >> type >> subType >> id;
    return type == 4 ? id : -1;
}

} // namespace render_journal
