// Folder listings for the interface's lists: the names of a folder's items
// that match a pattern, optionally of its subfolders too, and the names of
// its subfolders. Items come in catalogue order: by name, ignoring case.
#pragma once

#include <string>
#include <vector>

class qozList;

// Appends to `names` (a value-mode list; a name that does not fit its
// element size is left out) the names of the items directly in `folder`
// (ending in "/") whose names contain the search text chosen from the
// pattern (see below), ignoring case. With `recurse`, the matching names of
// every subfolder come first, as relative paths "sub/name". Returns 1 when
// the folder was listed, 0 when it cannot be found.
//
// The search text: ".afl" in a folder whose path holds "Airfoil" or
// "airfoil"; "." for an empty pattern; ".kx", ".mi", ".ke" or ".ne" when the
// pattern holds one of them (in that order); ".ini" when it holds ".ini";
// else the pattern itself.
short SYS_FileBuildList(const char* folder, const char* pattern, qozList& names, bool recurse);
// The same with `prefix` put in front of every appended name.
short _SYS_FileBuildList(const char* folder, const char* pattern, qozList& names, bool recurse,
                         const std::string& prefix);
// Appends the names of the subfolders directly in `folder`, in catalogue
// order; links to folders are left out. Returns 0; an unknown folder leaves
// the list unchanged.
short SYS_DirectoryBuildList(const char* folder, qozList& names);

// One item of a folder: its name and whether it is a folder (a link counts
// as what it points to).
struct FolderItem {
    std::string name;
    bool isFolder = false;
};
// Every item directly in `folder` (ending in "/") but "." and "..", in
// catalogue order, into `items` (emptied first). False when the folder
// cannot be read.
bool SYS_FolderItems(const char* folder, std::vector<FolderItem>& items);
