// The open, save and choose-folder dialogs and the calls that run them.
#include "ui/file_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "base/encodings.h"
#include "base/file_name_spec.h"
#include "base/file_system.h"
#include "base/folder_search.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "platform/control_utilities.h"
#include "platform/dialog_routing.h"
#include "platform/system_info.h"
#include "ui/edit_controls.h"
#include "ui/file_kinds.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

// Runs modal dialogs for picking a file to open, a name to save under, or a folder, and hands the
// result back to the SYS_ calls at the end. Each call goes through runDialog, which builds one
// qozFileDialogC, lets Manage run it and copies the choice out. Inside, GoTo reads a folder into
// the entries and refills both lists, and rows are then addressed by index into those vectors.
// Controls report through DispatchEvent, which leads to Confirm or Cancel; accept stores the
// result before it ends the dialog. The strings file supplies the texts, and the dialogs' settings
// file keeps the recent folders between runs.
bool RunSaveOpenDialogFirstTime = false;
bool g_bNavDialogCancel = false;

namespace {

// Shared by RecentFolders and AddRecentFolder: changing it on one side alone would lose the
// remembered list.
constexpr const char* kRecentSection = "Recent Folders";

// Strings-file entries: the alerts about over-long names, then the dialog's
// own labels and questions.
constexpr unsigned kStrOk = 128;
constexpr unsigned kStrCancel = 129;
constexpr unsigned kStrOpenTitle = 813;
constexpr unsigned kStrSaveTitle = 3760;
constexpr unsigned kStrSaveTooLong = 5894;
constexpr unsigned kStrOpenTooLong = 5895;
constexpr unsigned kStrLookIn = 5980;
constexpr unsigned kStrSaveIn = 5981;
constexpr unsigned kStrName = 5982;
constexpr unsigned kStrShow = 5983;
constexpr unsigned kStrUp = 5984;
constexpr unsigned kStrOpenDialogTitle = 5985;
constexpr unsigned kStrSaveDialogTitle = 5986;
constexpr unsigned kStrFolderDialogTitle = 5987;
constexpr unsigned kStrOpenButton = 5988;
constexpr unsigned kStrSaveButton = 5989;
constexpr unsigned kStrChooseButton = 5990;
constexpr unsigned kStrAllFiles = 5991;
constexpr unsigned kStrKindFiles = 5992;    // "%s files (*%s)": the kind's name, its extension
constexpr unsigned kStrNoFolder = 5993;     // the folder
constexpr unsigned kStrBadName = 5994;
constexpr unsigned kStrNoFile = 5995;       // the file
constexpr unsigned kStrIsFolder = 5996;     // the name
constexpr unsigned kStrReplace = 5997;      // the name

// The layout, in dialog coordinates.
constexpr short kWidth = 560;
constexpr short kMargin = 16;
constexpr short kLabelWidth = 64;
// 16 + 64 + 8 = 88; with kRight at 560 - 16 = 544 the fields are 456 wide.
constexpr short kFieldLeft = kMargin + kLabelWidth + 8;
constexpr short kRight = kWidth - kMargin;
constexpr short kListTop = 52;
constexpr short kRowGap = 12;
constexpr short kButtonWidth = 92;
constexpr short kButtonHeight = 28;
// The platform draws an edit field 4 pixels inside its rectangle.
constexpr short kFieldHeight = 30;
constexpr short kDropDownHeight = 26;

// An empty path becomes "/", so a caller that must tell "no folder" from the root has to test for
// empty first, as GoTo does.
std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Names with a leading point count as hidden on every platform; GoTo leaves them out of the list,
// but confirmFile still accepts one that is typed.
bool isHidden(const std::string& name)
{
    return !name.empty() && name[0] == '.';
}

std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A text of the strings file with each "%s" replaced in turn by the next
// argument. The text is never a format: names from the disk may hold "%".
std::string textWith(unsigned id, std::initializer_list<std::string> args)
{
    std::string text = ISTR_Text(id);
    // The search resumes behind the inserted text, so a "%s" inside a folder or file name is not
    // taken for the next placeholder. Arguments beyond the last placeholder are dropped.
    size_t from = 0;
    for (const std::string& arg : args) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, arg);
        from = at + arg.size();
    }
    return text;
}

