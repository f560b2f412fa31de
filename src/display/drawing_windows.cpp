// The window table, the record, switching documents, the changed flag and
// the title, and the Window menu's list of drawings.
#include "display/drawing_windows.h"

#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/standard_views.h"
#include "display/view_hooks.h"
#include "kernel/kernel.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "ui/edit_controls.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/layers.h"
#include "platform/menus.h"
#include "platform/printing.h"
#include "platform/windows.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

// Keeps the table of window records and switches the live document between them. A drawing
// window's record holds its document's pointers, file name, changed flag and entity id counter:
// UpdateWindowPtrs copies the live globals into the record, and UpdateGlobalPtrs makes a record's
// values live. A switch hands back only the id counter of the outgoing document, so its other
// globals must have been saved with UpdateWindowPtrs before. Titles and the Window menu are built
// from the same records, in table order. Calls to higher folders go through hook slots that may be
// empty.
qozWindowClass* gWindows[kMaxWindowRecords] = {};
// The filled slots lie together at the front, and the lookups stop at this count. WINDOW_Destroy
// closes the gap it makes to keep this true.
short gWinCount = 0;
short StatusWindowId = -1;
short PromptWindowId = -1;

namespace {

constexpr unsigned kNoWindowPrompt = 598;
constexpr unsigned kReadOnlySuffix = 604;
// The platform keeps titles of up to this many bytes.
constexpr size_t kMaxTitleBytes = 255;

// The Window menu: its id, the command of its last fixed item and the first
// command of the list of drawings, whose items are 27 + n.
constexpr long kWindowMenu = 138;
// Equals 138 * 256 + 27, the menu id and first item packed together. WINDOW_UpdateMenuItems builds
// commands by that formula, so the three constants must change together.
constexpr long kFirstWindowListCommand = 35355;
constexpr unsigned kFirstWindowListItem = 27;

WindowHooks& hooks() { return WINDOW_Hooks(); }

short currentDrawWindow() { return globals != nullptr ? globals->curWindowId : -1; }

void enableNewAndOpen()
{
    if (hooks().enableFileItem == nullptr) return;
    if (hooks().menuBarExists != nullptr && !hooks().menuBarExists()) return;
    // Both items go off when the table is full and come back when a window is destroyed, which is
    // why creating and destroying both end up here.
    const bool room = gWinCount < kMaxWindowRecords;
    hooks().enableFileItem(1, room);
    hooks().enableFileItem(2, room);
}

void enableSave(bool on)
{
    if (hooks().enableFileItem != nullptr) hooks().enableFileItem(5, on);
}

void notifySelect(short mode)
{
    if (ENT_Hooks().notifySelect != nullptr) ENT_Hooks().notifySelect(mode);
}

void promptUpdateLocation()
{
    if (hooks().promptUpdateLocation != nullptr) hooks().promptUpdateLocation(2, 0, 0);
}

// Cuts a text to at most `limit` bytes without splitting a UTF-8 sequence.
void cutUtf8(std::string& text, size_t limit)
{
    // text[end] is the first byte to be dropped. If it continues a character, the cut moves back
    // to that character's lead byte: with a limit of 255 and a two-byte character at 254 and 255,
    // the text is cut to 254 bytes.
    if (text.size() <= limit) return;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

} // namespace

// ---- The record ----

qozWindowClass::qozWindowClass()
{
    Tag = kWindowRecordTag;
    Left = 100, Right = 300, Top = 100, Bottom = 300;
    WindowId = -1;
    Kind = 0;
    FileSpec.name.clear();
    // One page of the current print set-up, as a size that follows the page
    // grid (negative).
    DrawSize.SetupMode = 0;
    // If the page size cannot be had, DrawSize keeps its own defaults of -8 by -10.5.
    double height = 0, width = 0;
    if (hooks().pageHeightWidth != nullptr && hooks().pageHeightWidth(&height, &width)) {
        DrawSize.SetWidth(-width);
        DrawSize.SetHeight(-height);
    }
}

// The kept picture and the surface analysis belong to the record and end with it. The document's
// list, views, layers and undo are not released here.
qozWindowClass::~qozWindowClass()
{
    if (RenderedImage != nullptr && hooks().deletePicture != nullptr) hooks().deletePicture(RenderedImage);
    RenderedImage = nullptr;
    delete SurfAnals;
    SurfAnals = nullptr;
}

// Hands the kept picture to `previous` before replacing it, so a caller can get the old one and
// store a new one in a single call. With no new image the kept picture stays, and with nothing
// kept `previous` is not written.
short qozWindowClass::SetLastRenderedImage(PictClass* image, PictClass* previous)
{
    if (image == nullptr && previous == nullptr) return 0;
    if (previous != nullptr && RenderedImage != nullptr && hooks().assignPicture != nullptr)
        hooks().assignPicture(previous, RenderedImage);
    if (image == nullptr) return 1;
    // The copy is made before the old picture is deleted, so a failed copy leaves the old one in
    // place.
    PictClass* copy = hooks().copyPicture != nullptr ? hooks().copyPicture(image) : nullptr;
    if (copy == nullptr) return 0;
    if (RenderedImage != nullptr && hooks().deletePicture != nullptr) hooks().deletePicture(RenderedImage);
    RenderedImage = copy;
    return 1;
}

void qozWindowClass::KeepRenderShown()
{
    ShowsRender = 1;
    SYS_GetWinWidthHeight(WindowId, &ShownWidth, &ShownHeight);
}

// The render counts as shown only while the window has the size noted by KeepRenderShown. A
// mismatch does not clear ShowsRender, so a window brought back to that size answers true again.
bool qozWindowClass::KeepsRenderShown() const
{
    if (ShowsRender == 0) return false;
    short width = 0, height = 0;
    SYS_GetWinWidthHeight(WindowId, &width, &height);
    return width == ShownWidth && height == ShownHeight;
}

short qozWindowClass::GetLastRenderedImage(PictClass* out)
{
    if (out == nullptr || RenderedImage == nullptr || hooks().assignPicture == nullptr) return 0;
    hooks().assignPicture(out, RenderedImage);
    return 1;
}

SurfAnalClass* qozWindowClass::GetSurfAnals()
{
    // Made on first request and owned by the record. The environment map is taken from the render
    // options at that moment only; later calls return the same object without copying it again.
    if (SurfAnals == nullptr) {
        SurfAnals = new SurfAnalClass;
        if (RenderOptions != nullptr) SurfAnals->envMap = RenderOptions->envMap;
    }
    return SurfAnals;
}

// The newest delay weighs as much as all earlier ones together: an average of 10 and a delay of 20
// give 15, and a further 25 gives 20.
void qozWindowClass::UpdateAveRepaintDelay(int ticks) { AveRepaintDelay = (AveRepaintDelay + ticks) / 2; }

// ---- Table and lookup ----

void WINDOW_Init()
{
    // Forgets the records without deleting them, so it belongs at the start, before any window is
    // made. WINDOW_CleanUp is the one that frees them.
    gWinCount = 0;
    for (auto& slot : gWindows) slot = nullptr;
}

void WINDOW_CleanUp()
{
    for (auto& slot : gWindows) {
        delete slot;
        slot = nullptr;
    }
    gWinCount = 0;
    // The drawing size lived in its window's record: a start after this one
    // in the same process must not read a document into it.
    if (globals != nullptr) {
        globals->drawSizeProps = nullptr;
        // With -1, WINDOW_CurDrawWinClass finds no record, so nothing reaches the deleted ones
        // through the current id.
        globals->curWindowId = -1;
    }
}

short WINDOW_Create(short left, short top, short right, short bottom, short kind, WindowPalette* palette,
                    short* outId)
{
    short made = 0;
    if (gWinCount >= kMaxWindowRecords) {
        if (hooks().alert != nullptr) hooks().alert("gWindows[] Array FULL!", "Internal Error");
        else SYS_AlertDialog(1, "gWindows[] Array FULL!", "Internal Error");
    } else {
        auto* record = new qozWindowClass;
        // The record takes its slot before the platform makes the window, but gWinCount grows only
        // on success. Until then lookups by id do not see it, and a failure just empties the slot
        // again.
        gWindows[gWinCount] = record;
        record->Kind = kind;
        record->Left = left;
        record->Right = right;
        record->Top = top;
        record->Bottom = bottom;
        record->Palette = palette;
        if (SYS_CreateWindow(record) != 0) {
            // The id is read after the platform call because the constructor leaves it at -1. On
            // failure outId is not written.
            if (outId != nullptr) *outId = record->WindowId;
            ++gWinCount;
            made = 1;
        } else {
            delete record;
            gWindows[gWinCount] = nullptr;
        }
    }
    enableNewAndOpen();
    return made;
}

// The table owns its records: destroying a window ends its record too, so
// that no caller has to remember it (and none may use the record after).
void WINDOW_Destroy(short id)
{
    for (short i = 0; i < kMaxWindowRecords; ++i) {
        if (gWindows[i] == nullptr || gWindows[i]->WindowId != id) continue;
        qozWindowClass* record = gWindows[i];
        // Moves the later records down one place, which keeps their order and so the order of the
        // Window menu: A, B, C without B becomes A, C. The last slot has no successor to copy from
        // and is cleared separately.
        for (short j = i; j + 1 < kMaxWindowRecords; ++j) gWindows[j] = gWindows[j + 1];
        gWindows[kMaxWindowRecords - 1] = nullptr;
        if (gWinCount > 0) --gWinCount;
        enableNewAndOpen();
        // The record has already left the table, so a lookup made while the window is being
        // destroyed does not find it. It is deleted last.
        SYS_destroywindow(id);
        delete record;
        return;
    }
}

short WINDOW_IdToClass(short id, qozWindowClass** out)
{
    // The platform numbers its windows from 0 (-1 is none): the first window
    // made, a drawing window when nothing came before it, has id 0.
    if (id < 0) return 0;
    // An unknown id sets `out` to null, but a negative one returned above without writing it.
    // Callers therefore start their pointer at null or test the result.
    qozWindowClass* found = nullptr;
    for (short i = 0; i < gWinCount; ++i) {
        if (gWindows[i] != nullptr && gWindows[i]->WindowId == id) {
            found = gWindows[i];
            break;
        }
    }
    if (out != nullptr) *out = found;
    return found != nullptr ? 1 : 0;
}

short WINDOW_CurDrawWinClass(qozWindowClass** out)
{
    // Cleared first, so that the caller gets null on every failing path, including a current id of
    // -1.
    if (out != nullptr) *out = nullptr;
    if (globals == nullptr) return 0;
    return WINDOW_IdToClass(globals->curWindowId, out);
}

// Gives the platform's bounds of the first drawing window in the table. `index` receives its slot
// in gWindows, not its window id, and goes stale when an earlier window is destroyed.
short WINDOW_FindFirstDrawWindow(short* left, short* top, short* right, short* bottom, short* index)
{
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* w = gWindows[i];
        if (w == nullptr || w->Kind != kDrawingWindowKind) continue;
        short l = 0, t = 0, r = 0, b = 0;
        SYS_getwininfo(w->WindowId, &l, &t, &r, &b, 0);
        if (left != nullptr) *left = l;
        if (top != nullptr) *top = t;
        if (right != nullptr) *right = r;
        if (bottom != nullptr) *bottom = b;
        if (index != nullptr) *index = i;
        return 1;
    }
    return 0;
}

