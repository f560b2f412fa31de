// One drawing window with three lines and a circle, and the drafting
// assistant following a scripted pointer: every second the pointer moves to
// the next place (an end point, a mid point, the centre, a quadrant, the
// crossing of a line with the circle, a tangent and a perpendicular point
// seen from the previous point) and the snap engine's cursor step finds the
// point and shows its hint.
//   snap_engine_demo [--png file] [--seconds n]
// --png writes the composed screen at the crossing of the line and the
// circle and ends.
#include <cstdio>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "host/clock.h"
#include "host/screen.h"
#include "input/entity_pick_tests.h"
#include "input/snap_engine.h"
#include "entities/curves/curve_queries.h"
#include "input/snap_points.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

struct Place {
    Pt3D at;    // the pointer goes 3 pixels right and 2 down of it
    bool fromPrevious;
};
// The previous point of the tangent and perpendicular places.
const Pt3D kPrevious(75, 75, 0);
const Place kPlaces[] = {
    {Pt3D(90, 10, 0), false},  // end point
    {Pt3D(50, 10, 0), false},  // mid point
    {Pt3D(60, 45, 0), false},  // centre
    {Pt3D(60, 60, 0), false},  // quadrant
    {Pt3D(0, 0, 0), false},    // where the third line crosses the circle (set below)
    {Pt3D(0, 0, 0), true},     // tangent from the previous point (set below)
    {Pt3D(75, 10, 0), true},   // perpendicular foot on the bottom line
};

void moveTo(SCData& sc, const Place& place)
{
    sc.SetPreviousPoint(place.fromPrevious ? kPrevious : Pt3D(), place.fromPrevious ? 1 : 0);
    short x = 0, y = 0;
    curDrawView->ModToWin(place.at, &x, &y);
    x = static_cast<short>(x + 3);
    y = static_cast<short>(y + 2);
    sc.CheckCursorSnaps(&x, &y, 0, '~');
    std::printf("pointer at (%g, %g): kind %d at (%g, %g, %g)\n", place.at.x, place.at.y, sc.GetCurSnapType(),
                sc.GetCurSnap().x, sc.GetCurSnap().y, sc.GetCurSnap().z);
}

} // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("snap_engine_demo", screen, strings, 1280, 720, "Kestro snapping")) return 1;
    demo::installDrawingWindows();
    ENTSEL_InstallPickTests();
    SNAPPTS_InstallHooks();
    SNAP_InstallHooks();
    SNAP_MakeEngine();
    WINDOW_Init();
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    SYS_3DLibInit(curDrawView);
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0) return 1;
    curDrawView->MakeView(3, 0);
    curDrawView->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 80, 50));
    VIEW_SetCurviewPtr(curDrawView);
    const Pt3D crossA(20, 30, 0), crossB(95, 55, 0);
    EntData* made[] = {new LineClass(Pt3D(10, 10, 0), Pt3D(90, 10, 0)), new LineClass(Pt3D(10, 10, 0), Pt3D(10, 70, 0)),
                       new CircleClass(Pt3D(60, 45, 0), 15), new LineClass(crossA, crossB)};
    for (EntData* e : made) {
        thelist->Insert(e);
        e->Regen();
    }
    RenderOptions->drawMode = 1;
    w->Update();
    WINDOW_DrawName(w->WindowId);

    // The crossing of the third line with the circle nearer its start, and
    // the upper tangent point seen from the previous point.
    Place places[sizeof kPlaces / sizeof kPlaces[0]];
    for (size_t i = 0; i < sizeof kPlaces / sizeof kPlaces[0]; ++i) places[i] = kPlaces[i];
    Pt3D crossings[CURVE_MAX_INTERSECTIONS];
    long count = 0;
    CURVE_IntersectObjects(made[2], made[3], 0, crossings, &count);
    if (count > 0) places[4].at = crossings[0];
    Pt3D tangents[10];
    short tangentCount = 0;
    static_cast<CircleClass*>(made[2])->TangentPoints(kPrevious, tangents, &tangentCount);
    if (tangentCount > 0) places[5].at = tangents[0].y > tangents[tangentCount - 1].y ? tangents[0] : tangents[tangentCount - 1];

    SCData& sc = *SmartCursor;
    WINDOW_SetCurrentWindow(w->WindowId, 0);
    sc.InitCursor(1);
    moveTo(sc, places[4]);
    uint32_t shown = host::ticks();
    size_t next = 5;
    const int result = demo::showOrWrite(screen, options, [&] {
        if (host::ticks() - shown < 60) return;
        WINDOW_SetCurrentWindow(w->WindowId, 0);
        sc.InitCursor(1);
        moveTo(sc, places[next]);
        next = (next + 1) % (sizeof kPlaces / sizeof kPlaces[0]);
        shown = host::ticks();
    });
    sc.InitCursor(1);
    SYS_3DLibExit();
    return result;
}
