// The DWG and DXF filters.
#include "exchange/dxf_filters.h"

#include <initializer_list>
#include <string>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/memory_handles.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "display/view.h"
#include "document/file_commands.h"
#include "document/save.h"
#include "document/undo.h"
#include "entities/core/layers.h"
#include "entities/core/link_regen.h"
#include "exchange/dxf_export.h"
#include "exchange/dxf_reader.h"
#include "exchange/io_files_dialog.h"
#include "ui/control_pages.h"
#include "ui/file_dialog.h"
#include "ui/file_kinds.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Puts the options of the two drawing formats on a page of the file dialog, keeps them in the
// settings file, and runs the reader or the writer with them. Activate builds the controls for a
// direction on first use and loads its settings; the OK event copies the controls into fields, and
// SaveSettings stores those. Import works from the fields, while Export asks the version list
// itself when there is one. The branches for import and export follow activatedForImport, and both
// directions share one units list and one unitsIndex.
constexpr const char* kModule = "files/ffltrAutocad";
constexpr const char* kNoDialog = "_pDlg==NULL in AutocadFilter";
constexpr const char* kNoCurrentItem = "Cannot get current item";

constexpr unsigned kImportGroupText = 780;
constexpr unsigned kDwgImportGroupText = 771;
constexpr unsigned kBoxTexts[3] = {772, 773, 774};
constexpr unsigned kExportGroupText = 781;
constexpr unsigned kDwgExportGroupText = 776;
constexpr unsigned kUnitsGroupText = 3202;
constexpr unsigned kDwgUnitsGroupText = 3206;
constexpr unsigned kUnitTexts[5] = {3486, 3487, 3488, 3489, 3490};
// The position in this table is the version number itself: it is the list index, the value saved
// under ExportVersion and the number handed to the writer. Reordering the entries would change the
// meaning of settings already saved.
constexpr unsigned kVersionTexts[qozAutocadFilterC::kVersionCount] = {777, 778, 779, 3203, 5750, 5751};
constexpr unsigned kKernelDataQuestion = 3204;
constexpr unsigned kKernelDataTitle = 3205;
constexpr const char* kOneVersionEntry = "ArchiCAD";

// Runs parallel to kUnitTexts. The codes skip 3, so an index must go through UnitCodeOfIndex
// before it reaches the reader or the writer.
constexpr short kUnitCodes[5] = {1, 2, 4, 5, 6};

constexpr const char* kCreateLayersKey = "CreateLayers";
constexpr const char* kKeepEmptyKey = "KeepEmptyLayers";
constexpr const char* kDisplayAllKey = "DisplayAllLayers";
constexpr const char* kVersionKey = "ExportVersion";

std::string text(unsigned number) { return ISTR_Text(number); }

short flag(short value) { return value != 0 ? 1 : 0; }

// While an import's own command is open, the layers the driver removes
// again (those it made and left empty) are recorded into that command, not
// into commands of their own, so that one undo takes the whole import back.
class LayerChangesIntoOpenCommand {
public:
    explicit LayerChangesIntoOpenCommand(bool active)
        : active(active), open(LAYER_Hooks().undoOpen), close(LAYER_Hooks().undoClose)
    {
        // The initialiser list has already saved both hooks, so they can be cleared here. An
        // inactive object leaves the hooks alone here and in the destructor.
        if (!active) return;
        LAYER_Hooks().undoOpen = nullptr;
        LAYER_Hooks().undoClose = nullptr;
    }
    // Putting the hooks back in the destructor covers every way out of the scope, so later layer
    // changes get commands of their own again.
    ~LayerChangesIntoOpenCommand()
    {
        if (!active) return;
        LAYER_Hooks().undoOpen = open;
        LAYER_Hooks().undoClose = close;
    }
    // A copy would put the hooks back when it died, while the original still needs them cleared.
    LayerChangesIntoOpenCommand(const LayerChangesIntoOpenCommand&) = delete;
    LayerChangesIntoOpenCommand& operator=(const LayerChangesIntoOpenCommand&) = delete;

private:
    bool active;
    decltype(LayerHooks::undoOpen) open;
    decltype(LayerHooks::undoClose) close;
};

}  // namespace

