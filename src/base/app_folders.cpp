// The program's folders and the files in them.
#include "base/app_folders.h"

#include "base/assertion.h"
#include "base/file_name_spec.h"
#include "base/file_system.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/upcalls.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>
#include <tuple>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each non-empty sub-path ends in a slash and none begins with one, so a full path is made by
// plain joining: root, sub-path, then an optional language folder and the file name. A row added
// without the closing slash would run into the file name.
struct FolderRow {
    short id;
    const char* subPath;
    // Looked for in the user's, all-users and shared folders too.
    bool multi;
    // May have a sub-folder per language.
    bool localised;
};

// Indexed by id - kFirstFolderId.
constexpr FolderRow kFolders[] = {
    {-2, "", false, false},
    {-1, "", false, false},
    {0, "Airfoil/", false, false},
    {1, "Layouts/", true, true},
    {2, "Environ/", true, true},
    {3, "Texture/", false, false},
    {4, "Help/", false, true},
    {5, "", false, false},  // "exe/" in the installation
    {6, "Backup/", false, false},
    {7, "Example/", false, false},
    {8, "DXF/", false, false},
    {9, "Strings/", true, false},
    {10, "PhotoRender/", true, false},
    {11, "PhotoRender/Materials/", true, false},
    {12, "PhotoRender/Textures/", true, false},
    {13, "PhotoRender/Backgrounds/", true, false},
    {14, "PhotoRender/Foregrounds/", true, false},
    {15, "PhotoRender/Decals/", true, false},
    {16, "PhotoRender/Posts/", true, false},
    {17, "IGES/", false, false},
    {18, "Step/", false, false},
    {19, "Dialogs/", false, true},
    {20, "JournalDemos/", false, false},
    {21, "ParaSat/", false, false},
    {22, "Granite/", false, false},
    {23, "Web/", false, false},
    {24, "Web/Viewpoint/", false, false},
    {25, "Web/Macromedia/", false, false},
    {26, "BOM/", true, true},
    {27, "Environ/Skins/", true, false},
    {28, "", false, false},
    {29, "PhotoRender/Textures/EnvMap/", true, false},
    {30, "PhotoRender/EnvMaps/", true, false},
    {31, "Environ/Skins/Default/", false, false},
    {32, "Environ+/", true, true},
    {33, "Tutorials/", false, false},
    {34, "PhotoRender/Textures/RT_BG/", true, false},
    {35, "PhotoRender/Textures/FilePreview_Dr/", false, false},
    {36, "Samples/", false, false},
    {37, "PhotoRender/Sketch/", true, false},
    {38, "PhotoRender/Sketch/Help/", false, false},
    {39, "Environ/Strokes/", true, false},
    {40, "PhotoRender/Photorealistic/", true, false},
    {41, "PhotoRender/Photorealistic/Help/", false, false},
    {42, "Pelmora3D/", false, false},
};
// folderRow indexes by position and never compares the id in the row, so the rows must stay in id
// order without gaps. With -2 as the first id, id 4 is read from index 6, "Help/". This check
// catches a missing or extra row, but not two rows that were swapped.
static_assert(std::size(kFolders) == kLastFolderId - kFirstFolderId + 1);

// The user flag steers FILE_BuildIniFile. When set, the path is that of the first candidate
// folder, and the file is copied there and merged; when clear, the file is used where it is found.
struct IniRow {
    short id;
    const char* name;
    // Kept per user.
    bool user;
    // The folder id its callers use (-3 where they pass their own).
    short folder;
};

