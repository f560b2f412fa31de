// The import/export dialog.
#include "exchange/import_export_dialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>

#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "display/window_hooks.h"
#include "document/file_commands.h"
#include "document/open.h"
#include "document/save.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "exchange/file_filter.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Runs one dialog for import, export and the choice of an attachment format. The constructor fills
// two tabs from the filter catalogue and activates the filters once so that their option controls
// exist; list and tab events then decide which filter is current. OK lets that filter store its
// options, saves the settings, hides the dialog and runs the filter, unless the dialog was opened
// for an attachment. Exports pass through EXCH_ExportThroughTemporary, once for the document or
// once per selected object. The dialog owns the filters in both lists and deletes them in its
// destructor.
constexpr unsigned kOkText = 128, kCancelText = 129, kUntitled = 605;
constexpr unsigned kImportTitle = 2694, kExportTitle = 2695, kAttachTitle = 5711;
constexpr unsigned kNoOptionsText = 2699;
constexpr unsigned kInsertText = 2700, kSelectedOnlyText = 2701;
// In both pairs index 0 titles the box around the list and index 1 the box around the options, on
// either tab.
constexpr unsigned kImportGroups[2] = {2974, 2975};
constexpr unsigned kExportGroups[2] = {2976, 2977};
constexpr unsigned kPerObjectText = 5069;
constexpr unsigned kSoftwareTabText = 5488;
constexpr unsigned kWriteFailedText = 6550, kReplaceText = 6551;
constexpr unsigned kCRLFItem = 1;
// Applied separately to the base name and to the part name, so "<base>_<part>" reaches at most 63
// + 1 + 63 = 127 characters before a counter and the extension are added.
constexpr size_t kNameMax = 63;

const char* const kCurFilterKey = "CurFilter";

qozFileFilterC* filterAt(const qozList& list, long i) { return static_cast<qozFileFilterC*>(list.Data(i)); }

// The current document's file name, as the preferences keep it.
bool documentFile(FileNameSpec* out)
{
    // False without preferences, without the hook, when the hook declines or when the name is
    // empty; callers then fall back to string 605.
    return prefs != nullptr && WINDOW_Hooks().currentFileSpec != nullptr && WINDOW_Hooks().currentFileSpec(out) &&
           !out->name.empty();
}

// Clears the import flag when the import ends, however it ends.
struct ImportScope {
    // The flag is set to 0 at the end rather than put back to its earlier value, so these scopes
    // must not be nested.
    ImportScope() { IsImport = 1; }
    ~ImportScope() { IsImport = 0; }
};

}  // namespace

// Replaces before it strips: "..a/b" becomes "..a_b" and then "a_b", while "..." loses everything
// and comes back as "part".
std::string EXCH_SafePartName(const std::string& name)
{
    std::string out;
    for (const char c : name) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would be negative, pass
        // the test for control characters and turn into "_".
        const unsigned char u = static_cast<unsigned char>(c);
        out += c == '/' || c == '\\' || u < 0x20 || u == 0x7f ? '_' : c;
    }
    size_t first = 0;
    while (first < out.size() && out[first] == '.') ++first;
    out.erase(0, first);
    if (out.size() > kNameMax) out.resize(kNameMax);
    return out.empty() ? std::string("part") : out;
}

