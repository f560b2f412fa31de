// The batch conversion dialog and its run.
#include "exchange/convert_files_dialog.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "annotation/picture.h"
#include "base/app_folders.h"
#include "base/folder_listing.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "document/file_commands.h"
#include "document/save.h"
#include "exchange/bitmap_filter.h"
#include "exchange/file_filter.h"
#include "exchange/import_export_dialog.h"
#include "exchange/picture_filter.h"
#include "platform/clipboard.h"
#include "ui/dialog.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kOkText = 128, kCancelText = 129, kTitle = 5343;
// Each pair holds the headings of the left and the right group box of a page, in that order; the
// constructor indexes them with 0 and 1.
constexpr unsigned kInputGroups[2] = {5344, 5345}, kOutputGroups[2] = {5346, 5347};
constexpr unsigned kFormatsTabText = 5487, kSoftwareTabText = 5488;
constexpr unsigned kNoOptionsText = 2699;
constexpr unsigned kFolderModeText = 5579;
constexpr unsigned kOneConverted = 5584, kManyConverted = 5585, kFailedHead = 5586;
constexpr unsigned kNoneTitle = 3986, kDoneTitle = 6524;
constexpr unsigned kSkippedHead = 6525, kReplaceAsk = 6527, kKeptHead = 6528;
constexpr short kIllustratorType = 32;
constexpr size_t kListedNames = 30;
constexpr const char* kSource = "dialogs/convertfiles";

// The entries follow the order of slot(): input formats, input software, output formats, output
// software. Index i here belongs to lists[i], listControls[i] and pages[i], so a change of order
// must be made in all of them.
constexpr const char* kListKeys[4] = {"FilterInput", "FilterInputSoft", "FilterOutput", "FilterOutputSoft"};
constexpr const char* kInputTabKey = "CurInputTab";
constexpr const char* kOutputTabKey = "CurOutputTab";

qozFileFilterC* filterAt(const qozList& list, long i) { return static_cast<qozFileFilterC*>(list.Data(i)); }

// Turns a list control id into an index from 0 to 3, which needs the four ids to be consecutive.
// An id below the first wraps round to a huge unsigned value, so ids that come from a caller are
// range-checked before they get here.
unsigned slot(unsigned list) { return list - kConvertInputFormats; }
bool isOutputList(unsigned list) { return list == kConvertOutputFormats || list == kConvertOutputSoftware; }
bool isSoftwareList(unsigned list) { return list == kConvertInputSoftware || list == kConvertOutputSoftware; }