// Indexed by file id; 17 and 27 are not used (no name): asking for them is
// a programming error like any id out of range.
constexpr IniRow kIniFiles[] = {
    {0, "drPrefs.ini", true, 2},        {1, "drDialogs.ini", true, 2},    {2, "drFactoryPrefs.ini", false, 2},
    {3, "RGB.txt", true, 2},            {4, "Keys.def", false, -3},       {5, "Materials.ini", true, 2},
    {6, "DrawSize.ini", false, 2},      {7, "Render.ini", true, 2},       {8, "RenderFix.ini", false, 2},
    {9, "gdt.ini", false, 2},           {10, "StdDim.ini", true, -3},     {11, "XHatch.ini", false, 2},
    {12, "Shortcuts.ini", true, 2},     {13, "templates.ini", false, -3}, {14, "PenStyles.ini", true, 2},
    {15, "SprutCAM.ini", true, -3},     {16, "Skin.ini", true, -3},       {17, "", false, -3},
    {18, "StartUP.dat", false, -1},     {19, "Strings.ini", true, 9},     {20, "adinit.dat", false, 8},
    {21, "StdDimen.ini", true, 2},      {22, "SysDimen.ini", true, 2},    {23, "UserMacros.ini", true, 2},
    {24, "help.ini", false, 4},         {25, "FilePaths.ini", true, -3},  {26, "Web.ini", false, -3},
    {27, "", false, -3},                {28, "brnv.lin", true, 2},        {29, "cities.ini", true, 2},
    {30, "StrSysIds.ini", false, -3},   {31, "PageSizes.ini", false, 2},  {32, "RenderPresets.ini", true, 2},
    {33, "TicketSupport.ini", false, -3}, {34, "Tutorials.ini", false, -3}, {35, "MessageBox.ini", true, 2},
};
static_assert(std::size(kIniFiles) == kLastIniFileId + 1);

// Name of the probe file of the access check.
constexpr const char* kProbeFile = "unrealfilename.unrealext";
// Strings of the message shown when a folder copy fails.
constexpr unsigned kCopyFailedText = 5577;
constexpr unsigned kCopyFailedDetail = 5576;

constexpr size_t kFolderCount = std::size(kFolders);

// One instance serves the whole program. An empty string in iniPaths or demosFolder means "not
// resolved yet". The listings are held by shared pointer, so one already handed to a caller stays
// alive after its entry here is erased.
struct FolderState {
    std::string sharedFolder;
    std::array<std::array<std::string, kLastIniFileId + 1>, kFolderCount> iniPaths;
    std::string demosFolder;
    bool cacheOn = false;
    std::map<std::tuple<short, std::string, std::string>, std::shared_ptr<_qozIFolder>> listings;
};

// The state is built on the first call, so code that runs while other globals are being
// constructed can use it too.
FolderState& state()
{
    static FolderState folders;
    return folders;
}

bool validIniFile(short fileId)
{
    // The range test must come first, since it guards the table index. The empty-name test then
    // turns away the unused ids.
    return fileId >= 0 && fileId <= kLastIniFileId && kIniFiles[fileId].name[0] != '\0';
}

bool validFolder(short id)
{
    return id >= kFirstFolderId && id <= kLastFolderId;
}

// Gives null for an id out of range, so a caller must test the row before reading it. The callers
// here then answer with an empty sub-path or false.
const FolderRow* folderRow(short id)
{
    if (!QOZ_CHECK(validFolder(id))) return nullptr;
    return &kFolders[id - kFirstFolderId];
}

bool isLocalised(short id)
{
    const FolderRow* row = folderRow(id);
    return row && row->localised;
}

bool fileExists(const std::string& path)
{
    return !path.empty() && SYS_FileExists(path.c_str(), nullptr) != 0;
}

// Only the user's own folders are ever made: the all-users folder and the
// installation are read as they are.
void makeUserFolders(const std::vector<std::string>& paths)
{
    const std::string user = _GetUserDirectory();
    // An empty user folder is a prefix of any path, so without this return the comparison below
    // would accept each folder, the installation's included, and have it created.
    if (user.empty()) return;
    std::vector<std::string> own;
    // The prefix test works because programRoots builds its paths from the same _GetUserDirectory
    // text. That text ends in a slash, so a neighbouring folder whose name merely starts alike
    // does not match.
    for (const auto& path : paths)
        if (path.compare(0, user.size(), user) == 0) own.push_back(path);
    CheckPathsExist(own);
}

// The user, all-users and shared roots that are known, in priority order,
// with the location bit of each.
std::vector<std::pair<std::string, int>> programRoots()
{
    std::vector<std::pair<std::string, int>> roots;
    const std::pair<std::string, int> all[] = {{_GetUserDirectory(), kUserLocation},
                                               {_GetAllUsersDirectory(), kAllUsersLocation},
                                               {_GetNetworkDirectory(), kSharedLocation}};
    // Unknown roots are left out because joining a sub-path to an empty root would give a relative
    // path such as "Layouts/", which would then be looked up in the current folder.
    for (const auto& root : all)
        if (!root.first.empty()) roots.push_back(root);
    return roots;
}

