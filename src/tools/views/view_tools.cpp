/*
 * Runs the view palette and the interactive view tools. A palette click passes through ViewSelect
 * to VIEWUIO_UIO, which picks a branch by the item's internal name and either loops a tool or
 * changes a display setting. The drag zoom and pan share dragLoop, which turns pointer moves into
 * new limits for the view and repaints; the page zoom has a loop of its own, steered by key hooks.
 * Shared globals tie these together: a nonzero NewOption ends a loop, and curview is the view
 * acted on. A tool that replaces key hooks or snapping saves the old state first and puts it back
 * on its way out.
 */
#include "tools/views/view_tools.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/transforms.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/perspective_dialog.h"
#include "display/render_options_dialog.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/standard_views.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "display/view_upcalls.h"
#include "entities/core/entity_list_ops.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/snap_engine.h"
#include "platform/event_pump.h"
#include "host/events.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "tools/selection/selection_tool.h"
#include "tools/views/arcball.h"
#include "ui/dialog.h"

namespace {

// Strings-file entries.
constexpr unsigned kPaletteName = 4463;
// The palette's input window slot: the Window menu's View Tools item.
constexpr unsigned short kViewToolsSlot = 5;
constexpr unsigned kDynamicViewName = 586;
constexpr unsigned kZoomPrompt = 580;
constexpr unsigned kPanPrompt = 581;
constexpr unsigned kZoomOutPrompt = 582;
constexpr unsigned kZoomInPrompt = 583;
constexpr unsigned kNowZoomOutPrompt = 584;
constexpr unsigned kNowZoomInPrompt = 585;
constexpr unsigned kScaleLabel = 873;

// The items in order; the viewer edition starts with the selection tool.
struct Item {
    short picture;
    unsigned text, help;
    // The key that itemName returns and that the branches in VIEWUIO_UIO and UpdateHiliteValues
    // compare with. A name changed here alone would no longer match there.
    const char* name;
};
constexpr Item kSelectItem = {129, 1586, 1587, "select"};
// The order sets the item numbers, which differ by edition: Dyn Pan is 1, but 2 in the viewer
// edition behind the select item. Perspective is 9 in both, because the viewer edition also leaves
// out Use EnvMap. Hence the lookups by name.
constexpr Item kItems[] = {
    {192, 588, 589, "Zoom Up"},       {190, 592, 593, "Dyn Pan"},
    {191, 594, 595, "Dyn Zoom"},      {194, 596, 597, "Dyn Rotate"},
    {278, 4464, 4469, "Wireframe"},   {280, 4465, 4470, "Hidden with Dimmed"},
    {279, 4466, 4471, "Hidden"},      {281, 4467, 4472, "Shaded"},
    {6148, 5534, 5534, "Use EnvMap"}, {282, 4468, 4473, "Perspective"},
};
constexpr double kZoomStep = 0.025;

// Null until VIEWUIO_InitMenu succeeds, and null again after VIEWUIO_ForgetMenu.
PopUpClass* view_popup = nullptr;
// The item run last, -1 before the first; a double-click takes its item from here.
short PrevOpt = -1;
// The item whose loop is running, -1 for none; ViewDisplay draws it lit.
short gInViewUIO = -1;
// The page zoom's direction. ZoomOptions can flip it while VIEWUIO_PageZoom is waiting for an
// area.
short gZoomOpt = 0;
// The press time of the Option press already acted on, -1 for none.
long gLastZoomID = -1;

bool viewerEdition() { return BASE_Edition() == qozEdition::KestroShare; }

std::string text(unsigned id) { return ISTR_Text(id); }
void info(unsigned id) { PROMPT_Message(4, 0, text(id).c_str()); }
void clearPrompt() { PROMPT_Message(0, 0, ""); }

// Without render options both modes fall back to 1, the mode the Wireframe item sets.
short staticMode() { return RenderOptions != nullptr ? RenderOptions->staticMode : 1; }
short dynamicMode() { return RenderOptions != nullptr ? RenderOptions->dynamicMode : 1; }

void resetClip()
{
    if (globals != nullptr) SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
}

// Callers pass dynamicMode() for the pictures during a drag or spin and staticMode() for the
// finished one.
void repaint(short mode)
{
    if (curview == nullptr) return;
    resetClip();
    curview->Repaint(mode, 1, 1, nullptr);
}

short currentWindow() { return globals != nullptr ? globals->curWindowId : -1; }
// A key state is its press time while down, -1 just after its release.
bool shiftHeld() { return globals != nullptr && globals->keyState[GlobalClass::shiftKeyState] > 0; }
bool optionHeld() { return globals != nullptr && globals->keyState[GlobalClass::optionKeyState] > 0; }

// Snapping is off while a view tool runs; each tool gives it back as it was.
short snapsOff()
{
    if (SmartCursor == nullptr) return 0;
    // Read before switching off. The caller keeps the value and hands it to snapsBack, so nested
    // tools each restore what they found.
    const short was = SmartCursor->SnapsEnabled(0);
    SmartCursor->EnableSnaps(0, 0);
    return was;
}
void snapsBack(short was)
{
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, was);
}

