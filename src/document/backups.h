// Auto-save backups: numbered files in the user's backup folder, one cycle
// of "MaxTmpFiles" names per document.
#pragma once

#include <string>

#include "base/file_name_spec.h"

// The edition's document extension without its point ("ke"; empty for an
// edition without one).
std::string FILE_EditionExtension();
// The full path of `name` in the user's backup folder ("Backup/"), made
// when missing; empty when it cannot be made.
std::string FILE_BuildBackupFile(const std::string& name);
// `spec` set to the next backup file of the document `name`: the name
// without its extension, cut to fit 31 characters, ".bk", a digit that
// counts up to "MaxTmpFiles" and wraps to 0, a point and the edition's
// document extension. False when the backup folder cannot be made.
bool file_BkUpFileName(const std::string& name, FileNameSpec* spec);
// Starts every document's backup cycle again at 0 (tests).
void FILE_ResetBackupCounters();
