// Handing a printed PDF to the desktop: the print command `lp` when it is
// installed, else a copy saved where the user chose. Programs start through
// posix_spawnp with an argument vector, never through a shell.
#pragma once

#include <string>
#include <vector>

struct PrintJobOptions {
    std::string jobName;
    int copies = 1;
};

// The full path of an executable program of that name on PATH; empty when
// there is none (a name with a slash is taken as it stands).
std::string PRN_FindProgram(const char* name);
// The argument vector of `lp` for a file: the title and copies, then "--"
// before the path so that a path starting with "-" is never an option.
std::vector<std::string> PRN_LpArguments(const PrintJobOptions& options, const std::string& pdfPath);
// Copies a finished file over the destination through a temporary file in
// the destination's folder renamed over it, so that a failed save leaves the
// old file as it was. False with nothing changed on any failure.
bool PRN_SaveFileAs(const std::string& source, const std::string& destination);
