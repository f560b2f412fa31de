// The IGES filter and the IGES results dialog.
#include "exchange/iges_filter.h"

#include <cstdio>
#include <string>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "document/save.h"
#include "exchange/iges_exchange.h"
#include "exchange/io_files_dialog.h"
#include "ui/control_pages.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kFlavourGroupText = 782;
constexpr unsigned kMSBOText = 783;
constexpr unsigned kDefaultFlavourText = 784;
constexpr unsigned kAutoHealText = 785;
constexpr unsigned kTrimmedText = 786;
constexpr unsigned kSpaceGroupText = 787;
constexpr unsigned kBothSpacesText = 788;
constexpr unsigned kModelSpaceText = 789;
constexpr unsigned kSilhouettesText = 790;
constexpr unsigned kUnitsGroupText = 3603;
constexpr unsigned kUnitTexts[5] = {3486, 3487, 3488, 3489, 3490};
constexpr unsigned kTrimGroupText = 4963;
// The trimmed-curve choices and the option value each stores.
struct TrimChoice {
    // The string number of the label that the list shows for this choice.
    unsigned text;
    // Signed, but it travels through the list's unsigned user data: -1 goes in as 4294967295 and
    // the cast back to int32_t on OK makes it -1 again.
    int32_t value;
};
constexpr TrimChoice kTrimChoices[3] = {{4964, -1}, {4965, 2}, {4966, 3}};
// The position in this table is the flavour number that is stored in the settings and tested in
// applyFlavour and showsSpaces, so reordering it changes the meaning of saved files and of those
// tests. Entry 0 is null because its label comes from the string table. The import list uses the
// first three entries.
const char* const kExportFlavours[7] = {nullptr, "AutoCAD", "SolidWorks", "Sarnix v3.0", "Sarnix v2.7", "Pro/E", "Alias"};
constexpr int kImportFlavours = 3;
constexpr unsigned kFlavourGroupId = 609;
constexpr unsigned kSpaceGroupId = 610;
constexpr unsigned kUnitsGroupId = 611;
constexpr unsigned kTrimGroupId = 612;

std::string text(unsigned number) { return ISTR_Text(number); }

// Fills the list from its start, so that an item's position equals its flavour number;
// selectedFlavour relies on that. The list is emptied first because import and export share the
// one control with different lengths. The null entry 0 is replaced by the default label before it
// can reach AddItem.
void fillFlavours(qozDropDownControl* list, int count)
{
    list->Reset();
    for (int i = 0; i < count; ++i) list->AddItem(i == 0 ? text(kDefaultFlavourText).c_str() : kExportFlavours[i]);
}

// The units index the document's length unit gives.
short unitsOfDocument(short current) { return prefs == nullptr ? current : EXCH_UnitsIndexOf(UNIT_GetDefUnits()); }

// Flavours 3, 4 and 5 hide the curve space choice. For 3 and 5 applyFlavour fixes the value
// itself, to 1 and 2.
bool showsSpaces(int flavour) { return flavour == 0 || flavour == 1 || flavour == 2 || flavour == 6; }

}  // namespace

// Returns a reference so that Import can both set and restore the pointer through it. It is null
// until an import has put a filter there.
qozIGSFilterC*& IGES_CurrentFilter()
{
    static qozIGSFilterC* current = nullptr;
    return current;
}

qozIGSFilterC::qozIGSFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(owner, kIgesType, tagLine, "igs", 1, 1, 1), page(page)
{
}

