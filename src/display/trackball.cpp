/*
 * Turns the view of the drawing, from a small input window and from calls by other view tools. A
 * press in that window is sorted by place into the view menu strip, a corner button or the ball,
 * and the ball answers either with a free drag or with nine zone buttons that step or spin about
 * an axis. All turning moves the eye, reference point and up vector through MakeView; the model
 * itself stays put. Drags and spins poll for events in loops that end on a mouse button change or
 * once the global NewOption is no longer 0. Of the settings, the step angle alone is kept in the
 * ini file.
 */
#include "display/trackball.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/math/transforms.h"
#include "base/units.h"
#include "display/perspective_dialog.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/fonts.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/windows.h"
#include "base/international_strings.h"
#include "ui/dialog.h"
#include "ui/system_dialogs.h"

// Null until it is set elsewhere; TBALL_DynamicRoll and TBALL_GetModelOrigin test it before use.
qozTrackBall* TrackBall = nullptr;

namespace {

constexpr const char* kSection = "View Rotation Options";
constexpr const char* kAngleKey = "TBRotationAngle";
// The drag mapping uses this centre and radius, while inCircle tests hits with its own figures,
// centred half a pixel lower.
constexpr Point2Struct kBallCentre{50, 52};
constexpr long kBallRadius = 50;

// Mode 1 stands in for both modes while there are no render options.
short dynamicMode() { return RenderOptions != nullptr ? RenderOptions->dynamicMode : 1; }
short staticMode() { return RenderOptions != nullptr ? RenderOptions->staticMode : 1; }

// Falls back to curview when the upcall is not installed or answers null, so the result can still
// be null and callers must test it.
ViewClass* dynamicView()
{
    ViewUpcalls& up = VIEW_Upcalls();
    ViewClass* v = up.dynamicView != nullptr ? up.dynamicView() : nullptr;
    return v != nullptr ? v : curview;
}

// The redraw for each step of a turn. TrackMouseDown follows a finished drag with a static mode
// redraw where one is needed.
void repaintDynamic(ViewClass& view)
{
    if (globals != nullptr) SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
    view.Repaint(dynamicMode(), 1, 1, nullptr);
}

// The direction of an axis code: 1 x, 2 y, 3 to 5 z; null for the others.
Pt3D axisDirection(short axis)
{
    // The zero vector is the mark for an unknown code; RotateAboutAxis tests for it before it
    // builds a rotation.
    switch (axis) {
    case 1: return Pt3D(1, 0, 0);
    case 2: return Pt3D(0, 1, 0);
    case 3:
    case 4:
    case 5: return Pt3D(0, 0, 1);
    default: return Pt3D(0, 0, 0);
    }
}

// The rotation centre of a zone action or a drag: the stored origin, or
// the centre of the drawing's extents.
Pt3D extentsCentre(short code)
{
    // Only the extents centre is measured here; callers choose between it and the stored origin.
    // The corners lo and hi are dropped.
    Pt3D centre, lo, hi;
    ENTLIST_GetCenterExtents(code, &centre, &lo, &hi);
    return centre;
}

// An angle out of range is replaced by the default, not cut to the nearest bound: 400 gives 5,
// while 360 and -360 pass unchanged.
double clampedAngle(double angle) { return angle > 360 || angle < -360 ? 5.0 : angle; }

// The trackball's input window slot, title, pictures and view menu.
constexpr short kTrackballSlot = 12;
constexpr unsigned kTitleText = 607;
constexpr long kBallPicture = 287;
constexpr long kCentreSetPicture = 6309;
constexpr long kCentreClearPicture = 6310;
constexpr long kOptionsPicture = 307;
constexpr long kModePicture = 308;
constexpr unsigned kViewMenuId = 223;
// Normal to the work plane, the standard views, then the user views.
constexpr unsigned kViewMenuTexts[] = {5312, 4013, 566, 565, 4012, 4014, 2139, 567, 568};
constexpr unsigned kNameViewText = 2113;

} // namespace

