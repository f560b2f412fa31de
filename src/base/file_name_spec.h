// A file's name and location as the program hands it around: its name, its
// folder path ending in "/" (each kept whole, whatever its length: a cut
// path would name another file), the folder's location numbers, the stream of a
// document being read and two flags of the document's life. A value type:
// copies copy every field but the stream, which stays with the one object
// that opened it (two copies closing one stream would close it twice), and
// destroying one frees nothing.
#pragma once

#include "base/fileio.h"

#include <string>

// The location numbers while the folder has not been resolved.
constexpr short kUnresolvedLocation = -255;

struct FileNameSpec {
    FileNameSpec() = default;
    // Splits a full path at its last "/" and resolves the folder.
    explicit FileNameSpec(const std::string& fullPath);
    // A folder and a name: a "/" is added to a non-empty folder that lacks
    // it. No name, or a name that holds "/", leaves the record clear.
    FileNameSpec(const std::string& folder, const std::string& fileName);
    FileNameSpec(const FileNameSpec& other);
    FileNameSpec& operator=(const FileNameSpec& other);
    ~FileNameSpec() = default;

    // Clears it and takes the folder up to the last "/" and the name after
    // it (no "/": an empty folder and the whole text as name), then
    // resolves the folder; whether that worked (0 for an empty path).
    bool SetFullName(const std::string& fullPath);
    // Refreshes the volume and directory from the folder path; whether it
    // could be resolved.
    bool SyncLocation();
    // The folder path followed by the name, whatever their length.
    std::string FullName() const { return path + name; }
    // The name; for a document that has none, "Untitled" (text 605) with the
    // edition's document extension.
    std::string Name() const;
    const std::string& Path() const { return path; }
    // Whether the file exists; `readOnly` receives whether it is read-only.
    bool Exists(short* readOnly = nullptr) const;
    // Owner write permission off (on) or back on (off); other permission bits
    // are kept. False when the file cannot be found.
    bool SetReadOnly(bool on) const;

    std::string name;
    std::string path;
    std::string thirdText;
    short volume = kUnresolvedLocation;
    long directory = kUnresolvedLocation;
    short reserved = 0;
    FileStream stream = nullptr;
    short openedReadOnly = 0;
    short neverSaved = 1;
};

// Clears name and path, the location numbers, the reserved value, the
// stream and the read-only flag, and sets the never-saved flag; the third
// text stays.
void FileNameSpecInit(FileNameSpec& spec);
std::string FILE_FullNameFromSpec(const FileNameSpec& spec);
// The folder of the file name followed by `relative`.
std::string FILE_AppendPath(const FileNameSpec& spec, const std::string& relative);
// `path` up to and including its last "/" that is not its final character;
// with none, only the first character ("" for an empty path).
std::string FILE_GetParentDirectory(const std::string& path);
bool FILE_Exists(const FileNameSpec& spec, short* readOnly);
bool FILE_SetReadOnly(const FileNameSpec& spec, bool on);