// A nonzero attach outranks the direction for the title and the settings section, but the mode
// follows the direction alone: 1 for import, 0 for everything else.
qozImportExportDlgC::qozImportExportDlgC(qozDialog* parent, unsigned direction, unsigned flags, short attach)
    : qozIOFilesDlgC(parent, kDialogId,
                     ISTR_Text(attach != 0      ? kAttachTitle
                               : direction == 1 ? kImportTitle
                                                : kExportTitle)
                         .c_str(),
                     {151, 115, short(740 + EXCH_ListWidening), 550}, flags, direction == 1 ? 1 : 0,
                     attach != 0      ? "AttachFile"
                     : direction == 1 ? "Import"
                                      : "Export"),
      attach(attach), softwareName(ISTR_Text(kSoftwareTabText))
{
    // An attachment dialog sits 100 units right of and below its parent's corner instead of using
    // a remembered place. The destructor saves the position under the same condition, so the two
    // tests must stay in step.
    if (attach == 0) RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    else if (parent != nullptr) {
        qozRect r;
        parent->GetBounds(r, 0);
        Move(qozPoint{short(r.left + 100), short(r.top + 100)});
    }
    const bool import = Mode() == 1;
    tabs = new qozTabPgMgrControl(this, kTabs, 0,
                                  {3, 4, short(EXCH_OptionsRight + 8 + EXCH_ListWidening), 430}, 0);
    AddControl(tabs);
    formatsPage = new qozImportExportCtlPg(this, kFormatsPage, formatsName.c_str());
    softwarePage = new qozImportExportCtlPg(this, kSoftwarePage, softwareName.c_str());
    const unsigned* groups = import ? kImportGroups : kExportGroups;
    formatsPage->AddControl(new qozGroupControl(this, 1, 0, ISTR_Text(groups[0]).c_str(),
                                                {4, 2, short(145 + EXCH_ListWidening), 395}),
                            1);
    formatsPage->AddControl(new qozGroupControl(this, 3, 0, ISTR_Text(groups[1]).c_str(), {148, 2, EXCH_OptionsRight, 395}), 1);
    softwarePage->AddControl(new qozGroupControl(this, 2, 0, ISTR_Text(groups[0]).c_str(),
                                                 {4, 2, short(145 + EXCH_ListWidening), 395}),
                             1);
    softwarePage->AddControl(new qozGroupControl(this, 4, 0, ISTR_Text(groups[1]).c_str(), {148, 2, EXCH_OptionsRight, 395}), 1);

    // The pages must exist by now, because each filter's maker is handed the page its options
    // belong to.
    _AddFilters(&formats, &software, formatsPage, softwarePage, attach);

    formatsNoOptions = new qozTextControl(this, kFormatsNoOptions, 0, ISTR_Text(kNoOptionsText).c_str(), {160, 38, EXCH_OptionRight(4), 55});
    formatsPage->AddControl(formatsNoOptions, 1);
    softwareNoOptions = new qozTextControl(this, kSoftwareNoOptions, 0, ISTR_Text(kNoOptionsText).c_str(), {160, 38, EXCH_OptionRight(4), 75});
    softwarePage->AddControl(softwareNoOptions, 1);
    formatsList = new qozListControl(this, kFormatsList, 0, {10, 18, short(139 + EXCH_ListWidening), 387});
    formatsPage->AddControl(formatsList, 1);
    softwareList = new qozListControl(this, kSoftwareList, 0, {10, 18, short(139 + EXCH_ListWidening), 387});
    softwarePage->AddControl(softwareList, 1);
    optionBox = new qozCheckBtnControl(this, kOptionFlag, 0,
                                       ISTR_Text(import ? kInsertText : kSelectedOnlyText).c_str(),
                                       {short(406 + EXCH_ListWidening), 30, short(580 + EXCH_ListWidening), 48});
    AddControl(optionBox);
    perObjectBox = new qozCheckBtnControl(this, kOneFilePerObject, 0, ISTR_Text(kPerObjectText).c_str(),
                                          {short(406 + EXCH_ListWidening), 54, short(580 + EXCH_ListWidening), 72});
    AddControl(perObjectBox);
    lineEnds = AddLineEnds(kLineEndGroup, {short(410 + EXCH_ListWidening), 165, short(580 + EXCH_ListWidening), 207}, kLineEnds, {short(418 + EXCH_ListWidening), 182, short(572 + EXCH_ListWidening), 200});
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkText).c_str(), {short(445 + EXCH_ListWidening), 370, short(545 + EXCH_ListWidening), 392}));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelText).c_str(), {short(445 + EXCH_ListWidening), 400, short(545 + EXCH_ListWidening), 422}));

    // Every filter with options builds them on its page now, so that the
    // pages place them with the rest.
    for (qozList* list : {&formats, &software})
        for (long i = 0; i < list->Count(); ++i) ActivateFilter(filterAt(*list, i), short(Mode()));
    // The shift reaches just the controls already on the page, so it has to follow the activation
    // loop; options created later would stay in the old column, under the widened list.
    EXCH_MoveOptionsColumn(*formatsPage);
    EXCH_MoveOptionsColumn(*softwarePage);
    tabs->AddTab(formatsPage);
    tabs->AddTab(softwarePage);
    tabs->SetCurTab(kFormatsPage);
    // The activation above served only to create the controls. From here on filterChange decides
    // which filter's options, which "no options" text and whether the line-end choice is visible.
    DeactivateFilters(&formats);
    DeactivateFilters(&software);
    formatsNoOptions->Show(0);
    softwareNoOptions->Show(0);
    optionBox->Show(0);
    perObjectBox->Show(0);
    HideControl(kLineEndGroup);
    lineEnds->Show(0);
}

