// The open, save and choose-folder dialogs: one framework dialog that walks
// the folders (up, into a folder, a drop-down of the path and of the recent
// folders), lists the files of the chosen kind and takes a name, and the
// SYS_ calls that run it for the rest of the program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/dialog.h"

struct FileNameSpec;
class qozDropDownControl;
class qozListControl;

enum class qozFileDialogMode { Open, Save, Folder };

// The longest file name, in characters, that the open and save calls accept.
constexpr size_t kFileDialogMaxName = 100;
// How many recent folders the dialogs remember.
constexpr size_t kFileDialogRecentFolders = 8;

class qozFileDialogC : public qozDialog {
public:
    enum : unsigned {
        kPathLabelId = 101,
        kPathId = 102,
        kUpId = 103,
        kListId = 104,
        kNameLabelId = 105,
        kNameId = 106,
        kKindLabelId = 107,
        kKindId = 108,
    };

    // One listed item: its name on disk (UTF-8) and whether it is a folder.
    struct Entry {
        std::string name;
        bool isFolder = false;
    };

    // `folder` is where the dialog starts (the recent or home folder when it
    // cannot be read); `name` the proposed name (save); `enforced` the
    // extension a saved name gets, which also chooses the kind filter.
    qozFileDialogC(qozFileDialogMode mode, const std::string& folder, const std::string& name = "",
                   const std::string& enforced = "");
    ~qozFileDialogC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // What the controls do, callable from tests and scripts as well.
    // Shows a folder (ending in "/" or not); false when it cannot be read.
    bool GoTo(const std::string& folder);
    bool GoUp();
    // Picks a row of the path drop-down.
    bool ChoosePathItem(unsigned index);
    // A click on a row: a file's name goes into the name field.
    void SelectRow(unsigned row);
    // A double click on a row: into a folder, or confirm a file (open).
    bool OpenRow(unsigned row);
    // Picks a row of the kind filter.
    void ChooseKind(unsigned index);
    // The name field, in the program's text encoding.
    void SetName(const std::string& text);
    std::string GetName() const;
    // The OK button: checks the name and ends the dialog when it is
    // accepted; false while it asks again.
    bool Confirm();
    void Cancel();

    qozFileDialogMode Mode() const { return mode; }
    const std::string& Folder() const { return folder; }
    const std::vector<Entry>& Entries() const { return entries; }
    const std::vector<std::string>& PathItems() const { return pathItems; }
    // The labels of the kind filter and the current one.
    const std::vector<std::string>& KindLabels() const { return kindLabels; }
    unsigned KindIndex() const { return kindIndex; }
    // The result once the dialog ended with OK: the folder (ending in "/")
    // and, for files, the name as typed (UTF-8).
    const std::string& ChosenFolder() const { return chosenFolder; }
    const std::string& ChosenName() const { return chosenName; }

    // The remembered folders, most recent first.
    static std::vector<std::string> RecentFolders();
    static void AddRecentFolder(const std::string& folder);

private:
    void buildControls();
    void fillPathItems();
    void fillList();
    bool matchesKind(const std::string& name) const;
    // The name on disk of a typed name: a listed entry shown with that text,
    // else the text converted from the program's encoding.
    std::string diskName(const std::string& typed) const;
    bool confirmFile();
    void accept(const std::string& name);

    qozFileDialogMode mode;
    std::string folder;
    std::string proposal;
    std::string enforced;
    std::vector<Entry> entries;
    std::vector<std::string> pathItems;
    std::vector<std::string> kindLabels;
    std::vector<std::string> kindExtensions; // "" for all files
    unsigned kindIndex = 0;
    std::string chosenFolder;
    std::string chosenName;
    qozDropDownControl* pathList = nullptr;
    qozListControl* fileList = nullptr;
    qozDropDownControl* kindList = nullptr;
};

// Hooks of the file dialogs; tests install their own.
struct FileDialogHooks {
    // Called with each file dialog as it starts to run (its initialisation
    // event); a test scripts the dialog from here.
    std::function<void(qozFileDialogC&)> onShown;
    // The alert about an over-long name, one button; the platform's
    // standard alert when empty.
    std::function<void(const char* text, const char* title, const char* button)> alert;
};
FileDialogHooks& FILEDLG_Hooks();

// Set once an open or save dialog has run (or the warm-up dialog was made).
extern bool RunSaveOpenDialogFirstTime;
// True while a dialog runs until the user confirms; true again on cancel.
extern bool g_bNavDialogCancel;

// The characters of a UTF-8 name (not its bytes).
size_t FILEDLG_NameLength(const std::string& name);

// Asks for an existing file; 1 with `spec` filled, 0 on cancel (name and
// folder empty). A name longer than 100 characters is refused with an
// alert and the dialog comes back. The second argument is not used.
short SYS_OpenFile(FileNameSpec* spec, short unused);
// Asks for a name and folder for a new file of the kind, proposing the
// document's name with the kind's extension; true with `spec` filled.
short SYS_SafeSaveFile(short kind, FileNameSpec* spec);
// The same, starting in `folder` with `name` (given the kind's extension)
// proposed.
short SYS_SafeSaveFileAs(short kind, FileNameSpec* spec, std::string folder, std::string name);
// Asks for a folder: its path ending in one "/", empty on cancel.
std::string SYS_OpenDirDialog();
// Once per run, before the first save: makes a save dialog without showing
// it, unless an open or save dialog ran already.
void SYS_CrashOnSave();
// No such dialogs here: 0.
short SYS_GetFileName(FileNameSpec* spec);
short SYS_GetPICTFile(FileNameSpec* spec);