// Lifts a window point onto a unit sphere facing the user. Window y grows downwards, so it is
// flipped. With centre (50, 52) and radius 50, the point (80, 52) gives x = 0.6, y = 0 and z =
// 0.8. A radius of 0 or less counts as 1.
Pt3D PointOnUnitSphere(Point2Struct p, Point2Struct centre, long radius)
{
    const double r = radius > 0 ? static_cast<double>(radius) : 1.0;
    double x = (p.x - centre.x) / r;
    double y = (centre.y - p.y) / r;
    const double d2 = x * x + y * y;
    if (d2 < 1) return Pt3D(x, y, std::sqrt(1 - d2));
    // Points on or beyond the rim slide to the nearest rim point with z = 0, so a drag may leave
    // the ball. Here d is at least 1, so the division is sound.
    const double d = std::sqrt(d2);
    return Pt3D(x / d, y / d, 0);
}

// The pivot must be in the same space as the turn, which is view space when the result goes to
// TBALL_TurnInView. Points multiply from the left, so the product reads in order: pivot to origin,
// turn, and back.
Matrix4 TBALL_RollMatrix(Point2Struct previous, Point2Struct current, Point2Struct centre, long radius,
                         const Pt3D& pivot)
{
    // The current point is the start and the previous one the end, the reverse of the drag,
    // because the matrix is applied to the eye and not to the model.
    const Pt3D from = PointOnUnitSphere(current, centre, radius);
    const Pt3D to = PointOnUnitSphere(previous, centre, radius);
    Matrix4 toOrigin, back;
    toOrigin.translate(-pivot.x, -pivot.y, -pivot.z);
    back.translate(pivot.x, pivot.y, pivot.z);
    return toOrigin * Matrix4(from, to) * back;
}

// Applies a turn given in view space to a view stored in model space: each point goes to view
// space, is turned, and comes back.
void TBALL_TurnInView(ViewClass& view, const Matrix4& inView)
{
    const Matrix4 toView = view.data.viewMatrix, toModel = view.data.viewInverse;
    const Pt3D eye = view.data.eyePt * toView * inView * toModel;
    const Pt3D ref = view.data.refPt * toView * inView * toModel;
    Pt3D up = view.data.upPt;
    // The up vector is a direction, so it takes the three matrices through MAT_MultNormals rather
    // than the point product used for eye and reference point.
    MAT_MultNormals(1, &up, toView);
    MAT_MultNormals(1, &up, inView);
    MAT_MultNormals(1, &up, toModel);
    view.MakeView(eye, ref, up);
}

// One step about an axis, then a dynamic redraw. A null view means the dynamic view. The pivot is
// in model coordinates for both kinds of space.
void RotateAboutAxis(ViewClass* view, short space, double angle, short axis, Pt3D pivot)
{
    if (view == nullptr) view = dynamicView();
    if (view == nullptr) return;
    const Pt3D dir = axisDirection(axis);
    Matrix4 m;
    if (dir.x == 0 && dir.y == 0 && dir.z == 0) {
        // An unknown axis code rebuilds the view from its own values, so nothing turns, but the
        // redraw below still takes place.
        view->MakeView(view->data.eyePt, view->data.refPt, view->data.upPt);
    } else if (space == TRACKBALL_ROTTYPE_MODEL) {
        // Turning the eye by the negative angle looks the same as turning the model by the
        // positive one.
        MAT_RotateArbAxis(pivot, dir, -angle, &m);
        Pt3D eye = view->data.eyePt * m, ref = view->data.refPt * m, up = view->data.upPt;
        MAT_MultNormals(1, &up, m);
        view->MakeView(eye, ref, up);
    } else {
        // The axis here is one of the screen's axes, so the pivot is first carried into view space
        // to match.
        MAT_RotateArbAxis(pivot * view->data.viewMatrix, dir, angle, &m);
        TBALL_TurnInView(*view, m);
    }
    repaintDynamic(*view);
}

