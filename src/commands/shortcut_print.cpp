// The printed list of the shortcut store's commands: columns of display
// names, each with leader dots and its key's name when it has one, under a
// header with the key set and the page number.
#include "commands/keyboard.h"
#include "commands/shortcut_print.h"

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/printing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Prints the shortcut list in two steps: KB_Print measures the text on the job's page,
// KB_LayoutPrint turns those sizes into pages of column and line positions, and KB_Print then
// draws each entry from its table slot. Both choose entries through the same test, so the measured
// widths match what is printed. The view data and the printing flag are changed for the job and
// restored before it ends.
constexpr unsigned kTitle = 4172, kShowing = 4173, kAll = 4174, kKeysOnly = 4175, kPage = 2994;
constexpr short kFontSize = 10;

bool printed(const KBCommand& c, short all) { return all != 0 || c.key != 0; }

void useFont(bool bold) { SYS_SetFont(SYS_GetFontNumber("Courier New"), kFontSize, bold ? 1 : 0); }

} // namespace

KBPrintLayout KB_LayoutPrint(short all, int pageWidth, int pageHeight, int lineHeight, int columnWidth)
{
    KBPrintLayout layout;
    if (kb == nullptr)
        return layout;
    // At least one column and one line, however long the names or narrow
    // the page: a name wider than its column is cut at the clip.
    layout.columns = std::max(1, columnWidth > 0 ? pageWidth / columnWidth : 1);
    // Three lines are kept for the header, matching the offset of 3 that KB_Print adds to each
    // entry's line.
    layout.lines = std::max(1, lineHeight > 0 ? pageHeight / lineHeight - 3 : 1);
    layout.columnStep = pageWidth / layout.columns;
    const int perPage = layout.columns * layout.lines;
    int placed = 0;
    for (short i = 0; i < kb->count; ++i) {
        if (!printed(kb->table[static_cast<size_t>(i)], all))
            continue;
        // A page is begun only for an entry to print on it: no page with
        // only its header.
        if (placed % perPage == 0)
            layout.pages.emplace_back();
        const int onPage = placed % perPage;
        KBPrintLayout::Entry e;
        e.slot = i;
        e.column = onPage / layout.lines;
        e.line = onPage % layout.lines;
        layout.pages.back().push_back(e);
        ++placed;
    }
    return layout;
}

short KB_Print(short all)
{
    const short job = SYS_PrnDocBegin(nullptr);
    if (job == 0 || kb == nullptr) {
        SYS_PrnDocEnd(job, 0);
        return 0;
    }
    // Setting the print scale works on the current view, so its data is copied first and put back
    // after the last page.
    ViewData saved;
    if (curview != nullptr)
        saved = curview->data;
    int top = 0, bottom = 0, left = 0, right = 0;
    SYS_PrnQryUsablePage(job, top, bottom, left, right);
    VIEW_SetScale(static_cast<short>(left), static_cast<short>(right), static_cast<short>(top),
                  static_cast<short>(bottom));
    G2D_WinClip(static_cast<short>(left), static_cast<short>(top), static_cast<short>(right),
                static_cast<short>(bottom));

    // Names are drawn in the regular face, so it must be selected before they are measured.
    useFont(false);
    size_t longest = 0;
    std::string longestName;
    for (short i = 0; i < kb->count; ++i) {
        const KBCommand& c = kb->table[static_cast<size_t>(i)];
        if (printed(c, all) && std::strlen(c.name) > longest)
            longest = std::strlen(c.name), longestName = c.name;
    }
    const double s = globals != nullptr && globals->outputScale > 0 ? globals->outputScale : 1.0;
    short nameHeight = 0;
    const short nameWidth = G2D_getstrwidth(longestName.c_str(), &nameHeight);
    const int lineHeight = std::max(1, static_cast<int>(nameHeight * s));
    // Leaves room behind the longest name for a few dots and a key name as long as F15.
    const int columnWidth = static_cast<int>((G2D_getstrwidth("....F15") + nameWidth) * s);
    const KBPrintLayout layout = KB_LayoutPrint(all, right - left, bottom - top, lineHeight, columnWidth);

    useFont(true);
    // One leader serves every entry, so all key names in a column start at the same distance. With
    // a longest name of 14 characters it has 20 dots.
    const std::string leader(longest + 6, '.');
    const short leaderWidth = G2D_getstrwidth(leader.c_str());
    if (globals != nullptr)
        globals->printing = 1;
    char keySet[kKeySetNameLen] = "";
    KB_GetKeySetName(keySet, sizeof keySet);
    short begun = 0;
    int pageNumber = 0;
    for (const auto& page : layout.pages) {
        // Each page is ended before the next begins; the last one is ended after the loop.
        if (pageNumber > 0)
            SYS_PrnPageEnd(job, begun);
        begun = SYS_PrnPageBegin(job);
        // A page that cannot be started stops the job, and begun staying 0 makes the result a
        // failure.
        if (begun == 0)
            break;
        ++pageNumber;
        char header[512];
        std::snprintf(header, sizeof header, "%s (%s, %s %s)   %s: %d  of  %d", ISTR_Text(kTitle).c_str(), keySet,
                      ISTR_Text(kShowing).c_str(), ISTR_Text(all != 0 ? kAll : kKeysOnly).c_str(),
                      ISTR_Text(kPage).c_str(), pageNumber, static_cast<int>(layout.pages.size()));
        useFont(true);
        G2D_writes(static_cast<short>(10 * s), static_cast<short>(lineHeight), header);
        for (const KBPrintLayout::Entry& e : page) {
            const KBCommand& c = kb->table[static_cast<size_t>(e.slot)];
            const short x = static_cast<short>(10 * s + e.column * layout.columnStep);
            const short y = static_cast<short>((3 + e.line) * lineHeight);
            // The dots start at the entry's left edge and are drawn before the name, which then
            // covers its part of them.
            if (c.key != 0) {
                useFont(true);
                G2D_writes(x, y, leader.c_str());
            }
            useFont(false);
            // The dots behind the name are erased before it is written.
            G2D_rect(1, static_cast<short>(x - 1), static_cast<short>(y - 1),
                     static_cast<short>(x + 1 + G2D_getstrwidth(c.name)), static_cast<short>(y - 10 * s - 1), 0);
            G2D_writes(x, y, c.name);
            if (c.key != 0) {
                char name[8];
                KB_CharToName(static_cast<char>(c.key), name);
                useFont(true);
                G2D_writes(static_cast<short>(x + leaderWidth), y, name);
            }
        }
    }
    if (begun != 0)
        SYS_PrnPageEnd(job, begun);
    if (globals != nullptr)
        globals->printing = 0;
    if (curview != nullptr)
        curview->data = saved;
    // Success needs at least one page and the last one begun, so a keys-only list with no keys
    // assigned returns 0.
    const short result = begun != 0 && !layout.pages.empty() ? 1 : 0;
    SYS_PrnDocEnd(job, result);
    return result;
}
