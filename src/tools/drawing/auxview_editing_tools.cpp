// Editing drawing views in place: the clicks that activate, switch and
// leave views, the frame's border cursors and drags, the projected copy of a
// standard view, the pick of a view for a tool, the view's context menu and
// its commands, and pasting the clipboard into the view being edited.
#include "tools/drawing/auxview_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "annotation/picture.h"
#include "commands/menu.h"
#include "commands/prompt.h"
#include "display/render_options.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_properties_dialog.h"
#include "document/undo.h"
#include "drawing/auxview.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/event_pump.h"
#include "platform/windows.h"
#include "tools/drawing/auxview_props_dialog.h"
#include "tools/drawing/change_view_dialog.h"
#include "tools/entities/plane_commands.h"
#include "ui/message_box.h"

namespace {

constexpr unsigned kMenuId = 33;
// Item n of the context menu reads string 3405 + n - 1, so items 1 to 8 use 3405 to 3412 in
// unbroken order. GetAuxViewPopItem counts through them.
constexpr unsigned kFirstMenuText = 3405;
constexpr unsigned kPropsUndo = 3391, kDeleteUndo = 3393, kAlignPrompt = 3395, kAlignUndo = 3396,
                   kCenterUndo = 3397, kChangeViewTitle = 3398, kShrinkUndo = 3399, kZoomUndo = 3400,
                   kExplodeUndo = 3401, kCopyUndo = 3415, kMoveUndo = 3416, kWrongViewNote = 4566,
                   kWrongViewTitle = 4567;
// Shown instead of the border cursor while the Option key and a button are both down, the gesture
// that copies a view.
constexpr unsigned char kCopyCursor = 20;
// The border cursors by border code 1 to 12.
constexpr unsigned char kBorderCursors[13] = {0, 117, 120, 117, 120, 118, 119, 118, 119, 115, 116, 115, 116};
// The least cosine between two unit directions that count as parallel: 0.99999 allows about a
// quarter of a degree.
constexpr double kFacing = 0.99999;
// The menu tab's size in window units, measured from the frame corner with the smallest x and y.
constexpr short kMenuTabWidth = 20, kMenuTabHeight = 10;
// The same mode has two numbers: a view stores 7 and the properties dialog shows 36.
// AUXVIEW_PropsFromView and AUXVIEW_PropsToView translate between them.
constexpr int32_t kPrecise = 7, kPreciseShown = 36;

std::string text(unsigned n) { return ISTR_Text(n); }

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The absolute value lets a view seen from behind count as facing too. Without a current drawing
// view nothing faces.
bool faces(const AuxViewClass* v)
{
    return curDrawView != nullptr && std::fabs(dot(v->sheetNormal, curDrawView->data.viewNorm)) > kFacing;
}

bool optionDown() { return globals != nullptr && globals->keyState[GlobalClass::optionKeyState] > 0; }

short currentWindow() { return globals != nullptr ? globals->curWindowId : -1; }

// Callers regenerate a view in one of these render modes when its frame has changed; for other
// modes the repaint is enough.
bool isPhoto(short mode) { return mode == 17 || mode == 18 || mode == 19; }

bool isShaded(int32_t mode) { return mode >= 2 && mode <= 6; }

void initCursor(short mode)
{
    if (SmartCursor != nullptr) SmartCursor->InitCursor(mode);
}

// One undo command holding the view's whole record, closed before the
// change it stands for.
void recordWholeView(AuxViewClass* view, unsigned name)
{
    // When the command cannot be opened nothing is recorded and no list is closed, but the caller
    // still makes its change.
    if (undo == nullptr || undo->InitList(text(name).c_str(), 1) != 1) return;
    view->Undo(UNDO_MISC_DATA, 0);
    undo->CloseList();
}

// The result must be handed to closeCommand, which closes the list only if this call really opened
// it.
bool openCommand(unsigned name) { return undo != nullptr && undo->InitList(text(name).c_str(), 1) == 1; }

void closeCommand(bool open)
{
    if (open) undo->CloseList();
}

// The edges count as inside here, whereas strictlyInside leaves them out. A view without its own
// view data contains no point.
bool insideLimits(const AuxViewClass* v, short x, short y)
{
    if (v == nullptr || v->view == nullptr) return false;
    const ViewData& d = v->view->data;
    return x >= d.sMinX && x <= d.sMaxX && y >= d.sMinY && y <= d.sMaxY;
}

bool strictlyInside(const AuxViewClass* v, short x, short y)
{
    if (v == nullptr || v->view == nullptr) return false;
    const ViewData& d = v->view->data;
    return x > d.sMinX && x < d.sMaxX && y > d.sMinY && y < d.sMaxY;
}

void leaveView(AuxViewClass* v)
{
    if (v != nullptr) v->active = 0;
    VIEW_SetActiveView(2);
    AUXVIEW_SetActive(nullptr);
    initCursor(2);
}

// A point held to the axis of the larger movement from (sx, sy); equal
// movements count as vertical.
void holdToAxis(short sx, short sy, short* x, short* y)
{
    // From (100, 100), a point at (130, 110) becomes (130, 100), since 10 is less than 30. A point
    // at (110, 110) is a tie and becomes (100, 110).
    if (std::abs(*y - sy) < std::abs(*x - sx))
        *y = sy;
    else
        *x = sx;
}

// The model images of the own view's unit axes.
void viewAxes(const ViewClass& v, Pt3D* X, Pt3D* Y)
{
    // The image of the origin is subtracted from the images of the two unit points, so the view's
    // position drops out and only directions remain. They are not normalized.
    Pt3D o, x, y;
    v.ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    v.ViewToMod(1, 0, 0, &x.x, &x.y, &x.z);
    v.ViewToMod(0, 1, 0, &y.x, &y.y, &y.z);
    *X = x - o;
    *Y = y - o;
}

}  // namespace

