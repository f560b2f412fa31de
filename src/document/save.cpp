// Save, Save As, Save Selection and auto-save, the safe replacement of the
// old file, and the file locks of "NetFileSharing".
#include "document/save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/globals.h"
#include "display/drawing_windows.h"
#include "display/window_hooks.h"
#include "document/backups.h"
#include "document/file_commands.h"
#include "document/file_types.h"
#include "document/save_notes.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/links.h"
#include "ui/file_dialog.h"

namespace {

constexpr short kFileRevertItem = 7;

// Texts.
constexpr unsigned kUntitled = 605;
constexpr unsigned kReadOnlyText = 802, kReadOnlyTitle = 803, kReadOnlyAdvice = 804;
constexpr unsigned kVanishedText = 806, kSaveAnyway = 807, kSharedText = 808;
constexpr unsigned kLockedText = 810, kLockedAdvice = 811, kLockedTitle = 809;
constexpr unsigned kWarningTitle = 3760;
constexpr unsigned kDotNameText = 3757, kSaveFailedText = 3758, kBackupFailedText = 3759, kSaveTitle = 3760;
constexpr unsigned kOtherErrorText = 799;

void setError(short code)
{
    if (globals != nullptr && globals->errorCode == 0) globals->errorCode = code;
}

// The process error code of a failed file call.
short errorCodeOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EIO: return -34;
    case ENOENT:
    case ENOTDIR: return -43;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return -45;
    case ENOMEM: return -100;
    default: return -34;
    }
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

bool syncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Whether the file's owner may write it (its mode, whoever runs us), and
// whether this process may.
// The new file keeps the permission bits of the one it replaces; a new one
// gets what the user's umask allows.
void keepPermissions(int fd, const std::string& target)
{
    struct stat old {};
    mode_t modeBits = 0;
    if (::stat(target.c_str(), &old) == 0) {
        modeBits = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        modeBits = 0666 & ~mask;
    }
    ::fchmod(fd, modeBits);
}

bool isReadOnlyFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if ((st.st_mode & S_IWUSR) == 0) return true;
    return ::access(path.c_str(), W_OK) != 0;
}

// The advisory locks this program holds: path to open descriptor.
std::map<std::string, int>& locks()
{
    static std::map<std::string, int> map;
    return map;
}

qozWindowClass* currentWindow()
{
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0) return nullptr;
    return w;
}

using save_notes::kSavingMark;

bool isSavingFileName(const std::string& entry, const std::string& name)
{
    return save_notes::isTemporaryName(entry, kSavingMark, name);
}

// FILE_WriteThroughTemporary with the process error code set on failure.
template <class Write>
bool writeThroughTemporary(const std::string& path, Write write)
{
    int error = 0;
    if (FILE_WriteThroughTemporary(path, write, &error)) return true;
    setError(error != 0 ? errorCodeOf(error) : short(-34));
    return false;
}

// The remembered selection of one write.
std::vector<std::pair<EntData*, unsigned char>> gSavedSelection;

}  // namespace

bool FILE_LockFile(const std::string& path)
{
    if (locks().count(path) != 0) return true;
    const int fd = SYS_OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    locks()[path] = fd;
    return true;
}

void FILE_UnlockFile(const std::string& path)
{
    auto it = locks().find(path);
    if (it == locks().end()) return;
    ::close(it->second);
    locks().erase(it);
}

bool FILE_IsLockedHere(const std::string& path) { return locks().count(path) != 0; }

