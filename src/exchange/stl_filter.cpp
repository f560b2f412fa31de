// The STL filter.
#include "exchange/stl_filter.h"

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "display/view.h"
#include "document/save.h"
#include "exchange/io_files_dialog.h"
#include "exchange/stl_files.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Shows the STL options on a dialog page, keeps them in the ini file and passes them to the reader
// and writers. Activate builds the controls on first use and sets them from the fields;
// DispatchEvent takes the user's choice back into the fields, and Import, Export and SaveSettings
// work from the fields, not the controls. Deactivate, DispatchEvent and the two settings methods
// handle either the import or the export options, as activatedForImport says. The unit reaches the
// type's reader through the value shared by STL_ImportUnits, so it must be set before the base
// import runs.
constexpr short kSTLType = 5;
constexpr unsigned kExportGroupText = 3209;
constexpr unsigned kTextText = 3210;
constexpr unsigned kBinaryText = 3211;
constexpr unsigned kImportGroupText = 4046;
constexpr unsigned kUnitTexts[5] = {3486, 3487, 3488, 3489, 3490};
constexpr const char* kFormatKey = "ExportFormat";
constexpr short kZoomExtents = 25;

}  // namespace

// One function-local static handed out by reference: filter instances and reader share it, and it
// keeps the last unit set after a filter is gone.
short& STL_ImportUnits()
{
    static short units = 0;
    return units;
}

qozSTLFilterC::qozSTLFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(owner, kSTLType, tagLine, "stl", 1, 1, 1), page(page), layout(layout)
{
}

short qozSTLFilterC::Import(FileNameSpec* file)
{
    STL_ImportUnits() = short(units);
    const short read = qozFileFilterC::Import(file);
    if (read != 0 && curview != nullptr) curview->Change(kZoomExtents);
    return read;
}

short qozSTLFilterC::Export(FileNameSpec& file)
{
    // The same mode, 3 with the option flag and 2 without, must go to both selection calls and to
    // the writer.
    const short mode = optionFlag != 0 ? 3 : 2;
    FILE_SetSelection(mode, 1);
    const short written = exportFormat == 1 ? STL_WriteAscii(file, mode) : STL_WriteBinary(file, mode);
    // Runs whatever the writer returned, so a failed write also ends the selection call made
    // above.
    FILE_SetSelection(mode, 0);
    return written;
}

short qozSTLFilterC::Activate(short import)
{
    const short base = qozFileFilterC::Activate(import);
    // Without a dialog and a page there is nowhere to put controls, so the base's answer stands.
    if (owner == nullptr || page == nullptr) return base;
    if (import != 0) {
        // The group and its list are made together, so testing the group covers both; later
        // activations reuse them.
        if (importGroup == nullptr) {
            importGroup = new qozGroupControl(owner, 0, 0, ISTR_Text(kImportGroupText).c_str(), EXCH_OptionRect(layout, 160, 31, 300, 85));
            page->AddControl(importGroup, 0);
            unitsList = new qozDropDownControl(owner, kUnitsList, 0, EXCH_OptionRect(layout, 170, 50, EXCH_OptionRight(2), 70));
            page->AddControl(unitsList, 0);
        }
        // Import reads the stored unit at each activation, whereas export reads its format only
        // when its controls are first built.
        RestoreSettings();
        unitsList->Reset();
        for (unsigned text : kUnitTexts) unitsList->AddItem(ISTR_Text(text).c_str());
        // The item index is the unit itself, in the order of kUnitTexts; a value outside 0 to 4,
        // such as 7, selects item 0.
        unitsList->SetCurItem(unsigned(units < 5 ? units : 0));
        importGroup->Show(1);
        unitsList->Show(1);
        return 1;
    }
    if (exportGroup == nullptr) {
        exportGroup = new qozGroupControl(owner, 0, 0, ISTR_Text(kExportGroupText).c_str(), EXCH_OptionRect(layout, 160, 31, 300, 95));
        page->AddControl(exportGroup, 0);
        textRadio = new qozRadioBtnControl(owner, kTextRadio, 0, ISTR_Text(kTextText).c_str(), EXCH_OptionRect(layout, 170, 50, EXCH_OptionRight(2), 67));
        page->AddControl(textRadio, 0);
        binaryRadio = new qozRadioBtnControl(owner, kBinaryRadio, 0, ISTR_Text(kBinaryText).c_str(), EXCH_OptionRect(layout, 170, 70, EXCH_OptionRight(2), 87));
        page->AddControl(binaryRadio, 0);
        RestoreSettings();
    }
    exportGroup->Show(1);
    textRadio->Show(1);
    binaryRadio->Show(1);
    textRadio->SetChecked(exportFormat == 1 ? 1 : 0);
    binaryRadio->SetChecked(exportFormat == 1 ? 0 : 1);
    isAscii = exportFormat;
    owner->UpdateDisplay(1);
    return 1;
}

short qozSTLFilterC::Deactivate()
{
    if (owner == nullptr) return 0;
    // Each control is tested because Activate can return before building it.
    if (activatedForImport != 0) {
        if (importGroup != nullptr) importGroup->Show(0);
        if (unitsList != nullptr) unitsList->Show(0);
    } else {
        if (exportGroup != nullptr) exportGroup->Show(0);
        if (textRadio != nullptr) textRadio->Show(0);
        if (binaryRadio != nullptr) binaryRadio->Show(0);
    }
    return 1;
}

void qozSTLFilterC::takeFormat()
{
    if (textRadio == nullptr) return;
    // The text button alone decides: if it is not checked, the format is binary.
    exportFormat = textRadio->IsChecked() != 0 ? 1 : 0;
    isAscii = exportFormat;
}

void qozSTLFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (owner == nullptr) return;
    if (activatedForImport == 0) {
        if (id == SYS_OID_OK && event.reason == EVT_PUSHBTN_HIT) {
            takeFormat();
        } else if ((id == kTextRadio || id == kBinaryRadio) && event.reason == EVT_RADIOBTN_HIT) {
            // A click on either button changes the format at once, while the import unit waits for
            // OK.
            takeFormat();
            owner->UpdateDisplay(1);
        }
    } else if (id == SYS_OID_OK && event.reason == EVT_PUSHBTN_HIT && unitsList != nullptr) {
        unsigned item = 0;
        // With no current item, or an index past the five units, the former unit is kept.
        if (unitsList->GetCurItem(&item) != 0 && item < 5) units = (unsigned short)item;
    }
}

void qozSTLFilterC::SaveSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), true);
    if (activatedForImport != 0) EXCH_KeepImportUnitsIndex(ini, settingsSection, short(units));
    else ini.PutBool(settingsSection, kFormatKey, exportFormat != 0);
}

void qozSTLFilterC::RestoreSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), false);
    if (activatedForImport != 0) {
        units = static_cast<unsigned short>(EXCH_ImportUnitsIndex(ini, settingsSection));
        return;
    }
    // A missing key gives text output.
    exportFormat = ini.GetBool(settingsSection, kFormatKey, true) ? 1 : 0;
    isAscii = exportFormat;
    owner->UpdateDisplay(1);
}