// The extension comes with its point and must not be empty, since substr(1) throws on an empty
// string; the constructor checks the length before it calls. With the text "%s files (*%s)",
// ".dxf" gives "DXF files (*.dxf)".
std::string kindLabel(const std::string& ext)
{
    return textWith(kStrKindFiles, {upper(ext.substr(1)), ext});
}

std::string display(const std::string& utf8)
{
    return UTF8ToSystem(utf8);
}

// Title, settings section and OK label of each mode; the section names the
// dialog in the settings file and is never shown.
struct ModeTexts {
    unsigned title;
    const char* section;
    unsigned ok;
};

// The enum value is the index, so the rows must stay in the order Open, Save, Folder, and a new
// mode needs a row here.
const ModeTexts& texts(qozFileDialogMode mode)
{
    static const ModeTexts table[] = {
        {kStrOpenDialogTitle, "Open File", kStrOpenButton},
        {kStrSaveDialogTitle, "Save File", kStrSaveButton},
        {kStrFolderDialogTitle, "Choose Folder", kStrChooseButton},
    };
    return table[static_cast<int>(mode)];
}

// A free function, like texts and dialogHeight, because the constructor needs it for the base
// class's arguments, before any member of the dialog exists.
std::string modeTitle(qozFileDialogMode mode)
{
    return ISTR_Text(texts(mode).title);
}

// The folder dialog is shorter because it has no name and kind rows.
short dialogHeight(qozFileDialogMode mode)
{
    return mode == qozFileDialogMode::Folder ? 360 : 430;
}

std::string iniPath()
{
    return DLGC_DialogsIniPath();
}

// The folder a dialog starts in: the given one, else the most recent one,
// else the home folder, else the root.
std::string startFolder(const std::string& wanted)
{
    if (!wanted.empty() && SYS_FolderExists(wanted.c_str())) return withSlash(wanted);
    // Folders deleted or unmounted since they were remembered are passed over here but stay in the
    // settings file.
    for (const std::string& recent : qozFileDialogC::RecentFolders())
        if (SYS_FolderExists(recent.c_str())) return recent;
    const char* home = std::getenv("HOME");
    if (home && *home && SYS_FolderExists(home)) return withSlash(home);
    return "/";
}

// The three texts are held in local strings so that the c_str pointers stay valid for the whole
// call. An installed hook replaces the message box entirely, which lets a test run without waiting
// for a click.
void alertTooLong(unsigned text, unsigned title)
{
    const std::string message = ISTR_Text(text), heading = ISTR_Text(title), button = ISTR_Text(kStrOk);
    if (FILEDLG_Hooks().alert)
        FILEDLG_Hooks().alert(message.c_str(), heading.c_str(), button.c_str());
    else
        SYS_ModalMessageBox(message.c_str(), heading.c_str(), nullptr, button.c_str(), nullptr);
}

// Runs a dialog modally; true with the choice when the user confirmed.
bool runDialog(qozFileDialogMode mode, const std::string& folder, const std::string& name,
               const std::string& enforced, std::string& chosenFolder, std::string& chosenName)
{
    // Set before the dialog exists, so code that runs while it is open reads "cancelled" until an
    // OK has come back.
    g_bNavDialogCancel = true;
    qozFileDialogC dialog(mode, folder, name, enforced);
    const short result = dialog.Manage();
    RunSaveOpenDialogFirstTime = true;
    if (result != SYS_OID_OK) {
        g_bNavDialogCancel = true;
        return false;
    }
    g_bNavDialogCancel = false;
    // The choice lives in the dialog object, which is destroyed on return, so it is copied into
    // the caller's strings here. On cancel those strings are left untouched.
    chosenFolder = dialog.ChosenFolder();
    chosenName = dialog.ChosenName();
    return true;
}

// Clears only the two strings; the callers call SyncLocation themselves once the final values are
// in.
void emptySpec(FileNameSpec* spec)
{
    spec->name.clear();
    spec->path.clear();
}

}  // namespace