void AUXVIEW_RefreshWindow()
{
    if (globals != nullptr && globals->curWindowId >= 0) SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
    if (curDrawView != nullptr)
        curDrawView->Repaint(RenderOptions != nullptr ? RenderOptions->drawMode : 1, 1, 1, nullptr);
}

// ---- Border hover ----

void SetAuxCursor(short code, short button)
{
    // Any other code, 0 for "not on the border" included, leaves the cursor as it is; the test
    // also keeps the index within the table.
    if (code < 1 || code > 12) return;
    const unsigned char cursor = optionDown() && button != 0 ? kCopyCursor : kBorderCursors[code];
    EVT_SetCursor(1, cursor, currentWindow());
}

// Runs its own event loop while the pointer stays on the active view's border. It ends when the
// primary button goes down, the pointer leaves the border or another command is chosen. The last
// button state and border code go back through the references, and a code of 0 means the pointer
// is off the border.
void CheckCursorShape(short& button, short x, short y, short* code)
{
    *code = 0;
    AuxViewClass* view = ENT_State().activeAuxView;
    if (view == nullptr) return;
    *code = view->OnBorder(x, y);
    if (*code == 0) return;
    const unsigned char saveCursor = globals != nullptr ? static_cast<unsigned char>(globals->cursorId) : 0;
    SetAuxCursor(*code, button);
    while (true) {
        // This exit skips the restoring of the cursor below, so the border cursor stays on for the
        // drag that the press may start.
        if (button == kPrimaryButton) return;
        if (NewOption != 0) break;
        char key = 0;
        short window = -1;
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
        const short now = view->OnBorder(x, y);
        if (now == 0) {
            *code = 0;
            break;
        }
        // With no button down the cursor is set only when the border code changes. With a button
        // down it is set on each pass, because the Option key may have switched it to the copy
        // cursor.
        if (now != *code || button != 0) SetAuxCursor(now, button);
        *code = now;
    }
    EVT_SetCursor(1, saveCursor, currentWindow());
}

// ---- Dragging the frame ----

bool AUXVIEW_DragFrame(AuxViewClass* view, short x, short y, short code)
{
    // The record has to come before the loop, because MoveOrResize changes the view itself at each
    // step of the drag.
    recordWholeView(view, kMoveUndo);
    short px = x, py = y;
    bool moved = false;
    while (NewOption == 0) {
        short nx = px, ny = py, button = 0, window = -1;
        char key = 0;
        SYS_GetEvent(&nx, &ny, &key, &button, &window, 0);
        if (window == currentWindow() && (nx != px || ny != py)) {
            // The outline left by the previous step is drawn a second time before the view moves,
            // and the last one again after the loop, so each drawing is paired with another. The
            // first step has no outline to pair.
            if (moved) AUXVIEW_DrawFrame(view, 2, 0, 0);
            MoveOrResize(view, px, py, nx, ny, code);
            AUXVIEW_UpdateWindowFrame(view);
            AUXVIEW_DrawFrame(view, 2, 0, 0);
            px = nx, py = ny;
            moved = true;
        }
        // Tested after the move, so that the position reported together with the release still
        // counts.
        if (button != kPrimaryButton) break;
    }
    if (moved) {
        AUXVIEW_DrawFrame(view, 2, 0, 0);
        if (isPhoto(view->renderMode)) view->Regen();
        // Done once at the end rather than at each step; while the drag lasts only the outline
        // follows the pointer.
        view->RegenPosition();
        AUXVIEW_RefreshWindow();
    }
    // False means that the button was pressed and released without movement. AUXVIEW_Activate then
    // goes on and treats the press as an ordinary click.
    return moved;
}