// A file's extension: from its first "." to the end, empty without one.
std::string extensionOf(const std::string& name)
{
    const size_t dot = name.find('.');
    // "plate.v2.dxf" gives ".v2.dxf". The dialog proposals cut the base name at the same first
    // dot, so base and extension join up to the whole name again.
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Case is ignored, so ".DXF" matches ".dxf". A name without a dot has an empty extension and
// cannot match the folder mode's wanted one, which begins with a dot.
bool sameExtension(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string baseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An installed hook takes the place of the system dialog. A dialog that reports success but leaves
// the name empty counts as cancelled.
bool chooseFile(FileNameSpec& spec, short type)
{
    const FileCommandHooks& h = FILECMD_Hooks();
    const bool chosen = h.openDialog != nullptr ? h.openDialog(&spec) : SYS_OpenFile(&spec, type) != 0;
    return chosen && !spec.name.empty();
}

// Asks where the output of `inputName` goes, proposing `spec` (the input's
// folder and name with the output's extension) to a dialog of the program's
// hooks. The save dialog proposes the current document's name with the
// kind's extension, and the current window gives the document its name
// whenever it is made current again: so the current window is named after
// the input, without its extension, while the dialog asks, and the names
// are put back afterwards however it ends.
bool chooseOutput(FileNameSpec& spec, short type, const std::string& inputName)
{
    // The swap is done by the constructor and undone by the destructor, so the names come back
    // after the result is computed, and on an exception as well. For the input "plate.dxf" both
    // names read "plate" meanwhile; a name without a dot is used whole, because substr takes npos
    // as "to the end".
    class ProposedDocument {
    public:
        explicit ProposedDocument(const FileNameSpec& proposal)
        {
            // Without a current drawing window the pointer stays null and the destructor leaves
            // the windows alone too.
            if (WINDOW_CurDrawWinClass(&window) == 0) window = nullptr;
            if (window != nullptr) {
                windowBefore = window->FileSpec;
                window->FileSpec.path = proposal.path;
                window->FileSpec.name = proposal.name;
                window->FileSpec.SyncLocation();
            }
            if (prefs != nullptr) {
                documentBefore = prefs->docFileSpec;
                prefs->docFileSpec = proposal;
            }
        }
        ~ProposedDocument()
        {
            if (window != nullptr) window->FileSpec = windowBefore;
            if (prefs != nullptr) prefs->docFileSpec = documentBefore;
        }
        ProposedDocument(const ProposedDocument&) = delete;
        ProposedDocument& operator=(const ProposedDocument&) = delete;

    private:
        qozWindowClass* window = nullptr;
        FileNameSpec windowBefore, documentBefore;
    } proposed(FileNameSpec(spec.path, inputName.substr(0, inputName.find('.'))));
    const FileCommandHooks& h = FILECMD_Hooks();
    const bool chosen = h.saveDialog != nullptr ? h.saveDialog(type, &spec) : SYS_SafeSaveFile(type, &spec) != 0;
    return chosen && !spec.name.empty();
}

// The drawing windows open now.
std::set<short> drawingWindows()
{
    // The result is a copy of the ids, not a view of the window table, so it stays valid as a
    // snapshot while windows open and close. Table entries may be null.
    std::set<short> ids;
    for (short i = 0; i < gWinCount; ++i)
        if (gWindows[i] != nullptr && gWindows[i]->Kind == kDrawingWindowKind) ids.insert(gWindows[i]->WindowId);
    return ids;
}

// Returns -1 when no drawing window is current; the callers test for that value before they use
// the id.
short currentWindowId()
{
    qozWindowClass* w = nullptr;
    return WINDOW_CurDrawWinClass(&w) != 0 && w != nullptr ? w->WindowId : short(-1);
}

// The drawings of one file: each import reads into a drawing window of its
// own (a fresh one is current before the filter runs, whether the filter
// opens another or reads into the current one), and only the windows opened
// since are closed again, unsaved. The user's drawing is current again
// afterwards.
//
// Opening, switching and closing windows raise the new-option flag, which
// makes the next modal dialog end at once as if the user had chosen
// something else: the run's own window changes are no such choice, so the
// flag is put back after the import and after the closing.
class ConvertDrawings {
public:
    // The three members must be filled before WINDOW_AddDrawing runs. Taken later, the set would
    // contain the fresh window, which would then count as the user's and never be closed.
    ConvertDrawings() : before(drawingWindows()), userWindow(currentWindowId()), optionBefore(NewOption)
    {
        WINDOW_AddDrawing(0);
    }
    // A fresh drawing is current (none when the window table is full).
    bool Ready() const { return ownsCurrent(); }
    // Forgets the new-option flag the run's window changes raised.
    void Settle() const { NewOption = optionBefore; }
    ~ConvertDrawings()
    {
        // Closing comes first because it raises the new-option flag again; Settle puts the flag
        // back once the last window change is over.
        closeRunWindows();
        Settle();
    }
    ConvertDrawings(const ConvertDrawings&) = delete;
    ConvertDrawings& operator=(const ConvertDrawings&) = delete;

    // Closes a window of the run and frees its document, asking nothing: it
    // is made current with its changes forgotten, so that the close can
    // neither ask about it nor mistake another window's changes for its
    // own. A close that is refused all the same still takes the window.
    static void closeUnsaved(short id)
    {
        qozWindowClass* w = nullptr;
        if (WINDOW_IdToClass(id, &w) == 0 || w == nullptr) return;
        // The switch to the window is skipped when it is current already. Otherwise the old
        // current window, if there is one, is updated before the new one takes its place.
        const short now = currentWindowId();
        if (now != id) {
            if (now != -1) WINDOW_Update(now, 2);
            WINDOW_SetCurrentWindow(id, 2);
            w->UpdateGlobalPtrs(1);
        }
        // The changed mark is kept in the window and in globals, and both are cleared. This has to
        // follow the switch above, so that the mark dropped in globals is not the one of the
        // window that was current before.
        w->Changed = 0;
        if (globals != nullptr) globals->docChanged = 0;
        // The ordinary close is tried only if the switch really took effect. When it did not, or
        // when the close returns 0, WINDOW_CloseWindow removes the window by its id.
        if (currentWindowId() != id || WINDOW_Close(id) == 0) WINDOW_CloseWindow(id);
    }

    // The current window is one this file opened: what to write from.
    bool ownsCurrent() const
    {
        // Tested twice for each file: before the import it proves that a fresh window is there to
        // read into, after it that the filter has not left one of the earlier drawings current,
        // which would then be exported in place of the input.
        const short id = currentWindowId();
        return id != -1 && before.count(id) == 0;
    }

private:
    void closeRunWindows()
    {
        // The loop runs over its own copy of the ids, so closing windows does not disturb it.
        for (short id : drawingWindows())
            if (before.count(id) == 0) closeUnsaved(id);
        // With no drawing current at the start there is nothing to go back to.
        if (userWindow == -1 || before.count(userWindow) == 0) return;
        const short now = currentWindowId();
        qozWindowClass* user = nullptr;
        // Nothing is switched when the user's window is current already or its id no longer leads
        // to a window.
        if (now == userWindow || WINDOW_IdToClass(userWindow, &user) == 0 || user == nullptr) return;
        if (now != -1) WINDOW_Update(now, 2);
        WINDOW_SetCurrentWindow(userWindow, 2);
        user->UpdateGlobalPtrs(1);
    }

    std::set<short> before;
    short userWindow;
    short optionBefore;
};

// Writes the imported drawing through the filter into a temporary file
// beside `target`, gives text output its line ends, and renames it over the
// target only when all went well.
bool exportFile(qozFileFilterC& filter, const std::string& target, const char* eol)
{
    // The lambda's result decides the target's fate: on false an existing target file stays as it
    // was. The filter only ever sees the temporary name.
    const bool ok = FILE_WriteThroughTemporary(target, [&](const std::string& temp) {
        FileNameSpec spec(temp);
        if (filter.Export(spec) == 0) return false;
        // Binary output and a null `eol` succeed without the line end pass. For text output a
        // failed pass fails the whole file, even though the export itself went well.
        return filter.IsAscii() == 0 || eol == nullptr || filter.PostAscii(temp.c_str(), eol, 0) != 0;
    });
    // Set on the final path after the rename, and only for a file that was written.
    if (ok && filter.GetFileType() == kIllustratorType) SYS_SetResourceInfo(FileNameSpec(target), kIllustratorType);
    return ok;
}

// An empty list adds nothing, not even its heading. With 42 names the text shows the first 30 and
// then "... (12)".
void appendNames(std::string& text, unsigned head, const std::vector<std::string>& names)
{
    if (names.empty()) return;
    text += "\r\r" + ISTR_Text(head);
    for (size_t i = 0; i < names.size() && i < kListedNames; ++i) text += "\r" + names[i];
    if (names.size() > kListedNames) text += "\r... (" + std::to_string(names.size() - kListedNames) + ")";
}

}  // namespace

std::string EXCH_ConvertSummary(const ConvertReport& report)
{
    // Only a count of exactly 1 takes the singular text; 0 uses the plural one.
    std::string text = std::to_string(report.converted) + " " +
                       ISTR_Text(report.converted == 1 ? kOneConverted : kManyConverted);
    appendNames(text, kFailedHead, report.failed);
    appendNames(text, kSkippedHead, report.skipped);
    appendNames(text, kKeptHead, report.kept);
    return text;
}

// Collects the candidates first and then converts them one by one, either picture to picture or
// through a drawing window. Returns 0 as soon as a file or folder dialog is cancelled, without a
// summary, though files converted before that stay written and counted in the report. Returns 1
// when the loop reached its end, even if nothing was converted, so callers that need the outcome
// must look at `result`.
short EXCH_ConvertFiles(qozFileFilterC& in, qozFileFilterC& out, bool folderMode, const char* eol,
                        ConvertReport* result)
{
    FILE_CheckAutoSave();
    // A named object, so that it lives until the function returns by whichever way.
    AutoSaveDisable noBackups;
    ConvertReport local;
    // A caller's report is emptied before the run, so counts from an earlier one do not add up; a
    // null `result` makes the run count into the local one.
    ConvertReport& report = result != nullptr ? *result : local;
    report = ConvertReport{};

    // The candidates: every file of the chosen folder, or the one file.
    std::vector<std::pair<std::string, std::string>> files; // name, full path
    std::string inputExtension;
    if (folderMode) {
        const std::string folder = SYS_OpenDirDialog();
        if (folder.empty()) return 0;
        // The dot is added because extensionOf keeps the dot in what it returns.
        inputExtension = std::string(".") + in.PostFix();
        qozFolder listing(folder, "", false);
        listing.Sort(1);
        for (long i = 0; i < listing.Qty(); ++i) {
            std::string name, path;
            // An entry whose name or full path cannot be had is passed over and appears in none of
            // the report's lists.
            if (listing.GetName(i, name) == 0 || listing.GetFullName(i, path) == 0) continue;
            files.emplace_back(name, path);
        }
    } else {
        FileNameSpec chosen;
        if (!chooseFile(chosen, in.GetFileType())) return 0;
        files.emplace_back(chosen.name, chosen.FullName());
        inputExtension = extensionOf(chosen.name);
    }

    // Only when both filters are of the picture kinds is the file converted directly, without a
    // drawing window and without `eol`. Every other pair goes through Import and Export.
    const bool imageToImage =
        dynamic_cast<qozBMPFilterC*>(&in) != nullptr && dynamic_cast<qozPictureFilterC*>(&out) != nullptr;
    const std::string outputExtension = std::string(".") + out.PostFix();
    // The destination is asked for once, after the first file that could be read. A run in which
    // no file can be read therefore never asks for it.
    bool outputChosen = false;
    std::string outputFolder;
    std::string singleOutput;
    // Three states: -1 not asked, 0 keep existing files, 1 replace them. The answer holds for the
    // rest of the run.
    int replaceExisting = -1; // not asked yet
    in.optionFlag = 0;
    out.optionFlag = 0;

    for (const auto& [name, path] : files) {
        const std::string extension = extensionOf(name);
        if (folderMode && !sameExtension(extension, inputExtension)) {
            report.skipped.push_back(name);
            continue;
        }
        if (imageToImage) {
            // This branch asks for a target for each file, in folder mode too, and a cancel ends
            // the whole run.
            FileNameSpec target;
            target.path = EXCH_FolderOf(path);
            target.name = name.substr(0, name.find('.')) + EXCH_PictureExtension(out.GetFileType());
            if (!chooseOutput(target, out.GetFileType(), name)) return 0;
            if (PictClass::Convert(path, target.FullName()) != 0) ++report.converted;
            else report.failed.push_back(name);
            continue;
        }
        // Lives for one pass of the loop. Each `continue` and `return` below destroys it, which
        // closes this file's windows, so the export must be finished before the pass ends.
        ConvertDrawings drawings;
        FileNameSpec source(path);
        // The order of the tests matters: Import is not called unless a fresh drawing is current,
        // as the filter could otherwise read into the user's own.
        const bool read = drawings.Ready() && in.Import(&source) != 0 && drawings.ownsCurrent();
        // Must come before the folder, save and replace dialogs below, which would end at once
        // with the flag still raised.
        drawings.Settle();
        if (!read) {
            // Nothing read (or read into no drawing of this run): nothing
            // is written for it.
            report.failed.push_back(name);
            continue;
        }
        if (!outputChosen) {
            if (folderMode) {
                outputFolder = SYS_OpenDirDialog();
                if (outputFolder.empty()) return 0;
            } else {
                FileNameSpec target;
                target.path = EXCH_FolderOf(path);
                target.name = name.substr(0, name.find('.')) + outputExtension;
                if (!chooseOutput(target, out.GetFileType(), name)) return 0;
                singleOutput = target.FullName();
            }
            outputChosen = true;
        }
        std::string target = singleOutput;
        if (folderMode) {
            // Joined without a separator, so the folder text has to end with "/". With the folder
            // "/out/", the name "plate.dxf" (9 characters), its extension ".dxf" (4) and the
            // output extension ".igs", the first 5 characters are kept and the target is
            // "/out/plate.igs".
            target = outputFolder + name.substr(0, name.size() - extension.size()) + outputExtension;
            CheckPathExist(EXCH_FolderOf(target));
            // Only folder mode looks for an existing file here; a single target was picked in the
            // save dialog.
            if (::access(target.c_str(), F_OK) == 0) {
                // Asked once a run: replace every existing file, or keep them.
                if (replaceExisting < 0)
                    replaceExisting = filecmd::ask(ISTR_Text(kReplaceAsk), ISTR_Text(kTitle)) ? 1 : 0;
                if (replaceExisting == 0) {
                    report.kept.push_back(baseName(target));
                    // The file was read but is not written, and it counts as neither converted nor
                    // failed.
                    continue;
                }
            }
        }
        if (exportFile(out, target, eol)) ++report.converted;
        else report.failed.push_back(name);
    }

    // The summary goes into the message log as well, where a long run's
    // lists can be read again.
    const std::string summary = EXCH_ConvertSummary(report);
    MSGLOG_AddInfoMsg(("Convert: " + summary).c_str(), kSource, __LINE__);
    // The title goes by the number converted alone, so a run whose files were all kept or skipped
    // gets the same title as one whose files all failed.
    filecmd::note(summary, ISTR_Text(report.converted == 0 ? kNoneTitle : kDoneTitle));
    return 1;
}

qozConvertFilesDlgC::qozConvertFilesDlgC(unsigned mode, unsigned flags)
    : qozIOFilesDlgC(kDialogId, ISTR_Text(kTitle).c_str(), {151, 115, short(737 + EXCH_ListWidening), 620},
                     flags, mode, "Convert"),
      formatsName(ISTR_Text(kFormatsTabText)), softwareName(ISTR_Text(kSoftwareTabText))
{
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    inputTabs = new qozTabPgMgrControl(this, kInputTabs, 0,
                                       {3, 4, short(EXCH_OptionsRight + 8 + EXCH_ListWidening), 250}, 0);
    AddControl(inputTabs);
    outputTabs = new qozTabPgMgrControl(this, kOutputTabs, 0,
                                        {3, 254, short(EXCH_OptionsRight + 8 + EXCH_ListWidening), 500}, 0);
    AddControl(outputTabs);
    const unsigned pageIds[4] = {kInputFormatsPage, kInputSoftwarePage, kOutputFormatsPage, kOutputSoftwarePage};
    for (unsigned i = 0; i < 4; ++i) {
        const unsigned list = kConvertInputFormats + i;
        pages[i] = new qozImportExportCtlPg(this, pageIds[i], isSoftwareList(list) ? softwareName.c_str()
                                                                                   : formatsName.c_str());
        const unsigned* groups = isOutputList(list) ? kOutputGroups : kInputGroups;
        // Group ids 6 to 13: the left and the right box of each page.
        const unsigned firstGroup = 6 + (isOutputList(list) ? 4 : 0) + (isSoftwareList(list) ? 1 : 0);
        // The left box has firstGroup and the right one firstGroup + 2: 6 and 8 on input formats,
        // 7 and 9 on input software, 10 and 12 on output formats, 11 and 13 on output software.
        pages[i]->AddControl(new qozGroupControl(this, firstGroup, 0, ISTR_Text(groups[0]).c_str(),
                                                 {4, 2, short(145 + EXCH_ListWidening), 215}),
                             1);
        pages[i]->AddControl(new qozGroupControl(this, firstGroup + 2, 0, ISTR_Text(groups[1]).c_str(), {148, 2, EXCH_OptionsRight, 215}),
                             1);
    }
    // Fills the four filter lists. It is handed the pages, so they must exist by now, and it must
    // run before the loop that activates the filters.
    _AddFilters(&lists[slot(kConvertInputFormats)], &lists[slot(kConvertInputSoftware)], pages[0], pages[1], 0);
    _AddFilters(&lists[slot(kConvertOutputFormats)], &lists[slot(kConvertOutputSoftware)], pages[2], pages[3], 0);
    for (unsigned i = 0; i < 4; ++i) {
        noOptions[i] = new qozTextControl(this, kFirstNoOptionsText + i, 0, ISTR_Text(kNoOptionsText).c_str(),
                                          {160, 38, EXCH_OptionRight(4), 75});
        pages[i]->AddControl(noOptions[i], 1);
        listControls[i] = new qozListControl(this, kConvertInputFormats + i, 0,
                                             {10, 18, short(139 + EXCH_ListWidening), 207});
        pages[i]->AddControl(listControls[i], 1);
    }
    lineEnds = AddLineEnds(kLineEndGroup, {short(414 + EXCH_ListWidening), 370, short(576 + EXCH_ListWidening), 412}, kLineEnds, {short(418 + EXCH_ListWidening), 385, short(572 + EXCH_ListWidening), 403});
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkText).c_str(), {short(414 + EXCH_ListWidening), 440, short(506 + EXCH_ListWidening), 462}));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelText).c_str(), {short(414 + EXCH_ListWidening), 470, short(506 + EXCH_ListWidening), 492}));
    folderBox =
        new qozCheckBtnControl(this, kFolderMode, 0, ISTR_Text(kFolderModeText).c_str(), {short(414 + EXCH_ListWidening), 30, short(512 + EXCH_ListWidening), 62});
    AddControl(folderBox);

    // Every filter with options builds them on its page now, in its
    // direction, so that the pages place them with the rest.
    for (unsigned i = 0; i < 4; ++i)
        for (long j = 0; j < lists[i].Count(); ++j) ActivateFilter(filterAt(lists[i], j), i < 2 ? 1 : 0);
    // Has to follow the loop above, so that the option controls the filters have just built are on
    // the pages already.
    for (qozImportExportCtlPg* page : pages)
        EXCH_MoveOptionsColumn(*page);
    inputTabs->AddTab(pages[0]);
    inputTabs->AddTab(pages[1]);
    outputTabs->AddTab(pages[2]);
    outputTabs->AddTab(pages[3]);
    inputTabs->SetCurTab(kInputFormatsPage);
    outputTabs->SetCurTab(kOutputFormatsPage);
    // Building the options left the filters activated. All are deactivated again here, and the
    // selected ones are activated by _FilterChange when the dialog initialises.
    deactivateAll(false);
    deactivateAll(true);
    for (qozTextControl* t : noOptions) t->Show(0);
}