// Swaps whatever follows the last dot for the given extension, or appends it where there is no
// dot: "plan.v2.dwg" with "dxf" gives "plan.v2.dxf".
std::string EXCH_WithExtension(const std::string& name, const char* extension)
{
    constexpr size_t kLongest = 255;
    const std::string ext = extension != nullptr ? extension : "";
    const size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    // The extension is kept whole: the base gives way.
    const size_t room = kLongest > ext.size() + 1 ? kLongest - ext.size() - 1 : 0;
    // With "dxf" the base may take 255 - 3 - 1 = 251 bytes. The test in the line above keeps the
    // unsigned subtraction from wrapping round when the extension alone fills the limit; the room
    // is then 0.
    if (base.size() > room) base.resize(room);
    return base + "." + ext;
}

// Only keeps the page and the layout. No control exists until Activate needs it.
qozAutocadFilterC::qozAutocadFilterC(qozIOFilesDlgC* owner, short fileType, const char* tagLine, const char* postFix,
                                     short isAscii, qozCtlPage* page, int layout)
    : qozFileFilterC(owner, fileType, tagLine, postFix, 1, 1, isAscii), page(page), layout(layout)
{
}

// Index 2 gives code 4; an index outside the table gives -1.
short qozAutocadFilterC::UnitCodeOfIndex(short index) { return index >= 0 && index < 5 ? kUnitCodes[index] : short(-1); }

// The tag line decides: the filter listed under that one name offers the first version alone, and
// versionToWrite then answers 0 without looking at the list.
int qozAutocadFilterC::VersionsOffered() const { return std::string(tagLine) == kOneVersionEntry ? 1 : kVersionCount; }

qozCheckBtnControl* qozAutocadFilterC::Box(unsigned id) const
{
    switch (id) {
    case kCreateLayersBox: return createBox;
    case kKeepEmptyBox: return keepBox;
    case kDisplayAllBox: return displayBox;
    default: return nullptr;
    }
}

// Guards the code that builds or hides controls, since add uses the page unchecked. A failure is
// logged, not shown.
bool qozAutocadFilterC::hasOwner() const
{
    if (owner != nullptr && page != nullptr) return true;
    MSGLOG_AddErrorMsg(kNoDialog, kModule, 0);
    return false;
}

template <class Control>
Control* qozAutocadFilterC::add(Control* control)
{
    page->AddControl(control, 0);
    return control;
}

// Both buildImport and buildExport call this. Whichever comes second finds the list made and
// returns, so the page never holds two.
void qozAutocadFilterC::buildUnits()
{
    if (unitsList != nullptr) return;
    unitsGroup = add(new qozGroupControl(owner, SYS_OID_DONTCARE, 0, text(kUnitsGroupText).c_str(),
                                         EXCH_OptionRect(layout, 152, 104, EXCH_OptionRight(2), 144)));
    unitsList = add(new qozDropDownControl(owner, kUnitsList, 0, EXCH_OptionRect(layout, 157, 119, EXCH_OptionRight(6), 139)));
}

void qozAutocadFilterC::buildImport()
{
    importGroup = add(new qozGroupControl(owner, SYS_OID_DONTCARE, 0, text(kImportGroupText).c_str(),
                                          EXCH_OptionRect(layout, 152, 30, EXCH_OptionRight(2), 100)));
    // Addresses of the fields, so that the loop can fill them. The order must match kBoxTexts.
    qozCheckBtnControl** boxes[3] = {&createBox, &keepBox, &displayBox};
    for (int i = 0; i < 3; ++i) {
        // The tops come to 45, 63 and 81 and the last box ends at 97, inside the group's bottom of
        // 100. The ids count up from kCreateLayersBox in the same order, so they must stay
        // consecutive for Box and DispatchEvent to match them.
        const short top = short(45 + 18 * i);
        *boxes[i] = add(new qozCheckBtnControl(owner, kCreateLayersBox + unsigned(i), 0, text(kBoxTexts[i]).c_str(),
                                               EXCH_OptionRect(layout, 155, top, EXCH_OptionRight(2), short(top + 16))));
    }
    buildUnits();
}

