// Files of the program's own in the private temporary folder.
#include "base/private_files.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "base/file_system.h"

// Each early return leaves the path empty and the descriptor at -1, the state in which made() is
// false and the destructor removes nothing.
PrivateTempFile::PrivateTempFile(const std::string& stem, const std::string& extension)
{
    const char* folder = SYS_GetTempDirectory();
    if (folder == nullptr || *folder == 0) return;
    std::string name = folder;
    if (name.back() != '/') name += '/';
    // The stem and extension come from our own callers; a folder in either
    // would put the file outside the private folder.
    if (stem.find('/') != std::string::npos || extension.find('/') != std::string::npos) return;
    name += stem + "XXXXXX" + extension;
    // The call needs the six X characters right before the suffix and replaces them in place, so
    // it is told the suffix length: stem "log" and extension ".txt" give "logXXXXXX.txt" and 4.
    const int fd = ::mkostemps(name.data(), static_cast<int>(extension.size()), O_CLOEXEC);
    if (fd < 0) return;
    m_path = name;
    m_fd = fd;
}

PrivateTempFile::~PrivateTempFile()
{
    close();
    if (!m_kept && !m_path.empty()) ::unlink(m_path.c_str());
}

bool PrivateTempFile::writeAndClose(const std::string& bytes)
{
    if (m_fd < 0) return false;
    bool written = true;
    for (size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        // A signal may interrupt the write before any byte is taken, so it is retried; a short
        // write only moves `done` on.
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<size_t>(n);
    }
    // close() stands first so that the descriptor is released even when a write failed.
    return close() && written;
}

bool PrivateTempFile::close()
{
    if (m_fd < 0) return true;
    const bool closed = ::close(m_fd) == 0;
    // Cleared even when closing failed, so a descriptor number that the system may have reused is
    // never closed twice.
    m_fd = -1;
    return closed;
}

std::string PrivateTempFile::keep()
{
    close();
    m_kept = true;
    return m_path;
}

int PrivateTempFile::openFresh(const std::string& path)
{
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    ::unlink(path.c_str());
    // If the name is still there or comes back after the unlink, O_EXCL makes the open fail
    // instead of reusing it.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}
