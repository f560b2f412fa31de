// The program's folders and the files in them. A folder id names a sub-path
// that may exist in up to four places: the user's folder
// ($XDG_DATA_HOME/kestro/), the all-users folder (the first of
// $XDG_DATA_DIRS + kestro/, only read), a shared folder chosen in the
// preferences, and the installation. Files that a user may change are copied
// into the user's folder at their first request and get new entries of the
// installed copy merged in later.
#pragma once

#include <memory>
#include <string>
#include <vector>

class _qozIFolder;
class qozFolder;
class PictClass;
struct FileNameSpec;

// Folder ids run from -2 (the system settings folder) and -1 (the
// installation itself) to 42; any other id is a programming error.
constexpr short kFirstFolderId = -2;
constexpr short kLastFolderId = 42;
// Configuration file ids run from 0 to 35.
constexpr short kLastIniFileId = 35;

// Location bits of FILE_CreateQOZFolder: which copies of a folder to list.
enum FolderLocation { kUserLocation = 1, kAllUsersLocation = 2, kSharedLocation = 4, kInstallLocation = 8 };

// The program's folder name inside the platform's folders, "kestro/".
std::string _CompanyProductFolderTitleV8();
// The sub-path of a folder id ("Environ/", "" for -2 and -1).
std::string _QueryFolderSubPath(short id);
// base followed by the sub-path of the id.
std::string _QueryFolderPath(short id, const std::string& base);
// The folder of an id in the installation: -1 the installation, -2 the
// system settings folder, 5 the installation's "exe/".
std::string _QueryAppFolderPath(short id);
// Whether an id is looked for in the user's, all-users and shared folders
// before the installation.
bool _IsMultiFolder(short id);
bool _FolderExist(const std::string& path);

// The user folder (made when missing, mode 0700), ending in "/"; empty
// without a home.
std::string _GetUserDirectory();
// The all-users folder; never made.
std::string _GetAllUsersDirectory();
// The shared folder: empty unless the preferences set one.
std::string _GetNetworkDirectory();
// The user folder followed by "temp/".
std::string _GetTempDirectory();
// The preferences' custom shared folder ("" for none). A change drops the
// resolved configuration paths and the folder listings, so that every
// multi-location folder sees the new shared location.
void FILE_SetNetworkDirectory(const std::string& folder);

// Makes each missing folder of the paths, top-most level first, stopping at
// the first failure. Nothing is reported.
void CheckPathsExist(const std::vector<std::string>& paths);
void CheckPathExist(const std::string& path);

// The full path of a file of a folder id: the user's copy when `userCustom`
// (copied there from the first place that has the file when missing; with
// `mergeDefaults`, new entries of the installed copy are merged into it),
// else the first place that has it, else the installation's path. Files of
// the folders that may have a language sub-folder are taken from the current
// language's sub-folder when the installation has them there.
std::string _FILE_BuildAppFile(short id, std::string name, bool userCustom, bool mergeDefaults);
std::string FILE_BuildAppFile(short id, const std::string& name);
// The path of a configuration file by folder id and file id, resolved once
// per run (the copy and merge of a user file happen at its first request).
std::string FILE_BuildIniFile(short id, short fileId);
// The name of a configuration file id; empty for an unknown id.
std::string FILE_GetIniFileName(short fileId);
// Whether a configuration file is kept per user.
bool _FILE_IsUserCustomIniFile(short fileId);
bool _FILE_IsUserCustomIniFile(const std::string& name);

// The temporary folder (made when missing) followed by the name.
std::string FILE_BuildTempFile(const std::string& name);
// The platform's private temporary folder followed by the name.
std::string FILE_BuildUserTempFile(const std::string& name);
// The all-users folder followed by "installinit.ini".
std::string FILE_BuildInstallAppInitFile();
// The exchange buffer with the sister 2D product, in the user's own data
// folder: "Tovrel-Sarnix/" and "bufferio.qk6". It exists only as the user's
// own regular file (never a link); what the menus enable "Paste from
// Tessoran" by.
std::string FILE_ExchangeBufferFolder();
std::string FILE_ExchangeBufferPath();
bool FILE_ExchangeBufferExists();
// The installation's demos folder (id 20), worked out once.
std::string FILE_QueryDemosFolder();
// The sub-paths of the settings and strings folders (ids 2 and 9).
void FILE_GetMajorFolders(std::vector<std::string>& folders);

// The listing of a folder id's directories (followed by `subPath`) in
// priority order, over the copies chosen by the FolderLocation bits. While
// caching is on, listings are kept and shared by key (id, sub-path, filter).
std::shared_ptr<_qozIFolder> FILE_CreateQOZFolder(short id, const std::string& subPath, const std::string& filter,
                                                  short value, int locations);
// Turns the listing cache on or off; returns the previous state.
bool FILE_CacheFolders(bool on);
// Copies every file of `from` into the first directory of `to`, skipping
// names `to` already holds unless `overwrite`; counts the copies. A failed
// copy is shown to the user and ends it with 1; 0 after the last file.
short FILE_CopyFolder(qozFolder& from, qozFolder& to, bool overwrite, long& count);

// Whether the user folder can be written; otherwise `message` names it.
bool SYS_HasAccessToCurUser(std::string& message);
// Whether the all-users folder can be written (it is only tested).
bool SYS_HasAccessToAllUsers();
// 1 when the file can be written (a new one: when its folder takes it); 0
// for a file without write permission, even for the superuser.
short FILE_CanWriteFile(const char* path);

// Skin pictures of the skins folder (id 27) for a resource kind (0 none, 1
// "Normal", 2 "Hilite", 3 "Other", 4 "DE", 5 "bmp", 6 "cursors"): looked for
// under the current skin, then the icon set, then the icon set's "DE".
std::string FILE_BuildResSkinsFile(const std::string& name, short kind);
// A file of the skins cache: temp/Cache/Skins/<skin>-<icons>/<key>-<a|b>/
// (a: with the press effect), made when missing.
std::string FILE_BuildSkinCasheFile(const std::string& name, const std::string& key);
std::string FILE_BuildSkinCasheFile(int number, int keyNumber);
// Removes the whole skins cache (the start-up does it).
void FILE_RemoveSkinsCasheFiles();

// Saved documents keep no picture of their own beside them: done, nothing
// changes.
short FILE_SetFileIcon(const FileNameSpec& spec);
// The icon picture of the file's kind in the installation's resources.
std::string FILE_GetFileIconFile(const FileNameSpec& spec);
// Loads that icon into the picture at kIconSize pixels square (through the
// picture loader's slot); 0 when there is none.
constexpr short kIconSize = 256;
short FILE_GetFileIconPict(const FileNameSpec& spec, PictClass* picture);

// Forgets the resolved configuration paths, the demos folder, the listing
// cache and the shared folder (tests).
void FILE_ResetFolderState();
