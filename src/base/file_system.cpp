// Files, folders and paths over POSIX and the XDG folders.
#include "base/file_system.h"

#include "base/international_strings.h"
#include "base/msglog.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The error of a path that does not exist.
constexpr short kFileNotFound = -43;
// Bytes moved per read and write of a copy.
constexpr size_t kCopyBlock = 51200;

// Empty means not worked out yet: _GetAppPath fills it on first use, and both forms of
// SYS_SetAppPath overwrite it.
std::string gApplicationPath;
std::string gLanguage;
// Kept apart from the text because an empty language is a valid answer that must not cause another
// look at the environment.
bool gLanguageRead = false;
// Folders resolved by SYS_LocationFromFullPath, so that SYS_BuildPath can
// give their paths back.
std::map<std::pair<short, long>, std::string> gLocations;

// The last-name function passes true, so "vol:name" splits at the colon; the parent-folder
// function passes false and leaves colons alone.
bool isSeparator(char c, bool colonToo)
{
    return c == '/' || c == '\\' || (colonToo && c == ':');
}

// stat follows links, so a link to a folder counts as a folder.
bool isFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An empty path stays empty, so a "not found" result does not turn into "/", the root.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// An XDG variable counts only when it holds an absolute path.
std::string absoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    // Testing the first character also rejects a variable that is set but empty.
    return value && value[0] == '/' ? withSlash(value) : std::string();
}

// The first absolute entry of a ':'-separated XDG list, else the fallback.
std::string firstOfList(const char* name, const char* fallback)
{
    if (const char* value = std::getenv(name)) {
        std::string list = value;
        // With "rel:/opt/x" the entry "rel" is skipped, start becomes 4 and "/opt/x" comes back as
        // "/opt/x/". After the last entry start is size + 1, which ends the loop.
        for (std::string::size_type start = 0; start <= list.size();) {
            auto end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            const std::string entry = list.substr(start, end - start);
            if (!entry.empty() && entry[0] == '/') return withSlash(entry);
            start = end + 1;
        }
    }
    return fallback;
}

// $HOME followed by the given sub-path, or empty without a home.
std::string underHome(const char* subPath)
{
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    return withSlash(home) + subPath;
}

