// Shows the Edit Object dialog's spline page over one selected spline in a
// drawing window seen from the top: its third through-point chosen in the
// list, moved by a typed Y and chosen again, so that the drawing marks its
// loaded and its edited place with a diamond each.
//   spline_page_demo [--png file] [--seconds n]
#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/edit_object/point_list.h"
#include "dialogs/edit_object/spline_pages.h"
#include "display/view_upcalls.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve_install.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/control_utilities.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "ui/list_controls.h"

namespace {

// The user chooses a row of the page's list.
void chooseRow(unsigned row)
{
    auto* list = dynamic_cast<qozListControl*>(pTheEntEditDlg->FindControl(qozSplineEditPage::kList));
    if (list == nullptr) return;
    list->SetCurItem(row);
    qozEventList picked(EVT_LIST_SELCHANGE, list);
    pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, qozSplineEditPage::kList, picked);
}

} // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("spline_page_demo", screen, strings, 1280, 760, "Kestro spline page")) return 1;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    rgbTable = new RGBTableClass();
    GEI_Init();
    CURVE_InstallHooks();
    demo::installDrawingWindows();
    VIEW_Upcalls().redrawDialogMarks = EditPointList::RedrawAll;
    SelectClass selection;
    gSelect = &selection;
    qozWindowClass* w = demo::openDrawingWindow(1280);
    if (w == nullptr) return 1;
    const Pt3D pts[5] = {Pt3D(0, 0, 0), Pt3D(20, 20, 0), Pt3D(40, 0, 0), Pt3D(60, 20, 0), Pt3D(80, 0, 0)};
    auto* spline = new BSplClass(pts, 5, BSPL_THROUGH);
    thelist->Insert(spline);
    spline->Regen();
    // The spline in the right half, clear of the dialog.
    demo::fitTopView(Pt3D(-110, -20, 0), Pt3D(85, 30, 0), 5);
    RenderOptions->drawMode = 1;
    w->Update();
    WINDOW_DrawName(w->WindowId);
    selection.SelectOne(spline, 0, 1, 0);
    DLG_EditEntity(1);
    if (pTheEntEditDlg != nullptr) {
        DLG_EntEditUpdate(0);
        // The third point moved 8 up, another chosen and the third again.
        chooseRow(2);
        pTheEntEditDlg->SetControlText(qozSplineEditPage::kX + 1, "8");
        chooseRow(3);
        chooseRow(2);
    }
    const int result = demo::showOrWrite(screen, options);
    DLG_EditEntity(0);
    selection.DeSelect(0);
    gSelect = nullptr;
    demo::finish();
    return result;
}