// An unknown window gets 400 by 400 at 0, 0. Otherwise the size comes from the bounds in the
// record less 16 each way: 100 to 300 gives 184. The four outputs must not be null.
void WINDOW_GetDrawLimits(short id, short* left, short* top, short* width, short* height)
{
    *left = 0;
    *top = 0;
    *width = 400;
    *height = 400;
    qozWindowClass* w = nullptr;
    if (WINDOW_IdToClass(id, &w) == 0) return;
    *width = static_cast<short>(w->Right - w->Left - 16);
    *height = static_cast<short>(w->Bottom - w->Top - 16);
}

short WINDOW_SetCurrentWindow(short id, short mode)
{
    if (id == -1) return 0;
    // While drawing goes to another device the platform's window is left alone, yet the answer is
    // still 1.
    if (globals == nullptr || globals->drawingToOtherDevice == 0) SYS_SetCurrentWindow(id, mode);
    return 1;
}

short WINDOW_SetDoubleBuffer(short id, short mode)
{
    return WINDOW_IdToClass(id, nullptr) != 0 && mode == 4 ? 1 : 0;
}

// ---- Document switching ----

void qozWindowClass::UpdateGlobalPtrs(short activate)
{
    // Without a current drawing nothing is switched, so this cannot make the first drawing
    // current: curWindowId must have been set before.
    if (Kind != kDrawingWindowKind || globals == nullptr || globals->curWindowId == -1) return;
    const bool alreadyCurrent = globals->curWindowId == WindowId;

    if (activate != 0 && !alreadyCurrent) {
        // The selection is dropped while the globals still belong to the outgoing document, whose
        // entities it holds.
        if (EDIT_Hooks().deselectAll != nullptr) EDIT_Hooks().deselectAll();
        if (hooks().snapInitCursor != nullptr) hooks().snapInitCursor(1);
        NewOption = 1;
        qozWindowClass* previous = nullptr;
        if (WINDOW_IdToClass(globals->curWindowId, &previous) != 0) previous->DeActivate();
        VIEW_SetActiveView(5);
    }

    // The entity id counter belongs to the document: the one active until
    // now goes back into its own record.
    if (!alreadyCurrent) {
        qozWindowClass* previous = nullptr;
        // Done only on a real switch. For the current document the record's number may lag behind
        // the live counter, and putting it back would give out ids already used. With this record
        // at 12 and the live counter at 57, the counter becomes 12 and the previous record keeps
        // 57.
        const int32_t mine = CurId;
        const int32_t theirs = ENTU_ExchangeCurId(mine);
        if (WINDOW_IdToClass(globals->curWindowId, &previous) != 0) previous->CurId = theirs;
    }

    // From here the record overwrites the globals even if this document is already current, so a
    // record that is out of date would bring back old pointers.
    globals->docChanged = Changed;
    globals->drawSizeProps = &DrawSize;
    if (DrawSize.IsPrintLandscape() != SYS_IsPrintLandscape()) {
        SYS_SetPrintLandscape(DrawSize.IsPrintLandscape());
        if (hooks().updatePageInfo != nullptr) hooks().updatePageInfo();
    }
    cp = CP;
    thelist = EntList;
    if (hooks().setCurrentFileSpec != nullptr) hooks().setCurrentFileSpec(FileSpec);
    VIEW_SetCurviewPtr(CurView);
    viewlist = ViewList;
    // The layer page and, below, the equations are refreshed only if the list really differs, but
    // the pointers must be set before their owners are told.
    if (LayerList != layerlist) {
        layerlist = LayerList;
        if (LAYER_Hooks().layerPageUpdate != nullptr) LAYER_Hooks().layerPageUpdate(0);
    }
    if (VarList != varList) {
        varList = VarList;
        if (hooks().equationUpdate != nullptr) hooks().equationUpdate(1);
    }
    undo = Undo;
    if (undo != nullptr && hooks().setUndoMenu != nullptr) hooks().setUndoMenu(undo, 0);

    if (activate != 0) {
        Activate();
        if (ENT_Hooks().featuresFromSelection != nullptr) {
            // The selection is switched off while the features are taken from it, then put back to
            // the state it had.
            const bool wasActive = hooks().setSelectionActive != nullptr ? hooks().setSelectionActive(false) : false;
            ENT_Hooks().featuresFromSelection(0);
            if (hooks().setSelectionActive != nullptr) hooks().setSelectionActive(wasActive);
        }
        if (hooks().trackballExists != nullptr && hooks().trackballExists() && hooks().trackballUpdate != nullptr)
            hooks().trackballUpdate(1);
        bool sun = false, envMap = false, wireframe = false;
        // A hook that fails may already have written some of the three, so all are set to false
        // together.
        if (hooks().documentRenderChecks == nullptr || !hooks().documentRenderChecks(&sun, &envMap, &wireframe))
            sun = envMap = wireframe = false;
        if (hooks().checkRenderItem != nullptr) {
            hooks().checkRenderItem(14, sun);
            hooks().checkRenderItem(15, envMap);
            hooks().checkRenderItem(16, wireframe);
        }
    }

    // What follows is needed only when another document takes over: the window id, prompts, menus
    // and title-bar state.
    if (alreadyCurrent) return;

    notifySelect(1);
    if (hooks().snapInitCursor != nullptr) hooks().snapInitCursor(1);
    if (globals != nullptr) globals->extentsChanged = 1;
    // Up to this line lookups of the current window find the outgoing one. The prompts and menus
    // below need the new id, for instance to check the right drawing in the Window menu.
    globals->curWindowId = WindowId;
    if (hooks().promptUpdateWindowSizes != nullptr) hooks().promptUpdateWindowSizes();
    if (hooks().promptDraw != nullptr) hooks().promptDraw();
    WINDOW_DrawPopups();
    promptUpdateLocation();
    DLGC_PromptMessage(5, 0, nullptr);
    if (hooks().snapUpdateFile != nullptr) hooks().snapUpdateFile();
    VIEW_UpdateMenu();
    if (CP_Hooks().updatePlaneMenu != nullptr) CP_Hooks().updatePlaneMenu();
    window_UpdateMenuItems();
    enableSave(Changed != 0);
    notifySelect(2);
}