void drawExitIcon()
{
    if (VIEW_Upcalls().drawExitSketchIcon != nullptr) VIEW_Upcalls().drawExitSketchIcon();
}

// The item's internal name (empty outside the palette).
std::string itemName(short item)
{
    // An index outside the palette gives an empty name, which matches no branch of VIEWUIO_UIO and
    // ends in EVT_NotImplementedYet.
    if (view_popup == nullptr || item < 0 || item >= view_popup->GetNumItems()) return {};
    const char* name = view_popup->GetItemStrInternal(item);
    return name != nullptr ? name : "";
}

// Only stores the mode; the picture changes with the repaint at the end of VIEWUIO_UIO.
void setStaticMode(unsigned char mode)
{
    if (RenderOptions != nullptr) RenderOptions->staticMode = mode;
}

} // namespace

// --- The palette -------------------------------------------------------------

void VIEWUIO_InitMenu()
{
    auto* palette = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 90, 100);
    palette->SetGeometry1D(PopUpClass::OneRow, 30, 24);
    palette->SetMenuID(kViewToolsPaletteId);
    palette->SetName(text(kPaletteName).c_str());
    palette->SelectCB = ViewSelect;
    palette->DisplayCB = ViewDisplay;
    const bool viewer = viewerEdition();
    if (viewer)
        palette->AddItemPict(kSelectItem.picture, text(kSelectItem.text).c_str(), text(kSelectItem.help).c_str(),
                             kSelectItem.name);
    for (const Item& item : kItems) {
        if (viewer && std::strcmp(item.name, "Use EnvMap") == 0) continue;
        palette->AddItemPict(item.picture, text(item.text).c_str(), text(item.help).c_str(), item.name);
    }
    // A palette that cannot be created is deleted and view_popup becomes null, which the functions
    // below test for.
    if (palette->Create(0) == 0) {
        delete palette;
        palette = nullptr;
    }
    view_popup = palette;
    // Slots count from 1 and the table from 0, so slot 5 is entry 4.
    if (palette != nullptr && globals != nullptr) globals->inputWinSysId[kViewToolsSlot - 1] = palette->WinId;
}

void VIEWUIO_ForgetMenu() { view_popup = nullptr; }

void ViewSelect(PopUpClass* palette, short flag)
{
    if (flag != 0) {
        // The 0 only has to be non-negative: VIEWUIO_UIO then asks the palette which item was
        // clicked.
        VIEWUIO_UIO(0);
        if (palette != nullptr) palette->display(1, palette->PosX, palette->PosY);
    }
}

void ViewDisplay(PopUpClass* palette)
{
    // Must come first, since the loop below draws from the values this call refreshes.
    UpdateHiliteValues();
    if (palette == nullptr) return;
    for (short i = 0; i < palette->GetNumItems(); ++i) {
        const double* value = palette->GetValue(i);
        // An item is lit because its stored value is on or because its loop is running. The menu
        // test keeps a running item from being lit while another menu is current.
        const bool running = i == gInViewUIO && globals != nullptr && globals->curMenuId == kViewToolsPaletteId;
        palette->DrawOneItem(running || (value != nullptr && *value != 0) ? 1 : 0, i);
    }
}

