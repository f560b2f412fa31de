// The 3D mouse's view manipulation.
#include "app/space_mouse_view.h"

#include <unistd.h>

#include <cmath>

#include "base/globals.h"
#include "base/math/transforms.h"
#include "display/render_options.h"
#include "display/trackball.h"
#include "display/view.h"
#include "platform/space_mouse.h"
#include "platform/windows.h"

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
// view's box.
Pt3D turnCentre(const ViewClass& view)
{
    Pt3D centre;
    if (TBALL_GetModelOrigin(&centre))
        return centre;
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

} // namespace

bool APP_SpaceMouseView(const SpaceMouseMove& move)
{
    ViewClass* view = curview;
    if (!view)
        return false;
    const Pt3D centre = turnCentre(*view);
    if (move.fixedAxis >= 0 && move.fixedAxis <= 2) {
        Pt3D axis;
        (move.fixedAxis == 0 ? axis.x : move.fixedAxis == 1 ? axis.y : axis.z) = 1;
        Matrix4 turn;
        MAT_RotateArbAxis(centre, axis, move.fixedDegrees, &turn);
        turnView(*view, turn);
    } else {
        if (move.zoom != 1 && move.zoom > 0)
            view->Scale(13, move.zoom);
        ViewData& d = view->data;
        const double dx = std::abs(d.viewMax.x - d.viewMin.x) * move.panX;
        const double dy = std::abs(d.viewMax.y - d.viewMin.y) * move.panY;
        if (dx != 0 || dy != 0)
            view->SetViewLimits(d.viewMin.x + dx, d.viewMin.y + dy, d.viewMin.z, d.viewMax.x + dx, d.viewMax.y + dy,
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
            turnView(*view, there * toView * move.rotation * toModel * back);
        }
    }
    if (globals)
        SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
    view->Repaint(RenderOptions ? RenderOptions->staticMode : 1, 1, 1, nullptr);
    return true;
}

void APP_InstallSpaceMouse()
{
    SPACEMOUSE_Hooks().manipulateView = APP_SpaceMouseView;
    // One manager for the run; it unregisters at exit. Without preferences
    // for the device it is wanted when its daemon runs.
    static SpaceMouseManager manager;
    mySpaceMouseManager = &manager;
    if (!manager.IsSpaceMouseInitialized() && ::access(kDaemonSocket, F_OK) == 0) {
        manager.EnableSpaceMouse(true);
        manager.StartSpaceMouse();
    }
}