// Copies the view, shifts the copy along one axis, and turns it a quarter so that it shows the
// side lying in the direction of the drag. The copy is in the drawing, active and recorded for
// undo before it is turned. Null comes back when there is no view, no entity list or no copy.
AuxViewClass* AUXVIEW_ProjectedCopy(AuxViewClass* view, short sx, short sy, short ex, short ey)
{
    if (view == nullptr || view->view == nullptr || thelist == nullptr) return nullptr;
    AuxViewClass* copy = view->Copy(Matrix4(), 0);
    if (copy == nullptr) return nullptr;
    holdToAxis(sx, sy, &ex, &ey);
    AUXVIEW_UpdateWindowFrame(copy);
    // Code 13 is none of the twelve border codes. The shift it gives to the frame's corner is what
    // the turn further down is worked out from.
    MoveOrResize(copy, sx, sy, ex, ey, 13);
    ChangeActivation(copy);
    thelist->Insert(copy);
    copy->RegenPosition();
    AUXVIEW_UpdateWindowFrame(copy);
    if (openCommand(kCopyUndo)) {
        // The copy is already in the list when this record is made, so that undoing the command
        // takes it out again.
        copy->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    // The turn follows the direction the copy was dragged in.
    const double dx = copy->view->data.sMinX - view->view->data.sMinX;
    // Window y grows downward, so dy is negated below to get an angle that runs counterclockwise.
    // A copy placed 200 to the right gives 0 degrees; one placed 150 higher has dy = -150, hence
    // the direction (0, 150) and 90 degrees.
    const double dy = copy->view->data.sMinY - view->view->data.sMinY;
    double theta = V3_3PtAngle(Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(dx, -dy, 0), Pt3D(0, 0, 1));
    // Brings a negative angle into the range that the sectors below are written for: -90 becomes
    // 270.
    if (theta < 0) theta += 360;
    Pt3D X, Y;
    viewAxes(*view->view, &X, &Y);
    Pt3D axis;
    double degrees = 0;
    // Sideways drags turn about the view's Y axis and vertical ones about its X axis. As the drag
    // was held to an axis, the angle should lie near 0, 90, 180 or 270; the sectors leave room for
    // rounding. An angle in no sector keeps degrees at 0, and the copy then has the orientation of
    // its source.
    if ((theta >= 0 && theta <= 30) || (theta >= 330 && theta <= 380)) axis = Y, degrees = 90;
    else if (theta >= 150 && theta <= 210) axis = Y, degrees = -90;
    else if (theta >= 60 && theta <= 120) axis = X, degrees = -90;
    else if (theta >= 240 && theta <= 310) axis = X, degrees = 90;
    if (degrees != 0) {
        Matrix4 turn;
        MAT_RotateArbAxis(Pt3D(0, 0, 0), axis, degrees, &turn);
        Pt3D axes[2] = {X, Y};
        MAT_MultNormals(2, axes, turn);
        // The cross product of the turned axes is the new viewing direction. With X = (1, 0, 0), Y
        // = (0, 1, 0) and a drag to the right, a right-handed turn of 90 degrees about Y takes X
        // to (0, 0, -1). The product is then (1, 0, 0), so the eye goes to (500, 0, 0) with Y
        // still up.
        const Pt3D n = axes[0] ^ axes[1];
        copy->view->MakeView(Pt3D(500 * n.x, 500 * n.y, 500 * n.z), Pt3D(0, 0, 0), axes[1]);
        // The flag is 0 just for this regeneration, as in DoChangeView when a new direction is
        // defined; here it ends at 1 whatever the source had.
        copy->stateFlag = 0;
        copy->Regen();
        copy->stateFlag = 1;
    }
    // The turned content has other extents than before, so it is centered in the frame first and
    // then lined up with the source view.
    copy->CenterObjects(0);
    copy->Align(view);
    AUXVIEW_RefreshWindow();
    return copy;
}

namespace {

// The Option-drag of a view's border: a standard view gives a projected
// copy; any other kind consumes the click and changes nothing.
void optionDrag(AuxViewClass* view, short x, short y)
{
    if (view->m_flags.subType != AUXVIEW_Standard) {
        // Waits for the release so that the button still held down is not read as a new press.
        input_internal::waitButtonUp();
        return;
    }
    short ex = x, ey = y;
    while (NewOption == 0) {
        short nx = ex, ny = ey, button = 0, window = -1;
        char key = 0;
        SYS_GetEvent(&nx, &ny, &key, &button, &window, 0);
        // Positions reported for another window are ignored, so a release outside leaves the end
        // at the last point inside.
        if (window == currentWindow()) ex = nx, ey = ny;
        if (button != kPrimaryButton) break;
    }
    // Choosing another command during the drag abandons the copy before anything has been created.
    if (NewOption != 0) return;
    AUXVIEW_ProjectedCopy(view, x, y, ex, ey);
}

}  // namespace

// ---- Clicks ----

short AUXVIEW_Activate(short x, short y, short window, short button)
{
    // Returns 1 when the click was used up here, by the menu, a drag, a selection or a change of
    // view, and 0 when the caller may still use it. It is also called for mere pointer movement,
    // which gets no further than the border cursor and the test of the button.
    EntInterfaceState& st = ENT_State();
    if (globals == nullptr || globals->auxViewActivationEnabled == 0) {
        AUXVIEW_SetActive(nullptr);
        return 0;
    }
    AuxViewClass* active = st.activeAuxView;
    // An active view lying in a plane that the sheet no longer shows face on cannot be edited, so
    // it is left before its border or menu is tested.
    if (active != nullptr && !faces(active)) {
        leaveView(active);
        return 0;
    }
    if (window != globals->curWindowId) return 0;
    short code = 0;
    CheckCursorShape(button, x, y, &code);
    // Tested after the hover loop, which handles events of its own, so that a view flagged as
    // deleted gets neither the menu nor a drag.
    if (active != nullptr && active->m_flags.deleted != 0) {
        AUXVIEW_SetActive(nullptr);
        return 0;
    }
    if (active != nullptr && button == kPrimaryButton) {
        // The tab sits in a corner of the frame and overlaps the border there, so the menu has to
        // be tried before the drag.
        if (AUXVIEW_CheckAuxViewPopUp(active, x, y) != 0) return 1;
        if (code != 0) {
            if (optionDown()) {
                optionDrag(active, x, y);
                return 1;
            }
            if (AUXVIEW_DragFrame(active, x, y, code)) return 1;
        }
    }
    if (active != nullptr && curview != nullptr && curview->data.inDrawingView == 0) VIEW_SetActiveView(1);
    if (button != kPrimaryButton) return 0;
    SYS_2DWinClip(window, -1, -1, -1, -1);
    AuxViewClass* hit = nullptr;
    // With the sheet seen exactly along z, a click within the active view's window limits belongs
    // to that view without a search. Otherwise the views are searched, unless the selection mask
    // excludes drawing views.
    const bool alongZ = curDrawView != nullptr && std::fabs(curDrawView->data.viewNorm.z) == 1.0;
    if (active != nullptr && alongZ && insideLimits(active, x, y))
        hit = active;
    else if (gSelect == nullptr || gSelect->defaults.typeMask[ENT_DRAWING_VIEW] != 0)
        hit = SearchAllViews(x, y);
    // Nothing changes when no view is involved or the click falls in the view already active.
    // Returning 0 lets the caller use such a click as a pick inside the view.
    if ((active == nullptr && hit == nullptr) || (hit != nullptr && hit == active)) return 0;
    // A click on the frame of a view that is not entered, or on the name and
    // scale under its content, selects the view itself: the Edit Object
    // dialog and the other commands of objects then take it. A click inside
    // enters the view.
    if (active == nullptr && hit != nullptr && (hit->OnBorder(x, y) != 0 || hit->OnLabel(x, y))) {
        if (gSelect != nullptr) {
            ENTSEL_NotifySelect(1);
            const bool adding = globals->keyState[GlobalClass::shiftKeyState] > 0;
            // With Shift down the existing selection is kept and the view is added to it.
            if (!adding) gSelect->DeSelect(1);
            const long before = gSelect->Count();
            gSelect->SelectOne(hit, 0, 1, 1);
            // The last record belongs to this view only if the count grew. Without the test, a
            // refused selection would change the pick kind of some other object.
            if (gSelect->Count() > before) gSelect->Record(gSelect->Count() - 1).kind = PICK_KIND_EXTENTS;
            ENTSEL_NotifySelect(2);
        }
        return 1;
    }
    if (gSelect != nullptr) gSelect->DeSelect(1);
    // The press must be over before the active view changes, or the same press could be read again
    // in the new view.
    input_internal::waitButtonUp();
    SYS_2DWinClip(window, -1, -1, -1, -1);
    if (active != nullptr) {
        active->DrawTriad(0);
        active->Activate(0);
    }
    if (hit != nullptr) {
        // A view that is not seen face on is not entered, though the click is still used up and
        // the view active before has been deactivated.
        if (faces(hit)) {
            AUXVIEW_UpdateWindowFrame(hit);
            hit->Activate(1);
            VIEW_SetActiveView(1);
            hit->DrawTriad(1);
            // The window extents of the content follow the view now current;
            // they are recomputed before the next tool or pick asks for
            // them, so that a click does not walk the view's content.
            ENTLIST_AssignObjectUpdate(1);
        }
    } else {
        VIEW_SetActiveView(2);
        AUXVIEW_SetActive(nullptr);
        initCursor(2);
    }
    CPUIO_UpdateMenu(nullptr);
    return 1;
}

// ---- Picking a view for a tool ----

bool AUXVIEW_PickAccepts(long mode, unsigned char kind)
{
    // Modes 2 and 7 take standard views only, mode 4 auxiliary ones as well, and any other mode
    // takes every kind.
    if (mode == 4) return kind == AUXVIEW_Standard || kind == AUXVIEW_Auxiliary;
    if (mode == 2 || mode == 7) return kind == AUXVIEW_Standard;
    return true;
}

// Gives back a view for a tool, or null when another command is chosen first. With a mode other
// than 0, a suitable view that is already active is returned at once without a prompt. Mode 0
// always waits for a click, even when a view is active.
AuxViewClass* AUXView_PickAV(const char* prompt, long mode)
{
    EntInterfaceState& st = ENT_State();
    if (AuxViewClass* a = st.activeAuxView) {
        if (a->m_flags.deleted != 0) {
            AUXVIEW_SetActive(nullptr);
        } else if (mode != 0) {
            if (AUXVIEW_PickAccepts(mode, a->m_flags.subType)) return a;
            a->Activate(0);
            AUXVIEW_SetActive(nullptr);
            VIEW_SetActiveView(2);
        }
    }
    PROMPT_Message(kPromptInformation, 0, prompt != nullptr ? prompt : "");
    // The press that started the tool may still be down; it must not count as the pick.
    input_internal::waitButtonUp();
    while (NewOption == 0) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
        EVT_GetMouse(&x, &y, &key, &button, 0, &window);
        if (NewOption != 0) break;
        if (button != kPrimaryButton) continue;
        // The pick goes through the ordinary activation, so the picked view is also the active one
        // afterwards. DoAlign relies on this when it reads the active view.
        AUXVIEW_Activate(x, y, window, button);
        AuxViewClass* v = st.activeAuxView;
        // A click on empty sheet, or one that only selected a view by its frame, activates
        // nothing, and the loop waits for the next.
        if (v == nullptr) continue;
        if (v->m_flags.deleted != 0) {
            AUXVIEW_SetActive(nullptr);
            continue;
        }
        if (AUXVIEW_PickAccepts(mode, v->m_flags.subType)) {
            PROMPT_Message(kPromptRestore, 0, nullptr);
            return v;
        }
        // A view of the wrong kind is reported and the loop goes on; only a new command ends it
        // without a view.
        SYS_AlertDialog(1, text(kWrongViewNote).c_str(), text(kWrongViewTitle).c_str());
    }
    PROMPT_Message(kPromptRestore, 0, nullptr);
    return nullptr;
}

