// The 3D mouse's view manipulation.
#include "app/space_mouse_view.h"

#include <unistd.h>

#include <cmath>
#include <string>

#include "base/globals.h"
#include "base/math/transforms.h"
#include "base/msglog.h"
#include "base/prefs_space_mouse.h"
#include "commands/prompt.h"
#include "display/entity_facets.h"
#include "display/gl_backend.h"
#include "display/render_options.h"
#include "display/trackball.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "entities/core/entity_list_ops.h"
#include "input/snap_engine.h"
#include "platform/g2d.h"
#include "platform/space_mouse.h"
#include "platform/windows.h"
#include "tools/views/arcball.h"
#include "tools/views/view_tools.h"
#include "ui/dialog.h"

namespace {

// Where the device's daemon listens.
constexpr const char* kDaemonSocket = "/var/run/spnav.sock";

// The rotation part of a matrix (no translation).
Matrix4 rotationOf(const Matrix4& m)
{
    Matrix4 r = m;
    r.m[3][0] = r.m[3][1] = r.m[3][2] = 0;
    return r;
}

Pt3D directionTimes(const Pt3D& v, const Matrix4& m) { return v * rotationOf(m); }

// The centre of turns: the trackball's model origin, else the middle of the
// selected objects, else of the objects in view, else of the view's box.
Pt3D turnCentre(const ViewClass& view)
{
    Pt3D centre;
    if (TBALL_GetModelOrigin(&centre))
        return centre;
    Pt3D lo, hi;
    for (short mode : {short(10), short(20)}) {
        ENTLIST_GetCenterExtents(mode, &centre, &lo, &hi);
        if (lo.x <= hi.x) {
            // The extents are in view coordinates.
            Pt3D model;
            view.ViewToMod(centre.x, centre.y, centre.z, &model.x, &model.y, &model.z);
            return model;
        }
    }
    const ViewData& d = view.data;
    view.ViewToMod((d.viewMin.x + d.viewMax.x) / 2, (d.viewMin.y + d.viewMax.y) / 2, 0, &centre.x, &centre.y,
                   &centre.z);
    return centre;
}

// Turns eye, reference point and up direction by a model transform of
// points (about the centre) whose rotation part also turns directions.
void turnView(ViewClass& view, const Matrix4& points)
{
    ViewData& d = view.data;
    view.MakeView(d.eyePt * points, d.refPt * points, directionTimes(d.upPt, points));
}

short dynamicMode() { return RenderOptions != nullptr ? RenderOptions->dynamicMode : 1; }

// One motion on the view: a fixed-axis turn, or zoom, pan and orbit.
void applyMove(ViewClass& view, const SpaceMouseMove& move)
{
    const Pt3D centre = turnCentre(view);
    if (move.fixedAxis >= 0 && move.fixedAxis <= 2) {
        Pt3D axis;
        (move.fixedAxis == 0 ? axis.x : move.fixedAxis == 1 ? axis.y : axis.z) = 1;
        Matrix4 turn;
        MAT_RotateArbAxis(centre, axis, move.fixedDegrees, &turn);
        turnView(view, turn);
        return;
    }
    if (move.zoom != 1 && move.zoom > 0)
        view.Scale(13, move.zoom);
    ViewData& d = view.data;
    const double dx = std::abs(d.viewMax.x - d.viewMin.x) * move.panX;
    const double dy = std::abs(d.viewMax.y - d.viewMin.y) * move.panY;
    if (dx != 0 || dy != 0)
        view.SetViewLimits(d.viewMin.x + dx, d.viewMin.y + dy, d.viewMin.z, d.viewMax.x + dx, d.viewMax.y + dy,
                           d.viewMax.z, 0);
    if (move.turns) {
        // The turn is in view axes: model -> view, turn, back, about the centre.
        const Matrix4 toView = rotationOf(d.viewMatrix);
        const Matrix4 toModel = rotationOf(d.viewInverse);
        Matrix4 there;
        there.m[3][0] = -centre.x;
        there.m[3][1] = -centre.y;
        there.m[3][2] = -centre.z;
        Matrix4 back;
        back.m[3][0] = centre.x;
        back.m[3][1] = centre.y;
        back.m[3][2] = centre.z;
        turnView(view, there * toView * move.rotation * toModel * back);
    }
}

// The window's update and title, as a view change needs them.
void updateWindow()
{
    ViewUpcalls& up = VIEW_Upcalls();
    if (up.updateWindow != nullptr && globals != nullptr)
        up.updateWindow(globals->curWindowId);
    if (up.drawWindowName != nullptr)
        up.drawWindowName();
}

} // namespace