// Blocks until a button press or NewOption. Without the first loop, the press that started the
// spin would end it at once. The dynamic view is asked for again at each step.
void SpinAboutAxis(short space, double angle, short axis, Pt3D pivot)
{
    // The pressed button comes up first; then one step per pass until the
    // user clicks or another tool is chosen.
    while (NewOption == 0) {
        short button = 0;
        SYS_GetEvent(nullptr, nullptr, nullptr, &button, nullptr, 0);
        if (button == 0) break;
    }
    while (NewOption == 0) {
        short x = 0, y = 0, button = 0, window = 0;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
        if (button != 0) break;
        if (globals != nullptr) globals->idleEventSeen = 0;
        RotateAboutAxis(dynamicView(), space, angle, axis, pivot);
    }
}

// --- The trackball object ------------------------------------------------

qozTrackBall::qozTrackBall()
{
    // RecallPreviousView takes views back from this array, which the destructor frees.
    previousViews = new ViewData[8];
    // The angle is read before the window is made, so it is set even when the window cannot be
    // created and the constructor returns early.
    RestoreTrackBallData(stepAngle);
    short id = -1;
    if (WINDOW_Create(100, 400, 200, 520, kTrackballKind, nullptr, &id) == 0 || id < 0) return;
    windowId = id;
    SYS_SetWinName(id, ISTR_Text(kTitleText).c_str());
    if (globals != nullptr) {
        globals->inputWinSysId[kTrackballSlot - 1] = id;
        globals->inputWinShown[kTrackballSlot - 1] = 0;
    }
}

qozTrackBall::~qozTrackBall()
{
    delete[] previousViews;
    previousViews = nullptr;
    previousCount = 0;
    if (windowId >= 0) {
        // The slot is cleared only while it still names this window, so that another window
        // registered there keeps its entry.
        if (globals != nullptr && globals->inputWinSysId[kTrackballSlot - 1] == windowId) {
            globals->inputWinSysId[kTrackballSlot - 1] = -1;
            globals->inputWinShown[kTrackballSlot - 1] = 0;
        }
        WINDOW_Destroy(windowId);
        windowId = -1;
    }
    SaveTrackBallData(stepAngle);
}

// Coordinates are doubled so that the centre (50, 52.5) stays in whole numbers. The limit 9696 is
// then a radius of about 49.2 pixels.
bool qozTrackBall::inCircle(short x, short y)
{
    const long dx = 2L * x - 100, dy = 2L * y - 105;
    return dx * dx + dy * dy < 9696;
}

// Zone 0 is the centre, and 1 to 8 run clockwise from the top: (50, 20) falls in the middle column
// and top row, which is zone 1. The centre zone lies inside the button picture drawn at 35 to 65
// by 37 to 67.
short qozTrackBall::whichZone(short x, short y)
{
    static const short zones[3][3] = {{8, 1, 2}, {7, 0, 3}, {6, 5, 4}};
    const int column = x <= 35 ? 0 : x >= 65 ? 2 : 1;
    const int row = y <= 37 ? 0 : y >= 67 ? 2 : 1;
    return zones[row][column];
}

// With 1 it only marks the window for redrawing, which is what the mode and click handlers use.
// Any other value draws at once, provided the window is shown, and then makes the earlier window
// current again.
void qozTrackBall::Update(short invalidateOnly)
{
    if (windowId < 0) return;
    if (invalidateOnly == 1) {
        SYS_InvalidRect(windowId, 0, 0, 100, 120);
        return;
    }
    if (globals == nullptr || globals->inputWinShown[kTrackballSlot - 1] == 0) return;
    const short previous = SYS_GetCurrentWindow();
    SYS_SetCurrentWindow(windowId, 0);
    SYS_SetWinName(windowId, ISTR_Text(kTitleText).c_str());
    G2D_WinClip(0, 0, 100, 120);
    G2D_pendrawmode(1, 1, 1);
    if (mode == TRACKBALL_MODE_SPHERE) {
        UpdateTBallPict();
    } else {
        G2D_drawpicture(16, 0, 2, 100, 102, pictureId, false);
        drawZoneButtons();
    }
    // The name strip: a popup button with the current drawing view's name.
    const WindowHooks& w = WINDOW_Hooks();
    if (w.drawPopupButton != nullptr) w.drawPopupButton(0, 105, 100, 120, 2);
    const ViewClass* named = curDrawView != nullptr ? curDrawView : curview;
    if (named != nullptr) {
        G2D_setRGBcolor(G2D_GetShadeColor(3));
        SYS_SetFont(gPromptFont, 10, 0);
        G2D_writes(3, 117, named->data.name);
    }
    // The axes come after the ball picture, which would otherwise cover them.
    if (mode == TRACKBALL_MODE_SPHERE) UpdateAxis(1);
    G2D_pendrawmode(1, 1, 1);
    if (previous >= 0 && previous != windowId) SYS_SetCurrentWindow(previous, 0);
}