void UpdateHiliteValues()
{
    // Copies the render mode and the perspective state into the palette's item values; drawing
    // them is left to ViewDisplay.
    if (view_popup == nullptr || RenderOptions == nullptr || curview == nullptr) return;
    const unsigned char mode = RenderOptions->staticMode;
    for (short i = 0; i < view_popup->GetNumItems(); ++i) {
        double* value = view_popup->GetValue(i);
        if (value == nullptr) continue;
        const std::string name = itemName(i);
        // Wireframe is lit for mode 12 as well as for the 1 it sets, and Shaded for whichever
        // shaded mode is in force. Use EnvMap needs a shaded mode besides its own switch, so it
        // goes dark in wireframe even while the switch is on.
        if (name == "Wireframe") *value = mode == 1 || mode == 12;
        else if (name == "Hidden with Dimmed") *value = mode == 8;
        else if (name == "Hidden") *value = mode == 7;
        else if (name == "Shaded") *value = RND_ModeIsShaded(mode);
        else if (name == "Use EnvMap") *value = RenderOptions->useEnvMap && RND_ModeIsShaded(mode);
        else if (name == "Perspective") *value = curview->Perspective();
    }
}

void VIEWUIO_UpdatePerspectiveTool()
{
    UpdateHiliteValues();
    if (view_popup != nullptr && view_popup->Shown()) ViewDisplay(view_popup);
}

void VIEWUIO_SetPerspective(short how)
{
    // The state to toggle is read from curDrawView if there is one, otherwise from curview.
    ViewClass* view = curDrawView != nullptr ? curDrawView : curview;
    switch (how) {
    case 1:
    case 3:
        if (view == nullptr) return;
        VIEW_SetPerspective(view->Perspective() ? 0 : 1);
        // With 3 the repaint is left to the caller: VIEWUIO_UIO repaints once at its end, so 1
        // would draw the view twice there.
        if (how == 1) repaint(staticMode());
        break;
    case 2:
        VIEW_PerspectiveDistanceDialog();
        break;
    default:
        return;
    }
    VIEWUIO_UpdatePerspectiveTool();
}

namespace {

// The re-entry guards of the dialogs a double-click opens.
bool gInRenderOptions = false;
bool gInViewDefinition = false;

// Runs the dialog once the button is up, unless it is open already.
template <class Dialog> void onceAfterButtonUp(bool& open, Dialog dialog)
{
    if (open) return;
    // Set before the wait and the dialog, so a second call arriving while either is running
    // returns at once.
    open = true;
    input_internal::waitButtonUp();
    dialog();
    open = false;
}

} // namespace

