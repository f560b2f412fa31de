// The VRML filter.
#include "exchange/vrml_filter.h"

#include <cstring>

#include "base/ini_file.h"
#include "document/save.h"
#include "exchange/io_files_dialog.h"
#include "exchange/vrml_files.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

namespace {

// Lets the user choose between VRML 1.0 and 2.0 on the export page, keeps the choice in the
// settings file and starts the export. The choice lives in exportFormat: RestoreSettings loads it,
// Activate shows it on the radio buttons, and takeFormat copies it back when a button or OK is
// pressed. Export passes the filter itself to VRML_Write, which reads exportFormat from it. The
// controls are made on the first export activation, so the other methods must cope with their
// absence.
constexpr short kVRMLType = 14;
constexpr const char* kFormatKey = "ExportFormat";

}  // namespace

qozVRMLFilterC::qozVRMLFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(owner, kVRMLType, tagLine, "wrl", 0, 1, 1), page(page), layout(layout)
{
}

bool qozVRMLFilterC::onlyVersion2() const
{
    // The match is exact and case-sensitive, so these tag lines must be spelled the same where the
    // filters are created.
    return std::strcmp(tagLine, "I-DEAS") == 0 || std::strcmp(tagLine, "Think3") == 0;
}

short qozVRMLFilterC::Export(FileNameSpec& file)
{
    const short mode = optionFlag != 0 ? 3 : 2;
    // The applications that read only VRML 2.0 get it whatever was saved.
    if (onlyVersion2()) exportFormat = 0;
    // The selection is set up for the mode before writing and undone with the same mode
    // afterwards, whether or not the write succeeded.
    FILE_SetSelection(mode, 1);
    const short written = VRML_Write(file, mode, this);
    FILE_SetSelection(mode, 0);
    return written;
}

short qozVRMLFilterC::Activate(short import)
{
    const short base = qozFileFilterC::Activate(import);
    if (import != 0 || owner == nullptr || page == nullptr) return base;
    // The controls are built once and reused by later activations, which only show them again.
    if (group == nullptr) {
        group = new qozGroupControl(owner, 0, 0, "VRML Format", EXCH_OptionRect(layout, 160, 31, 300, 95));
        page->AddControl(group, 0);
        version1 = new qozRadioBtnControl(owner, kVersion1Radio, 0, "Version 1.0", EXCH_OptionRect(layout, 170, 50, EXCH_OptionRight(2), 67));
        page->AddControl(version1, 0);
        version2 = new qozRadioBtnControl(owner, kVersion2Radio, 0, "Version 2.0", EXCH_OptionRect(layout, 170, 70, EXCH_OptionRight(2), 87));
        page->AddControl(version2, 0);
        // The saved format is loaded here, before the radio buttons are set from exportFormat
        // below.
        RestoreSettings();
    }
    group->Show(1);
    version1->Show(1);
    version2->Show(1);
    version1->SetChecked(exportFormat == 1 ? 1 : 0);
    version2->SetChecked(exportFormat == 1 ? 0 : 1);
    isAscii = 1;
    owner->UpdateDisplay(1);
    // Only the buttons are forced to 2.0 here. exportFormat follows when takeFormat reads them, or
    // at the latest in Export.
    if (onlyVersion2()) {
        version1->SetChecked(0);
        version1->Enable(0);
        version2->SetChecked(1);
    }
    return 1;
}

short qozVRMLFilterC::Deactivate()
{
    if (owner == nullptr || activatedForImport != 0) return 0;
    if (group != nullptr) group->Show(0);
    if (version1 != nullptr) version1->Show(0);
    if (version2 != nullptr) version2->Show(0);
    return 1;
}

void qozVRMLFilterC::takeFormat()
{
    // If the page was never shown there is no button to read, and the loaded or default format
    // stands.
    if (version1 != nullptr) exportFormat = version1->IsChecked() != 0 ? 1 : 0;
}

void qozVRMLFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (owner == nullptr || activatedForImport != 0) return;
    // OK reads the buttons again, so the format matches what is shown even if no radio event came.
    if (id == SYS_OID_OK && event.reason == EVT_PUSHBTN_HIT) {
        takeFormat();
    } else if ((id == kVersion1Radio || id == kVersion2Radio) && event.reason == EVT_RADIOBTN_HIT) {
        takeFormat();
        isAscii = 1;
        owner->UpdateDisplay(1);
    }
}

void qozVRMLFilterC::SaveSettings()
{
    if (owner == nullptr || activatedForImport != 0) return;
    IniFile ini(iniPath(), true);
    ini.PutBool(settingsSection, kFormatKey, exportFormat != 0);
}

void qozVRMLFilterC::RestoreSettings()
{
    if (owner == nullptr || activatedForImport != 0) return;
    IniFile ini(iniPath(), false);
    // The setting is a yes/no value where true means 1.0, which is also the default when the key
    // is missing.
    exportFormat = ini.GetBool(settingsSection, kFormatKey, true) ? 1 : 0;
    isAscii = 1;
    owner->UpdateDisplay(1);
}