qozConvertFilesDlgC::~qozConvertFilesDlgC()
{
    // The lists own the filters. `input` and `output` only point into them and must not be used
    // after this.
    for (qozList& list : lists) EXCH_DeleteFilters(list);
    SavePosition();
}

// A filter added this way lands in the formats list of its side, never in a software list.
short qozConvertFilesDlgC::AddFilter(qozFileFilterC* filter, short outputList)
{
    return qozIOFilesDlgC::AddFilter(filter, &lists[slot(outputList != 0 ? kConvertOutputFormats : kConvertInputFormats)]);
}

qozList* qozConvertFilesDlgC::Filters(unsigned list)
{
    return list >= kConvertInputFormats && list <= kConvertOutputSoftware ? &lists[slot(list)] : nullptr;
}

qozListControl* qozConvertFilesDlgC::ListControl(unsigned list) const
{
    return list >= kConvertInputFormats && list <= kConvertOutputSoftware ? listControls[slot(list)] : nullptr;
}

qozTextControl* qozConvertFilesDlgC::NoOptionsText(unsigned list) const
{
    return list >= kConvertInputFormats && list <= kConvertOutputSoftware ? noOptions[slot(list)] : nullptr;
}

void qozConvertFilesDlgC::UpdateDisplay(unsigned what)
{
    // Before an output filter is chosen there is nothing to decide the line end controls by, so
    // the call does nothing.
    if (what != 1 || output == nullptr) return;
    const short show = output->IsAscii() != 0 ? 1 : 0;
    ShowControl(kLineEndGroup, show);
    lineEnds->Show(show);
}