// Works in three stages: settle the item number, run the branch for its name, then put back the
// outer tool's item and repaint if a display setting changed. With a palette present, a
// non-negative argument gives way to the palette's current option.
void VIEWUIO_UIO(short item)
{
    const bool shown = item < 0;
    // -4 runs item 4. Item 0 cannot be asked for this way, since 0 has no negative.
    if (shown) item = static_cast<short>(-item);
    // Item 0 is the select tool in the viewer edition, so a double-click has an item to repeat
    // even before one was chosen.
    if (viewerEdition() && PrevOpt == -1) PrevOpt = 0;
    VIEW_SetActiveView(3);
    // The loops repeat until another tool only when no modifier was held.
    const bool repeat = !shiftHeld() && !(globals != nullptr && globals->keyState[GlobalClass::controlKeyState] > 0);
    // A double-click repeats the item chosen by its first click.
    bool twice = false;
    if (!shown && view_popup != nullptr) {
        short sub = 0;
        view_popup->GetCurOption(&item, &sub);
        // A nonzero sub is taken as the second click. The item read with it is dropped for
        // PrevOpt, and the palette's selection is set to match.
        if (sub != 0 && PrevOpt >= 0) {
            twice = true;
            item = PrevOpt;
            view_popup->SetCurOption(item, 0);
        }
    } else if (shown && view_popup != nullptr) {
        view_popup->SetCurOption(item, 0);
    }
    PrevOpt = item;
    const std::string name = itemName(item);
    // The loop below leaves gInViewUIO at -1, so the number of a view tool that this call
    // interrupts is kept here and put back at the end.
    const short outer = gInViewUIO;
    bool modeItem = false;
    // Without a view (every drawing window closed) the tools have nothing
    // to wait on: they end at once instead of spinning.
    auto loop = [&](auto body) {
        if (curview == nullptr) return;
        gInViewUIO = item;
        // The body runs at least once. With Shift or Control held at the start, repeat is false
        // and that one pass is all.
        do body();
        while (repeat && NewOption == 0 && curview != nullptr);
        gInViewUIO = -1;
    };
    if (name == "select") {
        if (twice) onceAfterButtonUp(gInRenderOptions, RND_SetOptions);
        else ENTSEL_uio();
    } else if (name == "Zoom Up") {
        input_internal::waitButtonUp();
        if (!twice) {
            // A NewOption left over from before would end the loop after its first pass.
            NewOption = 0;
            loop([] {
                // Option is read anew on each pass, so the user can switch between the two
                // commands from one zoom to the next.
                if (curview != nullptr) curview->Change(optionHeld() ? 54 : 53);
            });
        }
    } else if (name == "Dyn Pan") {
        loop([] {
            VIEW_SetActiveView(4);
            if (curview != nullptr) curview->Change(51);
            // The drag loops below paint in the dynamic mode; where RND_NeedsRepaint asks for it,
            // the pass ends with a static picture.
            if (RND_NeedsRepaint()) repaint(staticMode());
        });
    } else if (name == "Dyn Zoom") {
        loop([] {
            if (curview != nullptr) curview->Change(52);
            if (RND_NeedsRepaint()) repaint(staticMode());
        });
    } else if (name == "Dyn Rotate") {
        input_internal::waitButtonUp();
        const KeyHook shift = globals != nullptr ? globals->GetExecuteWhenShiftHit() : nullptr;
        // The Shift hook stays cleared for the whole series of rotations, not just for one, and
        // comes back even if the loop ended at once for want of a view.
        if (globals != nullptr) globals->SetExecuteWhenShiftHit(nullptr);
        loop([] { ARCBALL_uio(2); });
        if (globals != nullptr) globals->SetExecuteWhenShiftHit(shift);
    } else if (name == "Wireframe" || name == "Hidden with Dimmed" || name == "Hidden" || name == "Shaded") {
        modeItem = true;
        // The first click has set the mode already.
        if (twice) onceAfterButtonUp(gInRenderOptions, RND_SetOptions);
        else if (name == "Wireframe") setStaticMode(1);
        else if (name == "Hidden with Dimmed") setStaticMode(8);
        else if (name == "Hidden") setStaticMode(7);
        else if (RenderOptions != nullptr) setStaticMode(RenderOptions->userShadedStaticMode);
    } else if (name == "Use EnvMap") {
        modeItem = true;
        // Only the first click switches; acting on the second as well would undo it.
        if (!twice) RND_SwitchAnalysisDisplay(!RND_AnalysisOn());
    } else if (name == "Perspective") {
        modeItem = true;
        // The first click has toggled: the second toggles back, after the
        // view definition dialog.
        if (twice) onceAfterButtonUp(gInViewDefinition, [] { VIEW_ModifyUserView(0); });
        VIEWUIO_SetPerspective(3);
    } else {
        EVT_NotImplementedYet();
    }
    // Shows the interrupted view tool as selected again, now that the inner one has ended.
    if (outer != -1 && view_popup != nullptr) view_popup->SetCurOption(outer, 0);
    gInViewUIO = outer;
    if (modeItem) repaint(staticMode());
    UpdateHiliteValues();
    VIEW_SetActiveView(4);
    ENTLIST_AssignObjectUpdate(1);
}