FileDialogHooks& FILEDLG_Hooks()
{
    static FileDialogHooks hooks;
    return hooks;
}

size_t FILEDLG_NameLength(const std::string& name)
{
    // Counts the bytes that are not UTF-8 continuation bytes (0x80 to 0xBF). "é" is C3 A9: C3
    // counts, A9 does not, so the length is 1.
    return static_cast<size_t>(std::count_if(name.begin(), name.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// ------------------------------------------------------------------ dialog

qozFileDialogC::qozFileDialogC(qozFileDialogMode mode, const std::string& start, const std::string& name,
                               const std::string& enforced)
    : qozDialog(SYS_OID_DIALOG, modeTitle(mode).c_str(), {0, 0, kWidth - 1, static_cast<short>(dialogHeight(mode) - 1)},
                QOZ_DLG_MODAL, 0, texts(mode).section),
      mode(mode),
      proposal(name),
      enforced(enforced)
{
    // kindLabels and kindExtensions grow in step, as one index serves both. When opening, row 0 is
    // "all files"; when saving, row 0 is the enforced extension if there is one, so the list
    // starts out filtered to the kind being saved. Folder mode leaves both empty.
    if (mode == qozFileDialogMode::Open) {
        kindLabels.push_back(ISTR_Text(kStrAllFiles));
        kindExtensions.emplace_back();
        for (const short* kind = FILE_ListedKinds(); *kind; ++kind) {
            const std::string ext = FILE_KindExtension(*kind);
            // An empty extension or a bare point would make no usable filter.
            if (ext.size() < 2) continue;
            kindLabels.push_back(kindLabel(ext));
            kindExtensions.push_back(ext);
        }
    } else if (mode == qozFileDialogMode::Save) {
        if (enforced.size() > 1) {
            kindLabels.push_back(kindLabel(enforced));
            kindExtensions.push_back(enforced);
        }
        kindLabels.push_back(ISTR_Text(kStrAllFiles));
        kindExtensions.emplace_back();
    }
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    // The order matters: the kind labels must be ready before the controls are built, the controls
    // must exist before GoTo fills them, and the name can only be set once its field is there.
    buildControls();
    // The start folder may exist and still be unreadable; the root is the fallback.
    if (!GoTo(startFolder(start))) GoTo("/");
    SetName(display(proposal));
}

qozFileDialogC::~qozFileDialogC()
{
    // Runs however the dialog ended, so a cancelled dialog stores its position too.
    SavePosition();
}

// Lays the rows out upwards from the bottom edge, so the list takes whatever height is left. At
// height 430 the buttons start at 386, the kind row at 336, the name row at 294, and the list ends
// at 282. In Folder mode, at height 360, the buttons start at 316 and the list ends at 304.
void qozFileDialogC::buildControls()
{
    const short height = dialogHeight(mode);
    const short buttonsTop = static_cast<short>(height - kMargin - kButtonHeight);
    const bool files = mode != qozFileDialogMode::Folder;
    // Rows under the list: the name, then the kind filter.
    const short kindTop = static_cast<short>(buttonsTop - 2 * kRowGap - kDropDownHeight);
    const short nameTop = static_cast<short>(kindTop - kRowGap - kFieldHeight);
    const short listBottom = static_cast<short>((files ? nameTop : buttonsTop) - kRowGap);

    AddControl(new qozTextControl(this, kPathLabelId, 0,
                                  ISTR_Text(mode == qozFileDialogMode::Save ? kStrSaveIn : kStrLookIn).c_str(),
                                  {kMargin, 21, kMargin + kLabelWidth, 39}));
    // The drop-down draws at the top of its rectangle: placed to line up
    // with the centre of the Up button.
    pathList = new qozDropDownControl(this, kPathId, 0, {kFieldLeft, 17, kRight - 72, 43});
    AddControl(pathList);
    AddControl(new qozPushBtnControl(this, kUpId, 0, ISTR_Text(kStrUp).c_str(), {kRight - 64, 13, kRight, 40}));
    fileList = new qozListControl(this, kListId, 0, {kMargin, kListTop, kRight + 1, listBottom});
    AddControl(fileList);
    // In Folder mode these controls are not made and kindList stays null, which is why ChooseKind
    // tests it and SetName and GetName test the mode.
    if (files) {
        AddControl(new qozTextControl(this, kNameLabelId, 0, ISTR_Text(kStrName).c_str(),
                                      {kMargin, static_cast<short>(nameTop + 6), kMargin + kLabelWidth,
                                       static_cast<short>(nameTop + 24)}));
        AddControl(new qozEditControl(this, kNameId, 0, "",
                                      {static_cast<short>(kFieldLeft - 4), nameTop, static_cast<short>(kRight + 4),
                                       static_cast<short>(nameTop + kFieldHeight - 1)}));
        AddControl(new qozTextControl(this, kKindLabelId, 0, ISTR_Text(kStrShow).c_str(),
                                      {kMargin, static_cast<short>(kindTop + 4), kMargin + kLabelWidth,
                                       static_cast<short>(kindTop + 22)}));
        kindList = new qozDropDownControl(this, kKindId, 0, {kFieldLeft, kindTop, kRight,
                                                              static_cast<short>(kindTop + kDropDownHeight)});
        AddControl(kindList);
        for (const std::string& label : kindLabels) kindList->AddItem(label.c_str());
        // Row 0 matches the initial value of kindIndex.
        kindList->SetCurItem(0u);
    }
    const std::string cancel = ISTR_Text(kStrCancel), ok = ISTR_Text(texts(mode).ok);
    const short okLeft = static_cast<short>(kRight - kButtonWidth);
    // 544 - 92 puts OK at 452, and Cancel goes 12 further left, at 348.
    const short cancelLeft = static_cast<short>(okLeft - 12 - kButtonWidth);
    const short bottom = static_cast<short>(buttonsTop + kButtonHeight);
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, cancel.c_str(),
                                     {cancelLeft, buttonsTop, static_cast<short>(cancelLeft + kButtonWidth), bottom}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ok.c_str(), {okLeft, buttonsTop, kRight, bottom}));
}

// Reads into a local list first: when the folder cannot be read, the current folder, the entries
// and both controls stay as they were. Every change of folder or filter while browsing comes
// through here, which keeps the entries and the list control in step.
bool qozFileDialogC::GoTo(const std::string& wanted)
{
    const std::string path = withSlash(wanted);
    std::vector<FolderItem> items;
    // The test is on the argument, not on the path, because withSlash has already turned an empty
    // one into "/".
    if (wanted.empty() || !SYS_FolderItems(path.c_str(), items)) return false;
    folder = path;
    // Folders are added first and files second, each in the order SYS_FolderItems gave them.
    // Folder mode lists no files at all.
    entries.clear();
    for (const FolderItem& item : items)
        if (item.isFolder && !isHidden(item.name)) entries.push_back({item.name, true});
    if (mode != qozFileDialogMode::Folder)
        for (const FolderItem& item : items)
            if (!item.isFolder && !isHidden(item.name) && matchesKind(item.name)) entries.push_back({item.name, false});
    fillPathItems();
    fillList();
    return true;
}

bool qozFileDialogC::GoUp()
{
    if (folder == "/") return false;
    return GoTo(SYS_GetPathWithoutLastFolder(folder.c_str()));
}

bool qozFileDialogC::ChoosePathItem(unsigned index)
{
    if (index >= pathItems.size()) return false;
    // A copy is needed: GoTo rebuilds pathItems, so a reference into it would be left dangling.
    const std::string target = pathItems[index];
    if (GoTo(target)) return true;
    fillPathItems(); // the folder went away: show where we still are
    return false;
}

// Rebuilds the drop-down so that row 0 is the current folder. From "/a/b/" the rows are that
// folder, its parents up to "/", and then those recent folders not already among them.
void qozFileDialogC::fillPathItems()
{
    pathItems.clear();
    // The folder and each folder above it, then the recent folders.
    for (std::string at = folder; !at.empty(); at = SYS_GetPathWithoutLastFolder(at.c_str())) {
        pathItems.push_back(at);
        // Stops at the root explicitly, whatever SYS_GetPathWithoutLastFolder returns for "/".
        if (at == "/") break;
    }
    for (const std::string& recent : RecentFolders())
        if (std::find(pathItems.begin(), pathItems.end(), recent) == pathItems.end()) pathItems.push_back(recent);
    // pathItems is complete by now, so PathItems and ChoosePathItem work even without the control.
    if (!pathList) return;
    pathList->SetRedraw(0);
    pathList->Reset();
    for (const std::string& item : pathItems) pathList->AddItem(display(item).c_str());
    pathList->SetCurItem(0u);
    pathList->SetRedraw(1);
}

// Adds one row per entry, in the same order, since SelectRow, OpenRow and Confirm use the row
// number as an index into entries. The "/" after a folder is only for show and is not part of the
// entry's name.
void qozFileDialogC::fillList()
{
    if (!fileList) return;
    fileList->SetRedraw(0);
    fileList->Reset();
    for (const Entry& entry : entries) fileList->AddItem(display(entry.isFolder ? entry.name + "/" : entry.name).c_str());
    fileList->SetRedraw(1);
}

// An empty extension or an index past the end lets every file through. The comparison ignores
// ASCII case, so ".dxf" also lists "PLAN.DXF".
bool qozFileDialogC::matchesKind(const std::string& name) const
{
    if (kindIndex >= kindExtensions.size() || kindExtensions[kindIndex].empty()) return true;
    return FILE_HasExtension(name, kindExtensions[kindIndex]);
}

void qozFileDialogC::ChooseKind(unsigned index)
{
    if (index >= kindExtensions.size()) return;
    // Must be set before GoTo, which filters through matchesKind. It also comes before SetCurItem,
    // so that a selection event for this row would find the index unchanged and be ignored by
    // DispatchEvent.
    kindIndex = index;
    if (kindList) kindList->SetCurItem(index);
    GoTo(folder);
}

// Selecting a folder leaves the name field alone, so a name already typed for saving survives
// browsing.
void qozFileDialogC::SelectRow(unsigned row)
{
    if (row >= entries.size()) return;
    if (fileList) fileList->SetCurItem(row);
    if (!entries[row].isFolder) SetName(display(entries[row].name));
}

// True means either that the dialog moved into the folder or that the file was accepted. False
// covers a bad row, an unreadable folder and a file that Confirm turned down, for instance after a
// "no" to replacing it.
bool qozFileDialogC::OpenRow(unsigned row)
{
    if (row >= entries.size()) return false;
    if (entries[row].isFolder) return GoTo(folder + entries[row].name);
    SetName(display(entries[row].name));
    return Confirm();
}

void qozFileDialogC::SetName(const std::string& text)
{
    if (mode != qozFileDialogMode::Folder) SetControlText(kNameId, text.c_str());
}

std::string qozFileDialogC::GetName() const
{
    if (mode == qozFileDialogMode::Folder) return "";
    char text[qozEditControl::kMaxText + 1] = {};
    GetControlText(kNameId, text, sizeof text);
    return text;
}

// The field holds text in the program's encoding, and converting it back need not give the exact
// bytes on disk. A listed entry that displays as the same text is therefore preferred; if two
// display alike, the first in the list wins.
std::string qozFileDialogC::diskName(const std::string& typed) const
{
    for (const Entry& entry : entries)
        if (display(entry.name) == typed) return entry.name;
    return SystemToUTF8(typed);
}

// The one place that ends the dialog with a choice. The results are stored before Terminate, and
// the folder is remembered only here, so neither browsing nor cancelling changes the recent list.
void qozFileDialogC::accept(const std::string& name)
{
    chosenFolder = folder;
    chosenName = name;
    AddRecentFolder(folder);
    Terminate(SYS_OID_OK);
}

bool qozFileDialogC::Confirm()
{
    if (mode == qozFileDialogMode::Folder) {
        // A selected row means that subfolder, without opening it first: in "/a/" with "b"
        // selected the result is "/a/b/". With nothing selected it is the folder being shown.
        unsigned row = 0;
        if (fileList && fileList->GetCurItem(&row) && row < entries.size() && entries[row].isFolder) {
            const std::string chosen = folder + entries[row].name + "/";
            folder = chosen;
        }
        accept("");
        return true;
    }
    return confirmFile();
}

// Works in stages: an absolute path is split into folder and name, the name must then be a single
// component, a folder's name is entered rather than accepted, and only after that do opening and
// saving differ. False means the dialog stays open, possibly showing another folder.
bool qozFileDialogC::confirmFile()
{
    const std::string typed = GetName();
    // An empty field is ignored without a message.
    if (typed.empty()) return false;
    std::string name = diskName(typed);
    // A full path or a folder name typed into the field moves there.
    if (name[0] == '/') {
        if (SYS_FolderExists(name.c_str())) {
            GoTo(name);
            // The field held a path that has now been followed, so saving gets its original
            // proposal back and opening an empty field.
            SetName(mode == qozFileDialogMode::Save ? display(proposal) : "");
            return false;
        }
        const std::string parent = SYS_GetPathWithoutLastFolder(name.c_str());
        if (!GoTo(parent)) {
            ShowMsgBox(0x1, textWith(kStrNoFolder, {display(parent)}).c_str(), modeTitle(mode).c_str());
            return false;
        }
        // Relies on the parent being a prefix of the name that includes its final "/":
        // "/a/plan.dxf" with parent "/a/" leaves "plan.dxf". GoTo has already made the parent the
        // current folder.
        name = name.substr(parent.size());
        SetName(display(name));
    }
    // Relative paths such as "sub/plan" are refused as well; only a path from the root may contain
    // "/".
    if (name == "." || name == ".." || name.find('/') != std::string::npos) {
        ShowMsgBox(0x1, ISTR_Text(kStrBadName).c_str(), modeTitle(mode).c_str());
        return false;
    }
    // Tested before any extension is added, so typing "plans" enters an existing folder "plans"
    // even when saving.
    if (SYS_FolderExists((folder + name).c_str())) {
        GoTo(folder + name);
        SetName(mode == qozFileDialogMode::Save ? display(proposal) : "");
        return false;
    }
    if (mode == qozFileDialogMode::Open) {
        if (!SYS_FileExists((folder + name).c_str(), nullptr)) {
            ShowMsgBox(0x1, textWith(kStrNoFile, {display(name)}).c_str(), modeTitle(mode).c_str());
            return false;
        }
        accept(name);
        return true;
    }
    // Save: ask about the file that will really be written, the name with
    // its kind's extension. Nothing is deleted here: the writer replaces
    // the old file only once the new one is complete.
    const std::string written = FILE_WithExtension(name, enforced);
    if (SYS_FolderExists((folder + written).c_str())) {
        ShowMsgBox(0x1, textWith(kStrIsFolder, {display(written)}).c_str(), modeTitle(mode).c_str());
        return false;
    }
    // The question comes up only when the file exists, and any answer but Yes returns to the
    // dialog.
    if (SYS_FileExists((folder + written).c_str(), nullptr) &&
        ShowMsgBox(0x4, textWith(kStrReplace, {display(written)}).c_str(), modeTitle(mode).c_str()) !=
            SYS_OID_YES)
        return false;
    // Passes on the name without the added extension. SYS_SafeSaveFileAs applies
    // FILE_WithExtension again with the same extension, and the two must agree or the question
    // above would have been about another file.
    accept(name);
    return true;
}

void qozFileDialogC::Cancel()
{
    chosenFolder.clear();
    chosenName.clear();
    Terminate(SYS_OID_CANCEL);
}

// Handles the start event and this dialog's own controls; other ids go to the base class. The
// start event returns early and does not reach qozDialog::DispatchEvent.
void qozFileDialogC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == SYS_OID_DIALOG && event.reason == EVT_DLG_INIT) {
        // The keys go where the user types first: the name (its part before
        // the extension selected, so that a typed name replaces it) when
        // saving, the list of files when opening or choosing a folder.
        if (qozControl* name = mode == qozFileDialogMode::Save ? FindControl(kNameId) : nullptr) {
            name->SetFocus(true);
            char text[1024] = {};
            GetControlText(kNameId, text, sizeof text);
            const std::string shown = text;
            // For "plan.dxf" the point is at 4, so characters 0 to 4 are selected and the
            // extension is kept. Without a point, or with only a leading one as in ".profile", the
            // whole name is selected.
            const size_t dot = shown.find_last_of('.');
            SYS_SetEditSelect(name->GetSysObj(), 0,
                              static_cast<short>(dot == std::string::npos || dot == 0 ? shown.size() : dot));
        } else if (fileList) {
            fileList->SetFocus(true);
        }
        if (auto* init = dynamic_cast<qozEventDlg*>(&event)) init->focusSet = 1;
        // Called last, so the hook finds the controls, the name and the focus in place.
        if (FILEDLG_Hooks().onShown) FILEDLG_Hooks().onShown(*this);
        return;
    }
    unsigned index = 0;
    switch (id) {
    case SYS_OID_OK:
        if (event.reason == EVT_PUSHBTN_HIT) {
            Confirm();
            // Marked as handled even when Confirm refused the name, because the click itself has
            // been dealt with.
            event.handled = 1;
        }
        return;
    case SYS_OID_CANCEL:
        if (event.reason == EVT_PUSHBTN_HIT) {
            Cancel();
            event.handled = 1;
        }
        return;
    case kUpId:
        if (event.reason == EVT_PUSHBTN_HIT) {
            GoUp();
            event.handled = 1;
        }
        return;
    case kPathId:
        // Row 0 is the folder already shown, so choosing it does nothing.
        if (event.reason == EVT_LIST_SELCHANGE && pathList->GetCurItem(&index) && index != 0) ChoosePathItem(index);
        return;
    case kKindId:
        if (event.reason == EVT_LIST_SELCHANGE && kindList->GetCurItem(&index) && index != kindIndex)
            ChooseKind(index);
        return;
    case kListId:
        // Without a current row there is nothing to act on, and index would still hold its initial
        // 0, the first entry.
        if (!fileList->GetCurItem(&index)) return;
        if (event.reason == EVT_LIST_SELCHANGE) SelectRow(index);
        if (event.reason == EVT_LIST_DBLCLICK) OpenRow(index);
        return;
    default:
        qozDialog::DispatchEvent(id, event);
    }
}

