/*
 * Lets the user turn the current view by dragging on an imaginary ball, or by typing three angles
 * in the quick bar. The tool measures the ball once, then waits for presses and hands each to a
 * drag loop that turns and repaints the view step by step. Both loops watch the global NewOption
 * and stop when another command is chosen. Hooks, snaps and the interactive flag are saved on
 * entry and put back after the loop, so a new exit must still reach that closing part.
 */
#include "tools/views/arcball.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/transforms.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "display/gl_backend.h"
#include "display/entity_facets.h"
#include "display/render_options.h"
#include "display/trackball.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "entities/core/entity_list_ops.h"
#include "input/event_input.h"
#include "input/snap_engine.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "host/events.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "tools/selection/selection_tool.h"
#include "tools/views/view_tools.h"
#include "ui/dialog.h"

namespace {

constexpr unsigned kPrompt = 511;
constexpr unsigned kFieldLabels[3] = {508, 509, 510};
// A drag turns the ball five times as far as the pointer moved.
constexpr int kPush = 5;

// Both modes fall back to 1 while there are no render options. The dynamic mode serves repaints
// during a turn, the static one the repaint after it.
short dynamicMode() { return RenderOptions != nullptr ? RenderOptions->dynamicMode : 1; }
short staticMode() { return RenderOptions != nullptr ? RenderOptions->staticMode : 1; }

void repaint(ViewClass& view, short mode)
{
    if (globals != nullptr) SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
    view.Repaint(mode, 1, 1, nullptr);
}

// The rotation centre in view coordinates and the ball in window pixels.
struct Ball {
    Pt3D centre;
    Point2Struct window;
    long radius = 1;
};

// The centre is that of the extents unless the trackball has a model origin, which is brought into
// view coordinates and replaces it. The radius is 45% of the view's width measured in pixels: a
// view 10 units wide at 80 pixels a unit gives 4.5 units, so 360.
Ball ballOf(ViewClass& view)
{
    Ball ball;
    Pt3D lo, hi;
    ENTLIST_GetCenterExtents(4, &ball.centre, &lo, &hi);
    Pt3D origin;
    if (TBALL_GetModelOrigin(&origin) != 0) ball.centre = origin * view.data.viewMatrix;
    view.ViewToWin(ball.centre.x, ball.centre.y, ball.centre.z, &ball.window.x, &ball.window.y);
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    view.ViewToWin(0, 0, 0, &x0, &y0);
    view.ViewToWin(0.45 * (view.data.viewMax.x - view.data.viewMin.x), 0, 0, &x1, &y1);
    ball.radius = static_cast<long>(std::hypot(double(x1 - x0), double(y1 - y0)));
    // A very small view can round to zero pixels; the radius is kept at 1 or more for the roll
    // computation.
    if (ball.radius == 0) ball.radius = 1;
    return ball;
}

void loadQuickBar()
{
    char labels[3][255] = {};
    // Longer labels are cut to 254 characters and stay terminated.
    for (int i = 0; i < 3; ++i) std::snprintf(labels[i], 255, "%s", ISTR_Text(kFieldLabels[i]).c_str());
    const double values[3] = {0, 0, 0};
    const unsigned char types[3] = {0, 0, 0};
    // The fields start at 0, which the callback takes as no turn about that axis.
    QBAR_Load(3, labels, values, types);
    QBAR_Activate(QBArcBall, 1);
}

// One drag from a press at (x, y): true when the view was turned.
bool drag(ViewClass& view, const Ball& ball, short x, short y)
{
    const short window = globals != nullptr ? globals->curWindowId : -1;
    SYS_3DRepaint(4, &view, dynamicMode());
    bool turned = false;
    short lastX = x, lastY = y;
    // Leaving only by the loop condition or a break keeps the closing SYS_3DRepaint call paired
    // with the opening one.
    while (NewOption == 0) {
        short ex = lastX, ey = lastY, button = 0, w = -1;
        char key = 0;
        SYS_GetEvent(&ex, &ey, &key, &button, &w, 0);
        if (button != kPrimaryButton || NewOption != 0) break;
        // Events from another window leave the last point alone, so the next step starts from the
        // last position inside this window.
        if (w != window) continue;
        if (TBALL_StepCounts(lastX, lastY, ex, ey)) {
            // Only the end point is pushed out: from x 100 to 103 the roll runs from 100 to 115.
            // The next step starts at the real pointer, 103, so the factor does not build up.
            const Point2Struct pushed{static_cast<short>(lastX + kPush * (ex - lastX)),
                                      static_cast<short>(lastY + kPush * (ey - lastY))};
            TBALL_TurnInView(view, TBALL_RollMatrix({lastX, lastY}, pushed, ball.window, ball.radius, ball.centre));
            repaint(view, dynamicMode());
            turned = true;
        }
        lastX = ex;
        lastY = ey;
    }
    SYS_3DRepaint(5, &view, dynamicMode());
    if (VIEW_Upcalls().drawExitSketchIcon != nullptr) VIEW_Upcalls().drawExitSketchIcon();
    if (turned) {
        // The trackball is updated once per drag, not at each step.
        if (TrackBall != nullptr) TrackBall->Update(1);
        if (RND_NeedsRepaint()) repaint(view, staticMode());
    }
    return turned;
}

} // namespace

