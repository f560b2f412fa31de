// The native, older-native and legacy 2-D drawing filters.
#include "exchange/native_filters.h"

#include <string>

#include "base/edition.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "document/export_flavour.h"
#include "document/file_commands.h"
#include "document/save.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/link_regen.h"
#include "exchange/io_files_dialog.h"
#include "ui/control_pages.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kVersionGroupText = 791;
constexpr unsigned kLegacyGroupText = 792;
constexpr unsigned kCurrentFormatText = 5969;
// Entry i here, in kBoxKeys and in boxes, and the control id kCreateLayers + i, all belong to one
// option, so the orders must be changed together.
constexpr unsigned kBoxTexts[5] = {772, 773, 774, 785, 775};
constexpr const char* kBoxKeys[5] = {"CreateLayers", "KeepEmptyLayers", "DisplayAllLayers", "AutoHeal", "AutoFeatRec"};
constexpr short kLegacyOpenType = 16;
constexpr short kZoomExtents = 25;

// The settings store the position in these lists, not the flavour, so reordering or inserting
// items changes what a saved choice means. Position 2 is flavour 8 here and flavour 2 in the list
// below.
const std::vector<NativeVersion> kNativeVersions = {
    {nullptr, kCurrentFormatText, kCurrentFlavour}, {"v8 SP1 (840)", 0, 9}, {"v7 SP2", 0, 8},
    {"v6", 0, 7}, {"v5", 0, 6}, {"v4", 0, 5},
};
const std::vector<NativeVersion> kKXVersions = {
    {"KX 2000 SP1", 0, 4}, {"KX 2000", 0, 3}, {"KX 99 SP1", 0, 2}, {"KX 99", 0, 1}, {"KX 98", 0, 0},
};

// The option controls stand in a column beside the filter list; the layout
// variant moves them down for a taller page.
qozRect at(int layout, short left, short top, short right, short bottom)
{
    // A control given 30 to 92 stands at 280 to 342 when layout is not 0.
    const short shift = layout != 0 ? 250 : 0;
    return {left, short(top + shift), right, short(bottom + shift)};
}

// Puts the export flavour back to the current format when it goes.
struct FlavourBack {
    ~FlavourBack() { FILE_SetExportFlavor(kCurrentFlavour); }
};


}  // namespace

SarnixHooks& EXCH_SarnixHooks()
{
    // Both hooks are null until someone fills them through this reference; the filters look them
    // up at each use, so they may be set after a filter is built.
    static SarnixHooks hooks;
    return hooks;
}

// versions is kept as a reference, so the list must outlive the filter; the two derived filters
// pass lists that last as long as the program.
qozNativeDocFilterC::qozNativeDocFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine,
                                         short fileType, const char* postFix, unsigned dropDownId,
                                         const std::vector<NativeVersion>& versions)
    : qozFileFilterC(owner, fileType, tagLine, postFix, 1, 1, 0), page(page), layout(layout),
      dropDownId(dropDownId), versions(versions)
{
}

short qozNativeDocFilterC::Activate(short import)
{
    // showsOptions() reads activatedForImport, which this class does not set itself, so the base
    // call goes first.
    qozFileFilterC::Activate(import);
    if (!showsOptions()) return 0;
    // The controls are made once, on the first activation for export, and are only shown and
    // hidden after that. The settings are read at the same moment, so a later activation keeps the
    // version chosen since.
    if (dropDown == nullptr) {
        group = new qozGroupControl(owner, dropDownId + 2, 0, ISTR_Text(kVersionGroupText).c_str(),
                                    at(layout, 152, 30, EXCH_OptionRight(2), 92));
        page->AddControl(group, 1);
        dropDown = new qozDropDownControl(owner, dropDownId, 0, at(layout, 157, 52, EXCH_OptionRight(6), 72));
        page->AddControl(dropDown, 1);
        for (const NativeVersion& v : versions)
            dropDown->AddItem(v.label != nullptr ? v.label : ISTR_Text(v.labelString).c_str());
        RestoreSettings();
    }
    group->Show(1);
    dropDown->Show(1);
    // An index beyond the list shows the first item but leaves version as it is.
    dropDown->SetCurItem(version < versions.size() ? version : 0u);
    return 1;
}