// Reads Folder1 to Folder8 in order. Missing or empty entries are skipped, so the result may be
// shorter than eight but has no gaps.
std::vector<std::string> qozFileDialogC::RecentFolders()
{
    std::vector<std::string> folders;
    const IniFile ini(iniPath(), false);
    for (size_t i = 1; i <= kFileDialogRecentFolders; ++i) {
        char value[1024] = {};
        const std::string entry = "Folder" + std::to_string(i);
        if (ini.GetStr(kRecentSection, entry.c_str(), "", value, sizeof value) > 0) folders.push_back(value);
    }
    return folders;
}

// Moves the folder to the front, or inserts it there: adding C to A, B, C stores C, A, B. The
// comparison is exact, so paths should come with their final "/", as accept passes them.
void qozFileDialogC::AddRecentFolder(const std::string& added)
{
    // RecentFolders reads into 1024 bytes including the terminator; a path cut there would name a
    // different folder. The longest one kept is 1022 bytes.
    if (added.size() >= 1023) return; // not kept rather than cut
    std::vector<std::string> folders = RecentFolders();
    folders.erase(std::remove(folders.begin(), folders.end(), added), folders.end());
    folders.insert(folders.begin(), added);
    IniFile ini(iniPath(), true);
    // Writes exactly eight entries. With eight remembered and a new one added, the ninth falls
    // off; unused entries are written empty, which the reader skips.
    for (size_t i = 1; i <= kFileDialogRecentFolders; ++i) {
        const std::string entry = "Folder" + std::to_string(i);
        ini.PutStr(kRecentSection, entry.c_str(), i <= folders.size() ? folders[i - 1].c_str() : "");
    }
}