// Makes every missing level of a folder path, private to the user.
bool makeFolders(const std::string& path)
{
    if (path.empty()) return false;
    // The search starts at 1 to step over the root slash. For "/home/u/.config/" the levels are
    // "/home", "/home/u" and "/home/u/.config"; the mkdir after the loop then meets EEXIST, or
    // makes the last level when the path has no final slash.
    for (std::string::size_type pos = path.find('/', 1); pos != std::string::npos;
         pos = path.find('/', pos + 1)) {
        const std::string level = path.substr(0, pos);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // EEXIST is also what mkdir gives when a plain file holds the name, so the result is looked at
    // once more.
    return isFolder(path);
}

// A user folder from its XDG variable, else the home's default folder; made
// when missing, empty when that fails.
const char* userFolder(std::string& buffer, const char* variable, const char* homeDefault)
{
    std::string path = absoluteEnv(variable);
    if (path.empty()) path = underHome(homeDefault);
    // The buffer is the calling function's own static string, so the returned pointer lasts until
    // that same function runs again.
    buffer = (!path.empty() && makeFolders(path)) ? path : std::string();
    return buffer.c_str();
}

// A system-wide folder from its XDG list, else the fallback; never made.
const char* systemFolder(std::string& buffer, const char* variable, const char* fallback)
{
    buffer = firstOfList(variable, fallback);
    return buffer.c_str();
}

// A temporary folder that only this user can enter: it must be a real
// folder (not a link) owned by the user; other rights are taken away.
bool makePrivateFolder(std::string path)
{
    // Without the trailing "/", lstat sees a link itself rather than its target.
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info;
    // The name may have existed before the mkdir, so what stands there now is examined: lstat does
    // not follow a link, and the owner must be this user.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    // Any group or other bit counts: 0755 & 077 is 055, so such a folder is set back to 0700.
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

std::string executableFolder()
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink neither terminates its result nor reports a cut one, so a length that fills the
    // buffer is taken as a failure.
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return std::string();
    buffer.resize(static_cast<size_t>(length));
    // Keeps the final slash. Without any slash, npos + 1 wraps to 0 and the result is empty.
    return buffer.substr(0, buffer.rfind('/') + 1);
}

std::string findInstallFolder()
{
    const std::string start = executableFolder();
    // From "/opt/k/exe/" this tries "/opt/k/exe/resources", "/opt/k/resources" and
    // "/opt/resources". It stops at "/" or at an empty path, so the root itself is not tried.
    for (std::string folder = start; folder.size() > 1;) {
        if (isFolder(folder + "resources")) return folder;
        // The assignment copies the text out of the callee's static buffer, which the next round
        // overwrites.
        folder = SYS_GetPathWithoutLastFolder(folder.c_str());
    }
    return start;
}

// The remainder is 0 to 32766, so the result lies between -1 and -32767: it fits a short and is
// negative for every device. Device 2049 gives -2050.
short foldedVolume(dev_t device)
{
    return static_cast<short>(-1 - static_cast<long>(device % 32767));
}

// The caller passes its own __LINE__; taken in here, it would name this line for every message.
void logError(const std::string& text, int line)
{
    MSGLOG_AddErrorMsg(text.c_str(), __FILE__, line);
}

// The copy itself; throws only what the standard library throws.
bool copyFile(const std::string& src, const std::string& dst, bool makeWritable)
{
    const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        logError("SYS_FileCopy: Can't open file " + src, __LINE__);
        return false;
    }
    struct stat info;
    // Checked on the open descriptor, so the answer and the mode bits belong to the file that is
    // read below.
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        logError("SYS_FileCopy: not a file " + src, __LINE__);
        return false;
    }
    // The source's permission bits, never more; set-id bits are not copied.
    mode_t mode = info.st_mode & 0777;
    // Owner read is added along with write: 0444 becomes 0644.
    if (makeWritable) mode |= S_IRUSR | S_IWUSR;
    std::string block(kCopyBlock, '\0');
    // The callback returns true only at the end of the source. A read or write error returns
    // false, and SYS_WriteBeside then removes its temporary file and leaves the destination as it
    // was.
    const bool ok = SYS_WriteBeside(dst, "copy", mode, [&](int out, const std::string&) {
        for (;;) {
            const ssize_t got = ::read(in, block.data(), block.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return got == 0;
            if (!SYS_WriteAll(out, block.data(), static_cast<size_t>(got))) return false;
        }
    });
    ::close(in);
    if (!ok) logError("SYS_FileCopy: Can't write file " + dst, __LINE__);
    return ok;
}

}  // namespace

// Path strings.

const char* SYS_GetPathWithoutLastFolder(const char* path)
{
    // The buffer is cleared before `path` is read, so `path` must not be the pointer an earlier
    // call returned: it would read as empty. Callers that go on working with a result copy it
    // first.
    static std::string result;
    result.clear();
    if (!path || !*path) return result.c_str();
    std::string text = path;
    // One trailing '/' or '\\' is dropped, but the split below looks for '/' only. "/a" gives "/",
    // while "/" itself gives an empty result.
    if (isSeparator(text.back(), false)) text.pop_back();
    const auto slash = text.rfind('/');
    if (slash != std::string::npos) result = text.substr(0, slash + 1);
    return result.c_str();
}

const char* SYS_GetLastFolderNameFromFullPath(const char* path)
{
    static std::string result;
    result.clear();
    if (!path || !*path) return result.c_str();
    std::string text = path;
    if (isSeparator(text.back(), true)) text.pop_back();
    // Walks back from the end to the nearest separator of any of the three kinds; a name without
    // one is returned whole.
    std::string::size_type start = text.size();
    while (start > 0 && !isSeparator(text[start - 1], true)) --start;
    result = text.substr(start);
    return result.c_str();
}

