// The Edit menu's commands and the exchange buffer with the sister 2D
// product.
#include "app/edit_menu.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/menu.h"
#include "display/window_hooks.h"
#include "document/file_commands.h"
#include "dialogs/entity_display_commands.h"
#include "document/undo.h"
#include "edit/convert_dialog.h"
#include "exchange/native_filters.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/link_regen.h"
#include "entities/core/property_commands.h"
#include "input/selection.h"
#include "tools/entities/clipboard.h"
#include "tools/entities/selection_menus.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

constexpr unsigned kEditMenu = 130;
constexpr short kSelectablePtsItem = 13;
constexpr unsigned kLinksFailedText = 868, kLinksFailedTitle = 869;
constexpr unsigned kCopyTitle = 6056;
// A buffer larger than this is not a drawing the sister product wrote.
constexpr size_t kMaxBufferBytes = size_t(64) << 20;

// The buffer is a legacy 2D drawing of the selection and what it is linked
// to, written by the legacy drawing filter with its merge flag.
constexpr unsigned kNotWrittenText = 799;
bool legacyExport(const std::string& path, std::string* why)
{
    qozSRXFilterC filter(nullptr, 0, nullptr, "Tessoran");
    filter.optionFlag = 1;
    FileNameSpec spec(path);
    if (filter.Export(spec) == 1) return true;
    *why = ISTR_Text(kNotWrittenText);
    return false;
}

bool fail(std::string* why, const std::string& text)
{
    if (why != nullptr) *why = text;
    return false;
}

// A folder of our own: a real folder (not a link) that belongs to the user;
// it is made private when it is not.
bool ownPrivateFolder(const std::string& path, bool create, std::string* why)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT || !create) return fail(why, path + ": " + std::strerror(errno));
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return fail(why, path + ": " + std::strerror(errno));
        if (::lstat(path.c_str(), &info) != 0) return fail(why, path + ": " + std::strerror(errno));
    }
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode)) return fail(why, path + " is not a folder.");
    if (info.st_uid != ::geteuid()) return fail(why, path + " belongs to another user.");
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return fail(why, path + ": " + std::strerror(errno));
    return true;
}

void report(const std::string& why)
{
    filecmd::note(why, filecmd::text(kCopyTitle));
}

void newOption() { NewOption = 1; }

void toggleSelectablePoints()
{
    if (gSelect == nullptr) return;
    const short on = gSelect->SelectablePts() != 0 ? 0 : 1;
    gSelect->SetSelectablePts(on);
    if (WINDOW_Hooks().checkMenuCommand != nullptr)
        WINDOW_Hooks().checkMenuCommand(MENU_CommandNumber(kEditMenu, kSelectablePtsItem), on != 0);
}

void resolveLinks()
{
    if (LINKUIO_RegenAll(1) == 0) {
        const std::string text = ISTR_Text(kLinksFailedText), title = ISTR_Text(kLinksFailedTitle);
        SYS_AlertDialog(1, text.c_str(), title.c_str());
    }
    ENTLIST_Check(1);
    newOption();
}

}  // namespace

bool EDITMENU_ItemAvailable(short item)
{
    switch (item) {
    case 1: case 2: case 4: case 5: case 6: case 7: case 11: case 12: case 13: case 17: case 18: case 21: case 23:
    case 25:
    case 15: case 16: case 19:
        return true;
    case 8:
        return EXCH_SarnixHooks().write != nullptr;
    case 9:
        return EXCH_SarnixHooks().read != nullptr && FILE_ExchangeBufferExists();
    // The entity changes come with their own folders.
    default:
        return false;
    }
}