const char* qozConvertFilesDlgC::QryEOLChar(char* buffer, unsigned size) const
{
    unsigned item = QOZ_LIST_NONE;
    // Without the control, or with nothing selected in it, item 1 is used.
    if (lineEnds == nullptr || lineEnds->GetCurItem(&item) == 0 || item == QOZ_LIST_NONE) item = 1;
    return EXCH_LineEndOfItem(long(item), buffer, size);
}

bool qozConvertFilesDlgC::validList(unsigned list, const char* where) const
{
    // Keeps slot() within the arrays: a foreign id is logged with the calling method's name and
    // the caller then does nothing.
    if (list >= kConvertInputFormats && list <= kConvertOutputSoftware) return true;
    MSGLOG_AddWarningMsg((std::string(where) + ": unknown list control id " + std::to_string(list)).c_str(), kSource,
                         __LINE__);
    return false;
}

qozFileFilterC* qozConvertFilesDlgC::_FindFilter(const char* tag, unsigned list) const
{
    if (!validList(list, "_FindFilter")) return nullptr;
    // The direction flag is the reverse of isOutputList: 1 for input, 0 for output.
    // EXCH_ListTagLines and ActivateFilter are given it the same way.
    return EXCH_FindFilterIn(lists[slot(list)], tag, isOutputList(list) ? 0 : 1);
}

