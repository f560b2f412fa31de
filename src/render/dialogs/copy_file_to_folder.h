// Bringing a picture from anywhere on disk into one of the application's
// folders (textures, backgrounds, decal pictures), so that it can then be
// chosen by name from that folder's lists.
#pragma once

#include <string>

// The kind of the folder files drop-down that filters by extension: every
// bitmap format the picture reader knows is taken. Any other kind (0 for the
// material editor and the render library, 80 for a drop-down without a
// filter) takes the classic formats only.
constexpr int kCopyAnyBitmapKind = 66;

// Whether a file of this name may be copied for the kind: its last
// extension (letter case aside) is a picture format the kind takes, so
// "photo.jpg.old" is no picture. A name without a stem or extension is not.
bool COPYFILE_IsAcceptedPicture(const std::string& name, int kind);

// Copies `source` into the folder under `name` (a bare file name) and tells
// the user both full paths in a message box, or why nothing was copied. A
// file of that name already in the folder is replaced only when the user
// says Yes; No or a closed question leaves it and copies nothing. The copy
// goes through a temporary file, so a failed one leaves no partial file.
// True when the file was copied.
bool COPYFILE_CopyInto(const std::string& source, short folderId, const std::string& name);

// Lets the user choose a picture file and copies it into the folder; the
// copied file's name (without folder) goes into `nameOut`, which has room
// for 256 bytes, and is left untouched otherwise. False when the user
// cancels the choice or the question about an existing file, when the file
// is no picture the kind takes (the user is told), or when the copy fails.
bool CopyFileToFolder(char* nameOut, short folderId, int kind);
