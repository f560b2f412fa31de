// The plain text filter.
#include "exchange/text_filter.h"

#include "annotation/text_file.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "display/view.h"
#include "exchange/io_files_dialog.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

namespace {

// Offers the comma option for an import, keeps it in the ini file and reads a text file with it.
// The check box is built on the first import activation and copied into commaAsSeparator on OK;
// Import and SaveSettings use that field, so OK has to be handled before them for a new choice to
// count.
constexpr unsigned kCommaText = 6116;
constexpr const char* kCommaKey = "CommaAsSeparator";
constexpr short kZoomExtents = 25;

}  // namespace

qozTEXTFilterC::qozTEXTFilterC(qozIOFilesDlgC* dialog, int layout, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(dialog, kTextFileType, tagLine, "txt", 1, 1, 1), page(page), layout(layout)
{
}

short qozTEXTFilterC::Activate(short import)
{
    qozFileFilterC::Activate(import);
    if (!showsOptions() || page == nullptr) return 0;
    if (box == nullptr) {
        // A nonzero layout puts the box 250 lower: top 33 becomes 283 and bottom 50 becomes 300.
        const short shift = layout != 0 ? 250 : 0;
        box = new qozCheckBtnControl(owner, kCommaBox, 0, ISTR_Text(kCommaText).c_str(),
                                     {160, short(33 + shift), EXCH_OptionRight(9), short(50 + shift)});
        page->AddControl(box, 1);
        // Settings are read only when the box is built; later activations show the field as it
        // stands.
        RestoreSettings();
    }
    box->SetChecked(commaAsSeparator);
    box->Enable(1);
    box->Show(1);
    return 1;
}

short qozTEXTFilterC::Deactivate()
{
    if (owner == nullptr) return 0;
    // Only an import shows the box, so there is nothing to hide after an export.
    if (box != nullptr && activatedForImport != 0) box->Show(0);
    return 1;
}

void qozTEXTFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id != SYS_OID_OK || event.reason != EVT_PUSHBTN_HIT || activatedForImport == 0 || box == nullptr) return;
    commaAsSeparator = box->IsChecked() != 0 ? 1 : 0;
}

void qozTEXTFilterC::SaveSettings()
{
    if (owner == nullptr || activatedForImport == 0) return;
    IniFile ini(iniPath(), true);
    ini.PutINT16(settingsSection, kCommaKey, commaAsSeparator != 0 ? 1 : 0);
}

void qozTEXTFilterC::RestoreSettings()
{
    if (owner == nullptr || activatedForImport == 0) return;
    IniFile ini(iniPath(), false);
    // A missing key turns the option on, although the field starts at 0; other nonzero values
    // become 1.
    commaAsSeparator = ini.GetINT16(settingsSection, kCommaKey, 1) != 0 ? 1 : 0;
}

short qozTEXTFilterC::Import(FileNameSpec* file)
{
    FileNameSpec spec;
    spec.name = ISTR_Text(605) + "." + postFix;
    if (!EXCH_FileToImport(file, spec, fileType)) return 0;
    qozFilterImport into(optionFlag, spec.name);
    // Leaves before the file is read, so nothing is added.
    if (!into.Ready()) return 0;
    // The reader records each text it makes in the command opened here, and
    // opens none of its own: one undo takes every text back exactly once.
    const short read = TEXT_ReadFile(spec, commaAsSeparator);
    if (curDrawView != nullptr) curDrawView->Change(kZoomExtents);
    // Finish is reached for a read of 0 too, and is told by its second argument whether anything
    // came in.
    into.Finish(true, read != 0);
    return read;
}
