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
#include "document/save.h"
#include "platform/input.h"
#include "platform/platform_hooks.h"
#include "platform/printing.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/system_dialogs.h"

namespace {

int gAutoSaveGuards = 0;
short gAutoSaveCount = 0;

// Error codes and their texts.
struct ErrorText {
    short code;
    unsigned text;
};
constexpr ErrorText kErrorTexts[] = {
    {-100, 798}, {-45, 795}, {-43, 794}, {-41, 796}, {-39, 797}, {-34, 793},
};
constexpr unsigned kOtherErrorText = 799;

}  // namespace

FilingSettings& FILE_Filing()
{
    static FilingSettings settings;
    return settings;
}

short FILE_MaxTmpFiles() { return std::clamp<short>(FILE_Filing().maxTmpFiles, 1, 10); }

AutoSaveDisable::AutoSaveDisable() { ++gAutoSaveGuards; }
AutoSaveDisable::~AutoSaveDisable() { --gAutoSaveGuards; }
bool AutoSaveDisable::Active() { return gAutoSaveGuards > 0; }

void FILE_CheckAutoSave()
{
    const FilingSettings& f = FILE_Filing();
    if (gAutoSaveCount < 32767) ++gAutoSaveCount;
    if (!f.autoSave || f.autoSaveCommands <= 0 || AutoSaveDisable::Active()) return;
    if (gAutoSaveCount < f.autoSaveCommands) return;
    // The count starts again whatever the outcome: a failing backup reports
    // itself once per round of commands, not after every command.
    gAutoSaveCount = 0;
    FILE_Write(1, 10);
}

void FILE_DecrCommandCount(short mode)
{
    if (mode == 1) gAutoSaveCount = 0;
    else if (gAutoSaveCount > 0) --gAutoSaveCount;
}

short FILE_AutoSaveCount() { return gAutoSaveCount; }

FileCommandHooks& FILECMD_Hooks()
{
    static FileCommandHooks hooks;
    return hooks;
}

std::string fmgr_ReportError(short show)
{
    if (globals == nullptr || globals->errorCode == 0) return std::string();
    const short code = globals->errorCode;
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
void decrCommandCount(short mode) { FILE_DecrCommandCount(mode); }

bool openDroppedDocument(const char* path, short)
{
    if (path == nullptr) return false;
    return FILE_LoadCmdLineFile(SYS_GetPathWithoutLastFolder(path), SYS_GetLastFolderNameFromFullPath(path), 0) != 0;
}

const char* currentDocumentName()
{
    static std::string name;
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0 || w == nullptr || w->FileSpec.name.empty()) return nullptr;
    name = w->FileSpec.name;
    return name.c_str();
}

}  // namespace

void FILECMD_InstallHooks()
{
    WindowHooks& w = WINDOW_Hooks();
    w.fileClose = closeCurrentDocument;
    w.checkAutoSave = checkAutoSave;
    w.decrCommandCount = decrCommandCount;
    PLATFORM_Hooks().openDocument = openDroppedDocument;
    PLATFORM_PrintHooks().documentName = currentDocumentName;
    FILECMD_InstallDocumentIO();
}