// Makes the controls of both directions at once; showImport and showExport then show the ones they
// need. Some share space on the page: optionBox serves as the healing, MSBO or silhouettes box
// with its caption swapped, and the trim group covers an area that export leaves empty.
void qozIGSFilterC::build()
{
    auto add = [this](qozControl* c) {
        page->AddControl(c, 0);
        return c;
    };
    flavourGroup = static_cast<qozGroupControl*>(
        add(new qozGroupControl(owner, kFlavourGroupId, 0, text(kFlavourGroupText).c_str(), {152, 30, EXCH_OptionRight(2), 70})));
    flavourList = static_cast<qozDropDownControl*>(add(new qozDropDownControl(owner, kFlavourList, 0, {157, 45, EXCH_OptionRight(6), 65})));
    optionBox = static_cast<qozCheckBtnControl*>(
        add(new qozCheckBtnControl(owner, kOptionBox, 0, text(kMSBOText).c_str(), {157, 120, EXCH_OptionRight(2), 136})));
    trimmedBox = static_cast<qozCheckBtnControl*>(
        add(new qozCheckBtnControl(owner, kTrimmedBox, 0, text(kTrimmedText).c_str(), {157, 140, EXCH_OptionRight(2), 156})));
    spaceGroup = static_cast<qozGroupControl*>(
        add(new qozGroupControl(owner, kSpaceGroupId, 0, text(kSpaceGroupText).c_str(), {152, 160, EXCH_OptionRight(2), 210})));
    bothSpaces = static_cast<qozRadioBtnControl*>(
        add(new qozRadioBtnControl(owner, kBothSpaces, 0, text(kBothSpacesText).c_str(), {157, 174, EXCH_OptionRight(6), 190})));
    modelSpace = static_cast<qozRadioBtnControl*>(
        add(new qozRadioBtnControl(owner, kModelSpace, 0, text(kModelSpaceText).c_str(), {157, 192, EXCH_OptionRight(6), 208})));
    unitsGroup = static_cast<qozGroupControl*>(
        add(new qozGroupControl(owner, kUnitsGroupId, 0, text(kUnitsGroupText).c_str(), {152, 214, EXCH_OptionRight(2), 254})));
    unitsList = static_cast<qozDropDownControl*>(add(new qozDropDownControl(owner, kUnitsList, 0, {157, 229, EXCH_OptionRight(6), 249})));
    trimGroup = static_cast<qozGroupControl*>(
        add(new qozGroupControl(owner, kTrimGroupId, 0, text(kTrimGroupText).c_str(), {152, 74, EXCH_OptionRight(2), 114})));
    trimList = static_cast<qozDropDownControl*>(
        add(new qozDropDownControl(owner, kTrimCurveList, QOZ_LIST_USERDATA, {157, 89, EXCH_OptionRight(6), 109})));
    // The option value rides along as user data, so the choice is found and read back by value and
    // not by its position in the list.
    for (const TrimChoice& c : kTrimChoices) trimList->AddItem(text(c.text).c_str(), static_cast<unsigned>(c.value));
}

// Builds the controls on the first activation that shows options and restores the settings then;
// later activations reuse both. Returns 0 when there are no options to show, else 1.
short qozIGSFilterC::Activate(short import)
{
    qozFileFilterC::Activate(import);
    if (!showsOptions()) return 0;
    if (flavourList == nullptr) {
        build();
        RestoreSettings();
    }
    // Hides everything first, since the two directions show different sets: without it the trim
    // list of an import would stay visible on an export page.
    Deactivate();
    if (import) showImport();
    else showExport();
    return 1;
}

void qozIGSFilterC::showImport()
{
    fillFlavours(flavourList, kImportFlavours);
    flavourGroup->Show(1);
    // A stored flavour outside the import list, say 5, selects the default entry; the member
    // itself keeps 5 until OK is pressed.
    flavourList->SetCurItem(static_cast<unsigned>(importFlavour >= 0 && importFlavour < kImportFlavours ? importFlavour : 0));
    flavourList->Show(1);
    optionBox->SetText(text(kAutoHealText).c_str());
    optionBox->SetChecked(autoHeal);
    optionBox->Show(1);
    trimGroup->Show(1);
    unsigned index = 0;
    // A stored value that matches none of the three choices, such as 1, leaves the list with no
    // selection. OK then finds no current item and the stored value survives.
    if (trimList->SetCurItemByUserData(static_cast<unsigned>(trimCurveOption), index) == 0)
        trimList->SetCurItem(QOZ_LIST_NONE);
    trimList->Show(1);
}

