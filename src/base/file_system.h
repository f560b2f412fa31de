// Files, folders and paths over POSIX: path splitting, the special folders
// (XDG), the installation folder, the user's language code, and the small
// file operations (exists, copy, rename, create and remove folders,
// permissions, modification date).
//
// Paths are UTF-8 byte strings with "/" separators; a folder path ends in
// "/". Functions returning `const char*` return a buffer of their own that
// stays valid until the next call of the same function.
#pragma once

#include <sys/types.h>

#include <cstdio>

#include <cstddef>
#include <functional>

#include <string>

// Path strings.

// The path without its last component, ending in "/": "a/b/c/" and "a/b/c"
// both give "a/b/". Empty for a null or empty path or one without "/".
const char* SYS_GetPathWithoutLastFolder(const char* path);
// The last component, one trailing '/', '\\' or ':' dropped: "a/b/c/" gives
// "c". Empty for a null or empty path.
const char* SYS_GetLastFolderNameFromFullPath(const char* path);

// Locations: a (volume, folder id) pair names a folder. Here the volume is
// derived from the device and the folder id is the folder's inode (2 is the
// root of a volume). Resolves a folder to itself and a file to the folder
// holding it; 1 when done, 0 for a null or empty path, -43 (and nothing
// written) when the path does not exist. Callers test the sign.
short SYS_LocationFromFullPath(const char* path, short* vRefNum, long* folderId);
// The path of a folder that SYS_LocationFromFullPath resolved before,
// followed by "/"; 1 when known. `out` is left unchanged otherwise.
short SYS_BuildPath(short vRefNum, long folderId, std::string& out);

// Length-prefixed strings (one length byte, at most 255 characters).
// In place; a longer text is cut to 255 characters.
unsigned char* QOZ_CtoPstr(char* text);
char* QOZ_PtoCstr(unsigned char* text);
// Copies `src` into `dst` (room for 256 bytes) as a length-prefixed string.
unsigned char* ctop(const char* src, unsigned char* dst);

// Copies `src` without any '&' and line feed into `dst` (room for the
// length of `src` plus one) and returns `dst`.
char* sys_StripChars(const char* src, char* dst);
// With toText 0 turns '(' into '~' and '/' into '|' (menu command
// characters); otherwise back. Returns whether anything was replaced.
bool ReplaceMetaChars(char* text, short toText);

// Special folders; each ends in "/", and is empty when it cannot be found or
// made. The user's own folders are made when missing (mode 0700); the
// system-wide ones are only looked up, never made.

// The private temporary folder: $XDG_RUNTIME_DIR/kestro/, else
// /tmp/kestro-<uid>/, mode 0700 and owned by the user.
const char* SYS_GetTempDirectory();
// The user's settings folder: $XDG_CONFIG_HOME/, else ~/.config/.
const char* SYS_GetUserHiddenDirectory();
// The system-wide settings folder: the first of $XDG_CONFIG_DIRS, else
// /etc/xdg/.
const char* SYS_GetAllUsersHiddenDirectory();
// The user's data folder: $XDG_DATA_HOME/, else ~/.local/share/.
const char* SYS_GetCurrentUserDirectory();
// The system-wide data folder: the first of $XDG_DATA_DIRS, else
// /usr/local/share/.
const char* SYS_GetAllUsersDirectory();
// There is no network domain here: always empty.
const char* SYS_GetNetworkDirectory();
// The system-wide settings folder, copied into `out` when given.
const char* SYS_QueryMarkerFolder(std::string* out);

// Installation and identity.

// The installation folder: the nearest folder, from the executable's own
// upwards, that holds "resources/"; the executable's folder when none does.
// Worked out once.
const char* _GetAppPath();
// Works out the installation folder (start-up).
void SYS_SetAppPath();
// Fixes the installation folder (tests, or a start-up option).
void SYS_SetAppPath(const std::string& folder);
// The installation folder; with `out` and a positive size it is also copied
// into `out` (cut to size - 1 characters and terminated) and `out` returned.
const char* SYS_QueryInstallFolder(char* out, long size);
// Makes the installation's "exe/" folder the current folder. Returns 1.
short SYS_SetVolToApp();
// The program's name with its version.
const char* SYS_GetExecName();
// The user's language code from LC_ALL, LC_MESSAGES or LANG ("fr_FR" from
// "fr_FR.UTF-8"); empty for none, "C" or "POSIX". Read once.
const char* SYS_GetUserLocalLanguage();

