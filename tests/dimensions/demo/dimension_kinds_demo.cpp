// One drawing window, seen from the top, with a dimension of each
// measuring kind: lengths along a line and an arc, a radius and a diameter
// on circles, a radius on an ellipse, two angles between lines, each kind
// in two text placements.
//   dimension_kinds_demo [--png file] [--seconds n]
#include "annotation/annotation_install.h"
#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/length_dimension.h"
#include "dimensions/radial_dimension.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "kernel/kernel.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

template <class T>
T* insert(T* e)
{
    e->Regen();
    thelist->Insert(e);
    return e;
}

void settings(unsigned char placement)
{
    DimenStruct& s = gDimenData;
    s.font = 32000;
    s.textHeight = 3;
    s.textPlacement = placement;
    s.toleranceType = 1;
    s.dimNumDecimals = 2;
    s.arrowType = 1;
    s.arrowWidth = 2.5;
    s.arrowHeight = 1.2;
    s.witnessGap = 1;
    s.witnessOver = 2;
    s.textOffset = 1;
    s.firstOffset = 8;
    s.nextOffset = 6;
    s.witnessStart = 1;
    s.witnessEnd = 1;
    s.normal = Pt3D(0, 0, 1);
    s.xAxis = Pt3D(1, 0, 0);
    s.yAxis = Pt3D(0, 1, 0);
}

void length(CurveClass* curve, const Pt3D& a, const Pt3D& b, unsigned char placement)
{
    settings(placement);
    auto* d = new LengthDimen(curve, a, b, Pt3D(), Pt3D(0, 0, 1));
    LINK_AddPCLink(curve, d, LENGTH_ParentLink, 0, 1);
    insert(d);
}

void radial(EntData* curve, unsigned char kind, const Pt3D& at, unsigned char placement)
{
    settings(placement);
    auto* d = new RadialDimen(&gDimenData);
    d->m_flags.SetSubType(kind);
    d->AssignPts(&at, 1);
    LINK_AddPCLink(curve, d, RADIAL_ParentLink, 0, 1);
    insert(d);
}

void angular(LineClass* first, LineClass* second, const Pt3D& at, unsigned char placement)
{
    settings(placement);
    gDimenData.dimNumDecimals = 0;
    auto* d = new AngularDimen(&gDimenData);
    Pt3D q[4];
    if (DIMANGLE_ProcessAngularLines(d, first, second, at, q, 1) == 0) return;
    const Pt3D pts[6] = {q[0], q[1], q[2], q[3], at, at};
    d->AssignPts(pts, 6);
    insert(d);
}

void fillDocument()
{
    auto* bottom = insert(new LineClass(Pt3D(10, 8, 0), Pt3D(70, 8, 0)));
    length(bottom, Pt3D(10, 8, 0), Pt3D(70, 8, 0), 1);
    auto* arc = insert(new CircleClass(Pt3D(40, 75, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 48, 235, 305));
    Pt3D s, e;
    arc->CalcOnePoint(1, 0, &s, nullptr);
    arc->CalcOnePoint(1, 1, &e, nullptr);
    length(arc, s, e, 3);

    auto* circle = insert(new CircleClass(Pt3D(100, 62, 0), 10.0));
    radial(circle, DIMKIND_RadiusOut, Pt3D(100 + 7.07, 62 + 7.07, 0), 1);
    auto* other = insert(new CircleClass(Pt3D(100, 25, 0), 9.0));
    radial(other, DIMKIND_DiameterIn, Pt3D(100 - 6.36, 25 + 6.36, 0), 3);
    auto* ellipse = insert(new EllipseClass(Pt3D(145, 62, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 16, 0.5, 0, 360, 2));
    radial(ellipse, DIMKIND_RadiusOut, Pt3D(145 + 15.5, 62 + 2, 0), 1);

    auto* base = insert(new LineClass(Pt3D(130, 10, 0), Pt3D(175, 10, 0)));
    auto* slope = insert(new LineClass(Pt3D(130, 10, 0), Pt3D(155, 35, 0)));
    angular(base, slope, Pt3D(155, 18, 0), 1);
    auto* top = insert(new LineClass(Pt3D(75, 85, 0), Pt3D(50, 85, 0)));
    auto* down = insert(new LineClass(Pt3D(75, 85, 0), Pt3D(55, 60, 0)));
    angular(top, down, Pt3D(57, 78, 0), 3);
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("dimension_kinds_demo", screen, strings, 1280, 720, "Kestro dimensions")) return 1;
    demo::installDrawingWindows();
    GEI_Init();
    CURVE_InstallHooks();
    ANNOT_InstallHooks();
    TEXT_LoadStickFont(KESTRO_DEMO_RESOURCES "/plotter.txt");
    DIMEN_InitDimenStruct(&gDimenData, 1);
    qozWindowClass* w = demo::openDrawingWindow(1280);
    if (w == nullptr) return 1;
    fillDocument();
    SYS_3DLibInit(curDrawView);
    WINDOW_Tile();
    WINDOW_SetCurrentWindow(w->WindowId, 0);
    w->UpdateGlobalPtrs(1);
    demo::fitTopView(Pt3D(0, 0, 0), Pt3D(180, 90, 0), 4);
    RenderOptions->drawMode = 1;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) e->Data()->Regen();
    w->Update();
    WINDOW_DrawName(w->WindowId);
    const int result = demo::showOrWrite(screen, options);
    SYS_3DLibExit();
    demo::finish();
    return result;
}