void menu_Edit(short item)
{
    switch (item) {
    case 1:
        UNDO_UndoCmd(0);
        newOption();
        break;
    case 2:
        UNDO_RedoCmd(0);
        newOption();
        break;
    case 4: ENTLIST_Cut(1); break;
    case 5:
        ENTLIST_Copy(0);
        if (EDITMENU_ItemAvailable(8)) Copy_To_Tessoran();
        break;
    case 6: ENTLIST_Copy(2); break;
    case 7:
        ENTLIST_Paste(globals != nullptr && globals->keyState[GlobalClass::shiftKeyState] != 0 ? 2 : 1);
        break;
    case 8:
        if (EDITMENU_ItemAvailable(8)) Copy_To_Tessoran();
        break;
    case 9: Paste_From_Tessoran(); break;
    case 11:
        if (gSelect != nullptr) gSelect->SelectAll(0, 0);
        break;
    case 12:
        if (gSelect != nullptr) gSelect->ChainSelect();
        break;
    case kSelectablePtsItem: toggleSelectablePoints(); break;
    case 15: ENTLIST_ChangeDirection(); break;
    case 16: ENTLIST_ChangeResolution(); break;
    case 17: ENTLIST_ChangeLayer(); break;
    case 18: CONVERT_Entity(); break;
    case 19: ENTLIST__SimplifyEntity(); break;
    case 21: ENTLIST_ShowPoints(); break;
    case 23: resolveLinks(); break;
    case 25:
        LINK_uio(5);
        newOption();
        break;
    // Paste from the 2D product and the entity changes wait for their
    // services; the numbers without a row do nothing.
    default: break;
    }
}

void GetBufferFilePath(FileNameSpec* spec)
{
    if (spec != nullptr) spec->SetFullName(FILE_ExchangeBufferPath());
}

bool EDITMENU_PrepareBufferFolder(std::string* why)
{
    std::string user = SYS_GetCurrentUserDirectory();
    if (user.empty()) return fail(why, "There is no user folder for the exchange buffer.");
    if (user.size() > 1 && user.back() == '/') user.pop_back();
    // The user's data folder may be missing on a fresh system.
    if (!SYS_FolderExists(user.c_str()) && ::mkdir(user.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(why, user + ": " + std::strerror(errno));
    std::string folder = FILE_ExchangeBufferFolder();
    folder.pop_back();
    return ownPrivateFolder(folder, true, why);
}

bool EDITMENU_WriteBuffer(const std::function<bool(const std::string& path, std::string* why)>& writer,
                          std::string* why)
{
    std::string reason;
    if (!EDITMENU_PrepareBufferFolder(&reason)) return fail(why, reason);
    const std::string target = FILE_ExchangeBufferPath();
    // The buffer is the user's alone; the writer fills it by its name.
    std::string problem;
    const bool written = SYS_WriteBeside(target, "buffer", 0600, [&](int, const std::string& temp) {
        if (!writer(temp, &reason)) {
            problem = reason.empty() ? target + ": not written" : reason;
            return false;
        }
        // What the writer left at the name (it may have put a file of its
        // own there) reaches the disk before it takes the buffer's name.
        const int sync = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool synced = sync >= 0 && ::fsync(sync) == 0;
        if (!synced) problem = target + ": " + std::strerror(errno);
        if (sync >= 0) ::close(sync);
        return synced;
    });
    if (!written) return fail(why, problem.empty() ? target + ": " + std::strerror(errno) : problem);
    return true;
}

bool EDITMENU_ReadBuffer(std::string* bytes, std::string* why)
{
    bytes->clear();
    const std::string path = FILE_ExchangeBufferPath();
    std::string folder = FILE_ExchangeBufferFolder();
    folder.pop_back();
    if (!ownPrivateFolder(folder, false, why)) return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return fail(why, path + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail(why, path + " is not a regular file.");
    if (info.st_uid != ::geteuid()) return fail(why, path + " belongs to another user.");
    return SYS_ReadFile(path, *bytes, why, kMaxBufferBytes);
}

short Paste_From_Tessoran()
{
    if (EXCH_SarnixHooks().read == nullptr) return 0;
    std::string bytes, why;
    if (!EDITMENU_ReadBuffer(&bytes, &why)) {
        report(why);
        return 0;
    }
    FileNameSpec spec;
    GetBufferFilePath(&spec);
    // Merged into the current document as one undoable command.
    qozSRXFilterC filter(nullptr, 0, nullptr, "Tessoran");
    filter.optionFlag = 1;
    return filter.Import(&spec);
}

short Copy_To_Tessoran()
{
    std::string why;
    if (!EDITMENU_WriteBuffer(legacyExport, &why)) {
        report(why);
        return 0;
    }
    return 1;
}