// ------------------------------------------------------------------ calls

short SYS_OpenFile(FileNameSpec* spec, short)
{
    if (!spec) return 0;
    for (;;) {
        // Cleared on every round, so a cancel after a refused name does not leave that name
        // behind.
        emptySpec(spec);
        SYS_FlushDlgEvents(0);
        std::string folder, name;
        const bool chosen = runDialog(qozFileDialogMode::Open, "", "", "", folder, name);
        if (chosen) {
            spec->name = name;
            spec->path = folder;
        }
        spec->SyncLocation();
        if (!chosen) return 0;
        // Exactly 100 characters pass, 101 do not. The next dialog gets no start folder, but
        // accept has just put this one first in the recent list, so it normally opens there again.
        if (FILEDLG_NameLength(name) > kFileDialogMaxName) {
            alertTooLong(kStrOpenTooLong, kStrOpenTitle);
            continue;
        }
        SYS_FlushDlgEvents(0);
        return 1;
    }
}

// Without prefs both strings are empty: the dialog then picks its own start folder and
// FILE_ProposeSaveName falls back to "untitled".
short SYS_SafeSaveFile(short kind, FileNameSpec* spec)
{
    // The document's name is proposed.
    return SYS_SafeSaveFileAs(kind, spec, prefs ? prefs->docFileSpec.path : std::string(),
                              prefs ? prefs->docFileSpec.name : std::string());
}