// ---- The context menu ----

bool AUXVIEW_OnMenuTab(const AuxViewClass* view, short x, short y)
{
    if (view == nullptr || view->view == nullptr) return false;
    const ViewData& d = view->view->data;
    // For a frame whose corner is at (200, 80) the tab covers x from 200 to 220 and y from 80 to
    // 90, edges included.
    return x >= d.sMinX && x <= d.sMinX + kMenuTabWidth && y >= d.sMinY && y <= d.sMinY + kMenuTabHeight;
}

short GetAuxViewPopItem(AuxViewClass*, short x, short y)
{
    qozPopupMenu menu(kMenuId);
    for (unsigned item = 1; item <= 8; ++item) menu.AddItem(item, text(kFirstMenuText + item - 1).c_str());
    const int chosen = menu.Manage(currentWindow(), x, y, 1, nullptr);
    // Only the low byte is kept as the item number; the caller takes 0 to mean that nothing was
    // chosen.
    return static_cast<short>(chosen & 0xFF);
}

short AUXVIEW_CheckAuxViewPopUp(AuxViewClass* view, short x, short y)
{
    if (view == nullptr) return 0;
    short gx = x, gy = y;
    // An x below -1 marks a point in screen coordinates with its x negated: (-640, 300) stands for
    // the screen point (640, 300). It is converted to window coordinates for the test alone, since
    // the menu opens in screen coordinates. Such a point may lie anywhere inside the frame, while
    // a plain window point has to be on the tab.
    if (x < -1) {
        short wx = static_cast<short>(-x), wy = y;
        SYS_GlobalToLocal(currentWindow(), &wx, &wy);
        if (!strictlyInside(view, wx, wy)) return 0;
        gx = static_cast<short>(-x);
    } else {
        if (!AUXVIEW_OnMenuTab(view, x, y)) return 0;
        SYS_LocalToGlobal(currentWindow(), &gx, &gy);
    }
    const short item = GetAuxViewPopItem(view, gx, gy);
    if (item > 0) AUXVIEW_RunMenuCommand(view, item);
    // The window extents are refreshed and 1 is returned even when the menu was closed without a
    // choice, because the click was still spent on the menu.
    ENTLIST_AssignObjectUpdate(1);
    ENTLIST_UpdateWindowExtents(1);
    return 1;
}