void qozAutocadFilterC::buildExport()
{
    exportGroup = add(new qozGroupControl(owner, SYS_OID_DONTCARE, 0, text(kExportGroupText).c_str(),
                                          EXCH_OptionRect(layout, 152, 30, EXCH_OptionRight(2), 70)));
    versionList = add(new qozDropDownControl(owner, kVersionList, 0, EXCH_OptionRect(layout, 157, 45, EXCH_OptionRight(6), 65)));
    buildUnits();
}

// The other two choices can be changed only while layers are to be created. OK still reads their
// ticks when they are disabled.
void qozAutocadFilterC::enableLayerBoxes()
{
    const short on = flag(createBox->IsChecked());
    keepBox->Enable(on);
    displayBox->Enable(on);
}

void qozAutocadFilterC::fillUnits()
{
    unitsList->Reset();
    for (unsigned t : kUnitTexts) unitsList->AddItem(text(t).c_str());
    // An index outside the five units, such as -1, selects the first entry instead.
    unitsList->SetCurItem(unsigned(unitsIndex >= 0 && unitsIndex < 5 ? unitsIndex : 0));
    unitsGroup->Show(1);
    unitsList->Show(1);
}

short qozAutocadFilterC::Activate(short import)
{
    const short base = qozFileFilterC::Activate(import);
    if (!hasOwner()) return base;
    if (import != 0) {
        // Settings are loaded only when the controls are first built. Later activations show the
        // fields as they stand, so choices confirmed with OK are not overwritten from the file.
        if (importGroup == nullptr) {
            buildImport();
            RestoreSettings();
        }
        importGroup->Show(1);
        createBox->SetChecked(createLayers);
        keepBox->SetChecked(keepEmptyLayers);
        displayBox->SetChecked(displayAllLayers);
        for (qozCheckBtnControl* box : {createBox, keepBox, displayBox}) box->Show(1);
        // Must follow SetChecked, because it reads the tick of createBox.
        enableLayerBoxes();
    } else {
        if (versionList == nullptr) {
            buildExport();
            RestoreSettings();
        }
        exportGroup->Show(1);
        // Emptied first, or each activation would add the versions once more.
        versionList->Reset();
        const int offered = VersionsOffered();
        for (int i = 0; i < offered; ++i) versionList->AddItem(text(kVersionTexts[i]).c_str());
        // A list of one entry has only index 0, while exportVersion may hold a higher number from
        // the settings.
        versionList->SetCurItem(unsigned(offered == 1 ? 0 : exportVersion));
        versionList->Show(1);
        // The export writes in the document's units.
        unitsIndex = EXCH_UnitsIndexOf(PREFS_DocumentUnit());
    }
    fillUnits();
    return 1;
}

// Hides the controls but keeps them, so the next Activate can show them again without building.
short qozAutocadFilterC::Deactivate()
{
    if (!hasOwner()) return 0;
    if (activatedForImport != 0) {
        // The pointers are tested because the controls of this direction may never have been
        // built.
        for (qozControl* c : std::initializer_list<qozControl*>{importGroup, createBox, keepBox, displayBox})
            if (c != nullptr) c->Show(0);
    } else {
        for (qozControl* c : std::initializer_list<qozControl*>{exportGroup, versionList})
            if (c != nullptr) c->Show(0);
    }
    // Outside the branches, since both directions use the units controls.
    if (unitsList != nullptr) {
        unitsGroup->Show(0);
        unitsList->Show(0);
    }
    return qozFileFilterC::Deactivate();
}

