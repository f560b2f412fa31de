// One drawing window, seen from the top, with linear and ordinate
// dimensions: horizontal, vertical and oblique dimensions with deviations,
// stacked limits, a stacked fraction, a dual value and a text beyond its
// extension lines; two ordinates from one origin; and a GD&T frame.
//   linear_dimensions_demo [--png file] [--seconds n]
#include "annotation/annotation_install.h"
#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/gdt_symbols.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "kernel/kernel.h"
#include "platform/fonts.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "dimensions/demo/annotated_drawing_demo.h"

namespace {

void settings(unsigned char placement, short tolerance)
{
    DimenStruct& s = gDimenData;
    DIMEN_InitDimenStruct(&s, 3);
    s.font = TEXT_StickFont;
    s.textHeight = 3;
    s.textPlacement = placement;
    s.toleranceType = tolerance;
    s.tolUpper = 0.05;
    s.tolLower = -0.02;
    s.dimNumDecimals = 2;
    s.arrowType = 1;
    s.arrowWidth = 2.5;
    s.arrowHeight = 1.2;
    s.arrowLeader = 4;
    s.witnessGap = 1;
    s.witnessOver = 2;
    s.textOffset = 1;
    s.witnessStart = 1;
    s.witnessEnd = 1;
    s.autoText = 1;
    s.normal = Pt3D(0, 0, 1);
    s.xAxis = Pt3D(1, 0, 0);
    s.yAxis = Pt3D(0, 1, 0);
}

DimenClass* linear(unsigned char kind, Pt3D p0, Pt3D p1, Pt3D p2)
{
    auto* d = new HVPDim(&gDimenData);
    d->m_flags.SetSubType(kind);
    const Pt3D pts[3] = {p0, p1, p2};
    d->AssignPts(pts, 3);
    DIMEN_UpdateFirstOffset(d);
    d->Regen();
    thelist->Insert(d);
    return d;
}

void outline(std::initializer_list<Pt3D> corners)
{
    std::vector<Pt3D> pts(corners);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        auto* l = new LineClass(pts[i], pts[i + 1]);
        l->Regen();
        thelist->Insert(l);
    }
}

void fillDocument()
{
    // A stepped plate to dimension.
    outline({Pt3D(20, 20, 0), Pt3D(120, 20, 0), Pt3D(120, 60, 0), Pt3D(80, 60, 0), Pt3D(60, 90, 0), Pt3D(20, 90, 0),
             Pt3D(20, 20, 0)});
    settings(3, 3);
    linear(DIMKIND_Horizontal, Pt3D(20, 20, 0), Pt3D(120, 20, 0), Pt3D(70, 8, 0));
    settings(1, 5);
    linear(DIMKIND_Vertical, Pt3D(120, 20, 0), Pt3D(120, 60, 0), Pt3D(135, 40, 0));
    settings(2, 1);
    linear(DIMKIND_Parallel, Pt3D(80, 60, 0), Pt3D(60, 90, 0), Pt3D(80, 82, 0));
    // A stacked fraction in inches over the top edge.
    settings(3, 1);
    gDimenData.dimStandard = 8;
    gDimenData.dimFlags = DIMFLAG_Stacked;
    linear(DIMKIND_Horizontal, Pt3D(20, 90, 0), Pt3D(60, 90, 0), Pt3D(40, 100, 0));
    // The dual value under the left edge.
    settings(2, 12);
    linear(DIMKIND_Vertical, Pt3D(20, 20, 0), Pt3D(20, 90, 0), Pt3D(5, 55, 0));
    // A short step with its text beyond the second extension line.
    settings(1, 1);
    linear(DIMKIND_Horizontal, Pt3D(80, 60, 0), Pt3D(86, 60, 0), Pt3D(100, 70, 0));
    // Two ordinates from the plate's corner.
    settings(1, 1);
    for (double x : {80.0, 120.0}) {
        auto* o = new OrdinateDim(&gDimenData);
        o->m_flags.SetSubType(DIMKIND_OrdinateX);
        const Pt3D pts[3] = {Pt3D(20, 20, 0), Pt3D(x, 60, 0), Pt3D(x + 5, 110, 0)};
        o->AssignPts(pts, 3);
        o->Regen();
        thelist->Insert(o);
    }
    // A frame on the right edge; its texts are its own.
    settings(1, 1);
    gDimenData.autoText = 0;
    auto* f = new GDTDim(&gDimenData);
    f->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    GDTDimData& g = *f->Settings().gdtData;
    g.featureRows[0].geomCharac = 8;
    g.featureRows[0].tolShape = 1;
    g.featureRows[0].tolerance = 0.05;
    g.featureRows[0].datums[0].layout = 1;
    g.featureRows[0].datums[0].ref1[0] = 'A';
    // No size callout above the frame: tolerance form 0 composes nothing.
    g.tolFormat = 0;
    f->ToleranceType(0);
    const Pt3D pts[2] = {Pt3D(120, 50, 0), Pt3D(150, 75, 0)};
    f->AssignPts(pts, 2);
    f->Regen();
    thelist->Insert(f);
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("linear_dimensions_demo", screen, strings, 1280, 900, "Kestro linear dimensions")) return 1;
    SYS_SetAppPath(KESTRO_DEMO_INSTALL);
    SYS_InitFonts();
    CharIdTable::Forget();
    demo::startAnnotatedDrawing();
    qozWindowClass* w = demo::openDrawingWindow(1280);
    if (w == nullptr) return 1;
    fillDocument();
    SYS_3DLibInit(curDrawView);
    WINDOW_Tile();
    WINDOW_SetCurrentWindow(w->WindowId, 0);
    w->UpdateGlobalPtrs(1);
    demo::fitTopView(Pt3D(0, 0, 0), Pt3D(190, 120, 0), 6);
    return demo::showAnnotatedDrawing(screen, options, w);
}