// File and folder operations.

// True only for an existing folder.
bool SYS_FolderExists(const char* path);
// 1 when the path exists. With `readOnly`, it also receives 1 when the
// owner may not write the file.
short SYS_FileExists(const char* path, short* readOnly);
// Gives the owner read, write and search rights and takes write rights away
// from group and others; true on success.
bool SYS_PreparePermissions(const char* path);
// Mode 0400 (read-only) or 0600; 0 when the file does not exist or the
// mode could not be changed.
short SYS_FileSetReadOnly(const char* path, short readOnly);
// Copies a file to a full destination path through a temporary file beside
// it that is renamed over the destination once complete, so a failed copy
// never leaves a partial destination. The copy keeps the source's permission
// bits (with owner write added when `makeWritable`). True when copied.
bool SYS_FileCopy(const std::string& src, const std::string& dst, bool makeWritable);
// Reads a whole regular file of at most `limit` bytes into `bytes`. False,
// with the reason in `why`, for a missing file, a folder, a device or pipe
// (never opened, so never waited on) and a file that is too large; never
// throws.
bool SYS_ReadFile(const std::string& path, std::string& bytes, std::string* why = nullptr,
                  size_t limit = size_t(256) << 20);
// What a user's path names. A document, a journal or a settings file the
// user chose is opened only when it is a regular file: a named pipe would
// wait for a writer for good, a device such as /dev/zero would feed the
// reader without end, and a folder holds no data.
enum class UserFileKind { Missing, Regular, Folder, Pipe, Device, Other };
// The kind of what `path` names now (links followed).
UserFileKind SYS_UserFileKind(const std::string& path);
// Opens a user's file without ever waiting on it: with O_NONBLOCK (so that
// opening a pipe or a device returns at once), then fstat of what was
// opened; only a regular file is kept, and then O_NONBLOCK is cleared
// again. `flags` are open(2) flags (O_RDONLY, O_WRONLY | O_CREAT ...);
// O_CLOEXEC is always added. The descriptor, or -1 with the kind of what
// was found in `kind` (Missing with errno set when the open itself failed).
int SYS_OpenRegularFile(const std::string& path, int flags, UserFileKind* kind = nullptr, mode_t mode = 0666);
// The same as a stdio stream ("r", "rb", "w", "wb", "a"); null when the
// path names no regular file or cannot be opened.
std::FILE* SYS_OpenRegularStream(const std::string& path, const char* mode, UserFileKind* kind = nullptr);
// What to tell the user when `name` is not a file that can be opened: that
// it is a folder, a named pipe, a device or something else; "The file was
// not found." when it is missing.
std::string SYS_UserFileKindText(UserFileKind kind, const std::string& name);
// The permission bits of a new file as the user's umask allows (0666 less
// the mask).
mode_t SYS_NewFileMode();
// Writes the file at `path` through a private file beside it (in the same
// folder, so that the rename stays on one file system), named "." + the
// file's name + "." + `tag` + "-" and six random characters and made with
// the permission bits `mode`. `write` fills it through the open descriptor
// (its name is given too) and says whether it succeeded; only then, and when
// the file closed cleanly, does it take the path's name, else it is
// removed. So a write that fails leaves an earlier file of the name as it
// was; a link at the name is replaced, never followed.
bool SYS_WriteBeside(const std::string& path, const char* tag, mode_t mode,
                     const std::function<bool(int fd, const std::string& written)>& write);
// Writes all `size` bytes to the descriptor, again after an interrupted
// call; false when the system refuses any of them. It calls nothing but
// write(2), so a signal handler may use it.
bool SYS_WriteAll(int fd, const void* data, size_t size);
// Renames or moves a file; 1 on success, 0 for an empty `from`.
short SYS_FileRename(const char* from, const char* to);
// 1 when folder + name cannot be changed (the file or its folder is not
// writable, or the file is missing), else 0.
short SYS_IsReadOnly(const std::string& folder, const std::string& name);
// Makes a folder (mode 0700) whose parent exists. An existing folder gives 1
// unless `force`, then 0.
short SYS_CreateFolder(const char* path, short force);
// Removes an empty folder; true when removed.
bool SYS_RemoveDirectory(const std::string& path);
// 1 and the modification time in local time as "YYYYMMDDhhmmss" (year
// unpadded); 0 when the file cannot be found.
short SYS_FileModificationDate(const char* path, std::string& out);

// Forgets the user's language code and the resolved locations (tests).
void SYS_ResetFileState();
