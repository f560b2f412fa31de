// The file commands' shared ground: questions and notes, the Filing
// settings, the auto-save guard and counter, the error report and the
// install function.
#include "document/file_commands.h"

#include <algorithm>

#include "base/file_system.h"
#include "base/globals.h"
#include "base/msglog.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "display/window_hooks.h"
#include "document/open.h"
#include "entities/core/entity_list.h"
#include "document/save.h"
#include "platform/input.h"
#include "platform/platform_hooks.h"
#include "platform/clipboard.h"
#include "ui/timers.h"
#include "platform/printing.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/system_dialogs.h"

namespace {

// Number of AutoSaveDisable objects alive; auto-save is suspended while it is above 0, so an inner
// scope that ends leaves the outer one in force.
int gAutoSaveDepth = 0;
unsigned gCommandCount = 0;
// A timed backup that came due inside a scope.
bool gTimedBackupPending = false;

// Error codes and their texts.
struct ErrorText {
    short code;
    unsigned text;
};
// Codes without a row here are reported with kOtherErrorText; -43, for example, gives string 794.
constexpr ErrorText kErrorTexts[] = {
    {-100, 798}, {-45, 795}, {-43, 794}, {-41, 796}, {-39, 797}, {-34, 793},
};
constexpr unsigned kOtherErrorText = 799;
constexpr short kNativeBinary = 1, kBackupMode = 10;

void saveTimerCB(unsigned code);

// The one-shot auto-save timer, made at its first use.
class SaveTimer : public qozTimer {
public:
    SaveTimer() : qozTimer(saveTimerCB, 0) { oneShot = 1; }
};

qozTimer& saveTimer()
{
    static SaveTimer timer;
    return timer;
}

void setTimerPeriod()
{
    const uint32_t minutes = FILE_Filing().AutoSaveMinutes;
    saveTimer().Minutes(minutes);
}

// The timed backup: only with a document and a drawing window, with the
// custom file icons off for its write; the count starts again either way.
void timedBackup()
{
    qozWindowClass* w = nullptr;
    if (thelist != nullptr && globals != nullptr && globals->curWindowId != -1 && WINDOW_CurDrawWinClass(&w) != 0) {
        const short icons = SYS_GetFileIconEnable();
        SYS_FileIconEnable(0);
        FILE_Write(kNativeBinary, kBackupMode);
        SYS_FileIconEnable(icons);
    }
    // The result of the write is not looked at: the reset clears the count and the pending flag
    // and stops the timer, so the next counted change arms it anew.
    FILE_DecrCommandCount(1);
}

void saveTimerCB(unsigned code)
{
    if (code != TIMER_FIRED) return;
    // A document half read or half written is never backed up: the backup
    // waits for the operation to end.
    if (AutoSaveDisable::Active()) {
        gTimedBackupPending = true;
        return;
    }
    timedBackup();
}

}  // namespace

FilingSettings& FILE_Filing()
{
    static FilingSettings defaults;
    // The returned reference is to live values and moves from the static block to the File group
    // once that exists, so fetch it anew for each use instead of keeping it.
    return prefs != nullptr && prefs->fileGroup != nullptr ? prefs->fileGroup->current : defaults;
}

short FILE_MaxTmpFiles()
{
    // Clamped before the cast to short, so that a large stored value such as 70000 ends at the
    // limit instead of wrapping to 4464.
    return static_cast<short>(std::clamp<uint32_t>(FILE_Filing().MaxTmpFiles, 1, qozFilePrefsGroup::kMaxTmpFilesLimit));
}

AutoSaveDisable::AutoSaveDisable() { ++gAutoSaveDepth; }

AutoSaveDisable::~AutoSaveDisable()
{
    if (gAutoSaveDepth > 0) --gAutoSaveDepth;
    if (gAutoSaveDepth == 0 && gTimedBackupPending) {
        // Cleared before the backup runs: a scope opened and closed during the write would
        // otherwise find the flag still set and start a second backup inside the first.
        gTimedBackupPending = false;
        timedBackup();
    }
}

bool AutoSaveDisable::Active() { return gAutoSaveDepth > 0; }
int AutoSaveDisable::Depth() { return gAutoSaveDepth; }

short FILE_CheckAutoSave()
{
    const FilingSettings& f = FILE_Filing();
    if (!f.AutoSave || AutoSaveDisable::Active()) return 0;
    // Stops at the maximum instead of wrapping to 0, which would read as no changes.
    if (gCommandCount < UINT32_MAX) ++gCommandCount;
    // With AutoSaveCommands 3, the first two changes return 0 here and the third goes on to the
    // backup; with 0 the count never causes one and only the timer can. Arming on count 1 alone
    // means later changes do not push the due time back.
    if (f.AutoSaveCommands == 0 || gCommandCount < f.AutoSaveCommands) {
        if (gCommandCount == 1 && f.AutoSaveMinutes != 0) {
            setTimerPeriod();
            saveTimer().Enable(1);
        }
        return 0;
    }
    saveTimer().Disable();
    gTimedBackupPending = false;
    // The count starts again whatever the outcome: a failing backup reports
    // itself once per round of changes, not after every change.
    gCommandCount = 0;
    return FILE_Write(kNativeBinary, kBackupMode) != 0 ? 1 : 0;
}