void qozConvertFilesDlgC::_LoadFilters(unsigned list)
{
    if (!validList(list, "_LoadFilters")) return;
    EXCH_ListTagLines(*listControls[slot(list)], lists[slot(list)], isOutputList(list) ? 0 : 1);
    // Filling the control does not choose a filter, so the selection is made effective here. An
    // empty list leaves the side's current filter as it is.
    if (lists[slot(list)].Count() > 0) _FilterChange(list);
}

void qozConvertFilesDlgC::_FilterChange(unsigned list)
{
    if (!validList(list, "_FilterChange")) return;
    const bool outputSide = isOutputList(list);
    // A reference to the member itself, so the assignment below changes `input` or `output`
    // directly. The formats and the software list of one side share it.
    qozFileFilterC*& current = outputSide ? output : input;
    if (current != nullptr) {
        current->Deactivate();
        // One line end control serves all output filters. The leaving filter's choice must be
        // taken from it before Enter sets it for the next filter.
        if (outputSide) lineEndChoices.Leave(*current, *lineEnds);
    }
    qozListControl* control = listControls[slot(list)];
    // The filter is found again by the text of the selected line, so the buffer has to hold a full
    // tag line and its closing zero.
    char text[qozFileFilterC::kTagLineMax + 1] = {};
    unsigned index = QOZ_LIST_NONE;
    short shown = 0;
    if (control->GetCurItem(&index, text, sizeof text) != 0 && index != QOZ_LIST_NONE) {
        current = _FindFilter(text, list);
        if (current != nullptr) {
            shown = ActivateFilter(current, outputSide ? 0 : 1);
            if (outputSide) lineEndChoices.Enter(*current, *lineEnds, QueryIniFolderFile(nullptr, 0));
            if (isSoftwareList(list)) _SetNoOptsTextExtension(noOptions[slot(list)], current);
        }
    }
    // A result of 0 from ActivateFilter, no selection and no matching filter all end with the "no
    // options" text showing.
    noOptions[slot(list)]->Show(shown == 0 ? 1 : 0);
    if (outputSide) {
        const short ascii = output != nullptr && output->IsAscii() != 0 ? 1 : 0;
        ShowControl(kLineEndGroup, ascii);
        lineEnds->Show(ascii);
    }
}