short SYS_LocationFromFullPath(const char* path, short* vRefNum, long* folderId)
{
    if (!path || !*path) return 0;
    struct stat info;
    if (::stat(path, &info) != 0) return kFileNotFound;
    std::string folder = path;
    if (!S_ISDIR(info.st_mode)) {
        folder = SYS_GetPathWithoutLastFolder(path);
        // A bare file name lies in the current folder, which needs a path that stat accepts.
        if (folder.empty()) folder = "./";
        // This second stat replaces the file's data in `info`, so the device and inode used below
        // are the folder's.
        if (::stat(folder.c_str(), &info) != 0) return kFileNotFound;
    }
    const short volume = foldedVolume(info.st_dev);
    const long id = static_cast<long>(info.st_ino);
    // Recorded whether or not the caller takes the two numbers. Reaching the same folder by
    // another path replaces the path kept before.
    gLocations[{volume, id}] = withSlash(folder);
    if (vRefNum) *vRefNum = volume;
    if (folderId) *folderId = id;
    return 1;
}

short SYS_BuildPath(short vRefNum, long folderId, std::string& out)
{
    // Only pairs recorded since the last SYS_ResetFileState are known; nothing is searched for on
    // disk.
    const auto found = gLocations.find({vRefNum, folderId});
    if (found == gLocations.end()) return 0;
    out = found->second;
    return 1;
}

unsigned char* QOZ_CtoPstr(char* text)
{
    const size_t length = std::min<size_t>(std::strlen(text), 255);
    // The ranges overlap, hence memmove. The length byte takes the room of the terminator, so
    // "abc" becomes 3, 'a', 'b', 'c' in the same four bytes.
    std::memmove(text + 1, text, length);
    text[0] = static_cast<char>(length);
    return reinterpret_cast<unsigned char*>(text);
}

char* QOZ_PtoCstr(unsigned char* text)
{
    // Read before the move, which overwrites the length byte with the first character. The
    // terminator then lands where the last character was.
    const size_t length = text[0];
    std::memmove(text, text + 1, length);
    text[length] = 0;
    return reinterpret_cast<char*>(text);
}

unsigned char* ctop(const char* src, unsigned char* dst)
{
    const size_t length = std::min<size_t>(std::strlen(src), 255);
    dst[0] = static_cast<unsigned char>(length);
    // memcpy needs `src` and `dst` apart; QOZ_CtoPstr is the form that works in place.
    std::memcpy(dst + 1, src, length);
    return dst;
}

char* sys_StripChars(const char* src, char* dst)
{
    // `out` never gets ahead of `src`, so the two may be the same buffer.
    char* out = dst;
    for (; *src; ++src)
        if (*src != '&' && *src != '\n') *out++ = *src;
    *out = 0;
    return dst;
}

bool ReplaceMetaChars(char* text, short toText)
{
    static const char kMeta[][2] = {{'(', '~'}, {'/', '|'}};
    // Picks the column to look for; the other column, 1 - from, supplies the replacement.
    const int from = toText ? 1 : 0;
    bool replaced = false;
    for (; *text; ++text)
        for (const auto& pair : kMeta)
            if (*text == pair[from]) {
                *text = pair[1 - from];
                replaced = true;
                break;
            }
    return replaced;
}

// Special folders.

const char* SYS_GetTempDirectory()
{
    static std::string folder;
    std::string path = absoluteEnv("XDG_RUNTIME_DIR");
    // The runtime folder is used only when it exists already. The fallback carries the user id, so
    // that users sharing /tmp get different names.
    if (!path.empty() && isFolder(path)) path += "kestro/";
    else path = "/tmp/kestro-" + std::to_string(::getuid()) + "/";
    // The folder is made and checked again on every call, so one removed in the meantime comes
    // back.
    folder = makePrivateFolder(path) ? path : std::string();
    return folder.c_str();
}

const char* SYS_GetUserHiddenDirectory()
{
    static std::string folder;
    return userFolder(folder, "XDG_CONFIG_HOME", ".config/");
}

const char* SYS_GetAllUsersHiddenDirectory()
{
    static std::string folder;
    return systemFolder(folder, "XDG_CONFIG_DIRS", "/etc/xdg/");
}