// Adds the entries of the installed file that the user's copy lacks.
// Only settings files are merged entry by entry: a user's copy of a file of
// another form (the colour list, the line patterns) is the user's as it is.
bool isSettingsFile(const std::string& name)
{
    constexpr std::string_view kSuffix = ".ini";
    // The name must be longer than the suffix, so a bare ".ini" does not count, and case is
    // ignored. strcasecmp needs terminated text, which holds here because the view covers a whole
    // string literal.
    return name.size() > kSuffix.size() &&
           ::strcasecmp(name.c_str() + name.size() - kSuffix.size(), kSuffix.data()) == 0;
}

// Files whose sections are entries of the user's own (the render presets):
// an entry the user deleted or renamed stays so, and only the entries of
// the sections the user has gain the keys a newer installation brings.
bool isListOfEntries(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name == "RenderPresets.ini";
}

void mergeDefaults(const std::string& userFile, const std::string& installedFile)
{
    // The two paths are equal when the candidate list held just the installation's folder; there
    // is then nothing to merge. Without an installed file there are no defaults to bring in, and
    // the user's file is left untouched.
    if (userFile == installedFile || !isSettingsFile(userFile) || !fileExists(installedFile)) return;
    IniFile user(userFile, true);
    const IniFile installed(installedFile, false);
    user.MergeWith(installed, !isListOfEntries(userFile));
}

}  // namespace

std::string _CompanyProductFolderTitleV8()
{
    return "kestro/";
}

std::string _QueryFolderSubPath(short id)
{
    const FolderRow* row = folderRow(id);
    return row ? row->subPath : "";
}

std::string _QueryFolderPath(short id, const std::string& base)
{
    return base + _QueryFolderSubPath(id);
}

// Id -2 is answered by the marker folder, while -1 has an empty sub-path and so gives the
// installation folder itself. For id 5 the "exe/" is added here and not in the table, so
// _QueryFolderSubPath(5) stays empty. Id 11 gives the installation folder plus
// "PhotoRender/Materials/".
std::string _QueryAppFolderPath(short id)
{
    if (!QOZ_CHECK(validFolder(id))) return std::string();
    if (id == -2) return SYS_QueryMarkerFolder(nullptr);
    std::string path = SYS_QueryInstallFolder(nullptr, 0);
    if (id == 5) path += "exe/";
    return path + _QueryFolderSubPath(id);
}

bool _IsMultiFolder(short id)
{
    const FolderRow* row = folderRow(id);
    return row && row->multi;
}

bool _FolderExist(const std::string& path)
{
    return SYS_FolderExists(path.c_str());
}

std::string _GetUserDirectory()
{
    const std::string platform = SYS_GetCurrentUserDirectory();
    if (platform.empty()) return std::string();
    const std::string folder = platform + _CompanyProductFolderTitleV8();
    // Asking for the user's folder also creates it, on each call, and the outcome is not reported.
    // The all-users and shared counterparts below only build a name. An empty result means the
    // platform gave no user folder.
    SYS_CreateFolder(folder.c_str(), 0);
    return folder;
}

std::string _GetAllUsersDirectory()
{
    const std::string platform = SYS_GetAllUsersDirectory();
    return platform.empty() ? std::string() : platform + _CompanyProductFolderTitleV8();
}

std::string _GetNetworkDirectory()
{
    std::string folder = state().sharedFolder;
    // A folder set through FILE_SetNetworkDirectory goes before the platform's. It may be given
    // with or without a closing slash: "/srv/cad" and "/srv/cad/" both lead to "/srv/cad/kestro/".
    if (folder.empty()) folder = SYS_GetNetworkDirectory();
    if (folder.empty()) return std::string();
    if (folder.back() != '/') folder += '/';
    return folder + _CompanyProductFolderTitleV8();
}

void FILE_SetNetworkDirectory(const std::string& folder)
{
    FolderState& folders = state();
    if (folders.sharedFolder == folder) return;
    folders.sharedFolder = folder;
    // Paths and listings resolved over the old shared location are stale.
    for (auto& row : folders.iniPaths) row.fill(std::string());
    folders.listings.clear();
}

// Builds the name without creating the folder. FILE_BuildTempFile and FILE_BuildSkinCasheFile
// create what they need through CheckPathExist.
std::string _GetTempDirectory()
{
    const std::string user = _GetUserDirectory();
    return user.empty() ? std::string() : user + "temp/";
}