void qozTrackBall::UpdateTBallPict() { G2D_drawpicture(16, 0, 0, 100, 105, kBallPicture, false); }

void qozTrackBall::drawZoneButtons() const
{
    G2D_drawpicture(16, 35, 37, 65, 67, centreSwitch != 0 ? kCentreSetPicture : kCentreClearPicture, false);
    G2D_drawpicture(16, 2, 2, 16, 16, kOptionsPicture, false);
    G2D_drawpicture(16, 82, 2, 96, 16, kModePicture, false);
}

void qozTrackBall::UpdateAxis(short show)
{
    static const Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    for (short i = 0; i < 3; ++i) {
        // Colours 2, 3 and 4 go to x, y and z; with any other value of show, all three are drawn
        // in colour 1.
        G2D_setcolor(show == 1 ? short(2 + i) : short(1));
        Pt3D pts[2] = {Pt3D(0, 0, 0), axes[i]};
        DrawTrackBallPts(pts, 2);
    }
}

void qozTrackBall::DrawTrackBallPts(Pt3D* pts, short n) const
{
    if (pts == nullptr || n < 2 || curview == nullptr) return;
    for (short i = 0; i < n; ++i) {
        Pt3D p = pts[i];
        // Only the direction part of the view counts, so the axes turn with the view yet stay
        // anchored at (50, 52). A unit x axis lying across the screen ends at (90, 52).
        MAT_MultNormals(1, &p, curview->data.viewMatrix);
        const short x = static_cast<short>(static_cast<int>(p.x * 40) + 50);
        const short y = static_cast<short>(52 - static_cast<int>(p.y * 42));
        if (i == 0) G2D_MoveTo(x, y);
        else G2D_LineTo(x, y);
    }
}

// Item numbers follow the order of texts from 1, so a choice leads straight back to its text. User
// views come after the nine fixed entries.
void qozTrackBall::ViewMenu(short x, short y)
{
    const unsigned menu = SYS_CreatePopupMenu("", kViewMenuId * 256, 0);
    if (menu == 0) return;
    std::vector<std::string> texts;
    for (unsigned entry : kViewMenuTexts) texts.push_back(ISTR_Text(entry));
    if (viewlist != nullptr)
        for (EntListElement* e = viewlist->GetFirst(); e != nullptr; e = e->Next()) {
            const ViewClass* v = IsValidView(e);
            if (v != nullptr && v->m_flags.subType == VIEW_KindUser) texts.emplace_back(v->data.name);
        }
    const ViewClass* named = curDrawView != nullptr ? curDrawView : curview;
    for (size_t i = 0; i < texts.size(); ++i) {
        SYS_AddMenuItem(menu, static_cast<unsigned>(i + 1), texts[i].c_str(), 0, 0);
        if (named != nullptr && texts[i] == named->data.name) SYS_CheckMenuItem(menu, static_cast<unsigned>(i + 1), 1);
    }
    SYS_AddMenuSeparator(menu);
    // The number after the last text is left unused at the separator. With two user views there
    // are 11 texts, and the naming item is 13.
    const unsigned last = static_cast<unsigned>(texts.size() + 2);
    SYS_AddMenuItem(menu, last, ISTR_Text(kNameViewText).c_str(), 0, 0);
    short gx = x, gy = y;
    SYS_LocalToGlobal(windowId, &gx, &gy);
    unsigned menuId = 0;
    const short chosen = SYS_TrackPopupMenu(0, menu, gx, gy, last - 2, &menuId);
    SYS_DestroyPopupMenu(menu, kViewMenuId * 256);
    // The naming item and a cancelled menu both pass an empty text; the last argument tells them
    // apart.
    TBALL_ViewMenuChoice(chosen, chosen >= 1 && size_t(chosen) <= texts.size() ? texts[size_t(chosen) - 1] : "",
                         chosen == short(last));
}

