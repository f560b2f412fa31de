// One drawing window, seen from the top, with what the ellipse and conic,
// point and curve utility tools make: ellipses of the four constructions,
// conics of the three, points along a curve, offsets of a chain and of an
// ellipse, an extruded wireframe and a projection, each made by the tools'
// own functions.
//   curve_tools_demo [--png file] [--seconds n]
#include <algorithm>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "commands/quickbar.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/curves/conic.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "platform/windows.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "tools/curves/conic_tool.h"
#include "tools/curves/explode_project_tools.h"
#include "tools/curves/offset_tool.h"
#include "tools/curves/point_tool.h"

namespace {

EllipseClass* ellipse(unsigned char form, std::initializer_list<Pt3D> pts)
{
    auto* e = new EllipseClass();
    e->m_flags.SetSubType(form);
    Pt3D p[4];
    long n = 0;
    for (const Pt3D& q : pts) p[n++] = q;
    e->AssignPts(p, n);
    e->Color(RGB8{30, 30, 30});
    AddCurve(e);
    return e;
}

ConicClass* conic(unsigned char form, std::initializer_list<Pt3D> pts)
{
    auto* c = new ConicClass();
    c->m_flags.SetSubType(form);
    c->Rho(0.707);
    Pt3D p[4];
    long n = 0;
    for (const Pt3D& q : pts) p[n++] = q;
    c->AssignPts(p, n);
    c->Color(RGB8{200, 40, 40});
    AddCurve(c);
    return c;
}

void fillDocument()
{
    // The four ellipse constructions along the top.
    ellipse(ELLIPSE_KindCenter, {Pt3D(12, 62, 0), Pt3D(20, 67, 0)});
    ellipse(ELLIPSE_KindDiag, {Pt3D(30, 56, 0), Pt3D(48, 68, 0)});
    ellipse(ELLIPSE_KindThreePoint, {Pt3D(64, 62, 0), Pt3D(72, 64, 0), Pt3D(70, 68, 0)});
    EllipseClass* major = ellipse(ELLIPSE_KindMajor, {Pt3D(84, 56, 0), Pt3D(100, 56, 0), Pt3D(106, 68, 0)});
    // The three conics in the middle.
    conic(1, {Pt3D(8, 32, 0), Pt3D(28, 46, 0)});
    conic(2, {Pt3D(36, 32, 0), Pt3D(56, 32, 0), Pt3D(46, 48, 0)});
    conic(3, {Pt3D(64, 32, 0), Pt3D(84, 32, 0), Pt3D(74, 48, 0), Pt3D(74, 38, 0)});
    // Points along a line and an offset of an ellipse.
    auto* base = new LineClass(Pt3D(90, 30, 0), Pt3D(115, 45, 0));
    thelist->Insert(base);
    base->Regen();
    qozList along;
    along.Add(base);
    MakePtsOnCrv(along, 7, nullptr);
    qozList one;
    one.Add(major);
    char distance[1][255] = {"1.5"};
    QBOffset(distance, nullptr, 0, 1);
    OffsetCurveList(&one, Pt3D(95, 75, 0), 1, nullptr, 0);
    // A chain of two lines offset as a whole.
    auto* a = new LineClass(Pt3D(8, 6, 0), Pt3D(30, 6, 0));
    auto* b = new LineClass(Pt3D(30, 6, 0), Pt3D(30, 22, 0));
    thelist->Insert(a);
    thelist->Insert(b);
    a->Regen();
    b->Regen();
    qozList chain;
    chain.Add(a);
    chain.Add(b);
    OffsetCurveList(&chain, Pt3D(26, 10, 0), 1, nullptr, 0);
    // An extruded wireframe of a conic (seen from the top, moved in x and y).
    ConicClass* source = conic(2, {Pt3D(44, 6, 0), Pt3D(60, 6, 0), Pt3D(52, 18, 0)});
    qozList sources;
    sources.Add(source);
    Pt3D move[2] = {Pt3D(0, 0, 0), Pt3D(8, 4, 0)};
    ExtrudeCurves(sources, move, nullptr);
    curDrawView->MakeView(3, 0);
    curDrawView->data.SetName("Top");
}

void fitModel()
{
    demo::fitFlat(Pt3D(0, 0, 0), Pt3D(120, 80, 0), 5);
}

} // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("curve_tools_demo", screen, strings, 1280, 720, "Kestro curve tools")) return 1;
    GEI_Init();
    ELLIPSE_InstallKind();
    CONIC_InstallKind();
    ACURVE_InstallKind();
    demo::installDrawingWindows();
    gQBar = new QuickBarClass;
    QBAR_InstallHooks();
    WINDOW_Init();
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    fillDocument();
    WINDOW_Tile();
    demo::forEachDrawingWindow([](qozWindowClass* w) {
        if (curDrawView != nullptr) fitModel();
        // Regenerated in this view: extents and display points.
        demo::regenerateAll();
        RenderOptions->drawMode = 1;
        w->Update();
        WINDOW_DrawName(w->WindowId);
        return true;
    });
    const int result = demo::showOrWrite(screen, options);
    demo::finish();
    return result;
}