// The filters go while the base dialog still exists, since a derived destructor's body runs before
// the base destructor.
qozImportExportDlgC::~qozImportExportDlgC()
{
    EXCH_DeleteFilters(formats);
    EXCH_DeleteFilters(software);
    if (attach == 0) SavePosition();
}

short qozImportExportDlgC::AddFilter(qozFileFilterC* filter, short)
{
    return qozIOFilesDlgC::AddFilter(filter, &formats);
}

short qozImportExportDlgC::AddFilter2(qozFileFilterC* filter, short)
{
    return qozIOFilesDlgC::AddFilter(filter, &software);
}

void qozImportExportDlgC::DeactivateFilters(qozList* list)
{
    if (list != nullptr) EXCH_DeactivateFilters(*list);
}

// Asks IsAscii afresh instead of keeping what filterChange found, so the line-end choice follows a
// filter whose answer changes while it stays current. Values of `what` other than 1 are ignored.
void qozImportExportDlgC::UpdateDisplay(unsigned what)
{
    if (what != 1 || current == nullptr) return;
    const short show = current->IsAscii() != 0 && Mode() != 1 ? 1 : 0;
    ShowControl(kLineEndGroup, show);
    lineEnds->Show(show);
}

// Falls back to CR LF when the control does not exist or has no current item.
const char* qozImportExportDlgC::QryEOLChar(char* buffer, unsigned size) const
{
    unsigned item = kCRLFItem;
    if (lineEnds == nullptr || lineEnds->GetCurItem(&item) == 0) item = kCRLFItem;
    return EXCH_LineEndOfItem(long(item), buffer, size);
}

qozFileFilterC* qozImportExportDlgC::findIn(const qozList& list, const char* tag) const
{
    return EXCH_FindFilterIn(list, tag, Mode() == 1 ? 1 : 0);
}

qozFileFilterC* qozImportExportDlgC::FindFilter(const char* tag) const { return findIn(formats, tag); }

// An event for one of the dialog's own cases stops here even when its reason is not the expected
// one, so the filter never sees it. OK and Cancel reach the filter through their handlers. The
// per-object box and the line-end list have no case: their events go to the current filter, and
// the dialog reads their state when it needs it.
void qozImportExportDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kTabs:
        if (event.reason == EVT_TAB_CHANGED) evtTabPgMgrControl(event);
        return;
    case kFormatsList:
        if (event.reason == EVT_LIST_SELCHANGE) filterChange(false);
        return;
    case kSoftwareList:
        if (event.reason == EVT_LIST_SELCHANGE) filterChange(true);
        return;
    case kOptionFlag:
        if (event.reason == EVT_CHECKBTN_HIT) evtCHK_SelectOnly(event);
        return;
    case SYS_OID_OK:
        if (event.reason == EVT_PUSHBTN_HIT) evtSYS_OID_OK(event);
        return;
    case SYS_OID_CANCEL:
        if (event.reason == EVT_PUSHBTN_HIT) evtSYS_OID_CANCEL(event);
        return;
    case kDialogId:
        if (event.reason == EVT_DLG_INIT) evtDLG_ImportExport(event);
        return;
    default:
        if (current != nullptr) current->DispatchEvent(id, event);
    }
}

void qozImportExportDlgC::evtDLG_ImportExport(qozEvent&)
{
    if (Mode() == 1) {
        // An import always goes into the current drawing.
        optionBox->SetChecked(1);
        optionBox->Show(0);
        perObjectBox->Show(0);
    } else {
        optionBox->SetChecked(0);
        optionBox->Show(1);
        perObjectBox->SetChecked(0);
        perObjectBox->Show(1);
        // The selected-only box starts unticked, and one file per object depends on it;
        // evtCHK_SelectOnly enables this box later.
        perObjectBox->Disable();
    }
    loadList(formatsList, formats);
    loadList(softwareList, software);
}

