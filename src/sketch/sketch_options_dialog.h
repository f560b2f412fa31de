// The sketch options dialog of sketch mode: where a new sketch plane lies
// (four choices) and its offset. Its position is kept in the dialogs' ini
// file, section "Sketch".
#pragma once

#include "ui/dialog.h"

class qozFloatControl;

class qozSketchDlgC : public qozDialog {
public:
    qozSketchDlgC(unsigned ui, unsigned flags);
    // Saves the dialog's position.
    ~qozSketchDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void evtDLG_SketchOptions(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    void evtSYS_OID_CANCEL(qozEvent& event);

    // The states of the four choices (radio buttons 103 to 106) and the
    // offset in model units.
    short optionA = 1, optionB = 0, optionC = 0, optionD = 0;
    double offset = 1.0;
};