void FILE_DecrCommandCount(short reset)
{
    if (reset != 0) gCommandCount = 0;
    else if (gCommandCount > 0) --gCommandCount;
    // Taking back the last counted change has the same effect as a reset: nothing is left to back
    // up, so a backup waiting for a scope to end is dropped too.
    if (gCommandCount == 0) {
        gTimedBackupPending = false;
        if (saveTimer().IsEnabled()) saveTimer().Disable();
    }
}

unsigned FILE_AutoSaveCount() { return gCommandCount; }
bool FILE_AutoSaveTimerArmed() { return saveTimer().IsEnabled() != 0; }
unsigned FILE_AutoSaveTimerPeriod() { return saveTimer().GetPeriod(); }
bool FILE_AutoSaveBackupPending() { return gTimedBackupPending; }

void FILE_AutoSaveSettingsChanged(bool minutesWritten)
{
    const FilingSettings& f = FILE_Filing();
    // The period is set before the timer may be enabled below, so that a start uses the new
    // minutes.
    if (minutesWritten) setTimerPeriod();
    const bool run = f.AutoSave && gCommandCount != 0 && f.AutoSaveMinutes != 0;
    if (run) saveTimer().Enable(1);
    else saveTimer().Disable();
    if (!run) gTimedBackupPending = false;
}

void FILE_LockOpenDocuments(bool on)
{
    constexpr short kDrawingKind = 1;
    for (short slot = 0; slot < kMaxWindowRecords; ++slot) {
        const qozWindowClass* w = gWindows[slot];
        // Slots can be empty, so the null test must come first; a drawing without a name has no
        // path to lock.
        if (w == nullptr || w->Kind != kDrawingKind || w->FileSpec.neverSaved != 0 || w->FileSpec.openedReadOnly != 0 ||
            w->FileSpec.name.empty())
            continue;
        const std::string path = w->FileSpec.FullName();
        if (on) FILE_LockFile(path);
        else FILE_UnlockFile(path);
    }
}

FileCommandHooks& FILECMD_Hooks()
{
    static FileCommandHooks hooks;
    return hooks;
}

std::string fmgr_ReportError(short show)
{
    if (globals == nullptr || globals->errorCode == 0) return std::string();
    const short code = globals->errorCode;
    // Taken and cleared before anything is shown, so the same error is reported once; a second
    // call returns an empty string.
    globals->errorCode = 0;
    unsigned id = kOtherErrorText;
    for (const ErrorText& row : kErrorTexts)
        if (row.code == code) id = row.text;
    std::string message = filecmd::text(id);
    if (show != 0) {
        if (FILECMD_Hooks().note != nullptr) FILECMD_Hooks().note(message.c_str(), nullptr);
        else SYS_StopDialog(message.c_str());
    }
    return message;
}

namespace filecmd {

void note(const std::string& text, const std::string& title)
{
    // What the user was told goes into the log too, for a later look.
    MSGLOG_AddInfoMsg((title + ": " + text).c_str(), "document/file", __LINE__);
    if (FILECMD_Hooks().note != nullptr) FILECMD_Hooks().note(text.c_str(), title.c_str());
    else SYS_AlertDialog(1, text.c_str(), title.c_str());
}

bool ask(const std::string& text, const std::string& title)
{
    if (FILECMD_Hooks().ask != nullptr) return FILECMD_Hooks().ask(text.c_str(), title.c_str());
    // Only result 1 counts as OK; whatever else the box returns is taken as a no.
    return DLG_MessageBox(text.c_str(), title.c_str(), 2) == 1;
}

void beep(int times)
{
    for (int i = 0; i < times; ++i) {
        if (FILECMD_Hooks().beep != nullptr) FILECMD_Hooks().beep();
        else SYS_Beep(1);
    }
}

std::string text(unsigned id) { return ISTR_Text(id); }

}  // namespace filecmd

namespace {

bool closeCurrentDocument() { return FILE_Close() != 0; }
void checkAutoSave() { FILE_CheckAutoSave(); }
void autoSaveSettingsChanged(bool minutesWritten) { FILE_AutoSaveSettingsChanged(minutesWritten); }
void netFileSharingChanged(bool on) { FILE_LockOpenDocuments(on); }
void decrCommandCount(short mode) { FILE_DecrCommandCount(mode); }

bool openDroppedDocument(const char* path, short)
{
    if (path == nullptr) return false;
    return FILE_LoadCmdLineFile(SYS_GetPathWithoutLastFolder(path), SYS_GetLastFolderNameFromFullPath(path), 0) != 0;
}

const char* currentDocumentName()
{
    // The returned pointer refers to this buffer: the next call that finds a named document
    // overwrites it, so a caller must copy the text to keep it.
    static std::string name;
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0 || w == nullptr || w->FileSpec.name.empty()) return nullptr;
    name = w->FileSpec.name;
    return name.c_str();
}

}  // namespace

// The small functions above adapt the file commands to the signatures of the hook slots, for
// instance turning the short result of FILE_Close into a bool. The document reader and writer
// slots are filled last, through FILECMD_InstallDocumentIO.
void FILECMD_InstallHooks()
{
    WindowHooks& w = WINDOW_Hooks();
    w.fileClose = closeCurrentDocument;
    w.checkAutoSave = checkAutoSave;
    w.decrCommandCount = decrCommandCount;
    PREFS_Upcalls().autoSaveSettingsChanged = autoSaveSettingsChanged;
    PREFS_Upcalls().netFileSharingChanged = netFileSharingChanged;
    PLATFORM_Hooks().openDocument = openDroppedDocument;
    PLATFORM_PrintHooks().documentName = currentDocumentName;
    FILECMD_InstallDocumentIO();
}
