// What a test's user does in the render-to-file dialog: a size typed with
// the aspect ratio unlocked, a listed type chosen, a frame count typed,
// then OK; or Cancel.
#pragma once

#include <string>

#include "render/render_file_dialogs.h"
#include "support/dialog_events.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace kestro_test {

struct RenFileAnswer {
    bool cancel = false;
    // 0 keeps what the dialog shows.
    unsigned width = 0, height = 0;
    unsigned short type = 0;
    int frames = -1;
    // The camera's points typed in the document's unit, when `camera`.
    bool camera = false;
    Pt3D eye, ref;
};

inline void answerRenFile(qozRenFileDlgC& d, const RenFileAnswer& a)
{
    if (a.cancel) {
        dialog_events::push(d, SYS_OID_CANCEL);
        return;
    }
    if (a.type != 0) {
        const auto& offered = d.OfferedTypes();
        for (unsigned i = 0; i < offered.size(); ++i)
            if (offered[i] == a.type) {
                auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(qozRenFileDlgC::kFileType));
                list->SetCurItem(i);
                qozEventBaseList picked(EVT_LIST_SELCHANGE, list);
                d.SysDispatchEvent(&d, qozRenFileDlgC::kFileType, picked);
            }
    }
    if (a.width != 0 || a.height != 0) {
        auto* lock = dynamic_cast<qozCheckBtnControl*>(d.FindControl(qozRenFileDlgC::kLockAspect));
        if (lock->IsChecked() != 0) {
            lock->SetChecked(0);
            qozEventCheckBtn hit(EVT_CHECKBTN_HIT, lock);
            d.SysDispatchEvent(&d, qozRenFileDlgC::kLockAspect, hit);
        }
        if (a.width != 0) dialog_events::type(d, qozRenFileDlgC::kWidth, std::to_string(a.width).c_str());
        if (a.height != 0) dialog_events::type(d, qozRenFileDlgC::kHeight, std::to_string(a.height).c_str());
    }
    if (a.camera) {
        const double values[6] = {a.eye.x, a.eye.y, a.eye.z, a.ref.x, a.ref.y, a.ref.z};
        const unsigned ids[6] = {qozRenFileDlgC::kEyeX, qozRenFileDlgC::kEyeY, qozRenFileDlgC::kEyeZ,
                                 qozRenFileDlgC::kRefX, qozRenFileDlgC::kRefY, qozRenFileDlgC::kRefZ};
        for (int i = 0; i < 6; ++i) dialog_events::type(d, ids[i], std::to_string(values[i]).c_str());
    }
    if (a.frames >= 0) dialog_events::type(d, qozRenFileDlgC::kFrames, std::to_string(a.frames).c_str());
    dialog_events::push(d, SYS_OID_OK);
    if (!d.IsTerminated()) dialog_events::push(d, SYS_OID_CANCEL);
}

}  // namespace kestro_test