void CheckPathsExist(const std::vector<std::string>& paths)
{
    // The path is taken by value because the loop cuts it down level by level. A level that cannot
    // be created ends the work on that path, since nothing deeper could be made, and the next path
    // is tried. Failures are not reported to the caller.
    for (std::string path : paths) {
        if (path.empty() || _FolderExist(path)) continue;
        if (path.back() == '/') path.pop_back();
        // Collect the missing levels from the deepest upwards.
        std::vector<std::string> missing;
        // For "/home/u/a/b/" with "/home/u" present, this collects "/home/u/a/b/" and then
        // "/home/u/a/"; the loop below runs backwards and so creates the parent first. The walk
        // ends at an existing folder, at an empty path, or at a relative name with no slash left.
        while (!path.empty() && !_FolderExist(path)) {
            missing.push_back(path + "/");
            const auto slash = path.rfind('/');
            if (slash == std::string::npos) break;
            path.erase(slash);
        }
        for (auto level = missing.rbegin(); level != missing.rend(); ++level)
            if (!SYS_CreateFolder(level->c_str(), 0)) break;
    }
}

void CheckPathExist(const std::string& path)
{
    CheckPathsExist({path});
}

// Collects the candidate folders, with the installation last, picks the wanted path and looks
// further only when no file is there. The result is a path even if the file was found nowhere or
// the copy failed, so callers must be ready for a missing file; it is empty only for an invalid
// id.
std::string _FILE_BuildAppFile(short id, std::string name, bool userCustom, bool mergeDefaultsToo)
{
    if (!QOZ_CHECK(validFolder(id))) return std::string();
    if (!name.empty() && name.front() == '/') name.erase(0, 1);

    const std::string install = _QueryAppFolderPath(id);
    const std::string language = ISTR_GetCurrentLanguageName();
    const std::string languagePath = language.empty() ? install : install + language + "/";
    // The installation decides about the language: only if it holds a translated copy of this very
    // file do all candidates get the language folder. Otherwise the plain folders are used
    // everywhere, so a missing translation falls back to the common file.
    const bool localised = !language.empty() && isLocalised(id) && fileExists(languagePath + name);
    const std::string languageFolder = localised ? language + "/" : std::string();

    std::vector<std::string> candidates;
    if (_IsMultiFolder(id))
        for (const auto& root : programRoots()) candidates.push_back(_QueryFolderPath(id, root.first) + languageFolder);
    candidates.push_back(localised ? languagePath : install);
    makeUserFolders(candidates);

    // The front is the highest-priority root and the back is the installation; for a folder that
    // is not multi both are the same entry. A file that is not user-custom therefore comes from
    // the installation if it exists there, and the other roots are searched only when it does not.
    std::string result = (userCustom ? candidates.front() : candidates.back()) + name;
    bool copied = false;
    if (!fileExists(result)) {
        // The first candidate that holds the file wins. For "drPrefs.ini" missing from the user's
        // "Environ/", the all-users folder is tried, then the shared one, then the installation,
        // and the file found is copied into the user's folder.
        for (const auto& candidate : candidates) {
            const std::string found = candidate + name;
            if (!fileExists(found)) continue;
            if (userCustom) copied = SYS_FileCopy(found, result, true);
            else result = found;
            break;
        }
    }
    // A fresh copy holds every entry already; merging it would only rewrite it.
    if (userCustom && mergeDefaultsToo && !copied && fileExists(result))
        mergeDefaults(result, candidates.back() + name);
    return result;
}

std::string FILE_BuildAppFile(short id, const std::string& name)
{
    return _FILE_BuildAppFile(id, name, false, false);
}

std::string FILE_BuildIniFile(short id, short fileId)
{
    if (!QOZ_CHECK(validFolder(id)) || !QOZ_CHECK(validIniFile(fileId))) return std::string();
    // The reference points into the static state, so filling it stores the answer for this pair of
    // folder and file. Copying and merging thus happen on the first request only, until
    // FILE_SetNetworkDirectory or FILE_ResetFolderState empties the entry.
    std::string& cached = state().iniPaths[static_cast<size_t>(id - kFirstFolderId)][static_cast<size_t>(fileId)];
    if (cached.empty())
        cached = _FILE_BuildAppFile(id, FILE_GetIniFileName(fileId), _FILE_IsUserCustomIniFile(fileId), true);
    return cached;
}