const char* SYS_GetCurrentUserDirectory()
{
    static std::string folder;
    return userFolder(folder, "XDG_DATA_HOME", ".local/share/");
}

const char* SYS_GetAllUsersDirectory()
{
    static std::string folder;
    return systemFolder(folder, "XDG_DATA_DIRS", "/usr/local/share/");
}

const char* SYS_GetNetworkDirectory()
{
    return "";
}

const char* SYS_QueryMarkerFolder(std::string* out)
{
    static std::string fullPath;
    // Copied into a buffer of its own, so a later call of SYS_GetAllUsersHiddenDirectory does not
    // change what this one returned.
    fullPath = SYS_GetAllUsersHiddenDirectory();
    if (out) *out = fullPath;
    return fullPath.c_str();
}

// Installation and identity.

const char* _GetAppPath()
{
    // When the executable's path cannot be read the result stays empty, and the next call tries
    // again.
    if (gApplicationPath.empty()) gApplicationPath = findInstallFolder();
    return gApplicationPath.c_str();
}

void SYS_SetAppPath()
{
    gApplicationPath = findInstallFolder();
}

void SYS_SetAppPath(const std::string& folder)
{
    // An empty `folder` stays empty, which makes the next _GetAppPath work the folder out itself.
    gApplicationPath = withSlash(folder);
}

const char* SYS_QueryInstallFolder(char* out, long size)
{
    const char* path = _GetAppPath();
    if (!out || size <= 0) return path;
    // The test above keeps size - 1 from being negative before the cast. With size 5, "/opt/k/" is
    // cut to "/opt" and its terminator.
    const size_t length = std::min(std::strlen(path), static_cast<size_t>(size - 1));
    std::memcpy(out, path, length);
    out[length] = 0;
    return out;
}

short SYS_SetVolToApp()
{
    // An installation without that folder keeps the current folder.
    const std::string folder = std::string(_GetAppPath()) + "exe/";
    [[maybe_unused]] const int changed = ::chdir(folder.c_str());
    return 1;
}

const char* SYS_GetExecName()
{
    return "Kestro 0.1 SP0";
}

const char* SYS_GetUserLocalLanguage()
{
    if (!gLanguageRead) {
        gLanguageRead = true;
        gLanguage.clear();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            // An unset or empty variable passes the question on to the next name in the list.
            if (!value || !*value) continue;
            std::string code = value;
            // Cuts the encoding and the variant: "de_DE@euro" gives "de_DE". Without either mark
            // the whole text is kept.
            code = code.substr(0, code.find_first_of(".@"));
            if (code != "C" && code != "POSIX") gLanguage = code.substr(0, 32);
            // The first variable with a value decides, even when it names no language: LC_ALL=C
            // with LANG=fr_FR.UTF-8 gives an empty code.
            break;
        }
    }
    return gLanguage.c_str();
}

// File and folder operations.

bool SYS_FolderExists(const char* path)
{
    return path && *path && isFolder(path);
}

short SYS_FileExists(const char* path, short* readOnly)
{
    if (!path || !*path) return 0;
    struct stat info;
    if (::stat(path, &info) != 0) return 0;
    // Looks at the owner's write bit, not at what this process may do. `readOnly` is left
    // untouched when the path does not exist.
    if (readOnly) *readOnly = (info.st_mode & S_IWUSR) ? 0 : 1;
    return 1;
}

bool SYS_PreparePermissions(const char* path)
{
    struct stat info;
    if (!path || !*path || ::stat(path, &info) != 0) return false;
    // 0666 becomes 0766 with the owner's rights and 0744 once group and other write are removed.
    // The set-id and sticky bits are kept.
    const mode_t mode = ((info.st_mode & 07777) | S_IRWXU) & ~static_cast<mode_t>(S_IWGRP | S_IWOTH);
    // chmod is skipped when the mode is right already, so a path that this user may not change
    // still succeeds then.
    return (info.st_mode & 07777) == mode || ::chmod(path, mode) == 0;
}

