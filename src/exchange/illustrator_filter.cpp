// The Illustrator filter.
#include "exchange/illustrator_filter.h"

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "display/view.h"
#include "exchange/io_files_dialog.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

namespace {

// The three arrays run in parallel with option(i) and with the control ids from kGroupCurveSegs
// up, so a change of order must be made in all of them: index 1 is text 3208, key
// "CreatePolyFromFills", id 3202 and createPolyFromFills.
constexpr unsigned kBoxTexts[3] = {3207, 3208, 5105};
constexpr const char* kBoxKeys[3] = {"GroupCurveSegs", "CreatePolyFromFills", "KeepBezier"};
constexpr qozRect kBoxPlaces[3] = {{156, 33, EXCH_OptionRight(10), 60}, {156, 66, EXCH_OptionRight(10), 79}, {156, 85, EXCH_OptionRight(10), 98}};
constexpr short kZoomExtents = 25;

}  // namespace

IllustratorHooks& EXCH_IllustratorHooks()
{
    // Built at the first call, so code that runs during static initialisation can set the reader
    // whatever the order of the source files.
    static IllustratorHooks hooks;
    return hooks;
}

qozAIFilterC::qozAIFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(owner, kIllustratorType, tagLine, "ai", 1, 1, 1), page(page)
{
}

short qozAIFilterC::Activate(short import)
{
    const short base = qozFileFilterC::Activate(import);
    if (!showsOptions() || page == nullptr) return base;
    // The boxes are made once, and boxes[0] stands for all three here and in the other methods.
    if (boxes[0] == nullptr) {
        for (int i = 0; i < 3; ++i) {
            boxes[i] = new qozCheckBtnControl(owner, kGroupCurveSegs + unsigned(i), 0, ISTR_Text(kBoxTexts[i]).c_str(),
                                              kBoxPlaces[i]);
            page->AddControl(boxes[i], 1);
        }
        // Read only when the boxes are made: a later activation keeps the options the last OK set.
        RestoreSettings();
    }
    // The boxes show the stored options: a Cancel drops what was ticked.
    for (int i = 0; i < 3; ++i) {
        boxes[i]->SetChecked(*option(i));
        boxes[i]->Show(1);
    }
    return 1;
}

short qozAIFilterC::Deactivate()
{
    if (owner != nullptr && activatedForImport != 0 && boxes[0] != nullptr)
        for (qozCheckBtnControl* b : boxes) b->Show(0);
    return qozFileFilterC::Deactivate();
}

void qozAIFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    // Without boxes there is nothing to copy, so the options keep their values.
    if (activatedForImport == 0 || id != SYS_OID_OK || event.reason != EVT_PUSHBTN_HIT || boxes[0] == nullptr) return;
    for (int i = 0; i < 3; ++i) *option(i) = boxes[i]->IsChecked() != 0 ? 1 : 0;
}

void qozAIFilterC::SaveSettings()
{
    if (owner == nullptr || activatedForImport == 0) return;
    IniFile ini(iniPath(), true);
    for (int i = 0; i < 3; ++i) ini.PutBool(settingsSection, kBoxKeys[i], *option(i) != 0);
}

void qozAIFilterC::RestoreSettings()
{
    if (owner == nullptr || activatedForImport == 0) return;
    IniFile ini(iniPath(), false);
    // The default of true agrees with the members' initial 1.
    for (int i = 0; i < 3; ++i) *option(i) = ini.GetBool(settingsSection, kBoxKeys[i], true) ? 1 : 0;
}

short qozAIFilterC::Import(FileNameSpec* file)
{
    const IllustratorHooks& h = EXCH_IllustratorHooks();
    // Tested first, so that no file is asked for when nothing could read it.
    if (h.read == nullptr) return 0;
    FileNameSpec spec;
    if (!EXCH_FileToImport(file, spec, fileType)) return 0;
    qozFilterImport into(optionFlag, spec.name);
    if (!into.Ready()) return 0;
    const short read = h.read(spec, this);
    if (curDrawView != nullptr) curDrawView->Change(kZoomExtents);
    // Reached after a failed read too, with the outcome passed on.
    into.Finish(false, read != 0);
    return read;
}
