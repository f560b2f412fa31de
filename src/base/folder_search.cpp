// Folder listings in catalogue order.
#include "base/folder_search.h"

#include "base/qoz_list.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Element size of the working list of subfolder names.
constexpr long kSubfolderNameSize = 512;

struct Item {
    std::string name;
    bool isFolder;
    std::string key; // the name upper-cased, made once for the sort
};

std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The file system's catalogue order: by name ignoring case; names that
// differ only in case keep a fixed order between them.
bool catalogueLess(const Item& a, const Item& b)
{
    return a.key != b.key ? a.key < b.key : a.name < b.name;
}

// The items of a folder in catalogue order; false when it cannot be read.
// Links count as what they are, never as the folder they point to.
bool readFolder(const std::string& folder, std::vector<Item>& items)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info;
            isFolder = ::lstat((folder + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        items.push_back({name, isFolder, upper(name)});
    }
    ::closedir(dir);
    std::sort(items.begin(), items.end(), catalogueLess);
    return true;
}

// Appends a name when it fits the list's elements.
void addName(qozList& names, const std::string& name)
{
    long elementSize = 0;
    names.GetBasePtr(&elementSize);
    if (names.IsPointerMode() || static_cast<long>(name.size()) >= elementSize) return;
    std::string element(static_cast<size_t>(elementSize), '\0');
    name.copy(element.data(), name.size());
    names.Add(element.data());
}

std::string searchText(const std::string& folder, const std::string& pattern)
{
    if (folder.find("Airfoil") != std::string::npos || folder.find("airfoil") != std::string::npos)
        return ".afl";
    if (pattern.empty()) return ".";
    for (const char* edition : {".kx", ".mi", ".ke", ".ne", ".ini"})
        if (pattern.find(edition) != std::string::npos) return edition;
    return pattern;
}

}  // namespace

short SYS_FileBuildList(const char* folder, const char* pattern, qozList& names, bool recurse)
{
    return _SYS_FileBuildList(folder, pattern, names, recurse, std::string());
}

short _SYS_FileBuildList(const char* folder, const char* pattern, qozList& names, bool recurse,
                         const std::string& prefix)
{
    const std::string path = folder ? folder : "";
    const std::string given = pattern ? pattern : "";
    if (recurse) {
        qozList subfolders(kSubfolderNameSize, 20);
        SYS_DirectoryBuildList(path.c_str(), subfolders);
        for (long i = 0; i < subfolders.Count(); ++i) {
            const std::string sub = static_cast<const char*>(subfolders.Data(i));
            _SYS_FileBuildList((path + sub + "/").c_str(), given.c_str(), names, true, prefix + sub + "/");
        }
    }
    std::vector<Item> items;
    if (path.empty() || !readFolder(path, items)) return 0;
    const std::string wanted = upper(searchText(path, given));
    for (const Item& item : items)
        if (item.key.find(wanted) != std::string::npos) addName(names, prefix + item.name);
    return 1;
}

short SYS_DirectoryBuildList(const char* folder, qozList& names)
{
    std::vector<Item> items;
    if (!folder || !*folder || !readFolder(folder, items)) return 0;
    for (const Item& item : items)
        if (item.isFolder) addName(names, item.name);
    return 0;
}

bool SYS_FolderItems(const char* folder, std::vector<FolderItem>& items)
{
    items.clear();
    std::vector<Item> found;
    const std::string path = folder ? folder : "";
    if (path.empty() || !readFolder(path, found)) return false;
    for (const Item& item : found) {
        bool isFolder = item.isFolder;
        struct stat info;
        if (!isFolder && ::stat((path + item.name).c_str(), &info) == 0) isFolder = S_ISDIR(info.st_mode);
        items.push_back({item.name, isFolder});
    }
    return true;
}