void AUXVIEW_RunMenuCommand(AuxViewClass* view, short item)
{
    if (view == nullptr) return;
    // These numbers follow the order of the strings from kFirstMenuText, so a command moved here
    // needs its string moved too.
    switch (item) {
    case 1: DoViewProperties(view); break;
    case 2: DoDeleteView(view); break;
    case 3: DoAlign(view); break;
    case 4: DoCenterView(view); break;
    case 5: DoChangeView(view); break;
    case 6: DoShrinkView(view); break;
    case 7: DoExplodeView(view); break;
    case 8: DoZoomView(view); break;
    default: break;
    }
}

// ---- The menu's commands ----

void DoDeleteView(AuxViewClass* view)
{
    const bool open = openCommand(kDeleteUndo);
    // The view is deactivated before it is flagged. Its own flag and the pending deletion of its
    // children go into the same undo command, so one undo covers both.
    view->Activate(0);
    view->Undo(UNDO_FLAG, 1);
    LINK_SetChildDeletePending(view, 1, 0);
    closeCommand(open);
    AUXVIEW_RefreshWindow();
    // curview is set to the sheet's view so that later work does not go through the view just
    // deleted.
    curview = curDrawView;
    AUXVIEW_SetActive(nullptr);
}

void DoCenterView(AuxViewClass* view)
{
    recordWholeView(view, kCenterUndo);
    view->CenterObjects(0);
    // In shade modes 17 and 19 the picture has an offset of its own, which is cleared so that it
    // does not stay displaced from the centered content. Mode 18 keeps its offset.
    if ((view->shadeMode == 17 || view->shadeMode == 19) && view->image != nullptr)
        view->image->overlayX = view->image->overlayY = 0;
    AUXVIEW_RefreshWindow();
}

void DoShrinkView(AuxViewClass* view)
{
    recordWholeView(view, kShrinkUndo);
    view->ShrinkView();
    // The frame has just changed, so the extents are computed again before anything is drawn or
    // regenerated.
    view->CalcExtents(17);
    if (isPhoto(view->renderMode)) view->Regen();
    AUXVIEW_RefreshWindow();
}

void DoZoomView(AuxViewClass* view)
{
    recordWholeView(view, kZoomUndo);
    view->ZoomExtents(0.85);
    view->CalcExtents(17);
    AUXVIEW_RefreshWindow();
}

void DoAlign(AuxViewClass* view)
{
    // Mode 0 is needed here: the view whose menu was used may still be active, and any other mode
    // could return it at once instead of asking for a second view.
    if (AUXView_PickAV(text(kAlignPrompt).c_str(), 0) == nullptr || NewOption != 0) return;
    AuxViewClass* other = ENT_State().activeAuxView;
    if (other == nullptr || other == view) return;
    // Recorded only after a different view has been picked, so an abandoned pick leaves no undo
    // command behind.
    recordWholeView(view, kAlignUndo);
    view->Align(other);
    AUXVIEW_UpdateWindowFrame(view);
    if (view->autoShrink != 0) {
        // The setting for drawing the name is carried across ShrinkView, so that aligning a view
        // does not change whether its name shows.
        const short name = view->drawName;
        view->ShrinkView();
        view->drawName = name;
        view->CalcExtents(17);
    }
    AUXVIEW_RefreshWindow();
}

void DoExplodeView(AuxViewClass* view)
{
    if (thelist == nullptr) return;
    const bool open = openCommand(kExplodeUndo);
    AUXVIEW_SetActive(nullptr);
    qozList made;
    view->ExplodeView(&made, 1);
    for (long i = 0; i < made.Count(); ++i) {
        EntData* e = LINK_ListEntity(&made, i);
        if (e == nullptr) continue;
        // The pieces become objects of the sheet: no owning view, and no longer marked as curves
        // of a view.
        e->m_flags.owningViewId = 0;
        e->m_flags.bitFlags &= ~FLAG_DrawingViewCurve;
        // The arguments are the new scale and the old one, as in AUXVIEW_PropsToView. A piece from
        // a view at 0.5 goes from 0.5 to the sheet's 1.0.
        e->ApplyInverseScale(1.0, view->scale);
        if (e->m_flags.type == ENT_DIMENSION) {
            qozList parts;
            // The parts of a dimension have owner ids of their own, so clearing the one on the
            // dimension is not enough.
            GROUP_Expand(e, &parts, 0, nullptr);
            for (long k = 0; k < parts.Count(); ++k)
                if (EntData* p = LINK_ListEntity(&parts, k)) p->m_flags.owningViewId = 0;
        }
        thelist->Insert(e);
        e->Undo(UNDO_REMOVE, 0);
    }
    view->Activate(0);
    VIEW_SetActiveView(2);
    AUXVIEW_SetActive(nullptr);
    // The view's whole content goes with it: its curves, its dimensions
    // and hatches, and the copies linked into it, so that nothing stays
    // owned by a deleted view beside its exploded copies.
    std::vector<EntData*> owned;
    // A child linked in more than one way is kept once, so its flag is saved once. The list is
    // completed before the view or any child is flagged.
    for (short kind : {LINK_AUXVIEW_CHILD, LINK_AUXVIEW_VIEWDEPEND, LINK_AUXVIEW_COPY}) {
        qozList children;
        view->GetChildren(kind, &children);
        for (long i = 0; i < children.Count(); ++i)
            if (EntData* c = LINK_ListEntity(&children, i);
                c != nullptr && std::find(owned.begin(), owned.end(), c) == owned.end())
                owned.push_back(c);
    }
    view->Undo(UNDO_FLAG, 1);
    for (EntData* c : owned) ENTU_SaveWhichFlag(c, 1);
    closeCommand(open);
    if (globals != nullptr) {
        SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
        globals->extentsChanged = 1;
    }
    if (curDrawView != nullptr)
        curDrawView->Repaint(RenderOptions != nullptr ? RenderOptions->drawMode : 1, 1, 1, nullptr);
}