void qozConvertFilesDlgC::deactivateAll(bool outputSide)
{
    // Each side has two neighbouring lists: indexes 0 and 1 for input, 2 and 3 for output.
    for (unsigned i = outputSide ? 2 : 0, end = i + 2; i < end; ++i) EXCH_DeactivateFilters(lists[i]);
}

void qozConvertFilesDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kConvertInputFormats:
    case kConvertInputSoftware:
    case kConvertOutputFormats:
    case kConvertOutputSoftware:
        if (event.reason == EVT_LIST_SELCHANGE) _FilterChange(id);
        return;
    case kInputTabs:
    case kOutputTabs:
        if (event.reason == EVT_TAB_CHANGED) evtTabCtl(id == kOutputTabs, event);
        return;
    case kFolderMode:
        // The box needs no action when clicked; its state is read once, on OK.
        return;
    case SYS_OID_OK:
        if (event.reason == EVT_PUSHBTN_HIT) evtSYS_OID_OK(event);
        return;
    case SYS_OID_CANCEL:
        if (event.reason == EVT_PUSHBTN_HIT) evtSYS_OID_CANCEL(event);
        return;
    case kDialogId:
        if (event.reason == EVT_DLG_INIT) evtDLG_ImportExport();
        return;
    default:
        // Ids the dialog does not know may belong to option controls of a filter, so both current
        // filters are offered the event.
        if (input != nullptr) input->DispatchEvent(id, event);
        if (output != nullptr) output->DispatchEvent(id, event);
    }
}