short SYS_FileSetReadOnly(const char* path, short readOnly)
{
    if (!path || !*path || ::access(path, F_OK) != 0) return 0;
    // The whole mode is replaced, so group, other and execute rights go in both cases.
    return ::chmod(path, readOnly ? 0400 : 0600) == 0 ? 1 : 0;
}

bool SYS_FileCopy(const std::string& src, const std::string& dst, bool makeWritable)
{
    if (dst.empty() || src.empty()) return false;
    // Strings and the copy block can throw when memory runs out; callers get false instead.
    try {
        return copyFile(src, dst, makeWritable);
    } catch (...) {
        return false;
    }
}

short SYS_FileRename(const char* from, const char* to)
{
    if (!from || !*from || !to || !*to) return 0;
    // rename replaces an existing file at `to` in one step and fails between two file systems.
    return ::rename(from, to) == 0 ? 1 : 0;
}

bool SYS_ReadFile(const std::string& path, std::string& bytes, std::string* why, size_t limit)
{
    bytes.clear();
    // Gives false on every path, so each failure below can be a single return statement.
    const auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
    // An early refusal by the reported size. Some files report less than they deliver, so the loop
    // below counts again.
    if (static_cast<unsigned long long>(info.st_size) > limit) return refuse("larger than " + std::to_string(limit) + " bytes");
    // O_NONBLOCK matters if the name has come to mean a pipe since the stat: the open then returns
    // at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return refuse(std::strerror(errno));
    // The file may have been swapped since the look above: check what was opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse("not a regular file");
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close may change errno before the text is made.
            const int error = errno;
            ::close(fd);
            bytes.clear();
            return refuse(std::strerror(error));
        }
        if (n == 0) break;
        // Tested before appending, so `bytes` never exceeds the limit. With a limit of 100000,
        // reads of 65536 and 34464 bytes pass, and one byte more is refused.
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            ::close(fd);
            bytes.clear();
            return refuse("larger than " + std::to_string(limit) + " bytes");
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

namespace {

UserFileKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode)) return UserFileKind::Regular;
    if (S_ISDIR(mode)) return UserFileKind::Folder;
    if (S_ISFIFO(mode)) return UserFileKind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return UserFileKind::Device;
    // Sockets, for example, end up here.
    return UserFileKind::Other;
}

} // namespace

UserFileKind SYS_UserFileKind(const std::string& path)
{
    struct stat info {};
    // Any failure of stat counts as Missing, including a link without a target or a folder that
    // may not be searched.
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return UserFileKind::Missing;
    return kindOfMode(info.st_mode);
}