// Brings the export controls in line with a flavour. `changed` is true when the user picked the
// flavour and false when the page is merely being shown. Check states are set even on controls
// that end up hidden, because OK reads them whether they are visible or not.
void qozIGSFilterC::applyFlavour(int flavour, bool changed)
{
    // Flavour 4 turns the shared box into the silhouettes option; for the others it is the MSBO
    // option. The two values live in separate members, so switching back and forth loses neither.
    if (flavour == 4) {
        optionBox->SetText(text(kSilhouettesText).c_str());
        optionBox->SetChecked(writeSilhouettes);
    } else {
        optionBox->SetText(text(kMSBOText).c_str());
        optionBox->SetChecked(writeMSBO);
    }
    optionBox->Show(flavour != 3 && flavour != 6 ? 1 : 0);
    trimmedBox->SetChecked(writeTrimmedAsNurbs);
    trimmedBox->Show(flavour != 4 ? 1 : 0);
    // Must come before the next test: with curveSpace at 1, flavour 5 would otherwise take the
    // both-spaces branch.
    if (flavour == 5) curveSpace = 2;
    // A value of 1 carries over between flavours. Starting at 2, picking flavour 3 makes it 1, and
    // going on to flavour 0 leaves it at 1; picking flavour 5 sets it to 2, which then stays for
    // flavour 0.
    if (flavour == 3 || curveSpace == 1) {
        curveSpace = 1;
        bothSpaces->SetChecked(1);
        modelSpace->SetChecked(0);
    } else {
        // Matters for a value that is neither 1 nor 2, such as a 0 from the settings file: it is
        // shown as model space and kept while the page is only being shown, and becomes 2 once the
        // user changes the flavour.
        if (changed) curveSpace = 2;
        bothSpaces->SetChecked(0);
        modelSpace->SetChecked(1);
    }
    const short spaces = showsSpaces(flavour) ? 1 : 0;
    spaceGroup->Show(spaces);
    bothSpaces->Show(spaces);
    modelSpace->Show(spaces);
}

void qozIGSFilterC::showExport()
{
    fillFlavours(flavourList, 7);
    flavourGroup->Show(1);
    flavourList->SetCurItem(static_cast<unsigned>(exportFlavour >= 0 && exportFlavour < 7 ? exportFlavour : 0));
    flavourList->Show(1);
    applyFlavour(exportFlavour, false);
    // The document's unit takes the place of the restored one each time the export options are
    // shown.
    units = unitsOfDocument(units);
    unitsList->Reset();
    for (unsigned t : kUnitTexts) unitsList->AddItem(text(t).c_str());
    unitsList->SetCurItem(static_cast<unsigned>(units >= 0 && units < 5 ? units : 0));
    unitsGroup->Show(1);
    unitsList->Show(1);
}

// Hides the controls of both directions but keeps them for the next activation. With nothing built
// or no options to show, the result just tells whether there is an owner.
short qozIGSFilterC::Deactivate()
{
    if (!showsOptions() || flavourList == nullptr) return owner != nullptr ? 1 : 0;
    for (qozControl* c : std::initializer_list<qozControl*>{flavourGroup, flavourList, optionBox, trimmedBox, spaceGroup,
                                                           bothSpaces, modelSpace, unitsGroup, unitsList, trimGroup, trimList})
        c->Show(0);
    return 1;
}

// The list position is the flavour number. No list, or no item chosen, counts as the default
// flavour 0.
int qozIGSFilterC::selectedFlavour() const
{
    unsigned index = 0;
    return flavourList != nullptr && flavourList->GetCurItem(&index) != 0 ? static_cast<int>(index) : 0;
}