// The copy goes by what is live, not by which record is asked. It must therefore be called on the
// record whose document the globals hold, or that record takes over another document's pointers.
void qozWindowClass::UpdateWindowPtrs()
{
    if (globals == nullptr || globals->curWindowId == -1) {
        DLGC_PromptMessage(1, 1, ISTR_Text(kNoWindowPrompt).c_str());
        return;
    }
    if (Kind != kDrawingWindowKind) return;
    EntList = thelist;
    if (hooks().currentFileSpec != nullptr) {
        FileNameSpec spec;
        // The name in the record is replaced only when the hook delivers one, so a failed call
        // cannot blank it.
        if (hooks().currentFileSpec(&spec)) FileSpec = spec;
    }
    CurView = curDrawView;
    ViewList = viewlist;
    LayerList = layerlist;
    VarList = varList;
    CP = cp;
    Undo = undo;
    Changed = globals->docChanged;
    // The id counter is taken only by the current window's record; another drawing keeps the
    // number that was handed back to it at its last switch.
    if (globals->curWindowId == WindowId) CurId = ::CurId;
}

void WINDOW_Update(short id, short mode)
{
    qozWindowClass* w = nullptr;
    if (WINDOW_IdToClass(id, &w) == 0) return;
    // Mode 1 makes the record live, mode 2 saves the live state into it, and other modes do
    // nothing.
    if (mode == 1) w->UpdateGlobalPtrs(1);
    else if (mode == 2) w->UpdateWindowPtrs();
}