// --- Dynamic zoom and pan ------------------------------------------------------

void VIEWUIO_ZoomStep(ViewClass& view, short dx)
{
    // Only the sign of dx counts. A box from 0 to 100 becomes -2.5 to 102.5 for dx > 0 and 2.5 to
    // 97.5 for dx < 0. The steps are fractions of the present size, so one out and one in do not
    // cancel: 100 grows to 105, then shrinks to 99.75.
    if (dx == 0) return;
    const ViewData& d = view.data;
    const double w = d.viewMax.x - d.viewMin.x, h = d.viewMax.y - d.viewMin.y;
    const double sx = (dx > 0 ? kZoomStep : -kZoomStep) * w, sy = (dx > 0 ? kZoomStep : -kZoomStep) * h;
    view.SetViewLimits(d.viewMin.x - sx, d.viewMin.y - sy, d.viewMin.z, d.viewMax.x + sx, d.viewMax.y + sy,
                       d.viewMax.z, 0);
}

namespace {

// The frame both drag loops share: the Shift hook and snapping put aside,
// the prompt and cursor shown, a click awaited; then `step` for each event
// until the button comes up (or, for kind 2, Shift is let go).
template <class Step>
void dragLoop(short kind, unsigned prompt, unsigned char cursor, bool waitClick, Step step)
{
    const KeyHook shift = globals != nullptr ? globals->GetExecuteWhenShiftHit() : nullptr;
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(nullptr);
    // Kinds 10 and 5 begin with the button already down; waiting for its release would end the
    // drag before it started.
    if (kind != 10 && kind != 5) input_internal::waitButtonUp();
    VIEW_SetActiveView(3);
    info(prompt);
    const short snaps = snapsOff();
    EVT_SetCursor(1, cursor, 0);
    short x = 0, y = 0, button = 0, window = currentWindow();
    char key = 0;
    // Kind 10 waits for a click only if its button has come up in the meantime. Kind 5 arrives
    // with waitClick false and never waits.
    if (waitClick && !(kind == 10 && SYS_MouseStillDown() != 0)) {
        EVT_GetMouse(&x, &y, &key, &button, 1, &window);
        resetClip();
    } else {
        // Started by a gesture whose button is still down: from the pointer.
        host::Point at{};
        SYS_GetMacMousePos(&at, &button);
        x = static_cast<short>(at.x);
        y = static_cast<short>(at.y);
    }
    // A tool chosen during the wait skips the drag but still passes through the restoring steps at
    // the end.
    if (NewOption == 0) {
        // The loop is left only by break, so this call with 4 is followed by the one with 5 on
        // each path.
        SYS_3DRepaint(4, curview, dynamicMode());
        const short start = currentWindow();
        short lastX = x, lastY = y;
        bool first = true;
        for (;;) {
            short ex = lastX, ey = lastY, eb = 0, ew = -1;
            char ek = 0;
            SYS_GetEvent(&ex, &ey, &ek, &eb, &ew, 0);
            if (NewOption != 0) break;
            const bool down = eb == kPrimaryButton;
            // With the button up, only kind 2 goes on, and only while Shift is held and after at
            // least one step has changed the view. Without the test of first, Shift alone could
            // keep a loop alive that has not moved anything yet.
            if (!down && !(kind == 2 && !first && shiftHeld())) break;
            // Moves in another window never reach step, and a step that returns false costs no
            // repaint.
            if (ew == start && (ex != lastX || ey != lastY) && curview != nullptr && step(lastX, lastY, ex, ey, ek)) {
                first = false;
                repaint(dynamicMode());
            }
            // Taken over even when the event was refused or came from another window, so the next
            // step measures from the latest pointer position and the view does not jump.
            lastX = ex;
            lastY = ey;
        }
        SYS_3DRepaint(5, curview, dynamicMode());
    }
    drawExitIcon();
    snapsBack(snaps);
    EVT_SetInputCursor();
    clearPrompt();
    VIEW_SetActiveView(4);
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(shift);
}

} // namespace