// Loading either list ends by restoring the selection of the formats list. With both lists filled
// filterChange(false) therefore runs twice, and the second pass deactivates the filter before
// activating it again. An empty filter list changes no selection.
void qozImportExportDlgC::loadList(qozListControl* control, qozList& filters)
{
    EXCH_ListTagLines(*control, filters, Mode() == 1 ? 1 : 0);
    if (filters.Count() == 0) return;
    _RestoreSettings();
    filterChange(false);
}

// An absent or empty setting selects the first format, whereas a setting that matches no item
// leaves the list without a selection.
void qozImportExportDlgC::_RestoreSettings()
{
    char remembered[qozFileFilterC::kTagLineMax + 1] = {};
    const char* path = QueryIniFolderFile(nullptr, 0);
    if (path != nullptr && *path != 0) {
        IniFile ini(path, false);
        ini.GetStr(QueryIniSection(), kCurFilterKey, "", remembered, sizeof remembered);
    }
    unsigned count = 0;
    formatsList->GetItemCount(&count);
    if (remembered[0] == 0) {
        if (count > 0) formatsList->SetCurItem(0u);
        return;
    }
    // The exact tag line, else the first item that contains the text;
    // else no filter is current until the user picks one.
    formatsList->SetCurItem(EXCH_RememberedItem(*formatsList, remembered));
}

void qozImportExportDlgC::filterChange(bool softwareList_)
{
    qozListControl* list = softwareList_ ? softwareList : formatsList;
    qozTextControl* noOptions = softwareList_ ? softwareNoOptions : formatsNoOptions;
    // The old filter's line end must be recorded before Enter loads the new filter's choice into
    // the same control, or it would be lost.
    if (current != nullptr) {
        current->Deactivate();
        if (Mode() != 1) lineEndChoices.Leave(*current, *lineEnds);
    }
    noOptions->Show(0);
    char text[qozFileFilterC::kTagLineMax + 1] = {};
    unsigned index = QOZ_LIST_NONE;
    short shown = 0;
    bool lineEndsShown = false;
    if (list->GetCurItem(&index, text, sizeof text) != 0 && index != QOZ_LIST_NONE) {
        // Looked up by text, not by index: a filter without a tag line for this direction is not
        // listed, so positions in the control and in the filter list can differ.
        current = findIn(softwareList_ ? software : formats, text);
        if (current != nullptr) {
            shown = ActivateFilter(current, short(Mode()));
            lineEndsShown = current->IsAscii() != 0 && Mode() != 1;
            if (Mode() != 1) lineEndChoices.Enter(*current, *lineEnds, QueryIniFolderFile(nullptr, 0));
            if (softwareList_) _SetNoOptsTextExtension(noOptions, current);
        }
    }
    // `shown` is also 0 when nothing is selected, so the text appears then as well.
    noOptions->Show(shown == 0 ? 1 : 0);
    ShowControl(kLineEndGroup, lineEndsShown ? 1 : 0);
    lineEnds->Show(lineEndsShown ? 1 : 0);
}

// A page is recognised by its tag line, which must equal the name it was constructed with. Both
// lists are deactivated first; the selection in the list of the new tab then becomes current.
void qozImportExportDlgC::evtTabPgMgrControl(qozEvent& event)
{
    DeactivateFilters(&formats);
    DeactivateFilters(&software);
    qozCtlPage* page = tabs->PageMgr().GetCurrentPage();
    const std::string label = page != nullptr ? page->GetTagLine() : "";
    if (label == formatsName) filterChange(false);
    else if (label == softwareName) filterChange(true);
    else MSGLOG_AddWarningMsg("Error in ExportDlg : no  current tab found", __FILE__, __LINE__);
    event.handled = 1;
}

// Unticking selected-only also clears the per-object box, so a run with one file per object
// implies that selected-only is on.
void qozImportExportDlgC::evtCHK_SelectOnly(qozEvent& event)
{
    if (Mode() == 1) return;
    const short on = optionBox->IsChecked();
    perObjectBox->Enable(on);
    if (on == 0) perObjectBox->SetChecked(0);
    event.handled = 1;
}

