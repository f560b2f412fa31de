// Circles and arcs in a drawing window, seen from the top: full circles of
// several sub-kinds, centre, three-point and tangent arcs, a circle broken
// in two, an offset and a tangent construction, one arc with its
// definition points shown.
//   circle_demo [--png file] [--seconds n]
#include <cstdlib>
#include <cstring>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/drawing_size.h"
#include "display/drawing_windows.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/screen.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

void add(CircleClass* c, RGB8 colour)
{
    if (c == nullptr) return;
    c->m_flags.pen.SetRGB(colour);
    thelist->Insert(c);
}

void fillDocument()
{
    const RGB8 ink{30, 30, 30}, steel{40, 90, 190}, red{200, 40, 40}, green{30, 140, 60};
    add(new CircleClass(Pt3D(20, 20, 0), 12.0), ink);
    add(new CircleClass(Pt3D(20, 20, 0), 6.0), ink);
    add(new CircleClass(Pt3D(60, 20, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 14, 30, 300), steel);
    Pt3D three[3] = {{85, 8, 0}, {95, 30, 0}, {112, 12, 0}};
    add(CIRCLE_Create3Pt(three, 2, nullptr, nullptr), red);
    auto* tangent = new CircleClass();
    tangent->m_flags.SetSubType(10);
    Pt3D tpts[3] = {{10, 50, 0}, {10, 70, 0}, {40, 60, 0}};
    tangent->AssignPts(tpts, 3);
    tangent->m_flags.displayFlags |= DISPLAY_ShowPoints;
    // It turns clockwise seen from the top: its normal says so.
    tangent->Normal(Pt3D(0, 0, -1));
    tangent->Regen();
    add(tangent, green);
    // A circle broken at a quarter: two halves, drawn apart.
    CircleClass whole(Pt3D(70, 60, 0), 10.0);
    whole.EntBreak(0, 0.25, Pt3D());
    if (auto* first = dynamic_cast<CircleClass*>(EntList.first)) first->m_flags.pen.SetRGB(red);
    if (auto* second = dynamic_cast<CircleClass*>(EntList.second)) second->m_flags.pen.SetRGB(steel);
    // An offset of 4 outwards.
    CircleClass* off = static_cast<CircleClass*>(whole.Offset(3, 0, 4, Pt3D(0, 0, 1), Pt3D(100, 60, 0)));
    add(off, green);
    // Two circles of radius 5 touching two circles, every candidate.
    CircleClass a(Pt3D(100, 55, 0), 6.0), b(Pt3D(114, 55, 0), 6.0);
    add(new CircleClass(a.Center(), 6.0), ink);
    add(new CircleClass(b.Center(), 6.0), ink);
    EntData* pair[2] = {&a, &b};
    CircleClass* out[8] = {};
    long count = 0;
    CIRCLE_2Tangents_variants(4, pair, Pt3D(107, 70, 0), 0, out, &count);
    for (long i = 0; i < count; ++i)
        add(out[i], i % 2 ? red : steel);
    curDrawView->MakeView(Pt3D(60, 40, 100), Pt3D(60, 40, 0), Pt3D(0, 1, 0));
    curDrawView->data.SetName("Top");
}

void fitModel()
{
    Pt3D c[2] = {Pt3D(0, 0, 0), Pt3D(125, 80, 0)};
    curDrawView->ModToView(2, c);
    curDrawView->UpdateExtents(Pt3D(c[0].x - 8, c[0].y - 8, -1), Pt3D(c[1].x + 8, c[1].y + 8, 1));
}

} // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("circle_demo", screen, strings, 1024, 700, "Kestro circles")) return 1;
    GEI_Init();
    CIRCLE_InstallKind();
    demo::installDrawingWindows();
    WINDOW_Init();
    WINDOW_Create(0, 20, 1024, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    fillDocument();
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* w = gWindows[i];
        if (w->Kind != kDrawingWindowKind) continue;
        WINDOW_SetCurrentWindow(w->WindowId, 0);
        w->UpdateGlobalPtrs(1);
        fitModel();
        // Regenerated in this view: extents and display points.
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
            e->Data()->Regen();
        RenderOptions->drawMode = 1;
        w->Update();
        WINDOW_DrawName(w->WindowId);
    }
    const int result = demo::showOrWrite(screen, options);
    demo::finish();
    return result;
}
