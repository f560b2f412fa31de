// Writing a verification report to its file.
#include "dialogs/report_file.h"

#include <cerrno>
#include <fstream>

#include "document/save.h"

// Writes the report through a temporary file. Closing the stream before testing it makes a failed
// final flush count as failure; a failure without a code is reported as EIO.
bool DLG_WriteReportFile(const std::string& path, const std::string& report, int* error)
{
    int failure = 0;
    const bool written = FILE_WriteThroughTemporary(
        path,
        [&](const std::string& temp) {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << report;
            out.close();
            return !out.fail();
        },
        &failure);
    if (!written && error != nullptr) *error = failure != 0 ? failure : EIO;
    return written;
}