void DoChangeView(AuxViewClass* view)
{
    if (view == nullptr || view->view == nullptr || view->m_flags.subType == AUXVIEW_Auxiliary) return;
    std::string title = text(kChangeViewTitle);
    if (title.empty()) title = "<null>";
    short result = 0;
    {
        qozChangeViewDlgC dialog(title.c_str(), 0, QOZ_DLG_MODAL);
        // The dialog opens on the standard position the view has now.
        dialog.result = static_cast<short>(view->view->m_flags.subType);
        if (dialog.Manage() != 1) return;
        result = dialog.result;
    }
    if (result == qozChangeViewDlgC::kResultCancel || result < qozChangeViewDlgC::kResultNewView) return;
    if (result == qozChangeViewDlgC::kResultNewView) {
        // The definition dialog works directly on the view's own data; 0 means it was not
        // confirmed, and then nothing is rebuilt.
        if (DLG_ViewDefinition(1, view->view) == 0) return;
        ViewData& d = view->view->data;
        // Z is up unless the view looks along z, where it would be parallel to the direction of
        // sight and define no upright. For a normal of (0, 0, -1) the absolute product is 1, so y
        // is up instead.
        const Pt3D up = std::fabs(dot(d.viewNorm, Pt3D(0, 0, 1))) > kFacing ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
        view->view->MakeView(d.eyePt, d.refPt, up);
        const unsigned char state = view->stateFlag;
        view->stateFlag = 0;
        view->Regen();
        if (view->renderMode != 18) view->CenterObjects(0);
        view->stateFlag = state;
        AUXVIEW_RefreshWindow();
        return;
    }
    // The caller's view is the one edited while its menu runs.
    AuxViewClass* saved = ENT_State().activeAuxView;
    AUXVIEW_SetActive(view);
    // This call is given no view and works on the active one, which is why the view is made active
    // around it and the former one put back.
    AUXVIEW_TurnToListPosition(result, false);
    AUXVIEW_SetActive(saved);
}

// ---- Properties ----

void AUXVIEW_PropsFromView(AuxViewClass* view, qozAuxPropsDlgC& d)
{
    char name[256] = "";
    view->GetName(name, sizeof name);
    d.SetName(name);
    const unsigned char kind = view->m_flags.subType;
    // The names of section views are not editable, and AUXVIEW_PropsToView writes a name back only
    // when this field is set.
    d.nameEditable = kind == AUXVIEW_Section || kind == AUXVIEW_AlignedSection ? 0 : 1;
    d.scale = view->scale;
    // The two definition points are opposite corners of the frame. They are converted from model
    // coordinates to those of the sheet's view, in which the dialog shows the frame.
    Pt3D c[2] = {view->GetPts(0), view->GetPts(1)};
    if (curDrawView != nullptr) curDrawView->ModToView(2, c);
    d.frameLeft = c[0].x, d.frameRight = c[1].x, d.frameBottom = c[0].y, d.frameTop = c[1].y;
    d.noBorder = view->drawBorder != 0 ? 0 : 1;
    d.showFrame = view->showFrame, d.drawName = view->drawName, d.drawScale = view->drawScale;
    // The view stores the dash length in its own units and the dialog shows it as measured on the
    // sheet: 0.25 at a scale of 0.5 appears as 0.125.
    d.dashSize = view->dashSize * view->scale;
    d.sectionHatch = view->sectionHatch, d.sectionOnly = view->sectionOnly;
    d.isSection = kind == AUXVIEW_Section ? 1 : 0;
    d.projectCurves = view->projectCurves;
    d.frozen = static_cast<short>(view->frozen);
    d.simplifyCurves = static_cast<short>(view->simplifyCurves);
    d.renderMode = view->renderMode == kPrecise ? kPreciseShown : view->renderMode;
    d.lineMode = view->lineMode == kPrecise ? kPreciseShown : view->lineMode;
    d.shadeMode = view->shadeMode;
    // A stored 255 appears as pen style 1, and AUXVIEW_PropsToView turns 1 back into 255.
    for (int i = 0; i < 5; ++i) d.penStyles[i] = view->hlOptions[i] == 255 ? 1 : view->hlOptions[i];
}