std::string FILE_GetIniFileName(short fileId)
{
    if (!QOZ_CHECK(validIniFile(fileId))) return std::string();
    return kIniFiles[fileId].name;
}

bool _FILE_IsUserCustomIniFile(short fileId)
{
    // An id out of range is simply not user-custom here; unlike FILE_GetIniFileName, this does not
    // go through QOZ_CHECK.
    return fileId >= 0 && fileId <= kLastIniFileId && kIniFiles[fileId].user;
}

bool _FILE_IsUserCustomIniFile(const std::string& name)
{
    return std::any_of(std::begin(kIniFiles), std::end(kIniFiles),
                       [&](const IniRow& row) { return row.user && name == row.name; });
}

std::string FILE_BuildTempFile(const std::string& name)
{
    const std::string folder = _GetTempDirectory();
    if (!folder.empty()) CheckPathExist(folder);
    return folder + name;
}

std::string FILE_BuildUserTempFile(const std::string& name)
{
    return std::string(SYS_GetTempDirectory()) + name;
}

std::string FILE_ExchangeBufferFolder()
{
    return std::string(SYS_GetCurrentUserDirectory()) + "Tovrel-Sarnix/";
}

std::string FILE_ExchangeBufferPath() { return FILE_ExchangeBufferFolder() + "bufferio.qk6"; }

bool FILE_ExchangeBufferExists()
{
    struct stat info {};
    // lstat describes a link itself and not its target, so a link in this place counts as no
    // buffer, as does a folder or a file owned by another user.
    return ::lstat(FILE_ExchangeBufferPath().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
}

std::string FILE_BuildInstallAppInitFile()
{
    return _GetAllUsersDirectory() + "installinit.ini";
}

std::string FILE_QueryDemosFolder()
{
    // Resolved once and kept until FILE_ResetFolderState. A change of the shared folder leaves it
    // alone, because it depends on the installation only.
    std::string& demos = state().demosFolder;
    if (demos.empty()) demos = _QueryAppFolderPath(20);
    return demos;
}

void FILE_GetMajorFolders(std::vector<std::string>& folders)
{
    // The caller's list is replaced, not extended. The entries are sub-paths, "Environ/" and
    // "Strings/", without a root.
    folders.clear();
    folders.push_back(_QueryFolderSubPath(2));
    folders.push_back(_QueryFolderSubPath(9));
}

std::shared_ptr<_qozIFolder> FILE_CreateQOZFolder(short id, const std::string& subPath, const std::string& filter,
                                                  short, int locations)
{
    if (!QOZ_CHECK(validFolder(id))) return nullptr;
    FolderState& folders = state();
    const auto key = std::make_tuple(id, subPath, filter);
    // With the cache on, callers asking for the same key share one listing object, so a change
    // made through one of them is seen by the others. With the cache off, a stored entry is
    // dropped here and a new listing is built.
    if (const auto found = folders.listings.find(key); found != folders.listings.end()) {
        if (folders.cacheOn && found->second) return found->second;
        folders.listings.erase(found);
    }

    const std::string language = ISTR_GetCurrentLanguageName();
    const bool withLanguage = !language.empty() && isLocalised(id);
    std::vector<std::string> directories;
    if (_IsMultiFolder(id))
        for (const auto& root : programRoots()) {
            // The location bits choose among the user, all-users and shared roots, and only for a
            // multi folder. Any other folder is listed from the installation alone, and only if
            // its bit is set.
            if (!(locations & root.second)) continue;
            const std::string base = _QueryFolderPath(id, root.first);
            if (withLanguage) directories.push_back(base + language + "/" + subPath);
            directories.push_back(base + subPath);
        }
    if (locations & kInstallLocation) {
        const std::string base = _QueryAppFolderPath(id) + subPath;
        if (withLanguage) directories.push_back(base + language + "/");
        directories.push_back(base);
    }
    makeUserFolders(directories);

    auto listing = std::make_shared<_qozMultiFolder>(directories, filter);
    // Sorting is done only for a listing that goes into the cache; with the cache off it is
    // returned as it was built.
    if (folders.cacheOn) {
        listing->Sort(1);
        folders.listings[key] = listing;
    }
    return listing;
}

// Returns the former setting so that a caller can put it back afterwards. Switching off does not
// empty the cache: a stored listing goes when it is next asked for.
bool FILE_CacheFolders(bool on)
{
    const bool previous = state().cacheOn;
    state().cacheOn = on;
    return previous;
}

// Gives 0 on success and 1 at the first failed copy; files copied before that stay in place. The
// count is added to and never reset, so the caller must set its starting value.
short FILE_CopyFolder(qozFolder& from, qozFolder& to, bool overwrite, long& count)
{
    for (long i = 0; i < from.Qty(); ++i) {
        std::string name, source, target;
        from.GetName(i, name);
        // Without overwrite, a name the target folder already has is passed over and not counted.
        if (!overwrite && to.GetFullName(name, target)) continue;
        from.GetFullName(i, source);
        to.BuildFullName(name, target);
        if (!SYS_FileCopy(source, target, true)) {
            const std::string text = std::string(ISTR_Text(kCopyFailedText)) + "\r" + ISTR_Text(kCopyFailedDetail);
            if (BASE_Upcalls().messageBox) BASE_Upcalls().messageBox(text.c_str(), "Error", 1);
            return 1;
        }
        ++count;
    }
    return 0;
}

bool SYS_HasAccessToCurUser(std::string& message)
{
    const std::string folder = _GetUserDirectory();
    if (!folder.empty()) SYS_PreparePermissions(folder.c_str());
    const std::string probe = folder + kProbeFile;
    // Access is tested by really creating a file, which is removed again at once. An empty folder
    // must not reach open, since the probe would then land in the current folder.
    const int file = folder.empty() ? -1 : ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file >= 0) {
        ::close(file);
        ::unlink(probe.c_str());
        return true;
    }
    message = "Invalid permissions: \n" + folder;
    return false;
}