// On OK the controls are copied into the members for the active direction. The other events matter
// for export alone, where changing one control can alter what the others show.
void qozIGSFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (!showsOptions() || flavourList == nullptr) return;
    const bool import = activatedForImport != 0;
    if (id == SYS_OID_OK && event.reason == EVT_PUSHBTN_HIT) {
        if (import) {
            importFlavour = selectedFlavour();
            autoHeal = optionBox->IsChecked() != 0 ? 1 : 0;
            unsigned value = 0, index = 0;
            // No item chosen keeps the stored option.
            if (trimList->GetCurItemUserData(value, index) != 0) trimCurveOption = static_cast<int32_t>(value);
        } else {
            unsigned index = 0;
            if (unitsList->GetCurItem(&index) != 0) units = static_cast<short>(index);
            // Has to be stored before the next line, which uses it to decide which option the
            // shared box stands for.
            exportFlavour = selectedFlavour();
            if (exportFlavour == 4) writeSilhouettes = optionBox->IsChecked() != 0 ? 1 : 0;
            else writeMSBO = optionBox->IsChecked() != 0 ? 1 : 0;
            writeTrimmedAsNurbs = trimmedBox->IsChecked() != 0 ? 1 : 0;
            curveSpace = bothSpaces->IsChecked() != 0 ? 1 : 2;
        }
        return;
    }
    if (import) return;
    switch (id) {
    case kFlavourList:
        if (event.reason == EVT_LIST_SELCHANGE) applyFlavour(selectedFlavour(), true);
        break;
    case kOptionBox:
        if (event.reason != EVT_CHECKBTN_HIT) break;
        // Stored at the click and not left for OK, because a change of flavour reloads this box
        // from the members and would drop a click that had not been stored.
        if (selectedFlavour() == 4) writeSilhouettes = optionBox->IsChecked() != 0 ? 1 : 0;
        else writeMSBO = optionBox->IsChecked() != 0 ? 1 : 0;
        break;
    case kTrimmedBox:
        if (event.reason == EVT_CHECKBTN_HIT) writeTrimmedAsNurbs = trimmedBox->IsChecked() != 0 ? 1 : 0;
        break;
    case kBothSpaces:
    case kModelSpace:
        // The two buttons exclude each other, so reading one of them is enough whichever reported
        // the hit.
        if (event.reason == EVT_RADIOBTN_HIT) curveSpace = bothSpaces->IsChecked() != 0 ? 1 : 2;
        break;
    default: break;
    }
}

// Writes just the keys of the active direction, so saving after an import leaves the export
// settings as they were. Without an owner nothing is written.
void qozIGSFilterC::SaveSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), true);
    if (activatedForImport) {
        ini.PutUINT32(settingsSection, "FlavorImport", static_cast<unsigned>(importFlavour));
        ini.PutINT16(settingsSection, "AutoHeal", autoHeal);
        // Signed, so that the default -1 comes back as -1.
        ini.PutINT32(settingsSection, "TrimCrvOpt", trimCurveOption);
        return;
    }
    ini.PutUINT32(settingsSection, "FlavorExport", static_cast<unsigned>(exportFlavour));
    ini.PutINT16(settingsSection, "WriteMSBO", writeMSBO);
    ini.PutINT16(settingsSection, "Write2dCurves", curveSpace);
    ini.PutINT16(settingsSection, "WriteSilhouette", writeSilhouettes);
    ini.PutINT16(settingsSection, "WriteTrimmedSurfacesAsNurbs", writeTrimmedAsNurbs);
    ini.PutINT16(settingsSection, "Units", units);
}

