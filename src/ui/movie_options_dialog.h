// The movie options dialog: what a journal movie captures, the current
// drawing window or the whole screen. The journal's movie start runs it.
#pragma once

#include <string>

#include "ui/dialog.h"
#include "ui/standard_controls.h"

class qozQTMovOptsDlgC : public qozDialog {
public:
    enum : unsigned {
        kDialogId = 100,
        kGroup = 101,
        kWindowButton = 102,
        kScreenButton = 104,
    };
    // Capture modes; kReadSavedMode reads the saved "CaptureMode".
    static constexpr unsigned kCaptureWindow = 1;
    static constexpr unsigned kCaptureScreen = 3;
    static constexpr unsigned kReadSavedMode = 200;

    qozQTMovOptsDlgC(unsigned mode, unsigned parent, unsigned flags);
    ~qozQTMovOptsDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    void evtDLG_Convert(unsigned id, qozEvent& event);
    void evtSYS_OID_OK(unsigned id, qozEvent& event);
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);

    unsigned mode = kReadSavedMode;
    qozRadioBtnControl* windowButton = nullptr;
    qozRadioBtnControl* screenButton = nullptr;
    // One of the two at a time.
    qozRadioBtnSet captureSet;
};

// Asks for the name of a new movie file with the save dialog (".mov"); false
// when cancelled.
bool MOVIEDLG_ChooseMovieFile(std::string& path);
// Installs the movie layer's call up to the save dialog.
void MOVIEDLG_InstallHooks();
