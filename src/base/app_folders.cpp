// The program's folders.
#include "base/app_folders.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// Creates each missing folder of the path, private to the user.
void makeFolders(const std::string& path)
{
    for (std::string::size_type pos = 1; pos != std::string::npos && pos < path.size();) {
        pos = path.find('/', pos);
        const std::string part = path.substr(0, pos);
        ::mkdir(part.c_str(), 0700);
        if (pos != std::string::npos) ++pos;
    }
}

}  // namespace

std::string _GetUserDirectory()
{
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        return std::string();
    }
    if (base.back() != '/') base += '/';
    return base + "kestro/";
}

std::string _GetTempDirectory()
{
    const std::string user = _GetUserDirectory();
    return user.empty() ? std::string() : user + "temp/";
}

std::string FILE_BuildTempFile(const std::string& name)
{
    const std::string folder = _GetTempDirectory();
    if (!folder.empty()) makeFolders(folder);
    return folder + name;
}
