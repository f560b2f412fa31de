// What the Edit Object dialog's journals share: where the dialog opens, the
// rectangles and places the helper prints, a click on a model point of the
// drawing, a field's text typed anew, and a journal played over a new copy
// of a drawing and saved.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <map>
#include <sstream>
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

// The helper's layout words: "control ID L T R B", "windowitem N" and
// `mark` H V, the place of a page's tab or of a list's row; every other word
// goes to `other` with the stream after it.
struct PageLayout {
    std::map<unsigned, Rect> controls;
    long markH = -1, markV = -1, windowItem = -1;
};

template <class Other>
PageLayout readPageLayout(const std::string& out, const std::string& mark, Other other)
{
    PageLayout l;
    std::istringstream in(out);
    for (std::string word; in >> word;) {
        if (word == "windowitem") {
            in >> l.windowItem;
        } else if (word == mark) {
            in >> l.markH >> l.markV;
        } else if (word == "control") {
            unsigned id = 0;
            Rect r;
            in >> id >> r.left >> r.top >> r.right >> r.bottom;
            l.controls[id] = r;
        } else {
            other(word, in);
        }
    }
    return l;
}

inline PageLayout readPageLayout(const std::string& out, const std::string& mark)
{
    return readPageLayout(out, mark, [](const std::string&, std::istream&) {});
}

// Calls `each` with every line of the helper's dump, every word of the line
// and the stream after that word.
template <class Each>
void forEachDumpWord(const std::string& out, Each each)
{
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        for (std::string word; in >> word;)
            each(line, word, in);
    }
}

// The Edit Object dialog's item in the Window menu, as the helper places it
// for the user.
inline long windowItemOf(const app_testing::AppUser& user)
{
    return readPageLayout(app_testing::AppRunProgram(KESTRO_APP_HELPER, {"edit-object-layout"}, user).out, "")
        .windowItem;
}

// The helper's drawing `fixture` written as Drawings/`name` of the user, its
// path in `drawing`: the helper's exit code.
inline int writeFixture(const app_testing::AppUser& user, const std::string& fixture, const std::string& name,
                        std::string& drawing)
{
    std::filesystem::create_directories(user.file("Drawings"));
    drawing = user.file("Drawings/" + name);
    return app_testing::AppRunProgram(KESTRO_APP_HELPER, {fixture, drawing}, user).exitCode;
}

// The journal, then File > Save and File > Quit, played over a new copy of
// the helper's drawing `fixture` saved as Drawings/`name` of the user, the
// dialog placed beside the drawing; `ended` when the program ended by itself
// with 0. The drawing's path.
inline std::string playAndSave(const app_testing::AppUser& user, const std::string& fixture, const std::string& name,
                               const std::string& journal, bool* ended)
{
    using namespace app_testing;
    constexpr long kFileMenu = 129;
    std::string drawing;
    EXPECT_EQ(writeFixture(user, fixture, name, drawing), 0);
    placeDialog(user, 600, 100);
    const std::string path = user.file("edit.jnl");
    std::ofstream(path) << journal << AppMenuChoice(kFileMenu, 5) << AppMenuChoice(kFileMenu, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    *ended = !session.timedOut && session.exitCode == 0;
    EXPECT_TRUE(*ended) << session.err;
    return drawing;
}

// The edit followed by `undos` Edit > Undo.
inline std::string withUndos(std::string edit, int undos)
{
    for (int i = 0; i < undos; ++i)
        edit += app_testing::AppMenuChoice(130, 1);
    return edit;
}

// The user of a page's journal and what the journal is made from: the
// drawing window's layout, the dialog placed beside the drawing, the Edit
// Object dialog's item in the Window menu, and the path of the helper's
// drawing written for the page.
struct PageSession {
    app_testing::AppUser user;
    app_testing::AppDrawingLayout layout;
    long windowItem = -1;
    std::string drawing;
};

// Lays the session out over the helper's drawing `fixture`, written as
// Drawings/`name` of its user.
inline void startPageSession(PageSession& s, const std::string& fixture, const std::string& name)
{
    s.layout = app_testing::AppLayoutOf(KESTRO_APP_HELPER, s.user);
    ASSERT_TRUE(s.layout.mapped);
    placeDialog(s.user, 600, 100);
    s.windowItem = windowItemOf(s.user);
    ASSERT_GT(s.windowItem, 0);
    ASSERT_EQ(writeFixture(s.user, fixture, name, s.drawing), 0);
}

}  // namespace edit_object_journal