// Before OK the fields keep their old values; a click on the first box only changes what is
// enabled. OK is not marked as handled here, unlike that click.
void qozAutocadFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (activatedForImport != 0) {
        if (createBox == nullptr) return;
        if (id == kCreateLayersBox && event.reason == EVT_CHECKBTN_HIT) {
            enableLayerBoxes();
            event.handled = 1;
        } else if (id == SYS_OID_OK && event.reason == EVT_PUSHBTN_HIT) {
            createLayers = flag(createBox->IsChecked());
            keepEmptyLayers = flag(keepBox->IsChecked());
            displayAllLayers = flag(displayBox->IsChecked());
            unsigned index = 0;
            unitsIndex = unitsList->GetCurItem(&index) != 0 && index != QOZ_LIST_NONE ? short(index) : 0;
        }
        return;
    }
    if (versionList == nullptr || id != SYS_OID_OK || event.reason != EVT_PUSHBTN_HIT) return;
    unsigned index = 0;
    // Three things must hold: the call succeeds, an entry is selected, and the index is a known
    // version. Otherwise the first version is used and a message logged.
    if (versionList->GetCurItem(&index) != 0 && index != QOZ_LIST_NONE && index < unsigned(kVersionCount)) {
        exportVersion = int32_t(index);
    } else {
        MSGLOG_AddErrorMsg(kNoCurrentItem, kModule, 0);
        exportVersion = 0;
    }
    // The index variable may still hold the version, but it is read only after GetCurItem
    // succeeds; otherwise the units fall back to the first entry.
    unitsIndex = unitsList->GetCurItem(&index) != 0 && index != QOZ_LIST_NONE ? short(index) : 0;
}

void qozAutocadFilterC::SaveSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), true);
    if (activatedForImport != 0) {
        ini.PutINT16(settingsSection, kCreateLayersKey, createLayers);
        ini.PutINT16(settingsSection, kKeepEmptyKey, keepEmptyLayers);
        ini.PutINT16(settingsSection, kDisplayAllKey, displayAllLayers);
        EXCH_KeepImportUnitsIndex(ini, settingsSection, unitsIndex);
        return;
    }
    // The units are not saved for export, because Activate takes them from the document each time.
    ini.PutINT16(settingsSection, kVersionKey, short(exportVersion));
}

void qozAutocadFilterC::RestoreSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), false);
    if (activatedForImport != 0) {
        // The third argument is the value for a missing key. flag turns any other non-zero number
        // in the file into 1.
        createLayers = flag(ini.GetINT16(settingsSection, kCreateLayersKey, 1));
        keepEmptyLayers = flag(ini.GetINT16(settingsSection, kKeepEmptyKey, 0));
        displayAllLayers = flag(ini.GetINT16(settingsSection, kDisplayAllKey, 1));
        unitsIndex = EXCH_ImportUnitsIndex(ini, settingsSection);
        return;
    }
    const short version = ini.GetINT16(settingsSection, kVersionKey, 0);
    // The file may hold any number, and this one later serves as a list index, so a value out of
    // range becomes 0.
    exportVersion = version >= 0 && version < kVersionCount ? version : 0;
}

short qozAutocadFilterC::Import(FileNameSpec* file)
{
    FileNameSpec spec;
    if (!EXCH_FileToImport(file, spec, fileType)) return 0;
    qozFilterImport into(optionFlag, spec.name);
    if (!into.Ready()) return 0;
    SYS_CompactMem();
    DxfReader reader;
    // Active only when importing into a document that has an undo record. It lives to the end of
    // the function, so the hooks stay cleared through the regeneration and Finish.
    const LayerChangesIntoOpenCommand oneCommand(optionFlag != 0 && undo != nullptr);
    const bool read = reader.StartImport(&spec, UnitCodeOfIndex(unitsIndex), createLayers != 0, keepEmptyLayers != 0,
                                         displayAllLayers != 0, fileType == kDwgType);
    // Runs after a failed reading too, and Finish below is told the result either way.
    LINKUIO_RegenAll(0);
    // Zoomed to the drawing's extents, drawn by the window's update: a new
    // window's first update would draw it once more.
    if (read && curview != nullptr) curview->ExtentsAtUpdate();
    SYS_CompactMem();
    into.Finish(false, read);
    return read ? 1 : 0;
}

