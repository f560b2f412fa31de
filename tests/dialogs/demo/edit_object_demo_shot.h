// The Edit Object dialog's demos: the dialog opened on the selection at the
// screen's centre, on one tab, drawn for a while and the screen written out.
#pragma once

#include "dialogs/demo/dialog_demo_document.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "host/screen.h"
#include "ui/control_pages.h"

// Opens the dialog on the selection on the tab named `tab` (none: the
// first), pumps events for `seconds` (at least a few ticks, so that it is
// drawn), writes the screen to `png` when one is named and closes the
// dialog. The result is 0, or 1 when the picture could not be written.
inline int EditObjectDemoShot(host::Screen& screen, const char* tab, double seconds, const char* png)
{
    DLG_EditEntity(1);
    if (pTheEntEditDlg != nullptr) {
        pTheEntEditDlg->MoveCenter(0);
        if (tab != nullptr) pTheEntEditDlg->getTabPageMgr()->SetCurTab(tab);
    }
    const int result = demo::pumpAndShoot(screen, seconds, png);
    DLG_EditEntity(0);
    return result;
}