// The folder and document are taken by value because the loop rewrites them for the next round;
// the caller's strings do not change.
short SYS_SafeSaveFileAs(short kind, FileNameSpec* spec, std::string folder, std::string document)
{
    if (!spec) return 0;
    emptySpec(spec);
    SYS_FlushDlgEvents(0);
    // An over-long choice is proposed again for shortening without renaming
    // the document itself.
    for (;;) {
        std::string enforced;
        // Also yields the enforced extension, which runDialog, the replace question and the final
        // name all share.
        const std::string proposal = FILE_ProposeSaveName(document, kind, &enforced);
        std::string chosenFolder, chosenName;
        const bool chosen = runDialog(qozFileDialogMode::Save, folder, proposal, enforced, chosenFolder, chosenName);
        if (!chosen) {
            emptySpec(spec);
            spec->SyncLocation();
            return 0;
        }
        spec->name = FILE_WithExtension(chosenName, enforced);
        spec->path = chosenFolder;
        spec->SyncLocation();
        // Measured with the extension included: 97 typed characters plus ".dxf" make 101 and are
        // refused.
        if (FILEDLG_NameLength(spec->name) > kFileDialogMaxName) {
            alertTooLong(kStrSaveTooLong, kStrSaveTitle);
            // Both are saved before emptySpec clears the spec. The name already ends in its
            // extension, and FILE_ProposeSaveName does not add one that is there.
            document = spec->name;
            folder = chosenFolder;
            emptySpec(spec);
            continue;
        }
        SYS_FlushDlgEvents(0);
        return 1;
    }
}

std::string SYS_OpenDirDialog()
{
    std::string folder, name;
    if (!runDialog(qozFileDialogMode::Folder, "", "", "", folder, name)) return "";
    while (folder.size() > 1 && folder.back() == '/' && folder[folder.size() - 2] == '/') folder.pop_back();
    // The loop above trims repeated slashes at the end, so "/a//" becomes "/a/", while its size
    // test keeps the root "/" whole.
    return withSlash(folder);
}

// Constructing the dialog builds its controls and reads the start folder, but Manage is not
// called, so nothing waits for the user and the onShown hook does not run.
void SYS_CrashOnSave()
{
    if (RunSaveOpenDialogFirstTime) return;
    SYS_FlushDlgEvents(0);
    { qozFileDialogC warmUp(qozFileDialogMode::Save, "", "untitled", ""); }
    // The braces above have already destroyed the dialog, so its position is saved before the flag
    // is set and the events are flushed.
    RunSaveOpenDialogFirstTime = true;
    SYS_FlushDlgEvents(0);
}

short SYS_GetFileName(FileNameSpec*)
{
    return 0;
}

short SYS_GetPICTFile(FileNameSpec*)
{
    return 0;
}