bool FILE_IsLockedElsewhere(const std::string& path)
{
    if (FILE_IsLockedHere(path)) return false;
    // Never a blocking open: a named pipe would wait for a writer for good.
    const int fd = SYS_OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

int FILE_RemoveAbandonedSaves(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.empty() ? "./" : folder.c_str());
    if (dir == nullptr) return 0;
    const std::string base = folder.empty() ? std::string("./") : folder;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (!isSavingFileName(entryName, name)) continue;
        const std::string path = base + entryName;
        // Never a link, a pipe or a device, and never waited on.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        const bool ours = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid();
        // The writer holds the lock for as long as it writes (it takes it
        // right after making the file): a free lock means the writer is
        // gone. The name must still be the file looked at when it goes.
        if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev && ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

short CheckAndAddFileExt(std::string* name, const char* ext)
{
    if (name == nullptr || ext == nullptr) return 0;
    std::string suffix = ext;
    if (suffix.empty()) return 1;
    if (suffix[0] != '.') suffix.insert(0, ".");
    if (name->size() >= suffix.size() && name->compare(name->size() - suffix.size(), suffix.size(), suffix) == 0)
        return 1;
    *name += suffix;
    return 1;
}

void FILE_SetSelection(short mode, short save)
{
    if (thelist == nullptr) return;
    if (save != 0) {
        gSavedSelection.clear();
        if (SelectionScope* scope = SelectionScope::Active()) {
            // The selection is known: only its entities and what the write
            // adds to it change, so only they are remembered.
            std::vector<EntData*> selected;
            ENTLIST_ForEachSelected([&](EntData* e) { selected.push_back(e); });
            for (EntData* e : selected) gSavedSelection.emplace_back(e, 1);
            if (mode == kWriteSelection) {
                std::vector<EntData*> added;
                for (EntData* e : selected) LINK_SetSelectFlag(e, &added);
                for (EntData* e : added) {
                    gSavedSelection.emplace_back(e, 0);
                    scope->Add(e);
                }
            }
            return;
        }
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            gSavedSelection.emplace_back(el->Data(), el->Data()->m_flags.selected);
        // A selection carries what its entities are built on.
        if (mode == kWriteSelection)
            for (const auto& [e, selected] : gSavedSelection)
                if (selected != 0 && e->m_flags.deleted == 0) LINK_SetSelectFlag(e);
        return;
    }
    for (const auto& [e, selected] : gSavedSelection)
        if (thelist->Contains(e)) e->m_flags.SetSelected(selected);
    gSavedSelection.clear();
}

bool FILE_WriteDocumentSafely(const std::string& path, char kind, bool selectedOnly)
{
    const FileCommandHooks& h = FILECMD_Hooks();
    if (h.writeDocument == nullptr) {
        setError(-34);
        return false;
    }
    // A link is followed, so that the rename replaces the file it names
    // rather than the link.
    std::string target = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            setError(errorCodeOf(errno));
            return false;
        }
        target = real;
        std::free(real);
    }
    const std::string folder = folderOf(target);
    const std::string name = target.substr(folder.size());
    // The new document goes into a private temporary file beside the old
    // one, so that the rename that replaces it stays on one file system.
    // The temporary name stays within the 255 bytes a name may have.
    // What killed saves of this target left behind goes first.
    FILE_RemoveAbandonedSaves(folder, name);
    // The user folder notes the temporary file before it is made, so that
    // the next start removes it should this process be killed meanwhile.
    save_notes::SaveNote note;
    std::string temp;
    const int fd = save_notes::makeNotedTemporary(folder + "." + name.substr(0, 200) + kSavingMark, note, &temp);
    if (fd < 0) {
        setError(errorCodeOf(errno));
        return false;
    }
    // The lock tells a later save that this writer is alive; it is held
    // through the open descriptor until the file has taken its name.
    ::flock(fd, LOCK_EX | LOCK_NB);
    keepPermissions(fd, target);
    auto discard = [&](short code) {
        ::unlink(temp.c_str());
        ::close(fd);
        setError(code);
        return false;
    };

    double version = 0;
    FILECMD_PrepareWrite();
    FileStream stream = FILEIO_open_file(kind, 21, temp.c_str(), &version, true);
    if (stream == nullptr) return discard(errorCodeOf(errno));
    if (!h.writeDocument(stream, kind, selectedOnly)) {
        FILEIO_close_file(stream, kind);
        return discard(-34);
    }
    // Written and closed: now on disk, then in place, then the folder entry
    // itself on disk.
    struct stat written {};
    if (::stat(temp.c_str(), &written) != 0 || written.st_size == 0) return discard(-34);
    if (!syncPath(temp, O_RDONLY)) return discard(errorCodeOf(errno));
    if (::rename(temp.c_str(), target.c_str()) != 0) return discard(errorCodeOf(errno));
    ::close(fd);
    syncPath(folder, O_RDONLY | O_DIRECTORY);
    return true;
}