short qozNativeDocFilterC::Deactivate()
{
    // Returns 1 only if there were controls to hide.
    if (!showsOptions() || dropDown == nullptr) return 0;
    group->Show(0);
    dropDown->Show(0);
    return 1;
}

void qozNativeDocFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    // The choice reaches version only through OK; a selection followed by any other way out has no
    // effect on the export.
    if (id != SYS_OID_OK || event.reason != EVT_PUSHBTN_HIT || !showsOptions() || dropDown == nullptr) return;
    unsigned index = 0;
    if (dropDown->GetCurItem(&index) != 0) version = index;
}

void qozNativeDocFilterC::SaveSettings()
{
    if (!showsOptions()) return;
    IniFile ini(iniPath(), true);
    ini.PutUINT32(settingsSection, "FlavorExport", version);
}

void qozNativeDocFilterC::RestoreSettings()
{
    if (!showsOptions()) return;
    IniFile ini(iniPath(), false);
    // With nothing stored the index is 0, the first item of the list.
    version = ini.GetUINT32(settingsSection, "FlavorExport", 0);
}

short qozNativeDocFilterC::Export(FileNameSpec& file)
{
    // Declared before the flavour is set, so its destructor runs after the base export has
    // finished, on return and on an exception alike.
    FlavourBack back;
    if (version < versions.size()) FILE_SetExportFlavor(versions[version].flavour);
    return qozFileFilterC::Export(file);
}

// The extension comes from the running edition, with an empty string in place of a null one.
qozKestroFilterC::qozKestroFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine)
    : qozNativeDocFilterC(owner, layout, page, tagLine, 1, rtiMgr.Top().FileExt() ? rtiMgr.Top().FileExt() : "",
                          kVersionList, kNativeVersions)
{
}

qozKXFilterC::qozKXFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine)
    : qozNativeDocFilterC(owner, layout, page, tagLine, 59, "kx", kVersionList, kKXVersions)
{
}

qozSRXFilterC::qozSRXFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(owner, 57, tagLine, "qk6", 1, 1, 0), page(page), layout(layout)
{
}

// Boxes 1 and 2 follow the first box and box 4 follows box 3. The boxes must exist. Callers that
// want box 4 disabled have to do so after this call, since it may enable it again.
void qozSRXFilterC::enableDependants()
{
    const short create = boxes[0]->IsChecked();
    boxes[1]->Enable(create);
    boxes[2]->Enable(create);
    boxes[4]->Enable(boxes[3]->IsChecked());
}

short qozSRXFilterC::Activate(short import)
{
    qozFileFilterC::Activate(import);
    if (!showsOptions()) return 0;
    if (group == nullptr) {
        group = new qozGroupControl(owner, kGroup, 0, ISTR_Text(kLegacyGroupText).c_str(), at(layout, 150, 30, EXCH_OptionRight(0), 150));
        page->AddControl(group, 1);
        // Rows 19 apart and 16 high: the tops run 50, 69, 88, 107, 126, and the last row ends at
        // 142, inside the group's 150.
        for (int i = 0; i < 5; ++i) {
            const short top = short(50 + 19 * i);
            boxes[i] = new qozCheckBtnControl(owner, kCreateLayers + unsigned(i), 0, ISTR_Text(kBoxTexts[i]).c_str(),
                                              at(layout, 160, top, EXCH_OptionRight(4), short(top + 16)));
            page->AddControl(boxes[i], 1);
        }
        RestoreSettings();
    }
    group->Show(1);
    // The boxes are set from the members each time, so ticks changed earlier without OK are
    // dropped.
    const short values[4] = {createLayers, keepEmptyLayers, displayAllLayers, autoHeal};
    for (int i = 0; i < 4; ++i) {
        boxes[i]->SetChecked(values[i]);
        boxes[i]->Show(1);
    }
    // Feature recognition is not offered: its box stays unchecked and out
    // of sight.
    boxes[4]->SetChecked(0);
    boxes[4]->Show(0);
    enableDependants();
    // Has to follow enableDependants(), which enables this box whenever the one before it is
    // checked.
    boxes[4]->Enable(0);
    return 1;
}