// Reads the keys that SaveSettings writes for the active direction, with a default for each
// missing one. Without an owner the members keep the values they have.
void qozIGSFilterC::RestoreSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), false);
    // Folds any non-zero number to 1, so a 5 in the file reads as 1. Curve space and units are
    // read without it because they hold more than on and off.
    auto flag = [&](const char* key, short fallback) {
        return static_cast<short>(ini.GetINT16(settingsSection, key, fallback) != 0 ? 1 : 0);
    };
    if (activatedForImport) {
        importFlavour = static_cast<int32_t>(ini.GetUINT32(settingsSection, "FlavorImport", 0));
        autoHeal = flag("AutoHeal", 1);
        trimCurveOption = ini.GetINT32(settingsSection, "TrimCrvOpt", -1);
        return;
    }
    exportFlavour = static_cast<int32_t>(ini.GetUINT32(settingsSection, "FlavorExport", 0));
    writeMSBO = flag("WriteMSBO", 1);
    curveSpace = ini.GetINT16(settingsSection, "Write2dCurves", 1);
    writeSilhouettes = flag("WriteSilhouette", 0);
    writeTrimmedAsNurbs = flag("WriteTrimmedSurfacesAsNurbs", 1);
    units = ini.GetINT16(settingsSection, "Units", 0);
}

// Makes this filter the current one while the base class runs the import, so that code reached
// from there can find its options. The previous pointer is put back afterwards, which lets one
// import run inside another.
short qozIGSFilterC::Import(FileNameSpec* file)
{
    qozIGSFilterC* previous = IGES_CurrentFilter();
    IGES_CurrentFilter() = this;
    const short read = qozFileFilterC::Import(file);
    IGES_CurrentFilter() = previous;
    return read;
}

// Mode 3 writes the selection and mode 2 the whole model. The selection call is made with 1 before
// the write and with 0 after it, for the same mode; the result is held in a local so that the
// second call also follows a failed write.
short qozIGSFilterC::Export(FileNameSpec& file)
{
    const short mode = optionFlag != 0 ? 3 : 2;
    FILE_SetSelection(mode, 1);
    const short written = IGES_Write(file, mode, this);
    FILE_SetSelection(mode, 0);
    return written;
}

// ---------------------------------------------------------------------------
// The results dialog

namespace {

constexpr unsigned kTitleText = 2712;
constexpr unsigned kHeadingTexts[4] = {2713, 2714, 2715, 2716};
constexpr unsigned kRowTexts[5] = {2717, 2718, 2719, 2720, 2721};
constexpr unsigned kNoteText = 2722;
constexpr unsigned kOKText = 128;
constexpr unsigned kCaptionTexts[2] = {2723, 2725};
constexpr unsigned kCaptionValueTexts[2] = {2724, 2726};
constexpr unsigned kUnitValue = 123;
constexpr unsigned kWriteNoteText = 2979;
constexpr unsigned kWriteTitleText = 2980;
// The columns: the kind, then total, converted and percent, each as wide as
// its heading.
constexpr short kColumns[4][2] = {{7, 139}, {145, 200}, {206, 276}, {282, 340}};
constexpr short kRows[5] = {40, 58, 76, 93, 111};

}  // namespace

// Multiplies before dividing, as whole-number division would otherwise give 0 for any partial
// result. The fraction is cut off, not rounded: 2 of 3 gives 66%, and 199 of 200 gives 99%, so
// 100% does not appear while something is unconverted. A total of 0 is answered first to avoid
// dividing by it.
std::string IGES_PercentText(long converted, long total)
{
    if (total == 0) return "0%";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(converted * 100 / total));
    return buffer;
}