short FILE_WriteTheFile(FileNameSpec& spec, short type, short mode)
{
    AutoSaveDisable guard;
    const bool native = type == kNativeBinaryType || type == kNativeTextType || type == kNativeBinaryType2;
    const std::string path = spec.FullName();
    if (!native) {
        // The exchange formats: the writer of the type fills a temporary
        // file beside the target, which replaces it only when complete.
        const FileTypeWriter writer = FILE_TypeWriter(type);
        if (writer == nullptr || !writeThroughTemporary(path, [&](const std::string& temp) {
                FileNameSpec tempSpec(temp);
                return writer(tempSpec, mode) != 0;
            })) {
            const std::string why = fmgr_ReportError(0);
            filecmd::note(filecmd::text(kSaveFailedText) + " - " + (why.empty() ? filecmd::text(kOtherErrorText) : why),
                          filecmd::text(kSaveTitle));
            return 0;
        }
        return 1;
    }
    const char kind = type == kNativeTextType ? 1 : 2;
    const bool locked = FILE_IsLockedHere(path);
    // Our own lock would keep the old inode open; it is taken again below.
    if (locked) FILE_UnlockFile(path);
    const bool ok = FILE_WriteDocumentSafely(path, kind, mode == kWriteSelection);
    if (locked) FILE_LockFile(path);
    if (!ok) {
        const std::string why = fmgr_ReportError(0);
        std::string text;
        if (!spec.name.empty() && spec.name[0] == '.') text = filecmd::text(kDotNameText);
        else text = filecmd::text(mode == kWriteBackup ? kBackupFailedText : kSaveFailedText);
        if (!why.empty()) text += " - " + why;
        filecmd::note(text, filecmd::text(kSaveTitle));
        filecmd::beep(1);
        return 0;
    }
    qozWindowClass* w = currentWindow();
    if (kind == 2 && (mode == kWriteSave || mode == kWriteSaveAs) && w != nullptr) {
        // The document takes the file.
        w->FileSpec = spec;
        w->FileSpec.stream = nullptr;
        w->FileSpec.neverSaved = 0;
        // The preferences keep the current document's file: the window's
        // update takes it from there.
        if (WINDOW_Hooks().setCurrentFileSpec != nullptr) WINDOW_Hooks().setCurrentFileSpec(w->FileSpec);
        WINDOW_Update(w->WindowId, 2);
        WINDOW_DrawName(w->WindowId);
        WINDOW_SetFileChanged(0);
        if (WINDOW_Hooks().enableFileItem != nullptr) WINDOW_Hooks().enableFileItem(kFileRevertItem, false);
        if (FILECMD_Hooks().pushRecentFile != nullptr) FILECMD_Hooks().pushRecentFile(w->FileSpec);
    }
    return 1;
}

short FILE_Write(short type, short mode)
{
    AutoSaveDisable guard;
    qozWindowClass* w = currentWindow();
    if (thelist == nullptr || w == nullptr) return 0;
    const FilingSettings& filing = FILE_Filing();
    FileNameSpec spec;
    bool dialogShown = false;
    if (mode == kWriteBackup) {
        std::string name = w->FileSpec.name;
        if (name.empty()) name = filecmd::text(kUntitled) + "." + FILE_EditionExtension();
        if (!file_BkUpFileName(name, &spec)) {
            filecmd::note(filecmd::text(kBackupFailedText), filecmd::text(kSaveTitle));
            return 0;
        }
        type = kNativeBinaryType;
    } else if (mode == kWriteSave) {
        spec = w->FileSpec;
        spec.stream = nullptr;
        type = kNativeBinaryType;
    }
    if (mode != kWriteBackup && (w->FileSpec.neverSaved != 0 || mode == kWriteSaveAs || mode == kWriteSelection)) {
        FileNameSpec proposal = w->FileSpec;
        proposal.stream = nullptr;
        if (proposal.name.empty()) proposal.name = filecmd::text(kUntitled) + "." + FILE_EditionExtension();
        const bool chosen = FILECMD_Hooks().saveDialog != nullptr ? FILECMD_Hooks().saveDialog(type, &proposal)
                                                                  : (SYS_CrashOnSave(), SYS_SafeSaveFile(type, &proposal) != 0);
        if (!chosen) return 0;
        spec = proposal;
        dialogShown = true;
    }
    if (spec.name.empty()) return 0;
    const std::string path = spec.FullName();
    const std::string ownPath = w->FileSpec.neverSaved == 0 ? w->FileSpec.FullName() : std::string();
    short readOnly = 0;
    const bool exists = SYS_FileExists(path.c_str(), &readOnly) == 1;

    if (exists && mode != kWriteBackup) {
        const UserFileKind kind = SYS_UserFileKind(path);
        if (kind != UserFileKind::Regular) {
            // A folder, a pipe or a device is never replaced by a document.
            filecmd::beep(1);
            filecmd::note(SYS_UserFileKindText(kind, path), filecmd::text(kSaveTitle));
            return 0;
        }
        if (FILE_IsLockedElsewhere(path)) {
            // Another session has the file open with its lock.
            filecmd::beep(2);
            filecmd::note(filecmd::text(kLockedText) + "\n\n" + filecmd::text(kLockedAdvice),
                          filecmd::text(kLockedTitle) + "!!");
            return 0;
        }
        if (isReadOnlyFile(path)) {
            // The user made the file read-only: it is refused, and its
            // permissions stay as they are.
            filecmd::beep(2);
            filecmd::note(filecmd::text(kReadOnlyText) + "\n\n" + filecmd::text(kReadOnlyAdvice),
                          filecmd::text(kReadOnlyTitle));
            return 0;
        }
        if (filing.NetFileSharing && !dialogShown && !FILE_IsLockedHere(path)) {
            filecmd::beep(2);
            if (!filecmd::ask(filecmd::text(kSharedText) + "\n\n" + filecmd::text(kSaveAnyway),
                              filecmd::text(kWarningTitle) + "!!"))
                return 0;
        }
    } else if (!exists && mode == kWriteSave && !dialogShown && !ownPath.empty()) {
        // The document's file has gone since it was opened or saved.
        filecmd::beep(2);
        if (!filecmd::ask(filecmd::text(kVanishedText) + "\n\n" + filecmd::text(kSaveAnyway),
                          filecmd::text(kWarningTitle) + "!!"))
            return 0;
    }

    FILE_SetSelection(mode, 1);
    const short ok = FILE_WriteTheFile(spec, type, mode);
    FILE_SetSelection(mode, 0);

    if (ok != 0 && mode != kWriteBackup) {
        // Only a save that reached the disk may drop the history.
        if (filing.ClearUndoOnSave && undo != nullptr) {
            undo->Clear();
            ENTLIST_CompactPart(1, nullptr);
        }
        if ((mode == kWriteSave || mode == kWriteSaveAs) && type != kNativeTextType) {
            if (dialogShown && !ownPath.empty() && ownPath != path) FILE_UnlockFile(ownPath);
            if (filing.NetFileSharing) FILE_LockFile(path);
        }
    }
    fmgr_ReportError(1);
    return ok;
}

