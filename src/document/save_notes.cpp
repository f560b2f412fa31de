// The notes of the saves in progress, and the removal at start-up of the
// temporary files that killed saves of earlier runs left behind.
#include "document/save_notes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/app_folders.h"
#include "document/save.h"

namespace save_notes {
namespace {

constexpr size_t kLetters = 6;
constexpr const char* kNotePrefix = "note-";
// A note holds a path and two numbers; anything longer is not one of ours.
constexpr size_t kNoteLimit = 8192;

// The folder of the notes, ending in "/" (made when missing); empty without
// a user folder.
std::string notesFolder()
{
    const std::string user = _GetUserDirectory();
    if (user.empty()) return std::string();
    const std::string folder = user + "saving/";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    return folder;
}

std::string absolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/') return path;
    char here[4096];
    if (::getcwd(here, sizeof here) == nullptr) return std::string();
    std::string out = here;
    if (out.back() != '/') out += '/';
    return out + (path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

bool writeAll(int fd, const std::string& text, off_t at)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, at + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Six letters or digits, fresh for every call.
std::string randomLetters()
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned long counter = 0;
    unsigned char bytes[kLetters] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
        unsigned long mix = (unsigned long)::getpid() * 2654435761ul ^ (unsigned long)::time(nullptr) ^ ++counter * 40503ul;
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005ul + 1442695040888963407ul;
        }
    }
    std::string out(kLetters, 'A');
    for (size_t i = 0; i < kLetters; ++i) out[i] = kAlphabet[bytes[i] % (sizeof kAlphabet - 1)];
    return out;
}

// The note's temporary path and, when the file was made, its device and
// inode; false when the text is not a note of ours.
bool parseNote(const std::string& text, std::string* temp, bool* made, dev_t* dev, ino_t* ino)
{
    const size_t end = text.find('\n');
    if (end == std::string::npos || end == 0) return false;
    *temp = text.substr(0, end);
    if ((*temp)[0] != '/' || temp->find('\0') != std::string::npos) return false;
    *made = false;
    unsigned long long d = 0, i = 0;
    char tail = 0;
    const std::string rest = text.substr(end + 1);
    if (!rest.empty()) {
        if (std::sscanf(rest.c_str(), "%llu %llu%c", &d, &i, &tail) != 3 || tail != '\n') return false;
        *made = true;
        *dev = static_cast<dev_t>(d);
        *ino = static_cast<ino_t>(i);
    }
    return true;
}

// Removes the noted temporary file when it is the one the dead writer made:
// a regular file of this user, named as a temporary, unlocked, and the
// noted inode (a file not yet known made is taken only while it is empty,
// as it is between its creation and the noting of its inode).
bool removeNotedTemporary(const std::string& temp, bool made, dev_t dev, ino_t ino)
{
    const size_t slash = temp.rfind('/');
    const std::string base = temp.substr(slash + 1);
    if (!isTemporaryName(base, kSavingMark, std::string()) && !isTemporaryName(base, kExportMark, std::string()))
        return false;
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    struct stat named {};
    bool removed = false;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        (made ? opened.st_dev == dev && opened.st_ino == ino : opened.st_size == 0) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(temp.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
        named.st_dev == opened.st_dev)
        removed = ::unlink(temp.c_str()) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

bool isTemporaryName(const std::string& entry, const char* mark, const std::string& name)
{
    const size_t length = std::strlen(mark);
    if (entry.size() < 1 + length + kLetters || entry[0] != '.') return false;
    const size_t tail = entry.size() - kLetters;
    if (entry.compare(tail - length, length, mark) != 0) return false;
    for (size_t i = tail; i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    const std::string target = entry.substr(1, tail - length - 1);
    if (name.empty()) return !target.empty();
    return target == name.substr(0, 200);
}

SaveNote::SaveNote()
{
    const std::string folder = notesFolder();
    if (folder.empty()) return;
    std::string path = folder + kNotePrefix + "XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return;
    // The lock tells the next start that this save is still running.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::unlink(path.c_str());
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_path = path;
}

SaveNote::~SaveNote()
{
    if (m_fd < 0) return;
    ::unlink(m_path.c_str());
    ::close(m_fd);
}

void SaveNote::name(const std::string& temp)
{
    if (m_fd < 0) return;
    m_temp = absolutePath(temp);
    if (m_temp.empty() || ::ftruncate(m_fd, 0) != 0 || !writeAll(m_fd, m_temp + "\n", 0)) m_temp.clear();
}

void SaveNote::made(int fd)
{
    if (m_fd < 0 || m_temp.empty()) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return;
    const std::string numbers =
        std::to_string((unsigned long long)st.st_dev) + " " + std::to_string((unsigned long long)st.st_ino) + "\n";
    writeAll(m_fd, numbers, off_t(m_temp.size() + 1));
}

int makeNotedTemporary(const std::string& prefix, SaveNote& note, std::string* path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = prefix + randomLetters();
        note.name(candidate);
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            note.made(fd);
            *path = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace save_notes

int FILE_RemoveSavesOfEndedRuns()
{
    using namespace save_notes;
    const std::string folder = notesFolder();
    if (folder.empty()) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind(kNotePrefix, 0) != 0 || name.size() != std::strlen(kNotePrefix) + kLetters) continue;
        const std::string path = folder + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A note still locked belongs to a save running now, in this run or
        // another.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        std::string text;
        if (st.st_size > 0 && size_t(st.st_size) <= kNoteLimit) {
            text.resize(size_t(st.st_size));
            if (::pread(fd, text.data(), text.size(), 0) != ssize_t(text.size())) text.clear();
        }
        std::string temp;
        bool made = false;
        dev_t dev = 0;
        ino_t ino = 0;
        if (parseNote(text, &temp, &made, &dev, &ino) && removeNotedTemporary(temp, made, dev, ino)) ++removed;
        // The note has served: its save ended one way or another.
        ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}