// Lays out the table with sample figures and the texts for a read; the init event puts in the real
// numbers and, after a write, the other title and note.
qozIGESResultsDlgC::qozIGESResultsDlgC(unsigned a, unsigned b)
    : qozDialog(kDialogId, text(kTitleText).c_str(), {151, 115, 505, 326}, b, a, "IGES Import Results")
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    for (int c = 0; c < 4; ++c)
        AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, text(kHeadingTexts[c]).c_str(),
                                      {kColumns[c][0], 20, kColumns[c][1], 33}));
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 0, {4, 35, 350, 36}));
    for (int r = 0; r < 5; ++r) {
        // Each row takes four ids in a run: label, total, converted, percent. Row 2 starts at
        // kFirstRow + 8 and its percent is kFirstRow + 11. The init handler computes the ids the
        // same way, so both must change together.
        const unsigned id = kFirstRow + 4 * static_cast<unsigned>(r);
        const short top = kRows[r], bottom = static_cast<short>(kRows[r] + 13);
        AddControl(new qozTextControl(this, id, 0, text(kRowTexts[r]).c_str(), {kColumns[0][0], top, kColumns[0][1], bottom}));
        AddControl(new qozTextControl(this, id + 1, 4, "10000", {kColumns[1][0], top, kColumns[1][1], bottom}));
        AddControl(new qozTextControl(this, id + 2, 4, "10000", {kColumns[2][0], top, kColumns[2][1], bottom}));
        AddControl(new qozTextControl(this, id + 3, 4, "100%", {kColumns[3][0], top, kColumns[3][1], bottom}));
    }
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 0, {4, 128, 350, 129}));
    AddControl(new qozTextControl(this, kNote, 0, text(kNoteText).c_str(), {7, 134, 347, 160}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOKText).c_str(), {270, 180, 340, 200}));
    for (int i = 0; i < 2; ++i) {
        const short top = static_cast<short>(168 + 16 * i);
        // Captions get ids 122 and 124, their values 123 and 125. The first value is kUnitValue,
        // which the init handler overwrites with the file's unit.
        AddControl(new qozTextControl(this, 122 + 2 * static_cast<unsigned>(i), 0, text(kCaptionTexts[i]).c_str(),
                                      {7, top, 77, static_cast<short>(top + 13)}));
        AddControl(new qozTextControl(this, 123 + 2 * static_cast<unsigned>(i), 0, text(kCaptionValueTexts[i]).c_str(),
                                      {80, top, 250, static_cast<short>(top + 13)}));
    }
}

qozIGESResultsDlgC::~qozIGESResultsDlgC() { SavePosition(); }

void qozIGESResultsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == SYS_OID_OK) evtSYS_OID_OK(event);
    else if (id == kDialogId) evtDLG_IGESResults(event);
}

// Fills the dialog from the translator's statistics and the globals of the last translation, so
// those must be set before the dialog is shown.
void qozIGESResultsDlgC::evtDLG_IGESResults(qozEvent& event)
{
    if (event.reason != EVT_DLG_INIT) return;
    // Starts at zero, so counts that the call leaves unset show as 0 and 0%.
    long counts[11] = {};
    IGES_Translator().statistics(counts);
    for (unsigned r = 0; r < 5; ++r) {
        const unsigned id = kFirstRow + 4 * r;
        // The counts come in pairs, total then converted: row 3 uses entries 6 and 7. The five
        // rows take the first ten entries and the eleventh is not shown.
        const long total = counts[2 * r], converted = counts[2 * r + 1];
        SetControlText(id + 1, static_cast<int>(total));
        SetControlText(id + 2, static_cast<int>(converted));
        SetControlText(id + 3, IGES_PercentText(converted, total).c_str());
        // A kind that the file did not contain has its whole row disabled, label included.
        if (total == 0)
            for (unsigned k = 0; k < 4; ++k)
                if (qozControl* c = FindControl(id + k)) c->Enable(0);
    }
    // The unit of the file itself: a units list entry, else the name the
    // file gives it; the default text when the file gave none.
    if (iges_unit >= 0 && iges_unit < 5) SetControlText(kUnitValue, text(kUnitTexts[iges_unit]).c_str());
    else if (!IGES_FileUnitName().empty()) SetControlText(kUnitValue, IGES_FileUnitName().c_str());
    // The constructor put in the texts for a read; a write swaps the note and the window title.
    if (igesrw_flag == 0) {
        SetControlText(kNote, text(kWriteNoteText).c_str());
        SetText(text(kWriteTitleText).c_str());
    }
}

void qozIGESResultsDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    Terminate(0);
    event.handled = 1;
}

// The dialog is a local that is destroyed on return, which also saves its position, so Manage has
// to run until the user has closed it.
void qozIGESResultsDlgC::Show()
{
    qozIGESResultsDlgC dialog(0, 1);
    dialog.Manage();
}
