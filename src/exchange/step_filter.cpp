// The STEP filter.
#include "exchange/step_filter.h"

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/memory_handles.h"
#include "document/save.h"
#include "exchange/io_files_dialog.h"
#include "exchange/step_exchange.h"
#include "ui/control_pages.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kRepairText = 3212;
constexpr const char* kRepairKey = "AutoRepair";

}  // namespace

qozSTEPFilterC::qozSTEPFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(owner, kStepType, tagLine, "stp", 1, 1, 1), page(page)
{
}

short qozSTEPFilterC::Activate(short import)
{
    qozFileFilterC::Activate(import);
    if (import == 0 || !showsOptions()) return 0;
    // The box is made on the first import activation only; later ones reuse it, so the ini file is
    // not read again over a choice made meanwhile.
    if (repairBox == nullptr) {
        repairBox = new qozCheckBtnControl(owner, kRepairBox, 0, ISTR_Text(kRepairText).c_str(), {157, 45, EXCH_OptionRight(2), 61});
        page->AddControl(repairBox, 0);
        RestoreSettings();
    }
    repairBox->SetChecked(autoRepair);
    repairBox->Enable(1);
    repairBox->Show(1);
    return 1;
}

short qozSTEPFilterC::Deactivate()
{
    // Hidden, not deleted: the next activation shows the same box again.
    if (activatedForImport != 0 && repairBox != nullptr) repairBox->Show(0);
    return owner != nullptr ? 1 : 0;
}

void qozSTEPFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (activatedForImport == 0 || repairBox == nullptr) return;
    // A tick reaches autoRepair only through OK. Until then Activate sets the box back from
    // autoRepair, so an unconfirmed tick is lost when the filter is activated again.
    if (id == SYS_OID_OK && event.reason == EVT_PUSHBTN_HIT) autoRepair = repairBox->IsChecked() != 0 ? 1 : 0;
}

void qozSTEPFilterC::SaveSettings()
{
    if (owner == nullptr || activatedForImport == 0) return;
    IniFile ini(iniPath(), true);
    ini.PutINT16(settingsSection, kRepairKey, autoRepair != 0 ? 1 : 0);
}

void qozSTEPFilterC::RestoreSettings()
{
    if (owner == nullptr || activatedForImport == 0) return;
    IniFile ini(iniPath(), false);
    // A missing key reads as 1, so repair starts on in the dialog although the member itself
    // starts at 0; any nonzero value becomes 1.
    autoRepair = ini.GetINT16(settingsSection, kRepairKey, 1) != 0 ? 1 : 0;
}

short qozSTEPFilterC::Import(FileNameSpec* file)
{
    FileNameSpec spec;
    if (!EXCH_FileToImport(file, spec, kStepType)) return 0;
    SYS_CompactMem();
    // The file is read before a window or a command is opened for it, so
    // that a file the translator refuses leaves everything as it was.
    std::vector<ENTITY*> entities;
    if (STEP_ReadKernelList(spec, entities) == 0) return 0;
    qozFilterImport into(optionFlag, spec.name);
    // The kernel entities still belong to this method here, so they are deleted before giving up.
    if (!into.Ready()) {
        api_del_entity_list(entities);
        return 0;
    }
    // Bodies kept as bare solids are set to null in the list by this call, so the delete after it
    // does not reach a body that a solid now holds.
    STEP_ConvertKernelList(entities, autoRepair);
    api_del_entity_list(entities);
    SYS_CompactMem();
    into.Finish(false);
    return 1;
}

short qozSTEPFilterC::Export(FileNameSpec& file)
{
    const short mode = optionFlag != 0 ? 3 : 2;
    FILE_SetSelection(mode, 1);
    // The result is held so that the selection call with 0 also runs after a failed write.
    const short written = STEP_Write(file, mode, this);
    FILE_SetSelection(mode, 0);
    return written;
}