void VIEWUIO_Zoom(short kind)
{
    dragLoop(kind, kZoomPrompt, 14, true, [](short lastX, short, short x, short, char) {
        // Only sideways travel zooms. Each event with a new x is one step whatever its length, so
        // the amount depends on the number of events and not on the distance.
        if (x == lastX) return false;
        VIEWUIO_ZoomStep(*curview, static_cast<short>(x - lastX));
        return true;
    });
}

void VIEWUIO_Translate(short kind, short x, short y, short window, char key)
{
    (void)window;
    (void)key;
    (void)x;
    (void)y;
    // A drawing view being edited is panned on its sheet instead of the
    // window's view (taken before the loop suspends it).
    const ViewUpcalls& up = VIEW_Upcalls();
    // Both upcalls are needed; with either missing, the pointer is null and the window's own view
    // is panned.
    void* drawingView = up.activeDrawingView != nullptr && up.panDrawingView != nullptr ? up.activeDrawingView() : nullptr;
    dragLoop(kind, kPanPrompt, 9, kind != 5, [drawingView](short lastX, short lastY, short ex, short ey, char ek) {
        // Events with a key do not pan (the pump reports none as kNoKey).
        if (ek != kNoKey && ek != 0) return false;
        double x0, y0, z0, x1, y1, z1;
        // The last position is kept in pixels and converted again here, because the previous step
        // may have moved the limits that the conversion depends on.
        curview->WinToView(lastX, lastY, &x0, &y0, &z0);
        curview->WinToView(ex, ey, &x1, &y1, &z1);
        // Old minus new, so the box moves against the pointer and the picture follows it. A drag
        // from 10 to 14 gives dx = -4; a box from 0 to 100 becomes -4 to 96, and the point at 10
        // now sits where 14 was.
        const double dx = x0 - x1, dy = y0 - y1;
        const ViewData& d = curview->data;
        if (drawingView != nullptr) {
            VIEW_Upcalls().panDrawingView(drawingView, dx, dy, d.viewMax.x - d.viewMin.x, d.viewMax.y - d.viewMin.y);
            return true;
        }
        curview->SetViewLimits(d.viewMin.x + dx, d.viewMin.y + dy, d.viewMin.z, d.viewMax.x + dx, d.viewMax.y + dy,
                               d.viewMax.z, 0);
        return true;
    });
}

// --- Page zoom --------------------------------------------------------------------

void VIEWUIO_PageZoomRect(ViewClass& view, bool zoomIn, short left, short top, short right, short bottom,
                          bool isPoint)
{
    if (isPoint || right - left <= 4 || bottom - top <= 4) {
        double vx, vy, vz;
        view.WinToView(left, top, &vx, &vy, &vz);
        const ViewData& d = view.data;
        const double hw = (d.viewMax.x - d.viewMin.x) / 2, hh = (d.viewMax.y - d.viewMin.y) / 2;
        // Recentres at unchanged size before scaling. A click at (30, 40) in a box 100 wide and 80
        // high gives -20 to 80 across and 0 to 80 upwards.
        view.UpdateExtents(Pt3D(vx - hw, vy - hh, 0), Pt3D(vx + hw, vy + hh, 0));
        view.Scale(3, zoomIn ? 2.0 : 0.5);
        return;
    }
    double x1, y1, z1, x2, y2, z2;
    view.WinToView(left, bottom, &x1, &y1, &z1);
    view.WinToView(right, top, &x2, &y2, &z2);
    // The box needs ordered corners; the swaps provide them if the conversion turns an axis round.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (zoomIn) {
        view.UpdateExtents(Pt3D(x1, y1, 0), Pt3D(x2, y2, 0));
        return;
    }
    // Each corner of the rectangle is mirrored in the matching corner of the box. Across, a box
    // from 0 to 100 and a rectangle from 20 to 70 give 2 * 0 - 20 = -20 and 2 * 100 - 70 = 130. A
    // rectangle equal to the box changes nothing.
    const ViewData& d = view.data;
    view.UpdateExtents(Pt3D(2 * d.viewMin.x - x1, 2 * d.viewMin.y - y1, 0),
                       Pt3D(2 * d.viewMax.x - x2, 2 * d.viewMax.y - y2, 0));
}

