// Save, Save As, Save Selection, auto-save and the export commands: the
// target is chosen, locked and vanished files are dealt with, and the
// document is written to a temporary file beside the target that replaces
// it only once it is complete and on disk.
#pragma once

#include <functional>
#include <string>

#include "base/file_name_spec.h"

// Write modes.
inline constexpr short kWriteSave = 1;
inline constexpr short kWriteSaveAs = 2;
inline constexpr short kWriteSelection = 3;
// The export type of plain text files.
inline constexpr short kTextFileType = 43;
inline constexpr short kWriteBackup = 10;

// File types of the native document: 1 and 59 binary, 2 text.
inline constexpr short kNativeBinaryType = 1;
inline constexpr short kNativeTextType = 2;
inline constexpr short kNativeBinaryType2 = 59;

// Writes the current document with the file type and mode; 1 when written,
// 0 when cancelled or failed (or without a document or a drawing window).
short FILE_Write(short type, short mode);
// Writes the current document to `spec`; 1 on success. A failed write
// leaves any file at the path as it was and says so. The types other than
// the native document go to the writer registered for them
// (document/file_types.h), through a temporary file beside the target.
short FILE_WriteTheFile(FileNameSpec& spec, short type, short mode);
// Before a write (`save` 1) remembers the selection and selects what the
// mode writes; afterwards (`save` 0) gives the selection back.
void FILE_SetSelection(short mode, short save);
// Appends `ext` (with or without its point) unless the name already ends in
// "." + ext; 0 for a null argument, else 1.
short CheckAndAddFileExt(std::string* name, const char* ext);

// Writes the current document to `path` through a temporary file in the
// same folder: the writer runs, the file is flushed to disk, renamed over
// `path` and the folder flushed. On failure nothing at `path` changes, the
// temporary file is gone and the process error code says why. `kind` 1 text,
// 2 binary.
// The temporary file is named ".<name>.saving-XXXXXX" and holds an
// advisory lock while it is written; the temporary files that killed saves
// of the same target left behind are removed first. The user folder notes
// it while it exists (FILE_RemoveSavesOfEndedRuns).
bool FILE_WriteDocumentSafely(const std::string& path, char kind, bool selectedOnly);
// Runs `write` on a fresh temporary file in the folder of `path` (with the
// old file's permissions, or what the umask allows) and renames it over
// `path` once written and flushed to disk, then flushes the folder. On
// failure the temporary file is gone, anything at `path` is as it was, and
// `*error` (when given) is the errno of the call that failed, 0 when `write`
// answered false without one.
bool FILE_WriteThroughTemporary(const std::string& path, const std::function<bool(const std::string& temp)>& write,
                                int* error = nullptr);
// While FILE_WriteThroughTemporary runs: the path of the file it writes for,
// the outermost one when writes through temporary files nest, for the
// writers that name their file inside it. Empty otherwise.
const std::string& FILE_WriteTarget();
// Removes the temporary files of killed saves in `folder` (ending in "/"):
// those named ".<name>.saving-" and six letters or digits (any name when
// `name` is empty), regular files of this user whose writer is gone (no
// one holds their lock). A file still locked by its writer, a link, or any
// other name is left alone. The number removed.
int FILE_RemoveAbandonedSaves(const std::string& folder, const std::string& name);
// At start-up: removes the temporary files that saves and exports of ended
// runs noted in the user folder and left behind when they were killed, and
// only those (the noted file itself, unlocked, of this user); the notes of
// saves still running are left alone. The number of files removed.
int FILE_RemoveSavesOfEndedRuns();

// Export and Import run the exchange filters' dialog (0 while it is not
// installed); samples are not built yet (0).
short FILE_Export();
short FILE_Import();
// Runs the batch conversion dialog with gFileConvertActive set: 1 when a
// run ended, 0 after a cancel or while the dialog is not installed.
short FILE_Convert();
// 1 while the batch conversion runs: the mouse poll then reports no live
// position, so that the readers run undisturbed.
extern short gFileConvertActive;
short FILE_Samples();

// The file locks of "NetFileSharing": an advisory lock held on an open
// document's file while this program has it open. The file's permissions
// are never changed. Lock gives false when another program holds it.
bool FILE_LockFile(const std::string& path);
void FILE_UnlockFile(const std::string& path);
bool FILE_IsLockedHere(const std::string& path);
// Whether another program holds the lock of a file.
bool FILE_IsLockedElsewhere(const std::string& path);