void qozTrackBall::SetMode(short m)
{
    if ((m != TRACKBALL_MODE_SPHERE && m != TRACKBALL_MODE_VCR) || m == mode) return;
    mode = m;
    Update(1);
}

// Despite its name, this swaps the ball for the zone buttons and back; no scale changes.
void qozTrackBall::Zoom()
{
    mode = mode == TRACKBALL_MODE_SPHERE ? TRACKBALL_MODE_VCR : TRACKBALL_MODE_SPHERE;
    Update(1);
}

// The stored origin is written out in either case; the answer says whether it is the chosen
// rotation centre.
bool qozTrackBall::GetModelOrigin(Pt3D* out) const
{
    if (out != nullptr) *out = modelOrigin;
    return originKind == TRACKBALL_ORIGIN_MODEL_PT;
}

// Takes the newest stored view first: the count drops before the read, so a count of 3 reads index
// 2.
void qozTrackBall::RecallPreviousView()
{
    if (previousCount <= 0 || curview == nullptr) return;
    curview->data = previousViews[--previousCount];
    if (globals != nullptr) SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
    curview->Repaint(staticMode(), 1, 1, nullptr);
}

// Kinds 3 and 4 make one step back or forward, 0 and 2 spin the same ways until stopped. Another
// kind returns before the object update.
void qozTrackBall::RotateModel(short kind)
{
    const Pt3D pivot = originKind == TRACKBALL_ORIGIN_EXTENTS_CENTER ? extentsCentre(2) : modelOrigin;
    switch (kind) {
    case 3: RotateAboutAxis(dynamicView(), rotType, -stepAngle, axisCode, pivot); break;
    case 4: RotateAboutAxis(dynamicView(), rotType, stepAngle, axisCode, pivot); break;
    case 0: SpinAboutAxis(rotType, -stepAngle, axisCode, pivot); break;
    case 2: SpinAboutAxis(rotType, stepAngle, axisCode, pivot); break;
    default: return;
    }
    ENTLIST_AssignObjectUpdate(1);
}

// Answers 1 whenever x, y or z is held, even if nothing turned, so the caller skips the free roll.
short qozTrackBall::DoKeyDown(short& lastX, short x, short& lastY, short y)
{
    short axis = 0;
    if (SYS_KeyStillDown('x') != 0) axis = 1;
    else if (SYS_KeyStillDown('y') != 0) axis = 2;
    else if (SYS_KeyStillDown('z') != 0) axis = 3;
    if (axis == 0) return 0;
    const int dx = lastX - x, dy = lastY - y;
    // The last point is left alone here, so slow movement adds up until it passes 4 pixels in one
    // direction.
    if (dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4) return 1;
    const int adx = std::abs(dx), ady = std::abs(dy);
    // The longer direction sets the sign. From (60, 50) to (70, 52), dx is -10 and dy is -2, so
    // the sign is -1 and a 5 degree step turns by -5. An exact diagonal keeps the former sign,
    // which is 0 at the start of a drag.
    if (adx > ady && (keySign == 0 || adx > 4)) keySign = dx < 0 ? -1 : 1;
    else if (ady > adx && (keySign == 0 || ady > 4)) keySign = dy < 0 ? -1 : 1;
    RotateAboutAxis(curview, TRACKBALL_ROTTYPE_MODEL, stepAngle * keySign, axis, modelOrigin);
    lastX = x;
    lastY = y;
    return 1;
}