// The filter is remembered by its tag line rather than its position, so the setting survives a
// change in the order of the list. Without a current filter or a tag line nothing is saved, not
// even the filter's own settings.
void qozImportExportDlgC::_SaveSettings()
{
    if (current == nullptr) return;
    const char* tag = current->QueryTagLine(Mode() == 1 ? 1 : 0);
    if (tag == nullptr) return;
    const char* path = QueryIniFolderFile(nullptr, 0);
    if (path != nullptr && *path != 0) {
        IniFile ini(path, true);
        ini.PutStr(QueryIniSection(), kCurFilterKey, tag);
        if (Mode() != 1 && current->IsAscii() != 0) lineEndChoices.Save(*current, *lineEnds, path);
    }
    current->SaveSettings();
}

void qozImportExportDlgC::evtSYS_OID_OK(qozEvent& event)
{
    event.handled = 1;
    if (current == nullptr) {
        // No filter chosen: nothing runs and the dialog stays.
        if (attach == 0) return;
        // An attachment may be confirmed without a format: the dialog ends with 1, and the caller
        // finds CurrentFilter() null.
        Show(0);
        Terminate(1);
        return;
    }
    // Set before the filter handles OK, so that its handler already sees the new flag.
    current->optionFlag = optionBox->IsChecked() != 0 ? 1 : 0;
    // The filter stores its option controls.
    current->DispatchEvent(SYS_OID_OK, event);
    // Set again because the filter's handler was given the same event and may have changed it.
    event.handled = 1;
    // Must follow the filter's OK handling, or the options saved would be those from before the
    // user's changes.
    _SaveSettings();
    Show(0);
    // For an attachment nothing is written here and runResult stays 0; the filter stays current,
    // so the caller can use GetFileName and ExportToFile afterwards.
    if (attach == 0) runResult = _DoIt();
    Terminate(1);
}

void qozImportExportDlgC::evtSYS_OID_CANCEL(qozEvent& event)
{
    // The filter hears of the cancel before the dialog ends, while its controls still exist.
    if (current != nullptr) current->DispatchEvent(SYS_OID_CANCEL, event);
    event.handled = 1;
    Terminate(0);
}

short qozImportExportDlgC::_DoIt()
{
    // The check comes before the guard is made; the guard then lasts until the function returns,
    // over the file dialog and the whole read or write.
    FILE_CheckAutoSave();
    AutoSaveDisable guard;
    if (current == nullptr) return 0;
    if (Mode() == 1) {
        ImportScope scope;
        return current->Import(nullptr);
    }
    FileNameSpec spec;
    FileNameSpec document;
    // Cut at the first dot, not the last: "plan.v2.abc" gives "plan", and a filter with the
    // extension "dxf" then proposes "plan.dxf".
    std::string base = documentFile(&document) ? document.name.substr(0, document.name.find('.')) : ISTR_Text(kUntitled);
    spec.name = base + "." + current->PostFix();
    const FileCommandHooks& h = FILECMD_Hooks();
    // A saveDialog hook, when set, takes the place of the system's file dialog. Cancelling either
    // one yields 0.
    const bool chosen = h.saveDialog != nullptr ? h.saveDialog(current->GetFileType(), &spec)
                                                : SYS_SafeSaveFile(current->GetFileType(), &spec) != 0;
    if (!chosen || spec.name.empty()) return 0;
    if (perObjectBox->IsChecked() != 0) return _MultiFileExport(spec);
    return EXCH_ExportThroughTemporary(*current, spec.FullName(), QryEOLChar(nullptr, 0));
}

short qozImportExportDlgC::_MultiFileExport(const FileNameSpec& file)
{
    return EXCH_ExportEachObject(*current, file, QryEOLChar(nullptr, 0));
}

short qozImportExportDlgC::ExportToFile(std::string path)
{
    if (current == nullptr) return 0;
    if (path.size() > 254) path.resize(254);
    return EXCH_ExportThroughTemporary(*current, path, QryEOLChar(nullptr, 0));
}