void qozWindowClass::Activate()
{
    WINDOW_SetCurrentWindow(WindowId, 2);
    SYS_SetWindowHilite(WindowId, 1);
    SYS_ActivateControls(WindowId, 1);
    SYS_DrawControls(WindowId, 0);
    promptUpdateLocation();
    WINDOW_PutPalettesFront(this);
    if (Kind == kDrawingWindowKind && LAYER_Hooks().selectMaskUpdate != nullptr) LAYER_Hooks().selectMaskUpdate(15);
}

void qozWindowClass::DeActivate()
{
    WINDOW_SetCurrentWindow(WindowId, 0);
    SYS_SetWindowHilite(WindowId, 0);
    SYS_ActivateControls(WindowId, 0);
    SYS_DrawControls(WindowId, 0);
}

// ---- Changed flag and title ----

void WINDOW_SetFileChanged(short changed)
{
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0) return;
    w->Changed = changed != 0 ? 1 : 0;
    // The record and the globals must agree, because the two switching methods copy this flag in
    // opposite directions and a difference would return at the next copy.
    globals->docChanged = w->Changed;
    enableSave(w->Changed != 0);
    // Comes after the flag is stored, since the title takes its star from the record.
    WINDOW_DrawName(globals->curWindowId);
    if (w->Changed != 0) {
        if (hooks().checkAutoSave != nullptr) hooks().checkAutoSave();
    } else if (hooks().decrCommandCount != nullptr) {
        hooks().decrCommandCount(1);
    }
}