bool SYS_HasAccessToAllUsers()
{
    const std::string folder = _GetAllUsersDirectory();
    // Creating entries in a folder takes both write and search permission. Nothing is created for
    // this test, and a folder that does not exist yet counts as no access.
    return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

short FILE_CanWriteFile(const char* path)
{
    if (path == nullptr || *path == '\0') return 0;
    struct stat info {};
    if (::stat(path, &info) != 0) {
        // A new file: its folder must take it.
        std::string folder = path;
        const size_t slash = folder.find_last_of('/');
        // Examples: "a.ke" is checked against ".", "/a.ke" against "/", and "/d/a.ke" against
        // "/d". The root needs its own case because cutting at position 0 would leave an empty
        // name.
        folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
        return errno == ENOENT && ::access(folder.c_str(), W_OK | X_OK) == 0 ? 1 : 0;
    }
    // A file without any write permission is one the user made read-only,
    // whoever runs the program (the superuser's access() would say yes).
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return 0;
    return ::access(path, W_OK) == 0 ? 1 : 0;
}

// ---- Skins

namespace {

// Sub-folders of the skin resource kinds 0 to 6.
constexpr const char* kSkinKindFolders[] = {"", "Normal", "Hilite", "Other", "DE", "bmp", "cursors"};

// A name from the preferences used as one folder of a path: never a way out
// of the skins folder.
std::string folderName(std::string name)
{
    // Slashes go first, so that only a whole name of "." or ".." is left to refuse: "../x" becomes
    // ".._x", an ordinary folder name. An empty name becomes "_", which keeps the number of path
    // levels the same.
    std::replace(name.begin(), name.end(), '/', '_');
    if (name.empty() || name == "." || name == "..") return "_";
    return name;
}

std::string skinFile(const std::string& relative) { return FILE_BuildAppFile(27, relative); }

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string skinsCacheFolder() { return _GetTempDirectory() + "Cache/Skins/"; }

}  // namespace

// Tries the skin, then the icon set, then the icon set's "DE" folder. For kind 2 and "x.png" with
// skin S and icons I, that is "S/Hilite/x.png", "I/Hilite/x.png" and "I/DE/x.png". The last path
// is returned without a check, so the file may still be missing.
std::string FILE_BuildResSkinsFile(const std::string& name, short kind)
{
    if (!QOZ_CHECK(kind >= 0 && kind < static_cast<short>(std::size(kSkinKindFolders)))) return std::string();
    const std::string sub = kSkinKindFolders[kind];
    const std::string skin = folderName(PREFS_SkinName());
    const std::string icons = folderName(PREFS_SkinIconsName());
    const std::string inFolder = sub.empty() ? name : sub + "/" + name;
    // Kinds 5 and 6, "bmp" and "cursors", lie directly in the skins folder and are shared by the
    // skins, so their first path has no skin name.
    std::string path = skinFile(kind >= 5 ? inFolder : skin + "/" + inFolder);
    if (!exists(path)) path = skinFile(icons + "/" + inFolder);
    if (!exists(path)) path = skinFile(icons + "/DE/" + name);
    return path;
}

std::string FILE_BuildSkinCasheFile(const std::string& name, const std::string& key)
{
    // Whatever changes the picture is part of the folder name, so switching the skin, the icons,
    // the key or the press effect leads to another folder and never to a stale picture. Skin S,
    // icons I, key "k" and the effect on give "Cache/Skins/S-I/k-a/" in the temp folder.
    const std::string folder = skinsCacheFolder() + folderName(PREFS_SkinName()) + "-" +
                               folderName(PREFS_SkinIconsName()) + "/" + folderName(key) + "-" +
                               (PREFS_SkinPressEffect() ? "a" : "b") + "/";
    CheckPathExist(folder);
    return folder + name;
}

std::string FILE_BuildSkinCasheFile(int number, int keyNumber)
{
    return FILE_BuildSkinCasheFile(std::to_string(number), std::to_string(keyNumber));
}

void FILE_RemoveSkinsCasheFiles()
{
    // The cache holds a folder per skin and key: all of it goes, not only
    // an empty top folder. Links inside are removed, never followed.
    if (_GetTempDirectory().empty()) return;
    // With an error code passed in, remove_all does not throw. A cache folder that does not exist
    // is no error, and any other failure is ignored.
    std::error_code error;
    std::filesystem::remove_all(skinsCacheFolder(), error);
}

// ---- Document icons

namespace {

// The icon of a file's kind, by its extension; files of other kinds get the
// plain one. The pictures are ours, in the installation's resources/icons/.
struct IconRow {
    // Must be in lower case and include the dot, because FILE_GetFileIconFile lowers the file's
    // extension before it compares.
    const char* extension;
    const char* icon;
};
constexpr IconRow kIcons[] = {
    {".ke", "Document.png"}, {".dr", "Document.png"}, {".mi", "Document.png"}, {".ne", "Document.png"},
    {".kx", "Document.png"}, {".igs", "Exchange.png"}, {".iges", "Exchange.png"}, {".stp", "Exchange.png"},
    {".step", "Exchange.png"}, {".dxf", "Exchange.png"}, {".dwg", "Exchange.png"}, {".stl", "Exchange.png"},
    {".sat", "Exchange.png"}, {".3dm", "Exchange.png"}, {".jou", "Journal.png"},
};
constexpr const char* kPlainIcon = "File.png";

}  // namespace

short FILE_SetFileIcon(const FileNameSpec&)
{
    // Icons of their own beside documents are not wanted on this desktop:
    // the file manager shows the icon of the file's kind.
    return 1;
}

std::string FILE_GetFileIconFile(const FileNameSpec& spec)
{
    std::string extension;
    const size_t dot = spec.name.find_last_of('.');
    // Only the last dot counts: "part.v2.STP" gives ".stp" and so "Exchange.png". A name without a
    // dot leaves the extension empty, which matches no row and keeps the plain icon.
    if (dot != std::string::npos) extension = spec.name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const char* icon = kPlainIcon;
    for (const IconRow& row : kIcons)
        if (extension == row.extension) icon = row.icon;
    return _QueryAppFolderPath(-1) + "resources/icons/" + icon;
}

short FILE_GetFileIconPict(const FileNameSpec& spec, PictClass* picture)
{
    const std::string path = FILE_GetFileIconFile(spec);
    // Without a picture to fill, an icon file on disk or a loader installed in the upcalls, the
    // answer is 0 and the picture is not touched.
    if (picture == nullptr || !exists(path) || BASE_Upcalls().loadPicture == nullptr) return 0;
    return BASE_Upcalls().loadPicture(path.c_str(), kIconSize, kIconSize, picture) ? 1 : 0;
}

void FILE_ResetFolderState()
{
    // Brings every field of FolderState back to its starting value; a field added there has to be
    // reset here as well.
    FolderState& folders = state();
    folders.sharedFolder.clear();
    for (auto& row : folders.iniPaths) row.fill(std::string());
    folders.demosFolder.clear();
    folders.cacheOn = false;
    folders.listings.clear();
}
