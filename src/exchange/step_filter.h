// The STEP filter of the import and export dialogs: auto-repair on import
// (a check box on the option page, kept in the dialog's ini file), and the
// import and export around the STEP reader and writer.
#pragma once

#include "exchange/file_filter.h"

class qozCtlPage;
class qozCheckBtnControl;

class qozSTEPFilterC : public qozFileFilterC {
public:
    static constexpr short kStepType = 34;
    static constexpr unsigned kRepairBox = 3401;

    qozSTEPFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine = "*.STP, *.STEP");

    short Activate(short import) override;
    short Deactivate() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    // The reader's result: 0 when the choice was cancelled or the file could
    // not be read (no window opened, no command recorded).
    short Import(FileNameSpec* file) override;
    // The writer's result (mode 3 the selection, else everything).
    short Export(FileNameSpec& file) override;

    qozCheckBtnControl* RepairBox() const { return repairBox; }

    short autoRepair = 0;

private:
    bool showsOptions() const { return owner != nullptr && page != nullptr; }

    qozCtlPage* page;
    qozCheckBtnControl* repairBox = nullptr;
};
