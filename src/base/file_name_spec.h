// A file's name and location as the program hands it around: its name, its
// folder path ending in "/", the folder's location numbers, and the stream of
// a document being read. A plain value: copies copy everything, the stream
// included, and destroying it frees nothing.
#pragma once

#include "base/fileio.h"

#include <string>

// The location numbers while the folder has not been resolved.
constexpr short kUnresolvedLocation = -255;

struct FileNameSpec {
    FileNameSpec() = default;
    // Splits a full path at its last "/" and resolves the folder.
    explicit FileNameSpec(const std::string& fullPath);

    // Refreshes the volume and directory from the folder path; whether it
    // could be resolved.
    bool SyncLocation();
    // The folder path followed by the name.
    std::string FullName() const { return path + name; }

    std::string name;
    std::string path;
    std::string thirdText;
    short volume = kUnresolvedLocation;
    long directory = kUnresolvedLocation;
    FileStream stream = nullptr;
    short openedReadOnly = 0;
    short neverSaved = 1;
};
