// A file's name and folder.
#include "base/file_name_spec.h"

#include "base/file_system.h"

FileNameSpec::FileNameSpec(const std::string& fullPath)
{
    const auto slash = fullPath.rfind('/');
    path = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    name = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    SyncLocation();
}

bool FileNameSpec::SyncLocation()
{
    short vol = 0;
    long dir = 0;
    if (SYS_LocationFromFullPath(path.c_str(), &vol, &dir) != 1) return false;
    volume = vol;
    directory = dir;
    return true;
}
