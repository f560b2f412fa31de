// Selected curves shown by their end markers (the "SelectMode" preference
// off) in a drawing window seen from the top, with the name of the line
// under the pointer drawn beside it by the name tracker.
//   selection_marks_demo [--png file] [--seconds n]
#include "base/prefs.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "input/select_tools.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

EntData* add(EntData* e, RGB8 colour, bool selected)
{
    e->m_flags.pen.SetRGB(colour);
    thelist->Insert(e);
    e->m_flags.selected = selected ? 1 : 0;
    return e;
}

LineClass* rail = nullptr;

void fillDocument()
{
    const RGB8 ink{30, 30, 30}, steel{40, 90, 190}, red{200, 40, 40};
    rail = static_cast<LineClass*>(add(new LineClass(Pt3D(10, 10, 0), Pt3D(110, 10, 0)), ink, true));
    rail->SetName("Rail");
    add(new LineClass(Pt3D(10, 20, 0), Pt3D(60, 60, 0)), steel, false);
    add(new CircleClass(Pt3D(30, 50, 0), 12.0), red, true);
    add(new CircleClass(Pt3D(80, 45, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 14, 30, 200), steel, true);
    add(new EllipseClass(Pt3D(95, 70, 0), Pt3D(15, 0, 0), Pt3D(0, 0, 1), 0.5, 0.0, 360.0, 0), ink, true);
}

} // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("selection_marks_demo", screen, strings, 1024, 700, "Kestro selection marks")) return 1;
    GEI_Init();
    CURVE_InstallHooks();
    demo::installDrawingWindows();
    ENTSEL_InstallToolHooks();
    SNAPPTS_InstallHooks();
    SmartCursor = new SCData;
    gSelect = new SelectClass;
    // End markers instead of the selection colour.
    if (prefs != nullptr) prefs->prefsData.selectMode = 0;
    qozWindowClass* w = demo::openDrawingWindow(1024);
    if (w == nullptr) return 1;
    fillDocument();
    demo::fitTopView(Pt3D(0, 0, 0), Pt3D(125, 85, 0), 8);
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) e->Data()->Regen();
    ENTSel_UpdateArrayFromFlags();
    RenderOptions->drawMode = 1;
    w->Update();
    WINDOW_DrawName(w->WindowId);
    // The pointer over the middle of the rail.
    short x = 0, y = 0;
    curview->ModToWin(Pt3D(60, 10, 0), &x, &y);
    WINDOW_SetCurrentWindow(w->WindowId, 0);
    gSelect->SelectTracker(0, x, y);
    const int result = demo::showOrWrite(screen, options);
    delete gSelect;
    gSelect = nullptr;
    delete SmartCursor;
    SmartCursor = nullptr;
    demo::finish();
    return result;
}
