// What the Edit Object dialog's journals share: where the dialog opens, the
// rectangles the helper prints, a click on a model point of the drawing and
// a field's text typed anew.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_journal.h"

namespace edit_object_journal {

// A control's rectangle in screen pixels, as the helper prints it.
struct Rect {
    long left = 0, top = 0, right = 0, bottom = 0;
    long h() const { return (left + right) / 2; }
    long v() const { return (top + bottom) / 2; }
};

// The dialog opens with its top left corner at (left, top): beside the
// drawing's objects, so that clicks on them are not covered.
inline void placeDialog(const app_testing::AppUser& user, int left, int top)
{
    std::filesystem::create_directories(user.file(".local/share/kestro/Environ"));
    std::ofstream(user.file(".local/share/kestro/Environ/drDialogs.ini"))
        << "[Edit Object]\nUpperLeftPos=" << left << "," << top << "\n";
}

// Shift held with a click adds to the selection.
constexpr long kShiftHeld = 0x0200;

// A click on the model point (x, y) of the drawing's layout, with Shift held
// when `adding`.
inline std::string clickOn(const app_testing::AppDrawingLayout& l, double x, double y, bool adding = false)
{
    using app_testing::AppJournalEvent;
    using app_testing::kJournalButtonUp;
    const double sh = (x - l.x0) / (l.x100 - l.x0) * 100.0, sv = (y - l.y0) / (l.y100 - l.y0) * 100.0;
    const long h = l.left + std::lround(sh), v = l.top + std::lround(sv);
    const long held = adding ? kShiftHeld : 0;
    return AppJournalEvent(0, 0, kJournalButtonUp | held, h - 5, v - 5) +
           AppJournalEvent(0, 0, kJournalButtonUp | held, h, v) +
           AppJournalEvent(app_testing::kJournalMouseDown, 0, held, h, v) +
           AppJournalEvent(app_testing::kJournalMouseUp, 0, kJournalButtonUp | held, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
}

// A click inside the end of the field, its text rubbed out and `text`
// typed, each key with the pointer over the field.
inline std::string retype(const Rect& field, const std::string& text)
{
    using app_testing::AppJournalEvent;
    // The field's frame takes a few pixels of its rectangle: a click well inside.
    const long h = field.right - 10, v = field.v();
    std::string out = app_testing::AppClickAt(h, v);
    for (int i = 0; i < 12; ++i)
        out += AppJournalEvent(22222, 8 | (0x33 << 8), 0, h, v); // Backspace
    for (unsigned char c : text)
        out += AppJournalEvent(22222, c, 0, h, v);
    return out;
}

}  // namespace edit_object_journal