void qozConvertFilesDlgC::evtDLG_ImportExport()
{
    folderBox->SetChecked(0);
    // The software lists come last, so at the end of the loop the current filters may be software
    // ones. _RestoreSettings then chooses again by the remembered tab, which is why it has to run
    // after the lists are filled.
    for (unsigned list : {kConvertInputFormats, kConvertOutputFormats, kConvertInputSoftware, kConvertOutputSoftware})
        _LoadFilters(list);
    _RestoreSettings();
}

void qozConvertFilesDlgC::_RestoreSettings()
{
    const char* path = QueryIniFolderFile(nullptr, 0);
    const bool haveIni = path != nullptr && *path != 0;
    std::unique_ptr<IniFile> ini = haveIni ? std::make_unique<IniFile>(path, false) : nullptr;
    auto read = [&](const char* key, const char* fallback) {
        char text[qozFileFilterC::kTagLineMax + 1] = {};
        if (ini != nullptr) ini->GetStr(QueryIniSection(), key, fallback, text, sizeof text);
        else std::strncpy(text, fallback, sizeof text - 1);
        return std::string(text);
    };
    for (unsigned i = 0; i < 4; ++i) {
        qozListControl* control = listControls[i];
        unsigned count = 0;
        control->GetItemCount(&count);
        if (count == 0) continue;
        // The exact tag line, else the first item that contains the text,
        // else the first item.
        const unsigned found = EXCH_RememberedItem(*control, read(kListKeys[i], "").c_str());
        // Only the selection is set here; the filter behind it becomes current through the
        // _FilterChange calls below.
        control->SetCurItem(found != QOZ_LIST_NONE ? found : 0u);
    }
    // The remembered tabs choose the current filters; the tab controls go
    // on showing their first tab.
    const std::string inputTab = read(kInputTabKey, formatsName.c_str());
    // The ini file holds the tab's visible label. A stored text that equals neither of the present
    // labels leaves the filter that _LoadFilters made current.
    if (inputTab == formatsName) _FilterChange(kConvertInputFormats);
    else if (inputTab == softwareName) _FilterChange(kConvertInputSoftware);
    const std::string outputTab = read(kOutputTabKey, formatsName.c_str());
    if (outputTab == formatsName) _FilterChange(kConvertOutputFormats);
    else if (outputTab == softwareName) _FilterChange(kConvertOutputSoftware);
}