void qozTrackBall::TrackMouseDown(short x, short y)
{
    ViewClass* view = dynamicView();
    if (view == nullptr) return;
    VIEW_SetCurviewPtr(view);
    ViewUpcalls& up = VIEW_Upcalls();
    if (up.drawWindowName != nullptr) up.drawWindowName();
    Pt3D pivot;
    if (originKind == TRACKBALL_ORIGIN_EXTENTS_CENTER) {
        // The centre is measured without perspective.
        const double persp = view->data.perspDist;
        // The sign is flipped for the measurement only; the true distance must be back before the
        // first repaint.
        if (persp > 0) view->data.perspDist = -persp;
        pivot = extentsCentre(10) * view->data.viewMatrix;
        view->data.perspDist = persp;
    } else {
        // Both branches leave the pivot in view space, as TBALL_RollMatrix needs. The drag turns
        // about this point, so it is taken once, before the loop.
        pivot = modelOrigin * view->data.viewMatrix;
    }
    Update(1);
    short lastX = x, lastY = y;
    keySign = 0;
    while (NewOption == 0) {
        short ex = lastX, ey = lastY, button = 0, window = 0;
        char key = 0;
        SYS_GetEvent(&ex, &ey, &key, &button, &window, 0);
        if (button != 1) break; // the primary button came up
        // A skipped step leaves the last point unchanged, so the next event is measured over the
        // whole distance.
        if (!TBALL_StepCounts(lastX, lastY, ex, ey)) continue;
        if (DoKeyDown(lastX, ex, lastY, ey) != 0) continue;
        const Matrix4 roll = TBALL_RollMatrix({lastX, lastY}, {ex, ey}, kBallCentre, kBallRadius, pivot);
        TBALL_TurnInView(*view, roll);
        repaintDynamic(*view);
        lastX = ex;
        lastY = ey;
    }
    if (RND_NeedsRepaint()) view->Repaint(staticMode(), 1, 1, nullptr);
    ENTLIST_AssignObjectUpdate(1);
    G2D_pendrawmode(1, 1, 1);
}

// The name strip is tested first, then the corners outside the ball: top left opens the options,
// top right swaps the mode.
void qozTrackBall::MouseDown(short x, short y)
{
    if (y >= 106 && y <= 119) {
        ViewMenu(x, y);
        return;
    }
    if (!inCircle(x, y)) {
        if (x <= 15 && y <= 15) DoubleClick(x, y);
        else if (y <= 15 && x >= 85 && x <= 100) Zoom();
        return;
    }
    // The other windows are out of the way while the view spins.
    if (centreSwitch != 0) HideAllWindows(1, 0);
    onBall(x, y);
    // Not tied to the switch, because a press on the centre zone can clear it inside onBall after
    // the windows were hidden.
    HideAllWindows(0, 0);
}

void qozTrackBall::onBall(short x, short y)
{
    if (mode == TRACKBALL_MODE_SPHERE) {
        TrackMouseDown(x, y);
        return;
    }
    // The zone buttons: axis code and kind by zone, the kind while the
    // centre switch is set in the second column.
    static const short axisOf[9] = {0, 1, 5, 2, 4, 1, 5, 2, 4};
    // The first column holds single steps, the second spins. Zone 1 has axis 1 with kinds 4 and 2:
    // a forward step about x, or a forward spin while the switch is set.
    static const short kindOf[9][2] = {{0, 0}, {4, 2}, {3, 0}, {3, 0}, {4, 2}, {3, 0}, {3, 0}, {4, 2}, {4, 2}};
    const short zone = whichZone(x, y);
    const short wasSet = centreSwitch;
    if (zone == 0) {
        centreSwitch = centreSwitch != 0 ? 0 : 1;
        pictureId = 6300;
    } else {
        pictureId = 6300 + zone;
        axisCode = axisOf[zone];
        RotateModel(kindOf[zone][centreSwitch != 0 ? 1 : 0]);
        // While the switch is set, the picture of the pressed zone stays.
        if (centreSwitch == 0) pictureId = 6300;
    }
    Update(1);
    // Clearing the switch sets NewOption, the flag the spin loops test, so a spin still running
    // ends.
    if (zone == 0 && wasSet != 0 && centreSwitch == 0) NewOption = 1;
}