std::string qozImportExportDlgC::GetFileName() const
{
    FileNameSpec document;
    std::string base;
    if (prefs == nullptr) base = ISTR_Text(kUntitled);
    else if (documentFile(&document)) base = document.name.substr(0, document.name.find('.'));
    else base = ISTR_Text(kUntitled);
    // Without a current filter the name still ends in the dot.
    return base + "." + (current != nullptr ? current->PostFix() : "");
}

short EXCH_ExportThroughTemporary(qozFileFilterC& filter, const std::string& target, const char* eol)
{
    // Separates the two kinds of failure: a filter whose Export returns 0 has told the user
    // already, while a failed line-end rewrite or replacement has not and is reported below.
    bool reported = false;
    const bool ok = FILE_WriteThroughTemporary(target, [&](const std::string& temp) {
        FileNameSpec spec(temp);
        // A writer that fails says so itself.
        if (filter.Export(spec) == 0) {
            reported = true;
            return false;
        }
        // Binary formats and a null `eol` skip the rewrite and count as success. It works on the
        // temporary file, so a failure here leaves the target alone.
        return filter.IsAscii() == 0 || eol == nullptr || filter.PostAscii(temp.c_str(), eol, 0) != 0;
    });
    if (!ok && !reported) filecmd::note(ISTR_Text(kWriteFailedText) + "\n" + target, ISTR_Text(kExportTitle));
    return ok ? 1 : 0;
}

short EXCH_ExportEachObject(qozFileFilterC& filter, const FileNameSpec& file, const char* eol)
{
    if (thelist == nullptr) return 0;
    // The selection, in document order, taken apart and given back at the
    // end; each object is written alone.
    std::vector<EntData*> chosen;
    // Objects are deselected as they are collected, so that none of the others is still selected
    // when the first one is written. From here to the last loop there must be no early return, or
    // the user's selection would be lost.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || e->m_flags.selected == 0 || e->m_flags.deleted != 0) continue;
        chosen.push_back(e);
        e->m_flags.SetSelected(0);
    }
    const std::string path = file.FullName();
    const std::string folder = EXCH_FolderOf(path);
    const std::string suffix = std::string(".") + filter.PostFix();
    std::string base = path.substr(folder.size());
    // "house.dxf" with the suffix ".dxf" becomes "house"; a name without the suffix stays whole.
    const size_t at = base.find(suffix);
    if (at != std::string::npos) base.erase(at);
    if (base.size() > kNameMax) base.resize(kNameMax);
    std::map<std::string, int> used;
    short all = 1;
    for (EntData* e : chosen) {
        // Render decals travel with their solids and surfaces.
        if (e->m_flags.IsType(ENT_RENDER_DECAL)) continue;
        char part[kNameMax + 1] = {};
        e->GetPartName(part, sizeof part);
        std::string safe = EXCH_SafePartName(part);
        // Two objects of one name each get a file of their own.
        const int n = ++used[safe];
        if (n > 1) safe += "-" + std::to_string(n);
        const std::string target = folder + base + "_" + safe + suffix;
        // Declining the replacement skips this object and leaves the result at 1; only a failed
        // write sets it to 0.
        if (::access(target.c_str(), F_OK) == 0 &&
            !filecmd::ask(ISTR_Text(kReplaceText) + "\n" + target, ISTR_Text(kExportTitle)))
            continue;
        e->m_flags.SetSelected(1);
        {
            // The object is the whole selection: what needs the selection
            // looks at it alone, not at the whole document.
            SelectionScope alone({e});
            // One failure does not stop the run; the remaining objects are still written.
            if (EXCH_ExportThroughTemporary(filter, target, eol) == 0) all = 0;
        }
        // Deselected again so that the next object is alone in its turn.
        e->m_flags.SetSelected(0);
    }
    // Goes over the whole collection, so decals and objects whose replacement was declined get
    // their selection back too.
    for (EntData* e : chosen) e->m_flags.SetSelected(1);
    return all;
}

// Any direction but 1 means export. The run's result counts only if the dialog ended with 1; a
// cancelled dialog gives 0.
short EXCH_ImportExportDialog(short direction)
{
    qozImportExportDlgC dialog(nullptr, direction == 1 ? 1 : 0, QOZ_DLG_MODAL, 0);
    return dialog.Manage() == 1 ? dialog.RunResult() : 0;
}
