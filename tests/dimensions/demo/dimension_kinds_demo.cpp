// One drawing window, seen from the top, with a sheet of the annotating
// dimension kinds: a centre mark on a circle, a detail callout, a balloon
// of every frame (with and without a landing), a section line in both
// styles and an aligned section line on a bent path.
//   dimension_kinds_demo [--png file] [--seconds n]
#include "annotation/annotation_install.h"
#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "dimensions/aligned_section_line.h"
#include "dimensions/balloon_dimension.h"
#include "dimensions/center_mark.h"
#include "dimensions/detail_callout.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/section_line.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "kernel/kernel.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "dimensions/demo/dimension_demo.h"

namespace {

constexpr double kTextHeight = 3;

template <class Kind>
Kind* dimension(unsigned char kind, std::initializer_list<Pt3D> pts)
{
    auto* d = new Kind(&gDimenData);
    d->m_flags.SetSubType(kind);
    d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    d->AssignPts(pts.begin(), static_cast<long>(pts.size()));
    return d;
}

void labelled(DimenClass* d, std::initializer_list<const char*> labels)
{
    short slot = 0;
    for (const char* l : labels) d->SetTextStr(slot++, l);
}

void insert(DimenClass* d) { demo::insertDimension(d); }

void fillDocument()
{
    DIMEN_InitDimenStruct(&gDimenData, 3);
    gDimenData.font = TEXT_StickFont;
    gDimenData.textHeight = kTextHeight;
    gDimenData.arrowWidth = 2.5;
    gDimenData.arrowHeight = 1;
    gDimenData.arrowType = 2;

    auto* circle = new CircleClass(Pt3D(20, 95, 0), 10.0);
    circle->Regen();
    thelist->Insert(circle);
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
        const double x = 8 + i * 21;
        auto* plain = dimension<BalloonDim>(kFrames[i], {Pt3D(x, 42, 0), Pt3D(x + 5, 50, 0)});
        plain->SetWidth(8);
        plain->ArrowLeader(0, 1);
        const bool split = kFrames[i] == 90 || kFrames[i] == 91;
        if (split) labelled(plain, {kNumbers[i], "B"});
        else labelled(plain, {kNumbers[i]});
        insert(plain);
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
    horizontal->Settings().sectionStyle = 1;
    labelled(horizontal, {"E", "E"});
    insert(horizontal);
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
    if (!demo::start("dimension_kinds_demo", screen, strings, 1280, 720, "Kestro dimension kinds")) return 1;
    demo::installDrawingWindows();
    GEI_Init();
    CURVE_InstallHooks();
    ANNOT_InstallHooks();
    TEXT_LoadStickFont(KESTRO_DEMO_RESOURCES "/plotter.txt");
    qozWindowClass* w = demo::openDrawingWindow(1280);
    if (w == nullptr) return 1;
    fillDocument();
    SYS_3DLibInit(curDrawView);
    WINDOW_Tile();
    demo::fitTopView(Pt3D(0, 0, 0), Pt3D(200, 120, 0), 6);
    RenderOptions->drawMode = 1;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) e->Data()->Regen();
    w->Update();
    WINDOW_DrawName(w->WindowId);
    const int result = demo::showOrWrite(screen, options);
    SYS_3DLibExit();
    demo::finish();
    return result;
}