void qozTrackBall::DoubleClick(short x, short y)
{
    // One dialog at a time: a double click while it is up does nothing.
    static bool busy = false;
    if (busy) return;
    // This cannot loop back, since MouseDown calls here only for points outside the circle.
    if (inCircle(x, y)) {
        MouseDown(x, y);
        return;
    }
    if (y < 16 && x >= 85 && x <= 100) {
        Zoom();
        return;
    }
    busy = true;
    qozViewRotationDlgC dialog(rotType, originKind, modelOrigin, stepAngle, static_cast<unsigned>(mode), QOZ_DLG_MODAL);
    // Settings change only on an answer of 1. The origin comes back in the user's units and is
    // converted before it is stored.
    if (dialog.Manage() == 1) {
        rotType = dialog.rotType;
        originKind = dialog.originKind;
        stepAngle = dialog.angle;
        modelOrigin = Pt3D(UNIT_ConvertFrom(dialog.origin.x, -1), UNIT_ConvertFrom(dialog.origin.y, -1),
                           UNIT_ConvertFrom(dialog.origin.z, -1));
    }
    busy = false;
}

// --- Settings and the routines of the other view tools ---------------------

void SaveTrackBallData(IniFile& ini, double angle) { ini.PutDFLOAT(kSection, kAngleKey, angle); }

void RestoreTrackBallData(const IniFile& ini, double& angle)
{
    angle = clampedAngle(ini.GetDFLOAT(kSection, kAngleKey, 5.0));
}

void SaveTrackBallData(double angle)
{
    const std::string path = FILE_BuildIniFile(2, 1);
    if (path.empty()) return;
    IniFile ini(path, true);
    SaveTrackBallData(ini, angle);
}

void RestoreTrackBallData(double& angle)
{
    // Set first, so the caller has a usable angle even when there is no ini path.
    angle = 5.0;
    const std::string path = FILE_BuildIniFile(2, 1);
    if (path.empty()) return;
    const IniFile ini(path, false);
    RestoreTrackBallData(ini, angle);
}

// Kinds 0 and 1 turn about the screen's x axis, 2 and 3 about y; even kinds go backwards. The
// answer is 1 even when nothing turned.
short TBALL_DynamicRoll(short kind)
{
    if (TrackBall == nullptr || kind < 0 || kind > 3) return 1;
    const double step = TrackBall->stepAngle;
    RotateAboutAxis(curview, TRACKBALL_ROTTYPE_SCREEN, (kind % 2 == 0) ? -step : step, kind < 2 ? 1 : 2,
                    TrackBall->modelOrigin);
    return 1;
}

short TBALL_GetModelOrigin(Pt3D* origin)
{
    if (TrackBall == nullptr) return 0;
    return TrackBall->GetModelOrigin(origin) ? 1 : 0;
}

// Stores the current view under a new name. An empty name or one already in use is refused, and
// the user menu is rebuilt only after success.
bool TBALL_NameCurrentView(const char* name)
{
    if (name == nullptr || name[0] == 0 || curview == nullptr || viewlist == nullptr) return false;
    if (VIEW_FindViewName(name) != nullptr) return false;
    // Everything is copied before the new view is added, so that call cannot alter the values
    // being stored.
    const Pt3D eye = curview->data.eyePt, ref = curview->data.refPt, up = curview->data.upPt;
    const Pt3D lo = curview->data.viewMin, hi = curview->data.viewMax;
    ViewClass* named = VIEW_AddNewView(eye, ref, up, VIEW_KindUser, name);
    if (named == nullptr) return false;
    named->SetViewLimits(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, 0);
    VIEW_UpdateUserMenu();
    return true;
}

// Item 0 or less means nothing was chosen. Item 1 is the work plane entry; the rest are found by
// their text, so that text must match a view's name.
void TBALL_ViewMenuChoice(short item, const std::string& text, bool nameItem)
{
    if (item <= 0) return;
    if (nameItem) {
        char name[256] = {};
        if (SYS_DLGGetViewName(name) != 0) TBALL_NameCurrentView(name);
        return;
    }
    if (item == 1) VIEW_NormalToView();
    else if (!text.empty()) VIEW_SetViewByName(text.c_str(), 1);
}