// Needs both `input` and `output` set, which the OK handler checks first. Without an ini path the
// lists, tabs and line ends are not stored, but both filters are still told to save their own
// settings.
void qozConvertFilesDlgC::_SaveSettings()
{
    const char* path = QueryIniFolderFile(nullptr, 0);
    if (path != nullptr && *path != 0) {
        IniFile ini(path, true);
        for (unsigned i = 0; i < 4; ++i) {
            char text[qozFileFilterC::kTagLineMax + 1] = {};
            unsigned index = QOZ_LIST_NONE;
            // A list without a selection writes nothing, so its stored value stays.
            if (listControls[i]->GetCurItem(&index, text, sizeof text) != 0 && index != QOZ_LIST_NONE)
                ini.PutStr(QueryIniSection(), kListKeys[i], text);
        }
        for (const auto& [tabs, key] : {std::pair{inputTabs, kInputTabKey}, std::pair{outputTabs, kOutputTabKey}}) {
            qozCtlPage* page = tabs->PageMgr().GetCurrentPage();
            if (page != nullptr) ini.PutStr(QueryIniSection(), key, page->GetTagLine());
        }
        if (output != nullptr && output->IsAscii() != 0) lineEndChoices.Save(*output, *lineEnds, path);
    }
    input->SaveSettings();
    output->SaveSettings();
}

void qozConvertFilesDlgC::evtTabCtl(bool outputSide, qozEvent& event)
{
    // Both lists of the side are deactivated, since the filter left active belongs to the page
    // being left; _FilterChange then activates the one selected on the new page.
    deactivateAll(outputSide);
    qozTabPgMgrControl* tabs = outputSide ? outputTabs : inputTabs;
    qozCtlPage* page = tabs->PageMgr().GetCurrentPage();
    const std::string label = page != nullptr ? page->GetTagLine() : "";
    const unsigned formats = outputSide ? kConvertOutputFormats : kConvertInputFormats;
    const unsigned software = outputSide ? kConvertOutputSoftware : kConvertInputSoftware;
    if (label == formatsName) _FilterChange(formats);
    else if (label == softwareName) _FilterChange(software);
    else MSGLOG_AddWarningMsg("Error in ConvertFilesDlg : no current tab found", kSource, __LINE__);
    event.handled = 1;
}

void qozConvertFilesDlgC::evtSYS_OID_OK(qozEvent& event)
{
    event.handled = 1;
    // With a filter missing on either side the click is used up and the dialog stays open.
    if (input == nullptr || output == nullptr) return;
    // Each file is read into a drawing of its own and written whole.
    input->optionFlag = 0;
    output->optionFlag = 0;
    // The filters get the OK event before _SaveSettings, so that what they take from their
    // controls is in place when they are asked to save.
    input->DispatchEvent(SYS_OID_OK, event);
    output->DispatchEvent(SYS_OID_OK, event);
    // Set again because both filters were handed the same event and may have changed it.
    event.handled = 1;
    _SaveSettings();
    // The dialog is hidden, not destroyed: the run still uses its filters and reads its folder
    // box, so Terminate comes last.
    Show(0);
    runResult = EXCH_ConvertFiles(*input, *output, folderBox->IsChecked() != 0, QryEOLChar(nullptr, 0));
    Terminate(1);
}

// Nothing is stored in the ini file on this path, as _SaveSettings is called from the OK handler
// alone.
void qozConvertFilesDlgC::evtSYS_OID_CANCEL(qozEvent& event)
{
    if (input != nullptr) input->DispatchEvent(SYS_OID_CANCEL, event);
    event.handled = 1;
    Terminate(0);
}

short EXCH_ConvertFilesDialog()
{
    qozConvertFilesDlgC dialog(0, QOZ_DLG_MODAL);
    // The result tells that the dialog ended through OK, not that files were converted: the
    // handler passes 1 to Terminate whatever EXCH_ConvertFiles returned.
    return dialog.Manage() == 1 ? 1 : 0;
}
