// The text reports the verification dialogs save: written whole through a
// temporary file beside the target, or not at all.
#pragma once

#include <string>

// True when `report` was written to `path`; otherwise the system's error
// number goes to `error` (EIO when the system gave none) and an old file
// there is left as it was.
bool DLG_WriteReportFile(const std::string& path, const std::string& report, int* error);
