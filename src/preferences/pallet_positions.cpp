// The layout of windows and palettes that the General group keeps: the first
// drawing window ("DrawWin"), every shown palette and the trackball window
// by internal name (position, orientation, shown, collapse edges), the two
// colour palettes' grids, and the modeless dialogs, which keep their own
// records when asked.
#include <algorithm>
#include <strings.h>

#include <cstring>
#include <string>

#include "base/ini_file.h"
#include "commands/menu.h"
#include "commands/palette.h"
#include "display/drawing_windows.h"
#include "display/window_hooks.h"
#include "input/input_hooks.h"
#include "input/select_mask_dialog.h"
#include "input/snap_dialogs.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "preferences/file_general_pages.h"
#include "render/dialogs/render_library_dlg.h"
#include "tools/context/font_palettes.h"
#include "tools/drawing/attribute_dialog.h"
#include "sketch/equation_dialog.h"

namespace {

constexpr const char* kPositions = "PalletPositions";
constexpr const char* kDrawWin = "DrawWin";
constexpr short kDrawingKind = 1, kRowKind = 2, kColumnKind = 3, kColourKind = 6;
constexpr size_t kNameSize = 64;
// The Window menu and the items whose marks the reset clears.
constexpr short kWindowMenu = 138;
constexpr short kLastPaletteItem = 13, kTrackballItem = 20;
// A stored grid is believed only within these bounds.
constexpr short kMaxGrid = 64, kMaxButton = 200;

struct ColourPalette {
    short id;
    const char* name;
};
// Each name serves twice: as a key in "PalletPositions" for the place, and as a section of its own
// for button size, grid and visibility.
constexpr ColourPalette kColourPalettes[] = {{251, "PenColor"}, {250, "FillColor"}};

// The first drawing window takes the stored size once in the program's
// life; later windows take it as they are added.
bool gFirstDrawing = true;

// The explorer and the object editor are reached through hooks; where none is installed, the
// request does nothing.
void explorer(short mode)
{
    if (WINDOW_Hooks().designExplorer != nullptr) WINDOW_Hooks().designExplorer(mode, 0);
}
void explorerOnScreen()
{
    if (WINDOW_Hooks().designExplorerOnScreen != nullptr) WINDOW_Hooks().designExplorerOnScreen(0);
}

void editObject(short mode)
{
    if (INPUT_Hooks().editEntity != nullptr) INPUT_Hooks().editEntity(mode);
}

// The dialogs that take part, in the order they are asked.
const PalletDialogRequests kDialogs[] = {
    {"selection mask", [] { DLG_SelectMaskUpdate(32); }, [] { DLG_SelectMaskUpdate(16); },
     [] { DLG_SelectMaskOnScreen(0); }},
    {"text font", [] { DLG_SelectFontUpdate(5, 0); }, [] { DLG_SelectFontUpdate(4, 0); },
     [] { DLG_SelectFontOnScreen(0); }},
    {"dimension font", [] { DLG_SelectDimFontUpdate(5, 0); }, [] { DLG_SelectDimFontUpdate(4, 0); },
     [] { DLG_SelectDimFontOnScreen(0); }},
    {"design explorer", [] { explorer(100); }, [] { explorer(99); }, explorerOnScreen},
    {"snap filters", [] { DLG_SnapFilters(100); }, [] { DLG_SnapFilters(99); }, [] { DLG_SnapFiltersOnScreen(0); }},
    {"snap settings filters", [] { DLG_SnapSettingsFilters(100); }, [] { DLG_SnapSettingsFilters(99); }, nullptr},
    {"equations", [] { DLG_Equation(100); }, [] { DLG_Equation(99); }, [] { DLG_EquationOnScreen(0); }},
    {"attributes", [] { DLG_AttBom(100); }, [] { DLG_AttBom(99); }, [] { DLG_AttBomOnScreen(0); }},
    {"edit object", [] { editObject(100); }, [] { editObject(99); }, nullptr},
    {"render library", [] { RENLIBDLG_MenuRenLibraryCB(100, 0); }, [] { RENLIBDLG_MenuRenLibraryCB(99, 0); },
     [] { DLG_RenLibOnScreen(0); }},
};

// Always set together with the count below. The rows are not copied, so a replacement table must
// outlive its use.
const PalletDialogRequests* gDialogs = kDialogs;
size_t gDialogCount = std::size(kDialogs);

// A journal draws in the drawing window of the factory layout, whose size
// its clicks were recorded against: while one is recorded or played, the
// drawing window neither takes nor leaves a stored size.
bool journalPlaying()
{
    // A hook that is not installed counts as no journal.
    const PlatformHooks& h = PLATFORM_Hooks();
    return (h.journalPlaying != nullptr && h.journalPlaying()) || (h.journalRecording != nullptr && h.journalRecording());
}

// Empty while there are no preferences or no General group; callers take that as nothing to read
// or write.
std::string layoutFile()
{
    if (prefs == nullptr || prefs->generalGroup == nullptr) return std::string();
    return prefs->generalGroup->QryPrefsFile();
}

// The member pointer picks one column of the table, so record, restore and onScreen share this
// loop and its order. Empty slots are skipped, as for "edit object", which has no onScreen.
void askDialogs(void (*PalletDialogRequests::*request)())
{
    for (size_t i = 0; i < gDialogCount; ++i)
        if (gDialogs[i].*request != nullptr) (gDialogs[i].*request)();
}

// A count of -1 takes as many as the items need.
void resolveGrid(short items, short& rows, short& cols)
{
    // Rounds up: 10 items in 4 columns need (10 + 3) / 4 = 3 rows. If both counts are -1 neither
    // can be worked out and both stay -1, which restoreColourPalette() rejects.
    if (rows == -1 && cols > 0) rows = short((items + cols - 1) / cols);
    else if (cols == -1 && rows > 0) cols = short((items + rows - 1) / rows);
}

void saveColourPalette(IniFile& ini, const ColourPalette& c)
{
    // Purged before the palette is looked up, so one that does not exist leaves no old grid
    // behind.
    ini.PurgeSection(c.name);
    PopUpClass* p = nullptr;
    if (POPUP_GetPopup(c.id, &p) == 0 || p == nullptr) return;
    short rows = p->nr, cols = p->nc;
    resolveGrid(p->GetNumItems(), rows, cols);
    ini.PutPoint(kPositions, c.name, p->X(), p->Y());
    ini.PutPoint(c.name, "BtnWdHt", p->bw, p->bh);
    ini.PutPoint(c.name, "BtnRowsCols", rows, cols);
    // Hidden colour palettes are recorded too, unlike the other palettes, so that their grid is
    // kept.
    ini.PutBool(c.name, "Displayed", p->Shown());
}

void restoreColourPalette(const IniFile& ini, const ColourPalette& c)
{
    PopUpClass* p = nullptr;
    short h = 0, v = 0, bw = 0, bh = 0, rows = 0, cols = 0;
    // All three entries are needed; if one is missing, the palette stays as it is. This is also
    // the case after a reset, which removes the position but leaves the grid.
    if (POPUP_GetPopup(c.id, &p) == 0 || p == nullptr || !ini.GetPoint(kPositions, c.name, &h, &v) ||
        !ini.GetPoint(c.name, "BtnWdHt", &bw, &bh) || !ini.GetPoint(c.name, "BtnRowsCols", &rows, &cols))
        return;
    const short items = p->GetNumItems();
    resolveGrid(items, rows, cols);
    if (rows < 1 || cols < 1 || rows > kMaxGrid || cols > kMaxGrid || bw < 1 || bh < 1 || bw > kMaxButton ||
        bh > kMaxButton)
        return;
    // Columns come first here, while the file and resolveGrid() put rows first.
    p->SetGeometry2D(cols, rows, bw, bh);
    for (int i = 0; i < rows * cols; ++i) p->AddItemDummy();
    p->Resize();
    if (ini.GetBool(c.name, "Displayed", true)) {
        POPUP_Display(c.id, h, v, 3);
    } else {
        // The new grid was drawn, which shows the window: a palette saved
        // hidden (one never opened) takes its place and stays hidden.
        SYS_movewindow(p->WinId, h, v, 0);
        p->SetPosition(h, v);
        WINDOW_SetCurrentWindow(p->WinId, 4);
        p->SetShown(false);
    }
}

void restoreWindow(const IniFile& ini, short slot, bool reset)
{
    // Two passes at most: the first may flip the palette, and the second places it again and then
    // returns, its kind now being the wanted one. The bound also ends the loop if Flip() did not
    // change the kind.
    for (int flips = 0; flips < 2; ++flips) {
        // Fetched in each pass, so the second works on whatever the slot holds after the flip.
        qozWindowClass* w = gWindows[slot];
        if (w == nullptr) return;
        short h = 0, v = 0;
        char name[kNameSize] = "";
        if (WINDOW_IsOpenPopupInternal(slot, &h, &v, name, 1, nullptr) == 0 || name[0] == 0 || h == -1) return;
        if (ini.GetPoint(kPositions, name, &h, &v)) {
            const bool shown = ini.GetBool(kPositions, (std::string(name) + "Displayed").c_str(), true);
            WINDOW_PositionPopup(slot, h, v, shown ? 1 : 0, 0);
        } else {
            // A layout written under the window's shown name, kept on screen.
            WINDOW_IsOpenPopup(slot, nullptr, nullptr, name, 1, nullptr);
            if (ini.GetPoint(kPositions, name, &h, &v)) {
                const bool shown = ini.GetBool(kPositions, (std::string(name) + "Displayed").c_str(), true);
                WINDOW_PositionPopup(slot, h, v, shown ? 1 : 0, 1);
            }
        }
        // If the internal name had no position, `name` now holds the shown name, so the collapse
        // and flip entries are looked up under that name as well.
        const std::string key = name;
        short edges[4] = {0, 0, 0, 0};
        // Four zeros count as no entry. An entry of 1, 0, 0, 0 collapses the window to its left
        // edge. With no entry the window keeps its present state unless this is a reset.
        if (ini.GetRect(kPositions, (key + "Collapse").c_str(), &edges[0], &edges[1], &edges[2], &edges[3]) &&
            (edges[0] | edges[1] | edges[2] | edges[3]) != 0) {
            w->CollapseLeft = edges[0] != 0;
            w->CollapseTop = edges[1] != 0;
            w->CollapseRight = edges[2] != 0;
            w->CollapseBottom = edges[3] != 0;
            w->Collapse();
        } else if (reset) {
            // The edge flags are cleared only after UnCollapse() has run, so it still finds them
            // set.
            w->UnCollapse();
            w->CollapseLeft = w->CollapseTop = w->CollapseRight = w->CollapseBottom = 0;
        }
        char flip[64] = "";
        ini.GetStr(kPositions, (key + "Flip").c_str(), "", flip, int(sizeof flip));
        // Windows that are neither row nor column are saved with an empty flip text and end here.
        if (flip[0] == 0 || w->Palette == nullptr) return;
        // Only the first letter counts: "Horizontal" asks for a row, any other text for a column.
        const short wanted = (flip[0] == 'h' || flip[0] == 'H') ? kRowKind : kColumnKind;
        if (w->Palette->WindowKind() == wanted) return;
        // Flipped, then placed again under its name.
        w->Palette->Flip(wanted);
    }
}

}  // namespace