// The current selection in the list wins over exportVersion. The field serves only when the export
// controls were never built.
short qozAutocadFilterC::versionToWrite() const
{
    if (VersionsOffered() == 1) return 0;
    if (versionList == nullptr) return short(exportVersion >= 0 && exportVersion < kVersionCount ? exportVersion : 0);
    unsigned index = 0;
    if (versionList->GetCurItem(&index) != 0 && index != QOZ_LIST_NONE && index < unsigned(kVersionCount))
        return short(index);
    MSGLOG_AddErrorMsg(kNoCurrentItem, kModule, 0);
    return 0;
}

// Returns false when the dialog is cancelled or leaves an empty name, and the caller then writes
// nothing.
bool qozAutocadFilterC::chooseDxfName(const FileNameSpec& file, FileNameSpec& chosen) const
{
    const std::string proposal = EXCH_WithExtension(file.name, FILE_TypeToExt(kDxfType));
    const FileCommandHooks& h = FILECMD_Hooks();
    bool ok = false;
    if (h.saveDialog != nullptr) {
        // The hook receives only this object, so the folder and the proposed name must be in it
        // before the call.
        chosen = FileNameSpec(file.path, proposal);
        ok = h.saveDialog(kDxfType, &chosen);
    } else {
        ok = SYS_SafeSaveFileAs(kDxfType, &chosen, file.path, proposal) != 0;
    }
    return ok && !chosen.name.empty();
}

short qozAutocadFilterC::Export(FileNameSpec& file)
{
    // Mode 3 exports the selection, mode 2 everything.
    const short mode = optionFlag != 0 ? 3 : 2;
    const short version = versionToWrite();
    bool asDxf = fileType != kDwgType;
    FileNameSpec redirected;
    bool elsewhere = false;
    // The tests run from left to right, so the question appears only for a DWG of a version other
    // than the first that would carry kernel data. Answering no goes on with the DWG; cancelling
    // the save dialog ends the export before the selection is touched.
    if (!asDxf && version != 0 && DXF_ExportingAcisData(mode) != 0 &&
        SYS_AlertDialog(2, text(kKernelDataQuestion).c_str(), text(kKernelDataTitle).c_str()) != 0) {
        // The DXF goes under the name the user approves in the save
        // dialog, which asks before an existing file is replaced.
        if (!chooseDxfName(file, redirected)) return 0;
        asDxf = true;
        elsewhere = true;
    }
    DxfWriter writer;
    const short units = UnitCodeOfIndex(unitsIndex);
    // Only an export of the selection widens the selection (to what its
    // entities are built on) and gives it back afterwards; an export of
    // everything leaves it alone.
    const bool selection = mode == 3;
    if (selection) FILE_SetSelection(mode, 1);
    bool written = false;
    if (elsewhere) {
        // The writer is given the temporary name, not the one the user chose;
        // FILE_WriteThroughTemporary gets the final name and the writer's result.
        written = FILE_WriteThroughTemporary(redirected.FullName(), [&](const std::string& temp) {
            const FileNameSpec spec(temp);
            return writer.StartExport(&spec, mode, true, units, version);
        });
    } else {
        written = writer.StartExport(&file, mode, asDxf, units, version);
    }
    // Pairs with the call before the writing. Nothing may return between the two, or the widened
    // selection would remain.
    if (selection) FILE_SetSelection(mode, 0);
    return written ? 1 : 0;
}

qozDWGFilterC::qozDWGFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine, int layout)
    : qozAutocadFilterC(owner, kDwgType, tagLine, "dwg", 0, page, layout)
{
}

short qozDWGFilterC::Activate(short import)
{
    // The base must run first, since it builds the groups renamed below. Each is tested because
    // one direction, or both, may not have been built.
    const short shown = qozAutocadFilterC::Activate(import);
    if (importGroup != nullptr) importGroup->SetText(text(kDwgImportGroupText).c_str());
    if (unitsGroup != nullptr) unitsGroup->SetText(text(kDwgUnitsGroupText).c_str());
    if (exportGroup != nullptr) exportGroup->SetText(text(kDwgExportGroupText).c_str());
    return shown;
}

// Needs no Activate of its own: the texts set by the base class are the DXF ones.
qozDXFFilterC::qozDXFFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine, int layout)
    : qozAutocadFilterC(owner, kDxfType, tagLine, "dxf", 1, page, layout)
{
}