mode_t SYS_NewFileMode()
{
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool SYS_WriteBeside(const std::string& path, const char* tag, mode_t mode,
                     const std::function<bool(int fd, const std::string& written)>& write)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The name is cut to 200 bytes so that the dots, the tag and the suffix still fit the usual
    // limit of 255 for a file name.
    std::string temp = folder + "." + name.substr(0, 200) + "." + tag + "-XXXXXX";
    // mkostemp writes the random characters into `temp` itself, so from here on `temp` holds the
    // real name.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // fchmod is not subject to the umask, so the file gets exactly `mode`, and gets it before any
    // data is written.
    bool ok = ::fchmod(fd, mode) == 0;
    ok = ok && write(fd, temp);
    // close stands on the left of && so that it runs even after a failure; its own error counts
    // too, since a delayed write error may show only here.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool SYS_WriteAll(int fd, const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    // write may take only part of the bytes, so the rest is offered again. A size of 0 succeeds
    // without a call.
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as refused; trying again might never end.
        if (n <= 0) return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int SYS_OpenRegularFile(const std::string& path, int flags, UserFileKind* kind, mode_t mode)
{
    // Stands in when the caller does not ask for the kind, so the code below can set *kind without
    // testing.
    UserFileKind dummy = UserFileKind::Missing;
    if (kind == nullptr) kind = &dummy;
    *kind = UserFileKind::Missing;
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    // A folder cannot be opened for writing; for reading, O_DIRECTORY is not
    // asked, so fstat below tells what it is.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        const int error = errno;
        // A pipe opened for writing without a reader, or a folder opened for
        // writing: the kind tells the user what the path is.
        if (error == ENXIO || error == EISDIR) {
            *kind = SYS_UserFileKind(path);
            // The path may have changed since the failed open. With this, a result of -1 never
            // comes with the kind Regular.
            if (*kind == UserFileKind::Regular) *kind = UserFileKind::Other;
        }
        // Restored because the stat in SYS_UserFileKind may have changed it.
        errno = error;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    *kind = kindOfMode(info.st_mode);
    if (*kind != UserFileKind::Regular) {
        ::close(fd);
        // The open itself succeeded, so errno has to be set here to give callers a reason.
        errno = *kind == UserFileKind::Folder ? EISDIR : ENODEV;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    // Only O_NONBLOCK is taken out of the flags just read, so O_APPEND and the others stay in
    // force.
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

std::FILE* SYS_OpenRegularStream(const std::string& path, const char* mode, UserFileKind* kind)
{
    if (mode == nullptr || *mode == '\0') return nullptr;
    const bool plus = std::strchr(mode, '+') != nullptr;
    int flags = 0;
    // These are the flags fopen uses for the same letters. They must be complete here: fdopen
    // neither creates nor truncates the file.
    switch (mode[0]) {
    case 'r': flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
    }
    const int fd = SYS_OpenRegularFile(path, flags, kind);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, mode);
    // Until fdopen succeeds the descriptor belongs to this function; afterwards fclose closes it
    // with the stream.
    if (file == nullptr) ::close(fd);
    return file;
}

std::string SYS_UserFileKindText(UserFileKind kind, const std::string& name)
{
    // The texts of the strings file; each holds "%s" for the name.
    unsigned id = 812;
    switch (kind) {
    case UserFileKind::Missing: id = 812; break;
    case UserFileKind::Folder: id = 816; break;
    case UserFileKind::Pipe: id = 818; break;
    case UserFileKind::Device: id = 829; break;
    case UserFileKind::Regular:
    case UserFileKind::Other: id = 830; break;
    }
    std::string text = ISTR_Text(id);
    const std::string::size_type at = text.find("%s");
    // A plain replacement rather than a printf call, so a '%' in the user's file name stays as it
    // is.
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

short SYS_IsReadOnly(const std::string& folder, const std::string& name)
{
    // Joined without a separator, so `folder` must end in "/".
    const std::string path = folder + name;
    // The folder needs write and search rights too, since replacing a file by rename changes its
    // folder.
    const bool writable = ::access(path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK | X_OK) == 0;
    return writable ? 0 : 1;
}

short SYS_CreateFolder(const char* path, short force)
{
    if (path && *path && ::access(path, F_OK) == 0 && !force) return 1;
    if (!path || !*path) {
        MSGLOG_AddErrorMsg("SYS_CreateFolder->FSPathMakeRef invalid file name", __FILE__, __LINE__);
        return 0;
    }
    const std::string parent = SYS_GetPathWithoutLastFolder(path);
    // An empty parent means a bare name in the current folder, which needs no check.
    if (!parent.empty() && !isFolder(parent)) {
        MSGLOG_AddErrorMsg("SYS_CreateFolder->FSPathMakeRef", __FILE__, __LINE__);
        return 0;
    }
    return ::mkdir(path, 0700) == 0 ? 1 : 0;
}

bool SYS_RemoveDirectory(const std::string& path)
{
    return !path.empty() && ::rmdir(path.c_str()) == 0;
}

short SYS_FileModificationDate(const char* path, std::string& out)
{
    struct stat info;
    if (!path || !*path || ::stat(path, &info) != 0) return 0;
    std::tm local {};
    if (!::localtime_r(&info.st_mtime, &local)) return 0;
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The zero padding makes
    // texts with four-digit years sort in order of time.
    std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    out = text;
    return 1;
}

void SYS_ResetFileState()
{
    gLanguage.clear();
    // Cleared together with the text; otherwise SYS_GetUserLocalLanguage would keep returning the
    // empty string. The installation folder is not forgotten here.
    gLanguageRead = false;
    gLocations.clear();
}
