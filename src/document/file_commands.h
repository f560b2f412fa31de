// The file commands' shared ground: the questions and notes they show, the
// native document writer and reader they hand a file to, the Filing
// settings they read, the auto-save guard, the error report, and the one
// install function of the file commands.
#pragma once

#include <string>

#include "base/file_name_spec.h"
#include "base/fileio.h"
#include "base/prefs.h"

// The "Filing" preferences that the file commands read: the File group's
// own values, or (before the preferences exist) a block of the defaults.
using FilingSettings = qozFilePrefsGroup::Values;
FilingSettings& FILE_Filing();
// "MaxTmpFiles" within 1 and 10 (0 names backups as 1 does).
short FILE_MaxTmpFiles();

// Suspends auto-save while it lives; scopes nest. A timed backup that
// comes due inside a scope waits until the last scope ends.
class AutoSaveDisable {
public:
    AutoSaveDisable();
    ~AutoSaveDisable();
    AutoSaveDisable(const AutoSaveDisable&) = delete;
    AutoSaveDisable& operator=(const AutoSaveDisable&) = delete;
    // True while auto-save is suspended.
    explicit operator bool() const { return Active(); }
    static bool Active();
    static int Depth();
};

// Auto-save: a change counted (only while "AutoSave" is on and no scope is
// active), the one-shot timer of "AutoSaveMinutes" armed by the first
// counted change, and the backup written when the count reaches
// "AutoSaveCommands"; 1 only when that backup was written. A failed backup
// starts the count again all the same, so that it reports itself once per
// round of changes.
short FILE_CheckAutoSave();
// `reset` non-zero: the count goes to 0; else one change is taken back (not
// below 0). A count of 0 stops the timer.
void FILE_DecrCommandCount(short reset);
// The changes counted since the last backup, save or reset.
unsigned FILE_AutoSaveCount();
// The auto-save timer: whether it runs, and its period in ticks.
bool FILE_AutoSaveTimerArmed();
unsigned FILE_AutoSaveTimerPeriod();
// Whether a timed backup waits for the last scope to end.
bool FILE_AutoSaveBackupPending();
// The File group wrote an auto-save key: the period follows AutoSaveMinutes
// (when it was written), and the timer runs exactly when AutoSave is on,
// changes are counted and AutoSaveMinutes is not 0 (a running timer keeps
// its due tick).
void FILE_AutoSaveSettingsChanged(bool minutesWritten);

// "NetFileSharing" switched: the files of every open drawing whose document
// was saved and not opened read-only are locked (on) or unlocked (off) at
// once, through the advisory lock the program holds (no mode bit changes).
void FILE_LockOpenDocuments(bool on);

// What the file commands ask of the user and of the document storage. The
// questions answer true for OK (yes); empty question slots show the
// framework's dialogs. The document slots are the native writer and
// reader; a command whose slot is empty fails with its message and changes
// nothing.
struct FileCommandHooks {
    // A note (one button) and an OK/Cancel question.
    void (*note)(const char* text, const char* title) = nullptr;
    bool (*ask)(const char* text, const char* title) = nullptr;
    // The save dialog (SYS_SafeSaveFile): true with `spec` filled.
    bool (*saveDialog)(short type, FileNameSpec* spec) = nullptr;
    // The open dialog (SYS_OpenFile): true with `spec` filled.
    bool (*openDialog)(FileNameSpec* spec) = nullptr;
    // Whether to save changes: 1 save, 2 do not save, 4 cancel.
    short (*saveChanges)(const FileNameSpec& spec) = nullptr;
    // Whether to revert to the saved file.
    bool (*revertDialog)() = nullptr;
    void (*beep)() = nullptr;

    // Writes the current document (only the selected entities with
    // `selectedOnly`) behind the prologue of `file` (kind 1 text, 2 binary);
    // true when all was written and the stream closed, false with the
    // stream still open.
    bool (*writeDocument)(FileStream file, char kind, bool selectedOnly) = nullptr;
    // Reads the document in `spec.stream` (opened with `kind`) into the
    // current document, all or nothing, and closes the stream; on success
    // the settings records are applied and `zoomExtents` tells whether the
    // document asked to be zoomed to its extents. On failure `why` holds a
    // message the reader did not show itself (empty when it did).
    bool (*readDocument)(FileNameSpec& spec, char kind, double version, short mode, short layerFlag,
                         bool* zoomExtents, std::string* why) = nullptr;
    // Puts a file on top of the recent-files list (FileListPushEntry).
    void (*pushRecentFile)(const FileNameSpec& spec) = nullptr;
    // The File menu's Import (direction 1) and Export (0) dialog of the
    // exchange filters; its result, 0 when nothing was read or written.
    short (*importExportDialog)(short direction) = nullptr;
    // File > Convert: the batch conversion dialog of the exchange filters;
    // 1 when a run ended, 0 after a cancel.
    short (*convertDialog)() = nullptr;
    // A sound (type 9) or movie (type 10) file opened: a note of it is
    // placed in the current document (SOUND_uio); 1 when the tool ran.
    short (*placeNote)(FileNameSpec& spec, short type) = nullptr;
    // A picture file (type 8) opened: it is placed in the current document
    // with the place-picture tool (PICT_uio); 1 when the tool ran.
    short (*placePicture)(FileNameSpec& spec) = nullptr;
    // Whether a file chosen to open is an image file, opened as type 8.
    bool (*isPictureFile)(const FileNameSpec& spec) = nullptr;
    // Whether a file chosen to open is a text grid of points, opened as
    // type 44 (a plain surface through them) by the grid's type reader.
    bool (*isGridFile)(const FileNameSpec& spec) = nullptr;
    // Whether a file chosen to open is a legacy drawing: 1 it is, opened as
    // type 16; -1 it is one this program cannot read (the hook has said so,
    // and nothing is opened); 0 it is not.
    short (*legacyDrawing)(const FileNameSpec& spec) = nullptr;
    // File > Insert Part: the command script chosen is run and its part
    // inserted as one undoable command; 1 when a part was inserted.
    short (*insertScriptPart)(const FileNameSpec& spec) = nullptr;
};
FileCommandHooks& FILECMD_Hooks();

// The text of the process error code (empty for 0); with `show` it is shown
// in a stop note. The code is cleared in every case.
std::string fmgr_ReportError(short show);

// Puts the program's native writer, reader and document streams into the
// slots (FILECMD_InstallHooks does it too).
void FILECMD_InstallDocumentIO();

// Sets the modelling version of the next header from the export flavour
// (before a native stream is opened for writing).
void FILECMD_PrepareWrite();

// Installs the file commands into the window, platform, print, view and
// construction-plane hooks, and the document writer and reader into the
// file commands' own slots.
void FILECMD_InstallHooks();

// Shown by the file commands (the slots above, or the framework).
namespace filecmd {
void note(const std::string& text, const std::string& title);
bool ask(const std::string& text, const std::string& title);
void beep(int times);
// String `id` of the strings file.
std::string text(unsigned id);
}  // namespace filecmd
