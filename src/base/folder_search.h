// Folder listings for the interface's lists: the names of a folder's items
// that match a pattern, optionally of its subfolders too, and the names of
// its subfolders. Items come in catalogue order: by name, ignoring case.
#pragma once

#include <string>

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