bool APP_SpaceMouseView(const SpaceMouseMove& move)
{
    if (!curview || !globals)
        return false;
    // The device moves the view inside whatever tool runs: what the tool
    // had is given back at the end.
    const InstreamHook instream = globals->GetExecuteInstreamCmd();
    const short snaps = SmartCursor != nullptr ? SmartCursor->SnapsEnabled(0) : 0;
    const unsigned char interactive = RenderOptions != nullptr ? RenderOptions->interactive : 0;
    const uint8_t auxViews = globals->auxViewsDrawn;
    // A command the user gives while the view moves sees the moved view.
    globals->SetExecuteInstreamCmd(UpdateExtentsView);
    // Free turns act on the dynamic view, so that the standard views stay
    // as they are; a moving view offers no snaps.
    ViewClass* const start = curview;
    ViewClass* view = VIEW_GetDynamicView();
    // Without a document to hold it the view itself moves.
    if (view == nullptr) {
        curview = start;
        view = start;
    }
    if (SmartCursor != nullptr)
        SmartCursor->EnableSnaps(0, 0);
    bool ran = false;
    if (view != nullptr) {
        if (RenderOptions != nullptr)
            RenderOptions->interactive = 1;
        // No drawing view is active while the model view moves.
        globals->auxViewsDrawn = 0;
        updateWindow();
        SYS_3DRepaint(4, view, dynamicMode());
        if (NewOption == 0) {
            if (curview != view && curview != nullptr)
                view = VIEW_GetDynamicView();
            if (view != nullptr) {
                applyMove(*view, move);
                SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
                view->Repaint(RenderOptions ? RenderOptions->staticMode : 1, 1, 1, nullptr);
                ran = true;
            }
        }
        if (view != nullptr)
            SYS_3DRepaint(5, view, dynamicMode());
        globals->auxViewsDrawn = auxViews;
        if (VIEW_Upcalls().drawExitSketchIcon != nullptr)
            VIEW_Upcalls().drawExitSketchIcon();
        if (ran && TrackBall != nullptr)
            TrackBall->Update(1);
    }
    if (SmartCursor != nullptr)
        SmartCursor->EnableSnaps(0, snaps);
    G2D_pendrawmode(1, 1, 1);
    if (RenderOptions != nullptr)
        RenderOptions->interactive = interactive;
    // The silhouettes were those of the view before the move.
    RND_UpdateSilhouettes();
    PROMPT_Message(kPromptRestore, 0, nullptr);
    globals->SetExecuteInstreamCmd(instream);
    return ran;
}

bool APP_StartSpaceMouse(SpaceMouseManager& manager, const char* daemonSocket)
{
    if (manager.IsSpaceMouseInitialized())
        return true;
    // Without the daemon the log says why there is no 3D mouse.
    if (daemonSocket == nullptr || ::access(daemonSocket, F_OK) != 0) {
        manager.NoteUnavailable((std::string("its daemon is not running (no ") +
                                 (daemonSocket != nullptr ? daemonSocket : "socket") + ")")
                                    .c_str());
        return false;
    }
    manager.EnableSpaceMouse(true);
    manager.StartSpaceMouse();
    return manager.IsSpaceMouseInitialized();
}

void APP_ApplySpaceMousePreference(SpaceMouseSetting setting, double value)
{
    if (mySpaceMouseManager == nullptr) return;
    SpaceMouseManager& manager = *mySpaceMouseManager;
    const bool on = value != 0;
    switch (setting) {
    case SM_Enable:
        manager.EnableSpaceMouse(on);
        if (on) APP_StartSpaceMouse(manager, kDaemonSocket);
        else manager.StopSpaceMouse();
        break;
    case SM_InvertRotation: manager.EnableInvertRotation(on); break;
    case SM_InvertZoom: manager.EnableInvertZoom(on); break;
    case SM_InvertXPan: manager.EnableInvertXPan(on); break;
    case SM_InvertYPan: manager.EnableInvertYPan(on); break;
    case SM_OrbitalSensitivity: manager.SetOrbitalSensitivity(value); break;
    case SM_PanSensitivity: manager.SetPanSensitivity(value); break;
    case SM_ZoomSensitivity: manager.SetZoomSensitivity(value); break;
    default: break;
    }
}

void APP_InstallSpaceMouse()
{
    SPACEMOUSE_Hooks().manipulateView = APP_SpaceMouseView;
    // One manager for the run; it unregisters at exit. It starts when the
    // 3D mouse preferences say so.
    static SpaceMouseManager manager;
    mySpaceMouseManager = &manager;
    PREFS_SpaceMouseUpcalls().apply = APP_ApplySpaceMousePreference;
}