namespace {

// The documents' names of the drawing windows, in their order.
std::vector<std::string> windowListNames()
{
    // Must choose the same windows in the same order as fillWindowList, because WINDOW_DrawName
    // compares the two lists to see whether the menu is out of date.
    std::vector<std::string> names;
    for (short i = 0; i < gWinCount; ++i)
        if (const qozWindowClass* w = gWindows[i]; w != nullptr && w->Kind == kDrawingWindowKind)
            names.push_back(w->FileSpec.name);
    return names;
}

// The names the Window menu's list shows now.
std::vector<std::string> gListedNames;

// The Window menu's list of the drawing windows, in their order, each under
// its document's name, the current one checked.
void fillWindowList()
{
    gListedNames.clear();
    if (hooks().clearWindowList != nullptr) hooks().clearWindowList();
    if (hooks().appendWindowListItem == nullptr) return;
    // Counts drawing windows, not table slots. With a drawing, another kind and a drawing in the
    // table, the items are 27 and 28 and the commands 35355 and 35356.
    unsigned n = 0;
    for (short i = 0; i < gWinCount; ++i) {
        const qozWindowClass* w = gWindows[i];
        if (w == nullptr || w->Kind != kDrawingWindowKind) continue;
        hooks().appendWindowListItem(w->FileSpec.name.c_str(), kFirstWindowListCommand + n, kWindowMenu,
                                     kFirstWindowListItem + n, w->WindowId == currentDrawWindow());
        gListedNames.push_back(w->FileSpec.name);
        ++n;
    }
}

}  // namespace