const PalletDialogRequests* PREFS_PalletDialogs(size_t* count)
{
    if (count != nullptr) *count = gDialogCount;
    return gDialogs;
}

// `count` matters only with a table; with null, both the built-in table and its own count come
// back.
void PREFS_SetPalletDialogsForTest(const PalletDialogRequests* rows, size_t count)
{
    gDialogs = rows != nullptr ? rows : kDialogs;
    gDialogCount = rows != nullptr ? count : std::size(kDialogs);
}

void SavePalletPositions()
{
    const std::string path = layoutFile();
    if (path.empty()) return;
    IniFile ini(path, true);
    char kept[32] = "";
    // Read before the section is purged, because during a journal this value has to be written
    // back unchanged.
    ini.GetStr(kPositions, kDrawWin, "", kept, int(sizeof kept));
    ini.PurgeSection(kPositions);
    short left = 0, top = 0, right = 0, bottom = 0, index = -1;
    if (journalPlaying()) {
        if (kept[0] != 0) ini.PutStr(kPositions, kDrawWin, kept);
    } else if (WINDOW_FindFirstDrawWindow(&left, &top, &right, &bottom, &index) != 0 && index >= 0) {
        const short id = gWindows[index]->WindowId;
        // In these two states the window's bounds are not its normal size, so a word is stored in
        // place of a rectangle. RestoreDrawSize() acts on "Maximized" and leaves the default size
        // for "Iconic".
        if (SYS_IsMaximized(id) != 0) ini.PutStr(kPositions, kDrawWin, "Maximized");
        else if (SYS_IsIconic(id) != 0) ini.PutStr(kPositions, kDrawWin, "Iconic");
        else {
            short width = 0, height = 0;
            SYS_GetWinWidthHeight(id, &width, &height);
            // The last two numbers are width and height, not right and bottom; RestoreDrawSize()
            // reads them in that order.
            ini.PutRect(kPositions, kDrawWin, left, top, width, height);
        }
    }
    for (short slot = 0; slot < kMaxWindowRecords; ++slot) {
        const qozWindowClass* w = gWindows[slot];
        if (w == nullptr) continue;
        short h = 0, v = 0, shown = 0;
        char name[kNameSize] = "";
        // Hidden palettes get no entries at all.
        if (WINDOW_IsOpenPopupInternal(slot, &h, &v, name, 1, &shown) == 0 || h == -1 || name[0] == 0 || shown == 0)
            continue;
        const std::string key = name;
        // The colour palettes get their position and visibility from saveColourPalette() below;
        // only their collapse entry is written in this loop.
        if (w->Kind != kColourKind) {
            ini.PutPoint(kPositions, name, h, v);
            ini.PutStr(kPositions, (key + "Flip").c_str(),
                       w->Kind == kRowKind ? "Horizontal" : w->Kind == kColumnKind ? "Vertical" : "");
            ini.PutBool(kPositions, (key + "Displayed").c_str(), true);
        }
        // The edges it is collapsed to; its position is the expanded one.
        if (w->Collapsed != 0)
            ini.PutRect(kPositions, (key + "Collapse").c_str(), w->CollapseLeft, w->CollapseTop, w->CollapseRight,
                        w->CollapseBottom);
    }
    askDialogs(&PalletDialogRequests::record);
    // Has to follow the purge above, since each palette's position goes into that same section.
    for (const ColourPalette& c : kColourPalettes) saveColourPalette(ini, c);
}

