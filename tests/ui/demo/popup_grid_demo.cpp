// Shows the popup grid picker with text items on a real screen: a grid of
// 3 rows and 4 columns with framed, filled and plain labels, one selected,
// one under the pointer and two inactive.
//   popup_grid_demo [--png file]
// --png writes the composed screen and ends; otherwise the picker runs until
// a release in it, a click outside or the window is closed.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "ui/dialog.h"
#include "ui/popup_grid.h"
#include "support/demo_start.h"

int main(int argc, char** argv)
{
    const char* png = demo::pngArgument(argc, argv);
    host::Screen screen;
    if (!demo::openScreen("popup_grid_demo", screen, 400, 300, "Kestro grid picker")) return 1;
    demo::startInterface();
    demo::dialogsOnColourScreen();

    int result = 0;
    {
        qozPopupMgrDlg picker(60, 60, 3, 4, nullptr, 0, 0);
        picker.SetRowHtColWd(24, 60);
        std::vector<std::unique_ptr<qozTextPopupItem>> items;
        const char* labels[] = {"Line", "Arc", "Circle", "Ellipse", "Spline", "Point",
                                "Text", "Hatch", "Dim", "Note", "Mark", "Grid"};
        const unsigned modes[] = {qozTextPopupItem::kBgFrame, qozTextPopupItem::kBgFill, qozTextPopupItem::kBgNone};
        for (unsigned k = 0; k < 12; ++k) {
            items.push_back(std::make_unique<qozTextPopupItem>(2001 + k, labels[k], 0, 12, RGB8{0, 0, 0},
                                                               RGB8{0, 0, 160}, RGB8{200, 220, 255}, modes[k % 3],
                                                               0, labels[k]));
            items.back()->SetBgColor(1, {255, 230, 150});
            picker.AddItem(items.back().get());
        }
        items[4]->SetActive(0);
        items[10]->SetActive(0);
        picker.SetSelCmdId(2006);
        picker.Show(1);
        // The pointer over the third item of the first row.
        qozRect cell;
        picker.GetItemRect(2003, cell);
        qozPoint over{static_cast<short>(cell.left + 5), static_cast<short>(cell.top + 5)};
        picker.ClientToScreen(over);
        qozEvent move(EVT_MOUSEMOVE, EVTGRP_MOUSEKEY);
        move.position = over;
        picker.SysDispatchEvent(&picker, SYS_OID_DIALOG, move);
        qozEventDlg draw(EVT_DLG_DRAW);
        picker.SysDispatchEvent(&picker, SYS_OID_DIALOG, draw);
        screen.present();
        if (png)
            result = screen.writePng(png) ? 0 : 1;
        else
            std::printf("chosen %u (run %d)\n", picker.GetSelCmdId(), picker.Manage());
    }
    demo::stop();
    return result;
}
