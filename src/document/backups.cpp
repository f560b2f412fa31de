// Auto-save backup names and the backup folder.
#include "document/backups.h"

#include <cstdio>
#include <functional>
#include <map>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "document/file_commands.h"

namespace {

constexpr short kBackupFolder = 6;
// Names stay within 31 characters: the base, ".bk", a digit, ".", the
// extension.
constexpr size_t kBackupNameLimit = 26;

// One counter per document name: two documents saved in turn keep their own
// cycles instead of overwriting each other's backups.
std::map<std::string, char>& counters()
{
    static std::map<std::string, char> map;
    return map;
}

}  // namespace

std::string FILE_EditionExtension()
{
    const std::string e = BASE_DocumentExtension();
    return e.empty() ? e : e.substr(1);
}

std::string FILE_BuildBackupFile(const std::string& name)
{
    const std::string user = _GetUserDirectory();
    if (user.empty()) return std::string();
    const std::string folder = user + _QueryFolderSubPath(kBackupFolder);
    if (!SYS_FolderExists(folder.c_str()) && SYS_CreateFolder(folder.c_str(), 0) != 1) return std::string();
    return folder + name;
}

bool file_BkUpFileName(const std::string& name, FileNameSpec* spec)
{
    if (spec == nullptr) return false;
    const std::string folder = FILE_BuildBackupFile("");
    if (folder.empty()) return false;
    const std::string ext = FILE_EditionExtension();
    // The whole name before its extension: "Part.v1.ke" and "Part.v2.ke"
    // must not share backups.
    std::string base = name;
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    const size_t limit = kBackupNameLimit > ext.size() ? kBackupNameLimit - ext.size() : 1;
    if (base.size() > limit) {
        // A cut name ends in a short hash of the whole name, so that long
        // names that differ only at their end keep their own backups.
        char hash[8];
        std::snprintf(hash, sizeof hash, "~%04zx", std::hash<std::string>{}(name) & 0xffff);
        base = base.substr(0, limit - 5) + hash;
    }
    char& counter = counters().try_emplace(name, '0').first->second;
    if (counter >= '0' + FILE_MaxTmpFiles() || counter < '0') counter = '0';
    spec->path = folder;
    spec->name = base + ".bk" + counter + "." + ext;
    spec->neverSaved = 0;
    spec->stream = nullptr;
    ++counter;
    spec->SyncLocation();
    return true;
}

void FILE_ResetBackupCounters() { counters().clear(); }