short VIEWUIO_PageZoomDirection() { return gZoomOpt; }

// The 123 set here goes through NewOption to VIEWUIO_PageZoom, which clears it again so that it is
// not taken for a chosen tool.
short ZoomExit(short)
{
    // Shift has just been released: the page zoom's own end signal.
    if (globals != nullptr && globals->keyState[GlobalClass::shiftKeyState] == -1) NewOption = 123;
    return 1;
}

// Flips the direction on the press and again on the release, so holding Option reverses the zoom
// for a while: from 0, the press gives 1 and the release 0.
short ZoomOptions(short)
{
    // The Option key's state: its press time while down, -1 just released.
    const long pressed = globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0;
    if (pressed == -1) {
        gLastZoomID = -1;
        gZoomOpt = gZoomOpt == 0 ? 1 : 0;
        info(gZoomOpt == 0 ? kZoomInPrompt : kZoomOutPrompt);
        EVT_SetCursor(1, gZoomOpt == 0 ? 64 : 65, 0);
        return 0;
    }
    // The press time tells presses apart: the same time seen again is the same press still held,
    // and must not flip the direction twice.
    if (pressed > 0 && pressed != gLastZoomID) {
        gLastZoomID = pressed;
        gZoomOpt = gZoomOpt == 0 ? 1 : 0;
        info(gZoomOpt == 1 ? kNowZoomOutPrompt : kNowZoomInPrompt);
        EVT_SetCursor(1, gZoomOpt == 0 ? 64 : 65, 0);
        return 2;
    }
    return 0;
}

void VIEWUIO_PageZoom(short kind)
{
    const KeyHook shift = globals != nullptr ? globals->GetExecuteWhenShiftHit() : nullptr;
    const KeyHook option = globals != nullptr ? globals->GetExecuteWhenOptionHit() : nullptr;
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(ZoomExit);
    AddScaleQB();
    VIEW_SetActiveView(3);
    // Set before ZoomOptions is hooked, so that a key press flips this run's direction and not one
    // left from the last run. Any kind but 1 zooms out.
    gZoomOpt = kind == 1 ? 0 : 1;
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(ZoomOptions);
    // An Option press held from before has chosen this zoom's direction
    // already; only a new press switches it.
    gLastZoomID = optionHeld()
                      ? globals->keyState[GlobalClass::optionKeyState]
                      : -1;
    info(gZoomOpt == 0 ? kZoomInPrompt : kZoomOutPrompt);
    EVT_SetCursor(1, gZoomOpt == 0 ? 64 : 65, 0);
    for (;;) {
        short l = 0, t = 0, r = 0, b = 0, isPoint = 0;
        const bool got = EVT_GetArea(&l, &t, &r, &b, 1, &isPoint);
        // ZoomExit's 123 is used up here; any other value stays set for the caller to act on.
        if (NewOption != 0) {
            if (NewOption == 123) NewOption = 0;
            break;
        }
        if (got && curview != nullptr) {
            // The direction is read only now, since Option may have flipped it while the area was
            // being drawn.
            VIEWUIO_PageZoomRect(*curview, gZoomOpt == 0, l, t, r, b, isPoint != 0);
            repaint(staticMode());
        }
        // With Shift up, one area is enough and the loop ends without ZoomExit.
        if (!shiftHeld()) break;
    }
    QBAR_Activate(nullptr, 0);
    clearPrompt();
    EVT_SetCursor(1, 38, 0);
    if (globals != nullptr) {
        globals->SetExecuteWhenOptionHit(option);
        globals->SetExecuteWhenShiftHit(shift);
    }
    VIEW_SetActiveView(4);
}

// --- The view scale -----------------------------------------------------------------