void WINDOW_DrawName(short id)
{
    qozWindowClass* w = nullptr;
    if (WINDOW_IdToClass(id, &w) == 0) return;
    // A changed document "part" with the view "Top" reads "part*--Top". The view is that of the
    // live document, whichever window id was given.
    std::string title = w->FileSpec.name;
    if (w->Changed != 0) title += "*";
    title += "--";
    if (curDrawView != nullptr) title += curDrawView->data.name;
    if (w->FileSpec.openedReadOnly != 0) title += ISTR_Text(kReadOnlySuffix);
    // Cutting comes last, so an overlong title loses its end first: the read-only suffix, then the
    // view name.
    cutUtf8(title, kMaxTitleBytes);
    SYS_SetWinName(id, title.c_str());
    // A document that took another name (Save As, a read into an untitled
    // window) is listed under it in the Window menu, at its place.
    if (windowListNames() != gListedNames) fillWindowList();
}

// ---- The Window menu ----

void window_UpdateMenuItems()
{
    // The bar is drawn once for all the menus refilled here.
    SYS_HoldMenuBarDrawing(true);
    fillWindowList();
    VIEW_UpdateUserMenu();
    ENTU_UpdateUsedFonts();
    if (hooks().updateFontMenu != nullptr) {
        hooks().updateFontMenu(144);
        hooks().updateFontMenu(178);
    }
    // Releases the hold taken above. An early return added in between would have to release it
    // too.
    SYS_HoldMenuBarDrawing(false);
}

