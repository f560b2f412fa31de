// A benchmark's own folder in the temporary folder: made once per run,
// the program's data and runtime folders pointed below it, and removed
// with all it holds when the run ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/globals.h"

namespace bench {

inline const std::string& privateFolder(const char* stem)
{
    static const std::string path = [stem] {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) return std::string("/tmp");
        ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
        return pattern;
    }();
    // Registered once the path is made, so that the removal runs before the
    // path itself goes at exit.
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            if (path != "/tmp") std::filesystem::remove_all(path, ec);
        });
        return true;
    }();
    (void)removedAtExit;
    return path;
}

// The start of a benchmark's set-up for the run: on the first call its
// private folder (made by `folder`) and the program's settings object as
// `globals`, answering true for the caller to go on with the rest of its
// set-up; false on every later call.
inline bool firstSetUp(std::string (*folder)())
{
    static bool done = false;
    if (done) return false;
    done = true;
    folder();
    static GlobalClass g;
    globals = &g;
    return true;
}

}  // namespace bench