short qozSRXFilterC::Deactivate()
{
    if (!showsOptions() || group == nullptr) return 0;
    group->Show(0);
    // The boxes are created together with the group, so the test of group above covers them too.
    for (qozCheckBtnControl* box : boxes) box->Show(0);
    return 1;
}

void qozSRXFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (!showsOptions() || group == nullptr) return;
    // Only these two boxes have others depending on them; hits on the rest need no action until
    // OK.
    if ((id == kCreateLayers || id == kAutoHeal) && event.reason == EVT_CHECKBTN_HIT) {
        enableDependants();
        if (id == kAutoHeal) boxes[4]->Enable(0);
        event.handled = 1;
    } else if (id == SYS_OID_OK && event.reason == EVT_PUSHBTN_HIT) {
        // The members change only here and in RestoreSettings(). Disabled boxes are read by their
        // check marks like the others.
        short* options[4] = {&createLayers, &keepEmptyLayers, &displayAllLayers, &autoHeal};
        for (int i = 0; i < 4; ++i) *options[i] = boxes[i]->IsChecked() != 0 ? 1 : 0;
        // Feature recognition is not offered, whatever its hidden box holds.
        autoFeatRec = 0;
    }
}

void qozSRXFilterC::SaveSettings()
{
    if (!showsOptions()) return;
    IniFile ini(iniPath(), true);
    const short values[5] = {createLayers, keepEmptyLayers, displayAllLayers, autoHeal, autoFeatRec};
    for (int i = 0; i < 5; ++i) ini.PutINT16(settingsSection, kBoxKeys[i], values[i]);
}

void qozSRXFilterC::RestoreSettings()
{
    if (!showsOptions()) return;
    IniFile ini(iniPath(), false);
    const short defaults[5] = {1, 0, 1, 1, 1};
    // The order must match kBoxKeys and defaults. Any stored value other than 0 becomes 1, so a 2
    // is read as 1.
    short* options[5] = {&createLayers, &keepEmptyLayers, &displayAllLayers, &autoHeal, &autoFeatRec};
    for (int i = 0; i < 5; ++i)
        *options[i] = ini.GetINT16(settingsSection, kBoxKeys[i], defaults[i]) != 0 ? 1 : 0;
}

short qozSRXFilterC::Import(FileNameSpec* file)
{
    const SarnixHooks& h = EXCH_SarnixHooks();
    // Checked first, so that without a reader no file is asked for and no import target is set up.
    if (h.read == nullptr) return 0;
    FileNameSpec spec;
    if (!EXCH_FileToImport(file, spec, kLegacyOpenType)) return 0;
    qozFilterImport into(optionFlag, spec.name);
    if (!into.Ready()) return 0;
    const short result = h.read(spec, *this);
    // Links are regenerated and the view is changed before Finish() closes the import, whether or
    // not the reader succeeded; its result is passed to Finish() and returned.
    LINKUIO_RegenAll(0);
    if (curDrawView != nullptr) curDrawView->Change(kZoomExtents);
    into.Finish(false, result != 0);
    return result;
}

namespace {

// The legacy writer under the filter's selected-only flag.
short legacyExport(qozFileFilterC& filter, short optionFlag, FileNameSpec& file, short draft)
{
    const SarnixHooks& h = EXCH_SarnixHooks();
    if (h.write == nullptr) return 0;
    const short mode = optionFlag != 0 ? kWriteSelection : kWriteSaveAs;
    // The selection flag is set for the length of the write and cleared with the same mode, so
    // both calls must use the one value of mode.
    FILE_SetSelection(mode, 1);
    // The writer takes its file name by non-const reference; the copy keeps the caller's
    // unchanged.
    FileNameSpec copy = file;
    const short result = h.write(copy, mode, filter, draft);
    FILE_SetSelection(mode, 0);
    return result;
}

}  // namespace

short qozSRXFilterC::Export(FileNameSpec& file) { return legacyExport(*this, optionFlag, file, 0); }

qozDraftFilterC::qozDraftFilterC(qozIOFilesDlgC* owner, const char* tagLine)
    : qozFileFilterC(owner, kFileType, tagLine, "qk6", 0, 1, 0)
{
}

// Differs from the full legacy export only in the draft argument, so the selected-only option is
// passed on here too.
short qozDraftFilterC::Export(FileNameSpec& file) { return legacyExport(*this, optionFlag, file, 1); }
