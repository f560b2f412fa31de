// The movie options dialog.
#include "ui/movie_options_dialog.h"

#include "base/file_name_spec.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "platform/movies.h"
#include "ui/file_dialog.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kTitleString = 4423;
constexpr unsigned kGroupString = 5091;
constexpr unsigned kWindowString = 5092;
constexpr unsigned kScreenString = 5094;
constexpr unsigned kOkString = 128;
constexpr unsigned kCancelString = 129;
// The saved mode's default, which stands for the screen.
constexpr unsigned kNoSavedMode = 100;
const char* const kSection = "QTMovieOpts";
// The file kind of movies (".mov").
constexpr short kMovieFileKind = 39;

} // namespace

// Flags of 0 select a modal dialog. The mode is only stored here; the radio buttons get their
// state when the init event arrives.
qozQTMovOptsDlgC::qozQTMovOptsDlgC(unsigned mode, unsigned, unsigned flags)
    : qozDialog(kDialogId, ISTR_Text(kTitleString).c_str(), {209, 90, 486, 167},
                flags ? flags : QOZ_DLG_MODAL | QOZ_DLG_MODAL_MARK, 0, kSection),
      mode(mode)
{
    // The radio buttons leave room for "Drawing Window" and "Whole Screen"
    // beside their circles, and a little for longer translations.
    AddControl(new qozGroupControl(this, kGroup, 0, ISTR_Text(kGroupString).c_str(), {8, 4, 180, 67}));
    windowButton = new qozRadioBtnControl(this, kWindowButton, 0, ISTR_Text(kWindowString).c_str(), {18, 22, 172, 38});
    AddControl(windowButton);
    screenButton = new qozRadioBtnControl(this, kScreenButton, 0, ISTR_Text(kScreenString).c_str(), {18, 45, 172, 61});
    AddControl(screenButton);
    captureSet.AddRadioBtn(windowButton);
    captureSet.AddRadioBtn(screenButton);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkString).c_str(), {193, 11, 267, 34}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelString).c_str(), {193, 40, 267, 63}));
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
}

qozQTMovOptsDlgC::~qozQTMovOptsDlgC() { SavePosition(); }

// The radio buttons need no case here, because their state is read only when OK is hit.
void qozQTMovOptsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == SYS_OID_OK)
        evtSYS_OID_OK(id, event);
    else if (id == SYS_OID_CANCEL)
        evtSYS_OID_CANCEL(id, event);
    else if (id == kDialogId)
        evtDLG_Convert(id, event);
}

void qozQTMovOptsDlgC::evtDLG_Convert(unsigned, qozEvent& event)
{
    if (event.reason != EVT_DLG_INIT)
        return;
    // The value 100 is both the starting mode and the lookup's default, so a missing ini file and
    // a missing entry both end as the whole screen. A saved 1 passes through unchanged and checks
    // the window button.
    if (mode == kReadSavedMode) {
        const char* file = QueryIniFolderFile(nullptr, 0);
        mode = kNoSavedMode;
        if (file && *file) {
            IniFile ini(file, false);
            mode = ini.GetUINT32(kSection, "CaptureMode", kNoSavedMode);
        }
        if (mode == kNoSavedMode)
            mode = kCaptureScreen;
    }
    // A mode that is neither 1 nor 3 checks neither button, and OK then yields the whole screen.
    windowButton->SetChecked(mode == kCaptureWindow);
    screenButton->SetChecked(mode == kCaptureScreen);
}

void qozQTMovOptsDlgC::evtSYS_OID_OK(unsigned, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    // The choice is stored before Terminate so that it is in place when the dialog ends. Nothing
    // here writes it to the ini file; after a cancel, mode still holds what the init event settled
    // on.
    mode = windowButton->IsChecked() ? kCaptureWindow : kCaptureScreen;
    event.handled = 1;
    Terminate(1);
}

void qozQTMovOptsDlgC::evtSYS_OID_CANCEL(unsigned, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    event.handled = 1;
    Terminate(0);
}

bool MOVIEDLG_ChooseMovieFile(std::string& path)
{
    FileNameSpec spec;
    if (!SYS_SafeSaveFile(kMovieFileKind, &spec))
        return false;
    // A cancelled dialog leaves the caller's path untouched, but a confirmed one overwrites it
    // even when the name is empty and the result is false.
    path = spec.FullName();
    return !spec.name.empty();
}

void MOVIEDLG_InstallHooks() { QTMOV_Hooks().chooseMovieFile = MOVIEDLG_ChooseMovieFile; }
