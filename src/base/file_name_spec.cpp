// A file's name and folder.
#include "base/file_name_spec.h"

#include <sys/stat.h>

#include "base/edition.h"
#include "base/file_system.h"
#include "base/international_strings.h"

namespace {

constexpr unsigned kUntitledText = 605;

}  // namespace

void FileNameSpecInit(FileNameSpec& spec)
{
    spec.name.clear();
    spec.path.clear();
    spec.volume = kUnresolvedLocation;
    spec.directory = kUnresolvedLocation;
    spec.reserved = 0;
    spec.stream = nullptr;
    spec.openedReadOnly = 0;
    spec.neverSaved = 1;
}

FileNameSpec::FileNameSpec(const std::string& fullPath) { SetFullName(fullPath); }

FileNameSpec::FileNameSpec(const std::string& folder, const std::string& fileName)
{
    if (fileName.empty() || fileName.find('/') != std::string::npos) return;
    path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    name = fileName;
    SyncLocation();
}

FileNameSpec::FileNameSpec(const FileNameSpec& other) { *this = other; }

FileNameSpec& FileNameSpec::operator=(const FileNameSpec& other)
{
    if (this == &other) return *this;
    name = other.name;
    path = other.path;
    thirdText = other.thirdText;
    volume = other.volume;
    directory = other.directory;
    reserved = other.reserved;
    stream = nullptr;
    openedReadOnly = other.openedReadOnly;
    neverSaved = other.neverSaved;
    return *this;
}

bool FileNameSpec::SetFullName(const std::string& fullPath)
{
    FileNameSpecInit(*this);
    if (fullPath.empty()) return false;
    const auto slash = fullPath.rfind('/');
    path = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    name = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    return SyncLocation();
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

std::string FileNameSpec::Name() const
{
    if (!name.empty()) return name;
    return ISTR_Text(kUntitledText) + BASE_DocumentExtension();
}

bool FileNameSpec::Exists(short* readOnly) const { return FILE_Exists(*this, readOnly); }

bool FileNameSpec::SetReadOnly(bool on) const { return FILE_SetReadOnly(*this, on); }

std::string FILE_FullNameFromSpec(const FileNameSpec& spec) { return spec.FullName(); }

std::string FILE_AppendPath(const FileNameSpec& spec, const std::string& relative) { return spec.path + relative; }

std::string FILE_GetParentDirectory(const std::string& path)
{
    if (path.empty()) return std::string();
    // The last separator that does not end the text.
    const auto at = path.size() < 2 ? std::string::npos : path.rfind('/', path.size() - 2);
    if (at == std::string::npos) return path.substr(0, 1);
    return path.substr(0, at + 1);
}

bool FILE_Exists(const FileNameSpec& spec, short* readOnly)
{
    if (spec.name.empty()) return false;
    short flag = 0;
    if (SYS_FileExists(spec.FullName().c_str(), &flag) != 1) return false;
    if (readOnly != nullptr) *readOnly = flag;
    return true;
}

bool FILE_SetReadOnly(const FileNameSpec& spec, bool on)
{
    if (spec.name.empty()) return false;
    struct stat info;
    const std::string full = spec.FullName();
    if (stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // Only the owner's write bit: a shared file keeps its group's access.
    mode_t mode = info.st_mode & 07777;
    mode = on ? (mode & ~static_cast<mode_t>(S_IWUSR)) : (mode | S_IWUSR);
    return chmod(full.c_str(), mode) == 0;
}