// Turns the eye and the up vector about the reference point, which stays fixed. The axes are fixed
// too and the turns add up in the order X, Y, Z: with 0, 30 and 40 the X turn is skipped, then Z
// turns what Y has already turned. Text that does not start with a number, zero and non-finite
// values skip their axis.
void QBArcBall(char (*texts)[255], unsigned char const*, unsigned char, short flag)
{
    if (flag != 0 || texts == nullptr || curview == nullptr) return;
    const Pt3D ref = curview->data.refPt;
    Pt3D eye = curview->data.eyePt, up = curview->data.upPt;
    const Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        double angle = 0;
        if (std::sscanf(texts[i], "%lf", &angle) != 1 || angle == 0 || !std::isfinite(angle)) continue;
        Matrix4 turn;
        MAT_RotateArbAxis(ref, axes[i], angle, &turn);
        MAT_MultPts(1, &eye, turn);
        MAT_MultNormals(1, &up, turn);
    }
    curview->MakeView(eye, ref, up);
    repaint(*curview, dynamicMode());
}

// Installed as the instream hook while the tool runs; it refreshes the extents, and redraws the
// window and its name only when the last argument is 0.
short UpdateExtentsView(short, short, short after)
{
    VIEW_GetDynamicView();
    ENTLIST_UpdateWindowExtents(1);
    if (after == 0) {
        ViewUpcalls& up = VIEW_Upcalls();
        if (up.updateWindow != nullptr && globals != nullptr) up.updateWindow(globals->curWindowId);
        if (up.drawWindowName != nullptr) up.drawWindowName();
    }
    return 1;
}

// Mode 2 ends the tool after one drag; other modes accept drags until a new option is chosen.
// Without a view the loop is skipped but the restoring still runs.
void ARCBALL_uio(short mode)
{
    if (globals == nullptr) return;
    // What the interrupted tool had, given back at the end.
    const InstreamHook instream = globals->GetExecuteInstreamCmd();
    const KeyHook option = globals->GetExecuteWhenOptionHit();
    const short snaps = SmartCursor != nullptr ? SmartCursor->SnapsEnabled(0) : 0;
    const unsigned char interactive = RenderOptions != nullptr ? RenderOptions->interactive : 0;

    globals->SetExecuteInstreamCmd(UpdateExtentsView);
    PROMPT_Message(4, 0, ISTR_Text(kPrompt).c_str());
    ViewClass* view = VIEW_GetDynamicView();
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 0);
    if (view != nullptr) {
        const Ball ball = ballOf(*view);
        view = VIEW_GetDynamicView();
        ViewUpcalls& up = VIEW_Upcalls();
        if (up.updateWindow != nullptr) up.updateWindow(globals->curWindowId);
        if (up.drawWindowName != nullptr) up.drawWindowName();
        loadQuickBar();
        if (RenderOptions != nullptr) RenderOptions->interactive = 1;
        // Started by the pump's gesture the button is down already: the first
        // drag starts at the pointer. The wait reads raw events, so that the
        // gesture's keys, still held, do not start the tool again.
        bool fromGesture = SYS_MouseStillDown() != 0;
        while (NewOption == 0 && view != nullptr) {
            short x = 0, y = 0, button = kNoButton, window = -1;
            if (fromGesture) {
                host::Point at{};
                SYS_GetMacMousePos(&at, &button);
                x = static_cast<short>(at.x);
                y = static_cast<short>(at.y);
                fromGesture = false;
            } else {
                char key = 0;
                SYS_GetEvent(&x, &y, &key, &button, &window, 0);
                // Checked before the event is used, so a press that arrives with a new option does
                // not start a drag.
                if (NewOption != 0) break;
                EVT_SetCursor(1, button == kPrimaryButton ? 124 : 125, 0);
                if (button != kPrimaryButton) continue;
                // A press that leaves or switches a drawing view is not a turn.
                const SelectionToolHooks& tool = ENTSEL_SelectionToolHooks();
                if (tool.activateDrawingView != nullptr && tool.activateDrawingView(x, y, window, button) != 0)
                    continue;
            }
            drag(*view, ball, x, y);
            if (mode == 2) break;
        }
    }

    globals->SetExecuteWhenOptionHit(option);
    globals->SetExecuteInstreamCmd(instream);
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, snaps);
    G2D_pendrawmode(1, 1, 1);
    // Put back before the closing repaint, so that the repaint runs under the caller's setting.
    if (RenderOptions != nullptr) RenderOptions->interactive = interactive;
    // The silhouettes were those of the view before the turn.
    RND_UpdateSilhouettes();
    if (view != nullptr && RND_NeedsRepaint()) repaint(*view, staticMode());
    ENTLIST_UpdateWindowExtents(1);
    EVT_SetCursor(2, 0, 0);
    PROMPT_Message(5, 0, "");
    QBAR_Activate(nullptr, 0);
}
