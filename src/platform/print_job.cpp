/*
 * Finds a program on PATH, builds the argument vector that prints a PDF, and copies a finished PDF
 * to a chosen place. The functions share no state; the caller looks for the program first and
 * either runs the arguments or falls back to the copy.
 */
#include "platform/print_job.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/file_system.h"
#include "base/msglog.h"

extern char** environ;

std::string PRN_FindProgram(const char* name)
{
    if (!name || !*name)
        return {};
    auto executable = [](const std::string& path) {
        struct stat st {};
        // Folders usually carry the execute permission too, so access alone would accept one; the
        // regular file test rules them out.
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
    };
    if (std::strchr(name, '/'))
        return executable(name) ? std::string(name) : std::string();
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string dirs = path;
    size_t start = 0;
    // The test is <= so that a trailing colon still yields its empty entry: for "/bin:" the second
    // round starts at 5, equal to the size, and tries the current folder.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        // An empty entry is the current folder, as the shell reads it.
        std::string candidate = end > start ? dirs.substr(start, end - start) : std::string(1, '.');
        candidate += '/';
        candidate += name;
        if (executable(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

std::vector<std::string> PRN_LpArguments(const PrintJobOptions& options, const std::string& pdfPath)
{
    std::vector<std::string> argv{"lp"};
    if (!options.jobName.empty()) {
        argv.push_back("-t");
        argv.push_back(options.jobName);
    }
    // One copy is what lp prints unasked, so a count of 1 or less adds no option.
    if (options.copies > 1) {
        argv.push_back("-n");
        argv.push_back(std::to_string(options.copies));
    }
    argv.push_back("--");
    argv.push_back(pdfPath);
    return argv;
}

bool PRN_SaveFileAs(const std::string& source, const std::string& destination)
{
    // A destination ending in a slash names a folder, not a file. These refusals are silent, while
    // the later failures are logged.
    if (source.empty() || destination.empty() || destination.back() == '/')
        return false;
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        MSGLOG_AddErrorMsg("printing: cannot save the PDF file", __FILE__, __LINE__);
        return false;
    }
    // The spool file is private; a saved document gets the usual rights.
    char buffer[65536];
    // The callback fills the temporary file, and its result tells whether the contents are
    // complete.
    const bool ok = SYS_WriteBeside(destination, "pdf", SYS_NewFileMode(), [&](int out, const std::string&) {
        for (;;) {
            const ssize_t got = read(in, buffer, sizeof buffer);
            // A read interrupted by a signal has lost nothing and is simply repeated.
            if (got < 0 && errno == EINTR)
                continue;
            // Zero is the end of the file and a negative count an error. Only the former can
            // succeed, and only once fsync has put the data on disk.
            if (got <= 0)
                return got == 0 && fsync(out) == 0;
            if (!SYS_WriteAll(out, buffer, size_t(got)))
                return false;
        }
    });
    close(in);
    if (!ok)
        MSGLOG_AddErrorMsg("printing: cannot save the PDF file", __FILE__, __LINE__);
    return ok;
}
