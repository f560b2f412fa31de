// One drawing window, seen from the top, with GD&T frames: a composite
// frame with a size callout and three datums on its leader, two
// single-segment frames on a leader drawn right to left, and a frame with
// stacked limits, all in the program's symbol font.
//   gdt_frame_demo [--png file] [--seconds n]
#include <cstring>

#include "annotation/annotation_install.h"
#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/gdt_symbols.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "kernel/kernel.h"
#include "platform/fonts.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "dimensions/demo/annotated_drawing_demo.h"

namespace {

constexpr double kTextHeight = 3;

// Fills one datum box per letter, from the first box on, and stops at the end of the string or
// after three. "AB" puts A and B in boxes 0 and 1 and leaves box 2 as it was, so a row that is
// given a shorter string must start out with empty boxes.
void datums(GDTFeatureData& row, const char* letters)
{
    for (int j = 0; j < 3 && letters[j] != 0; ++j) {
        row.datums[j].layout = 1;
        row.datums[j].ref1[0] = letters[j];
    }
}

// Builds one frame on the current gDimenData and puts it in the document. The frame data, the axes
// and both leader points go in before Regen, because the texts are made from them there. A later
// change to the caller's GDTDimData does not reach the frame, which holds its own copy.
void insert(const GDTDimData& g, Pt3D arrow, Pt3D elbow)
{
    auto* f = new GDTDim(&gDimenData);
    f->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    *f->Settings().gdtData = g;
    // The tolerance form is set on the dimension as well as in its frame data, so both say the
    // same when the texts are composed.
    f->ToleranceType(g.tolFormat);
    const Pt3D pts[2] = {arrow, elbow};
    f->AssignPts(pts, 2);
    f->Regen();  // it draws its own texts
    thelist->Insert(f);
}

// Sets the shared sizes and style once and then adds the three frames. The settings have to come
// first, since insert() hands gDimenData to each new frame.
void fillDocument()
{
    DIMEN_InitDimenStruct(&gDimenData, 3);
    gDimenData.font = TEXT_StickFont;
    gDimenData.textHeight = kTextHeight;
    gDimenData.arrowWidth = 2.5;
    gDimenData.arrowHeight = 1;
    gDimenData.arrowType = 2;
    gDimenData.arrowLeader = 4;
    gDimenData.dimNumDecimals = 2;

    // The size callout reads its value 0.5 and tolerances 0.01 and 0.02 from here, with a repeat
    // count of 4. The second row tightens the tolerance from 0.05 to 0.01, names datum A alone and
    // sets no characteristic of its own.
    GDTDimData composite;
    composite.tolFormat = 13;
    composite.repeatQty = 4;
    composite.feature = 1;
    composite.value = 0.5;
    composite.tol1 = 0.01;
    composite.tol2 = 0.02;
    composite.frmStyle = 3;
    composite.allAround = 1;
    composite.featureRows[0].geomCharac = 8;
    composite.featureRows[0].tolShape = 1;
    composite.featureRows[0].tolerance = 0.05;
    composite.featureRows[0].matCond = 1;
    datums(composite.featureRows[0], "ABC");
    composite.featureRows[0].datums[1].matCond1 = 1;
    composite.featureRows[1].tolShape = 1;
    composite.featureRows[1].tolerance = 0.01;
    composite.featureRows[1].matCond = 1;
    datums(composite.featureRows[1], "A");
    insert(composite, Pt3D(10, 60, 0), Pt3D(20, 80, 0));

    // Two rows with their own characteristics, and suppress set in place of a size callout. The
    // arrow at x 190 lies right of the elbow at x 170, which makes the leader run right to left.
    GDTDimData two;
    two.suppress = 1;
    two.frmStyle = 2;
    two.featureRows[0].geomCharac = 1;
    two.featureRows[0].tolerance = 0.02;
    two.featureRows[1].geomCharac = 6;
    two.featureRows[1].tolerance = 0.05;
    two.featureRows[1].projTolZone = 1;
    two.featureRows[1].projHeight = 1;
    datums(two.featureRows[1], "AB");
    insert(two, Pt3D(190, 20, 0), Pt3D(170, 35, 0));

    // Form 5 takes its two limits straight from tol1 and tol2, 10.5 over 9.25, so value is not
    // set.
    GDTDimData limits;
    limits.tolFormat = 5;
    limits.tol1 = 10.5;
    limits.tol2 = 9.25;
    limits.featureRows[0].geomCharac = 3;
    limits.featureRows[0].tolerance = 0.1;
    insert(limits, Pt3D(15, 5, 0), Pt3D(25, 20, 0));
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("gdt_frame_demo", screen, strings, 1280, 720, "Kestro GD&T frames")) return 1;
    // The build folder is the installation: its gdt.ini and symbol font.
    SYS_SetAppPath(KESTRO_DEMO_INSTALL);
    SYS_InitFonts();
    CharIdTable::Forget();
    demo::startAnnotatedDrawing();
    qozWindowClass* w = demo::openDrawingWindow(1280);
    if (w == nullptr) return 1;
    // A missing symbol font is reported but does not end the demo; the drawing still comes up.
    if (GDT_GetFontId() == 0) std::fprintf(stderr, "gdt_frame_demo: the symbol font is not installed\n");
    fillDocument();
    SYS_3DLibInit(curDrawView);
    WINDOW_Tile();
    // The box from (0, 0) to (200, 110) holds every arrow and elbow given above, with space on the
    // right and at the top for the frames themselves.
    demo::fitTopView(Pt3D(0, 0, 0), Pt3D(200, 110, 0), 6);
    return demo::showAnnotatedDrawing(screen, options, w);
}
