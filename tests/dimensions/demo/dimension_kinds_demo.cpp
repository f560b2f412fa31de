// One drawing window, seen from the top, with a sheet of every dimension
// kind. Above, the measuring kinds, each in two text placements: lengths
// along a line and an arc, a radius and a diameter on circles, a radius on
// an ellipse and two angles between lines. Below, the annotating kinds: a
// centre mark on a circle, a detail callout, a balloon of every frame (with
// and without a landing), a section line in both styles and an aligned
// section line on a bent path. The dimensions draw their own texts.
//   dimension_kinds_demo [--png file] [--seconds n]
#include "annotation/annotation_install.h"
#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "dimensions/aligned_section_line.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/balloon_dimension.h"
#include "dimensions/center_mark.h"
#include "dimensions/detail_callout.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/length_dimension.h"
#include "dimensions/radial_dimension.h"
#include "dimensions/section_line.h"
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
#include "dimensions/demo/annotated_drawing_demo.h"

namespace {

constexpr double kTextHeight = 3;
// The measuring kinds stand this far above the annotating ones.
constexpr double kUpper = 125;

// Lets the measuring row be written in coordinates of its own: upper(10, 8) is the point (10, 133)
// in the drawing.
Pt3D upper(double x, double y) { return Pt3D(x, y + kUpper, 0); }

// Regenerates the entity before it joins the document, so links, points and labels must be set by
// then. The same pointer is returned, because a curve inserted here often becomes the parent of a
// dimension afterwards.
template <class T>
T* insert(T* e)
{
    e->Regen();
    thelist->Insert(e);
    return e;
}

// The measuring kinds.

void settings(unsigned char placement)
{
    // These are the shared settings that new dimensions are built from, so this has to run before
    // the constructor. Each measuring helper calls it again, which also undoes a change made for
    // the previous dimension.
    DimenStruct& s = gDimenData;
    s.font = TEXT_StickFont;
    s.textHeight = kTextHeight;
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
    // The curve becomes the parent before insert() regenerates the dimension.
    LINK_AddPCLink(curve, d, LENGTH_ParentLink, 0, 1);
    insert(d);
}

void radial(EntData* curve, unsigned char kind, const Pt3D& at, unsigned char placement)
{
    settings(placement);
    // The settings are passed in by pointer, while the kind and the single definition point are
    // set on the object afterwards. As with the lengths, the link precedes the Regen inside
    // insert().
    auto* d = new RadialDimen(&gDimenData);
    d->m_flags.SetSubType(kind);
    d->AssignPts(&at, 1);
    LINK_AddPCLink(curve, d, RADIAL_ParentLink, 0, 1);
    insert(d);
}

void angular(LineClass* first, LineClass* second, const Pt3D& at, unsigned char placement)
{
    settings(placement);
    // This overrides the two decimals from settings(), so it has to follow that call. The next
    // settings() puts the 2 back.
    gDimenData.dimNumDecimals = 0;
    auto* d = new AngularDimen(&gDimenData);
    Pt3D q[4];
    // A result of 0 means the two lines gave no angle to measure. The dimension has not joined the
    // document yet, so it is deleted here and nothing is drawn for it.
    if (DIMANGLE_ProcessAngularLines(d, first, second, at, q, 1) == 0) {
        delete d;
        return;
    }
    // The four points worked out from the lines come first, and the chosen position fills the last
    // two places.
    const Pt3D pts[6] = {q[0], q[1], q[2], q[3], at, at};
    d->AssignPts(pts, 6);
    insert(d);
}

void fillMeasuring()
{
    // Both fill functions start by initialising the same global settings, each with its own second
    // argument, and then set the fields they need.
    DIMEN_InitDimenStruct(&gDimenData, 1);
    auto* bottom = insert(new LineClass(upper(10, 8), upper(70, 8)));
    length(bottom, upper(10, 8), upper(70, 8), 1);
    // The arc sweeps 70 degrees, from 235 to 305, at radius 48, so its length is 48·70·π/180,
    // about 58.6. It hangs below its centre like a bowl.
    auto* arc = insert(new CircleClass(upper(40, 75), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 48, 235, 305));
    Pt3D s, e;
    // The ends are computed from the arc at parameters 0 and 1, so the dimension starts and stops
    // exactly on the curve.
    arc->CalcOnePoint(1, 0, &s, nullptr);
    arc->CalcOnePoint(1, 1, &e, nullptr);
    length(arc, s, e, 3);

    auto* circle = insert(new CircleClass(upper(100, 62), 10.0));
    // The point lies on the circle at 45 degrees, as 10·cos 45 = 7.07. For the circle of radius 9
    // below, 9·cos 45 = 6.36 does the same towards the upper left.
    radial(circle, DIMKIND_RadiusOut, upper(100 + 7.07, 62 + 7.07), 1);
    auto* other = insert(new CircleClass(upper(100, 25), 9.0));
    radial(other, DIMKIND_DiameterIn, upper(100 - 6.36, 25 + 6.36), 3);
    auto* ellipse = insert(new EllipseClass(upper(145, 62), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 16, 0.5, 0, 360, 2));
    radial(ellipse, DIMKIND_RadiusOut, upper(145 + 15.5, 62 + 2), 1);

    auto* base = insert(new LineClass(upper(130, 10), upper(175, 10)));
    auto* slope = insert(new LineClass(upper(130, 10), upper(155, 35)));
    // Both lines start at (130, 10), one level and one rising 25 over 25, so the angle is 45
    // degrees. The other pair meets at (75, 85) and encloses atan(25 / 20), about 51.3 degrees.
    // Either position given lies inside its angle.
    angular(base, slope, upper(155, 18), 1);
    auto* top = insert(new LineClass(upper(75, 85), upper(50, 85)));
    auto* down = insert(new LineClass(upper(75, 85), upper(55, 60)));
    angular(top, down, upper(57, 78), 3);
}

// The annotating kinds.

template <class Kind>
Kind* dimension(unsigned char kind, std::initializer_list<Pt3D> pts)
{
    // The new dimension is not regenerated or inserted here: callers first add width, landing,
    // offsets and labels, then pass it to insert().
    auto* d = new Kind(&gDimenData);
    d->m_flags.SetSubType(kind);
    d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    d->AssignPts(pts.begin(), static_cast<long>(pts.size()));
    return d;
}

void labelled(DimenClass* d, std::initializer_list<const char*> labels)
{
    short slot = 0;
    // Labels fill the text slots in order from 0, so a split balloon gets its number in slot 0 and
    // its letter in slot 1.
    for (const char* l : labels) d->SetTextStr(slot++, l);
}

void fillAnnotating()
{
    DIMEN_InitDimenStruct(&gDimenData, 3);
    // The annotating dimensions below are constructed from these settings, so they are complete
    // before the first one is made.
    gDimenData.font = TEXT_StickFont;
    gDimenData.textHeight = kTextHeight;
    gDimenData.arrowWidth = 2.5;
    gDimenData.arrowHeight = 1;
    gDimenData.arrowType = 2;

    auto* circle = insert(new CircleClass(Pt3D(20, 95, 0), 10.0));
    auto* mark = new CenterMark(&gDimenData);
    mark->AxisOverlap(3, 1);
    LINK_AddPCLink(circle, mark, LINK_DIMENSION, 0, 1);
    insert(mark);

    auto* detail = dimension<DetailDimen>(DIMKIND_Detail, {Pt3D(60, 95, 0), Pt3D(72, 95, 0)});
    detail->SetResolution(3);
    labelled(detail, {"A"});
    insert(detail);

    // Every frame, first without a landing and leaning right, then with a
    // landing pointing left.
    static constexpr unsigned char kFrames[] = {84, 85, 86, 87, 88, 89, 90, 91, 103};
    static const char* const kNumbers[] = {"1", "2", "3", "4", "5", "6", "7", "8", "NOTE"};
    for (int i = 0; i < 9; ++i) {
        // The columns are 21 apart, from x = 8 to x = 176. A frame's two balloons share a column:
        // the plain one has its tip at y = 42, the landed one at y = 8.
        const double x = 8 + i * 21;
        auto* plain = dimension<BalloonDim>(kFrames[i], {Pt3D(x, 42, 0), Pt3D(x + 5, 50, 0)});
        plain->SetWidth(8);
        plain->ArrowLeader(0, 1);
        // Only the split circle and the split box have two halves, so only they take a second
        // text.
        const bool split = kFrames[i] == 90 || kFrames[i] == 91;
        if (split) labelled(plain, {kNumbers[i], "B"});
        else labelled(plain, {kNumbers[i]});
        insert(plain);
        // P1 lies 4 to the left of the tip here, so the landing of 3 and the frame extend to the
        // left.
        auto* landed = dimension<BalloonDim>(kFrames[i], {Pt3D(x + 10, 8, 0), Pt3D(x + 6, 16, 0)});
        landed->SetWidth(8);
        landed->ArrowLeader(3, 1);
        if (split) labelled(landed, {kNumbers[i], "C"});
        else labelled(landed, {kNumbers[i]});
        insert(landed);
    }

    auto* vertical = dimension<SectionDimen>(DIMKIND_SectionVertical,
                                             {Pt3D(110, 75, 0), Pt3D(110, 92, 0), Pt3D(110, 110, 0)});
    vertical->FirstOffset(8, 1);
    labelled(vertical, {"D", "D"});
    insert(vertical);
    auto* horizontal = dimension<SectionDimen>(DIMKIND_SectionHorizontal,
                                               {Pt3D(125, 80, 0), Pt3D(140, 80, 0), Pt3D(155, 80, 0)});
    horizontal->FirstOffset(8, 1);
    // The style is set on this dimension's own settings, so the vertical section line before it
    // and the aligned one after it are not affected.
    horizontal->Settings().sectionStyle = 1;
    labelled(horizontal, {"E", "E"});
    insert(horizontal);
    // The first three points make the bent path: a slanted leg from (165, 110) to (185, 100), then
    // straight down to (185, 75).
    auto* aligned = dimension<AlignedSectionDimen>(
        DIMKIND_AlignedSection,
        {Pt3D(165, 110, 0), Pt3D(185, 100, 0), Pt3D(185, 75, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 0)});
    aligned->FirstOffset(8, 1);
    labelled(aligned, {"F", "F"});
    insert(aligned);
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("dimension_kinds_demo", screen, strings, 1280, 900, "Kestro dimension kinds")) return 1;
    // This loads the stick font, which both fill functions copy into the settings, so it has to
    // come before them.
    demo::startAnnotatedDrawing();
    qozWindowClass* w = demo::openDrawingWindow(1280);
    if (w == nullptr) return 1;
    fillAnnotating();
    fillMeasuring();
    SYS_3DLibInit(curDrawView);
    WINDOW_Tile();
    WINDOW_SetCurrentWindow(w->WindowId, 0);
    w->UpdateGlobalPtrs(1);
    // The area covers both rows: the annotating kinds stay below y = 125, and the measuring ones
    // get the 90 units above it.
    demo::fitTopView(Pt3D(0, 0, 0), Pt3D(200, kUpper + 90, 0), 4);
    // Regenerates the whole document once more, draws it and closes the kernel, so no entity or
    // window may be used after this call.
    return demo::showAnnotatedDrawing(screen, options, w);
}