void AddScaleQB()
{
    char labels[1][255] = {};
    // A label that is too long is cut to 254 characters and still ends in a null.
    std::snprintf(labels[0], sizeof labels[0], "%s", text(kScaleLabel).c_str());
    const double value = curview != nullptr ? curview->GetScale() / 100 : 1.0;
    const unsigned char types[1] = {0};
    QBAR_Load(1, labels, &value, types);
    QBAR_Activate(QBModifyViewScale, 1);
}

void QBModifyViewScale(char (*texts)[255], unsigned char const*, unsigned char, short)
{
    // Only the start of the text has to be a number, so "2x" counts as 2. Text without a number,
    // 0, infinity and NaN all reload the field with the current scale and leave the view alone.
    double value = 0;
    // A scale must be a positive number: a negative one would mirror the view.
    if (texts == nullptr || std::sscanf(texts[0], "%lf", &value) != 1 || !std::isfinite(value) || value < 1e-6 ||
        curview == nullptr) {
        AddScaleQB();
        return;
    }
    curview->Scale(4, value);
}

// --- The dynamic view and the automatic spin ------------------------------------------

ViewClass* VIEW_GetDynamicView()
{
    ViewClass* from = curDrawView != nullptr ? curDrawView : curview;
    if (from == nullptr) return nullptr;
    // Copied before VIEW_SetCurview changes which view is current; the values are needed after
    // that.
    const Pt3D eye = from->data.eyePt, ref = from->data.refPt, up = from->data.upPt;
    const Pt3D lo = from->data.viewMin, hi = from->data.viewMax;
    const short left = from->data.sMinX, top = from->data.sMinY, right = from->data.sMaxX, bottom = from->data.sMaxY;
    const std::string name = text(kDynamicViewName);
    if (VIEW_SetCurview(2, -1, name.c_str()) != 0 && curview != nullptr) {
        // When the dynamic view is itself the source, it already has this direction.
        if (curview != from) curview->MakeView(eye, ref, up);
    } else {
        // If no view can be added, the caller gets the followed view itself to work on.
        if (VIEW_AddNewView(eye, ref, up, VIEW_KindUser, name.c_str()) == nullptr) return from;
        VIEW_UpdateMenu();
    }
    if (curview == nullptr) return nullptr;
    // The dynamic view shows in the same window as the view it follows.
    curview->SetWinLimits(left, top, right, bottom);
    curview->SetViewLimits(lo.x, lo.y, 0, hi.x, hi.y, 0, 0);
    if (VIEW_Upcalls().updateWindowPtrs != nullptr) VIEW_Upcalls().updateWindowPtrs();
    return curview;
}

void VIEW_AutoSpin()
{
    NewOption = 0;
    if (RenderOptions != nullptr) RenderOptions->dynamicMode = 3;
    ViewClass* view = VIEW_GetDynamicView();
    // Otherwise the click that started the spin could also stop it.
    input_internal::waitButtonUp();
    while (view != nullptr && NewOption == 0) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
        EVT_GetMouse(&x, &y, &key, &button, 2, &window);
        if (button != 0 || NewOption != 0) break;
        // Only passes that saw an idle event turn the view, so these set the pace of the spin.
        if (globals == nullptr || globals->idleEventSeen == 0) continue;
        // If another view has become current, the dynamic view is fetched again and the spin goes
        // on from there.
        if (curview != view) view = VIEW_GetDynamicView();
        if (view == nullptr) break;
        Pt3D centre, lo, hi;
        // Asked for at each step, so the axis follows the centre if the extents change during the
        // spin.
        ENTLIST_GetCenterExtents(2, &centre, &lo, &hi);
        Matrix4 turn;
        MAT_RotateArbAxis(centre, Pt3D(0, 0, 1), -5.0, &turn);
        Pt3D eye = view->data.eyePt * turn, ref = view->data.refPt * turn, up = view->data.upPt;
        // The eye and reference are points and take the whole matrix, including the shift from a
        // centre away from the origin. The up value is a direction, so it goes through the routine
        // for normals.
        MAT_MultNormals(1, &up, turn);
        view->MakeView(eye, ref, up);
        repaint(dynamicMode());
    }
}
