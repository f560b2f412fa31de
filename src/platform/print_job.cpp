#include "platform/print_job.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/msglog.h"

extern char** environ;

std::string PRN_FindProgram(const char* name)
{
    if (!name || !*name)
        return {};
    auto executable = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
    };
    if (std::strchr(name, '/'))
        return executable(name) ? std::string(name) : std::string();
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string dirs = path;
    size_t start = 0;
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
    if (source.empty() || destination.empty() || destination.back() == '/')
        return false;
    size_t slash = destination.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : destination.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
    std::string temp = folder + (folder.back() == '/' ? "" : "/") + "." + name + ".XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    int out = mkstemp(pattern.data());
    if (out < 0)
        return false;
    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = in >= 0;
    char buffer[65536];
    while (ok) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            ssize_t put = write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            ok = put > 0;
            done += put > 0 ? put : 0;
        }
    }
    if (in >= 0)
        close(in);
    // mkstemp makes the file private; a saved document gets the usual rights.
    mode_t mask = umask(0);
    umask(mask);
    ok = ok && fchmod(out, 0666 & ~mask) == 0 && fsync(out) == 0;
    ok = close(out) == 0 && ok;
    ok = ok && rename(pattern.data(), destination.c_str()) == 0;
    if (!ok) {
        unlink(pattern.data());
        MSGLOG_AddErrorMsg("printing: cannot save the PDF file", __FILE__, __LINE__);
    }
    return ok;
}