void AUXVIEW_PropsToView(AuxViewClass* view, const qozAuxPropsDlgC& d)
{
    const auto stored = [](int32_t mode) { return mode == 35 || mode == 36 ? kPrecise : mode; };
    // Taken from the dialog's own number, because stored() turns both 35 and 36 into 7 and the two
    // can then no longer be told apart.
    if (view->view != nullptr) view->view->data.hiddenLineFlag = d.lineMode == kPreciseShown ? 1 : 0;
    const int32_t renderMode = stored(d.renderMode), lineMode = stored(d.lineMode);
    recordWholeView(view, kPropsUndo);
    view->drawBorder = d.noBorder != 0 ? 0 : 1;
    view->showFrame = d.showFrame != 0, view->drawName = d.drawName != 0, view->drawScale = d.drawScale != 0;
    if (d.nameEditable != 0) view->SetName(d.name);
    // regen says whether the content has to be rebuilt at the end. keepState says whether
    // stateFlag keeps its value during that rebuild; changes of mode or pen style clear it.
    bool regen = false, keepState = true;
    const unsigned char kind = view->m_flags.subType;
    if ((kind == AUXVIEW_Section || kind == AUXVIEW_AlignedSection) && d.sectionHatch != view->sectionHatch) {
        view->sectionHatch = d.sectionHatch;
        regen = true;
        if (d.sectionHatch == 0) {
            qozList depend;
            view->GetChildren(LINK_AUXVIEW_VIEWDEPEND, &depend);
            for (long i = 0; i < depend.Count(); ++i) {
                EntData* child = LINK_ListEntity(&depend, i);
                // Only hatches of subtype 4 are taken away; other objects that depend on the view
                // stay.
                if (child == nullptr || child->m_flags.type != ENT_HATCH || child->m_flags.subType != 4) continue;
                // Recorded, links too, so that an undo gives the view its
                // hatches back.
                LINK_RemoveLinks(child, 1, 0);
                ENTU_SaveWhichFlag(child, 1);
                child->DrawAllWindows(0);
            }
        }
    }
    if (d.sectionOnly != view->sectionOnly) view->sectionOnly = d.sectionOnly, regen = true;
    if (d.projectCurves != view->projectCurves) view->projectCurves = d.projectCurves, regen = true;
    if (d.frozen != static_cast<short>(view->frozen)) view->frozen = d.frozen, regen = false;
    if (renderMode != view->renderMode) {
        // Going from mode 2 to 5 stays among the shaded modes and needs no rebuild for the change
        // of mode; going from 7 to 2 does.
        regen = !(isShaded(renderMode) && isShaded(view->renderMode));
        view->renderMode = static_cast<short>(renderMode);
        keepState = false;
    }
    if (d.shadeMode != view->shadeMode) {
        const auto flat = [](int32_t m) { return m == 2 || m == 3 || m == 5; };
        regen = !(flat(d.shadeMode) && flat(view->shadeMode));
        view->shadeMode = static_cast<short>(d.shadeMode);
        keepState = false;
    }
    if (lineMode != view->lineMode) view->lineMode = static_cast<short>(lineMode), regen = true, keepState = false;
    if (d.simplifyCurves != static_cast<short>(view->simplifyCurves))
        view->simplifyCurves = d.simplifyCurves, regen = true;
    // Reverses the conversion made for the dialog and avoids dividing by a zero scale. If only the
    // scale goes from 0.5 to 1, a shown dash of 0.125 becomes a stored 0.125 instead of 0.25, so
    // its length on the sheet stays the same.
    if (d.scale != 0 && d.dashSize / d.scale != view->dashSize) view->UpdateDashLength(d.dashSize / d.scale);
    // The corners are converted exactly as they were for the dialog, so a frame field left alone
    // gives a difference of zero.
    Pt3D c[2] = {view->GetPts(0), view->GetPts(1)};
    if (curDrawView != nullptr) curDrawView->ModToView(2, c);
    const double dx0 = d.frameLeft - c[0].x, dx1 = d.frameRight - c[1].x, dy0 = d.frameBottom - c[0].y,
                 dy1 = d.frameTop - c[1].y;
    if (dx0 != 0 || dx1 != 0 || dy0 != 0 || dy1 != 0) {
        // A frame set by hand turns automatic shrinking off; otherwise DoAlign would shrink the
        // view again.
        view->autoShrink = 0;
        // The dialog's frame is on the sheet; the view's own frame is in
        // its own view, where a sheet length is a length divided by the
        // scale. Converted so, the contents stay where they are on the
        // sheet whatever the scale.
        const double f = std::fabs(view->scale) > 1e-12 ? 1.0 / view->scale : 1.0;
        // At a scale of 0.5 f is 2, so a right edge moved by 3 on the sheet adds 6 to frameRight.
        // The scale used is still the old one, because Scale runs further down.
        view->frameLeft += dx0 * f, view->frameRight += dx1 * f;
        view->frameTop += dy1 * f, view->frameBottom += dy0 * f;
        if (view->GetNumDefPts() >= 2 && curDrawView != nullptr) {
            Pt3D p0, p1;
            curDrawView->ViewToMod(d.frameLeft, d.frameBottom, 0, &p0.x, &p0.y, &p0.z);
            curDrawView->ViewToMod(d.frameRight, d.frameTop, 0, &p1.x, &p1.y, &p1.z);
            // Only x and y come from the dialog's frame; each corner keeps the z it had.
            view->SetPts(0, Pt3D(p0.x, p0.y, view->GetPts(0).z));
            view->SetPts(1, Pt3D(p1.x, p1.y, view->GetPts(1).z));
        }
        regen = true;
    }
    for (int i = 0; i < 5; ++i) {
        const unsigned char value = d.penStyles[i] == 1 ? 255 : static_cast<unsigned char>(d.penStyles[i]);
        if (value != view->hlOptions[i]) view->hlOptions[i] = value, regen = true, keepState = false;
    }
    if (d.scale != view->scale) {
        // Must run before Scale, since it needs the old scale beside the new one and Scale
        // replaces the value held in the view.
        if (globals != nullptr && globals->curWindowId >= 0)
            ENTU_ApplyInverseScale(view->m_flags.id, d.scale, view->scale);
        view->Scale(d.scale);
        regen = true;
    }
    if (regen) {
        const unsigned char state = view->stateFlag;
        // Only this regeneration sees the 0; the former value is put back right after it.
        if (!keepState) view->stateFlag = 0;
        view->Regen();
        view->stateFlag = state;
    }
    AUXVIEW_UpdateWindowFrame(view);
    AUXVIEW_RefreshWindow();
}