short FILE_Export()
{
    const FileCommandHooks& h = FILECMD_Hooks();
    return h.importExportDialog != nullptr ? h.importExportDialog(0) : 0;
}

short FILE_Import()
{
    const FileCommandHooks& h = FILECMD_Hooks();
    return h.importExportDialog != nullptr ? h.importExportDialog(1) : 0;
}
short gFileConvertActive = 0;

short FILE_Convert()
{
    const FileCommandHooks& h = FILECMD_Hooks();
    if (h.convertDialog == nullptr) return 0;
    // The flag is down again however the dialog ends.
    struct Active {
        Active() { gFileConvertActive = 1; }
        ~Active() { gFileConvertActive = 0; }
    } active;
    return h.convertDialog();
}
short FILE_Samples() { return 0; }

namespace {

std::string g_writeTarget;

// Names the target while the write runs, unless an outer write names one.
class WriteTargetScope {
public:
    explicit WriteTargetScope(const std::string& path) : m_outer(!g_writeTarget.empty())
    {
        if (!m_outer) g_writeTarget = path;
    }
    ~WriteTargetScope()
    {
        if (!m_outer) g_writeTarget.clear();
    }
    WriteTargetScope(const WriteTargetScope&) = delete;
    WriteTargetScope& operator=(const WriteTargetScope&) = delete;

private:
    bool m_outer;
};

}  // namespace

const std::string& FILE_WriteTarget() { return g_writeTarget; }

bool FILE_WriteThroughTemporary(const std::string& path, const std::function<bool(const std::string& temp)>& write,
                                int* error)
{
    const WriteTargetScope named(path);
    const std::string folder = folderOf(path);
    const std::string name = path.substr(folder.size());
    save_notes::SaveNote note;
    std::string temp;
    const int fd =
        save_notes::makeNotedTemporary(folder + "." + name.substr(0, 200) + save_notes::kExportMark, note, &temp);
    if (fd < 0) {
        if (error != nullptr) *error = errno;
        return false;
    }
    keepPermissions(fd, path);
    ::close(fd);
    errno = 0;
    const bool ok = write(temp) && syncPath(temp, O_RDONLY) && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        if (error != nullptr) *error = errno;
        ::unlink(temp.c_str());
        return false;
    }
    syncPath(folder, O_RDONLY | O_DIRECTORY);
    return true;
}