void WINDOW_UpdateMenuItems(short item)
{
    unsigned n = 0;
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* w = gWindows[i];
        if (w == nullptr || w->Kind != kDrawingWindowKind) continue;
        // The numbering must match fillWindowList, which also skips the other kinds without
        // counting them. All the drawings are unchecked here, including the chosen one.
        if (hooks().checkMenuCommand != nullptr) hooks().checkMenuCommand(kFirstWindowListCommand + n, false);
        if (static_cast<long>(kFirstWindowListItem + n) == item) {
            WINDOW_SetCurrentWindow(w->WindowId, 2);
            // May refill the menu while the loop runs, which is harmless to the count because the
            // window table itself does not change.
            w->UpdateGlobalPtrs(1);
            WINDOW_DrawAllWindows(1);
        }
        ++n;
    }
    // Checked after the loop, which has cleared every entry. Item 28 gives 138 * 256 + 28 = 35356,
    // the command of the second drawing.
    if (hooks().checkMenuCommand != nullptr) hooks().checkMenuCommand(kWindowMenu * 256 + item, true);
    DLGC_ShowActiveDialogs(1);
}

// ---- What the views and the window options ask of the windows ----

namespace {

bool haveDrawWindow() { return WINDOW_CurDrawWinClass(nullptr) != 0; }

void drawWindowName()
{
    if (globals != nullptr) WINDOW_DrawName(globals->curWindowId);
}

void updateWindow(short window) { WINDOW_Update(window, 2); }

void updateWindowPtrs()
{
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) != 0) w->UpdateWindowPtrs();
}

void setScrollValue(short window, short bar, short value) { SYS_SetScrollValues(window, bar, value); }

WindowPdfOptions* currentPdfOptions()
{
    qozWindowClass* w = nullptr;
    // The record itself serves as the PDF options, so the pointer is valid only until its window
    // is destroyed and should not be kept.
    return WINDOW_CurDrawWinClass(&w) != 0 ? w : nullptr;
}

bool drawLimits(short window, short* left, short* top, short* right, short* bottom)
{
    // Asked first because WINDOW_GetDrawLimits would answer an unknown window with its 400 by 400
    // default, which the views could not tell from a real size.
    if (WINDOW_IdToClass(window, nullptr) == 0) return false;
    short width = 0, height = 0;
    WINDOW_GetDrawLimits(window, left, top, &width, &height);
    *right = static_cast<short>(*left + width);
    *bottom = static_cast<short>(*top + height);
    return true;
}

void setCurrentPort(short window) { WINDOW_SetCurrentWindow(window, 0); }

void resetWinClip(short window) { SYS_2DWinClip(window, -1, -1, -1, -1); }

} // namespace

void WINDOW_InstallHooks()
{
    ViewUpcalls& up = VIEW_Upcalls();
    up.haveDrawWindow = haveDrawWindow;
    up.drawWindowName = drawWindowName;
    up.updateWindow = updateWindow;
    up.updateWindowPtrs = updateWindowPtrs;
    up.setScrollValue = setScrollValue;
    ViewHooks& view = VIEW_Hooks();
    // These two slots are filled only when empty, so an implementation installed earlier stays.
    // The other entries set here replace whatever was there.
    if (view.drawLimits == nullptr) view.drawLimits = drawLimits;
    if (view.resetWinClip == nullptr) view.resetWinClip = resetWinClip;
    WINDOW_OptionHooks().currentPdfOptions = currentPdfOptions;
    ENT_Hooks().setFileChanged = WINDOW_SetFileChanged;
    KERNEL_DisplayUpcalls().setCurrentWindow = setCurrentPort;
    // The redraw and the status bar install their own entries.
    WINDOW_InstallRedrawHooks();
}