void DoViewProperties(AuxViewClass* view)
{
    qozAuxPropsDlgC dialog(0, QOZ_DLG_MODAL);
    AUXVIEW_PropsFromView(view, dialog);
    if (view->m_flags.subType == AUXVIEW_Detail)
        for (unsigned id : {130u, 132u, 133u, 135u, 134u, 131u, 128u}) dialog.DisableControl(id);
    // Any result but 1 leaves the view untouched, since the dialog edits only its own copies of
    // the values.
    if (dialog.Manage() != 1) return;
    AUXVIEW_PropsToView(view, dialog);
}

// ---- User views ----

short GetUserEyePt(unsigned item, Pt3D* eye, Pt3D* ref, Pt3D* up, char* name)
{
    // Returns 1 when the item names a user view and 0 otherwise, in which case the outputs are not
    // written. Any output pointer may be null.
    if (viewlist == nullptr || item < AUXVIEW_FirstUserViewItem) return 0;
    unsigned n = 0;
    short found = 0;
    viewlist->ForEachData([&](EntData* e) {
        // Only shown, undeleted views of subtype 20 are counted, so an item's number depends on
        // the list's order and shifts when an earlier view is hidden or deleted.
        if (found != 0 || e->m_flags.type != ENT_VIEW || e->m_flags.deleted != 0 || e->m_flags.shown == 0 ||
            e->m_flags.subType != 20)
            return;
        // The first view counted is item 16, the third item 18. A menu of these views has to count
        // them by the same conditions.
        if (++n + 15 != item) return;
        const ViewData& d = static_cast<ViewClass*>(e)->data;
        if (eye != nullptr) *eye = d.eyePt;
        if (ref != nullptr) *ref = d.refPt;
        if (up != nullptr) *up = d.upPt;
        // The buffer must hold 256 characters; a longer name is cut and still terminated.
        if (name != nullptr) std::snprintf(name, 256, "%s", d.name);
        found = 1;
    });
    return found;
}

// ---- Paste into the view being edited ----

void AUXVIEW_DoPasteLink(AuxViewClass* view)
{
    EntListClass* clip = ENT_State().clipboard.get();
    if (view == nullptr || thelist == nullptr || clip == nullptr) return;
    qozList before;
    view->GetAllEntities(&before, 0);
    // Counted before anything is added: the content is centered at the end only if the view was
    // empty, so an existing arrangement is not shifted.
    const long had = before.Count();
    bool changed = false;
    std::vector<EntData*> sources;
    clip->ForEachData([&](EntData* e) { sources.push_back(e); });
    const bool standard = view->m_flags.subType == AUXVIEW_Standard;
    for (EntData* clipped : sources) {
        EntData* m = nullptr;
        // The work word of a clipboard object is read as the id of its original in the drawing.
        // The paste links or copies that original, not the clipboard's object, and passes over one
        // that is deleted or not found.
        const int32_t id = static_cast<int32_t>(clipped->m_workWord);
        thelist->ForEachData([&](EntData* e) {
            if (m == nullptr && e->m_flags.deleted == 0 && e->m_flags.id == id) m = e;
        });
        if (m == nullptr) continue;
        changed = true;
        bool modelBody = m->m_flags.type == ENT_SOLID || m->m_flags.type == ENT_FREEFORM_SURFACE;
        if (m->m_flags.type == ENT_GROUP) {
            qozList members;
            // One solid or freeform surface among the members is enough to have the whole group
            // linked as a model body instead of copied.
            GROUP_Expand(m, &members, 1, nullptr);
            for (long i = 0; i < members.Count() && !modelBody; ++i) {
                const EntData* e = LINK_ListEntity(&members, i);
                modelBody = e != nullptr && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE);
            }
        }
        if (m->m_flags.type == ENT_SOLID) {
            // A solid is linked through its history container, not directly. A view that is not
            // standard takes no solids, and the object is passed over.
            if (standard)
                if (EntData* container = SOLIDU_GetHistoryContainer(m, 1))
                    LINK_AddPCLink(container, view, LINK_AUXVIEW_PARENT, 0, 2);
            continue;
        }
        if (modelBody) {
            if (standard) LINK_AddPCLink(m, view, LINK_AUXVIEW_PARENT, 0, 2);
            continue;
        }
        EntData* copy = m->Copy(Matrix4());
        if (copy == nullptr) continue;
        copy->SetLayerId(view->LayerId());
        // This link ties the copy to the view; DoExplodeView collects children by the same kind
        // when it removes a view's content.
        LINK_AddPCLink(view, copy, LINK_AUXVIEW_COPY, 0, 1);
        thelist->Insert(copy);
        // No view is active while the undo record is made. The owner id is set next, and the
        // target view is then made active again for the following object.
        AUXVIEW_SetActive(nullptr);
        copy->Undo(UNDO_REMOVE, 0);
        copy->m_flags.owningViewId = view->m_flags.id;
        AUXVIEW_SetActive(view);
    }
    AUXVIEW_RefreshWindow();
    // Linked bodies are not copied into the view, so it has to be regenerated to show them. This
    // is skipped when no original was found.
    if (changed) view->Regen();
    AUXVIEW_RefreshWindow();
    if (had == 0) view->CenterObjects(0);
    AUXVIEW_RefreshWindow();
}
