// Files of the program's own in the user's private temporary folder: work
// files handed to a reader, a helper program or a later step, and logs made
// anew for each run. Neither ever writes through a name that was already
// there, a link planted in the folder included. The dates such files record
// come from the wall clock beside them (base/wall_clock.h).
#pragma once

#include <string>

// A file made exclusively under a unique name (`stem`, six random
// characters, then `extension`) in the private temporary folder, readable
// and writable by the user alone. It is closed and removed when the object
// goes, on every path, unless it was kept.
class PrivateTempFile {
public:
    explicit PrivateTempFile(const std::string& stem, const std::string& extension = std::string());
    ~PrivateTempFile();
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;

    // Whether the file was made (the folder may be missing or full).
    bool made() const { return !m_path.empty(); }
    // Its path; empty when it was not made.
    const std::string& path() const { return m_path; }
    // The open descriptor; -1 once closed.
    int fd() const { return m_fd; }
    // Writes all of `bytes` and closes the file; false when either fails.
    bool writeAndClose(const std::string& bytes);
    // Closes the descriptor; the file itself stays until the object goes.
    bool close();
    // Leaves the file in place when the object goes (closing it); its path.
    std::string keep();

    // Makes the file at `path` anew: whatever is at the name (a link
    // included) is removed first, then the file is created exclusively,
    // readable and writable by the user alone. Its open descriptor, or -1.
    static int openFresh(const std::string& path);

private:
    std::string m_path;
    int m_fd = -1;
    bool m_kept = false;
};