bool PREFS_PalletLayoutStored()
{
    const std::string path = layoutFile();
    if (path.empty()) return false;
    const IniFile ini(path, false);
    // The section's presence decides, whatever entries it holds.
    return ini.LookupSection(kPositions);
}

void RestorePalletPositions(bool reset)
{
    const std::string path = layoutFile();
    if (path.empty()) return;
    {
        const IniFile ini(path, false);
        for (const ColourPalette& c : kColourPalettes) restoreColourPalette(ini, c);
        for (short slot = 0; slot < kMaxWindowRecords; ++slot) {
            const qozWindowClass* w = gWindows[slot];
            if (w == nullptr) continue;
            if (w->Kind == kDrawingKind) {
                // Used up by the first drawing window met, even if RestoreDrawSize() found nothing
                // to apply. A later call, such as the one made by a reset, therefore leaves the
                // drawing windows' size alone.
                if (gFirstDrawing) {
                    RestoreDrawSize(slot, path.c_str());
                    gFirstDrawing = false;
                }
                continue;
            }
            restoreWindow(ini, slot, reset);
        }
    }
    // The dialogs are asked once the file object above has gone out of scope and the windows are
    // in place.
    askDialogs(&PalletDialogRequests::restore);
}

void RestoreDrawSize(short windowIndex, const char* prefsPath)
{
    const std::string path = prefsPath != nullptr ? std::string(prefsPath) : layoutFile();
    if (path.empty() || journalPlaying() || windowIndex < 0 || windowIndex >= kMaxWindowRecords) return;
    qozWindowClass* w = gWindows[windowIndex];
    if (w == nullptr || w->Kind != kDrawingKind) return;
    const IniFile ini(path, false);
    char text[32] = "";
    ini.GetStr(kPositions, kDrawWin, "", text, int(sizeof text));
    if (::strcasecmp(text, "Maximized") == 0) {
        // The whole screen below the menu bar and the prompt line.
        const host::Rect screen = platform::screen().bounds();
        short left = short(screen.left), top = short(screen.top), right = short(screen.right),
              bottom = short(screen.bottom);
        short promptWidth = 0, promptHeight = 0;
        if (PromptWindowId >= 0) SYS_GetWinWidthHeight(PromptWindowId, &promptWidth, &promptHeight);
        top = short(top + promptHeight);
        w->Resize(left, top, short(right - left), short(bottom - top));
        return;
    }
    short left = 0, top = 0, width = 0, height = 0;
    // "Iconic", nothing, or a value that is no rectangle keeps the
    // window's default size.
    if (!ini.GetRect(kPositions, kDrawWin, &left, &top, &width, &height) || width <= 0 || height <= 0) return;
    // A window already in place keeps its views as they are.
    short nowLeft = 0, nowTop = 0, nowRight = 0, nowBottom = 0, nowWidth = 0, nowHeight = 0;
    SYS_getwininfo(w->WindowId, &nowLeft, &nowTop, &nowRight, &nowBottom, 0);
    SYS_GetWinWidthHeight(w->WindowId, &nowWidth, &nowHeight);
    if (nowLeft == left && nowTop == top && nowWidth == width && nowHeight == height) return;
    w->Resize(left, top, width, height);
}

void PREFS_ResetPalletPositions()
{
    const std::string path = layoutFile();
    if (path.empty()) return;
    // The order matters. The dialogs come back on screen first, so that the save records their new
    // places. The save also writes the colour palettes' grids to their own sections, which the
    // purge of "PalletPositions" after it does not touch.
    askDialogs(&PalletDialogRequests::onScreen);
    SavePalletPositions();
    {
        // In a block of its own, so this file object is gone before RestorePalletPositions() opens
        // the file again.
        IniFile ini(path, true);
        ini.PurgeSection(kPositions);
    }
    if (menuBar != nullptr) {
        for (short item = 1; item <= kLastPaletteItem; ++item) menuBar->CheckItem(kWindowMenu, item, 0);
        menuBar->CheckItem(kWindowMenu, kTrackballItem, 0);
    }
    POPUP_Display(-1, -1, -1, 2);
    // With the positions just purged no window has a collapse entry, so passing true uncollapses
    // each named one.
    RestorePalletPositions(true);
}
