// The place-picture tool: a click, then an image file placed as a picture
// at its pixel size at the view's scale, in one undo command.
#pragma once

struct FileNameSpec;
class EntData;

// Kind 1 places the file `spec`; kind 2 asks for the file in the open dialog.
void PICT_uio(short kind, FileNameSpec* spec);
// Places a picture of rows of red, green, blue, alpha (row 0 the top row) at
// the window point (x, y) of the current view; optionally inserted into the
// document (one undo command) and drawn. Null when it cannot be built.
EntData* PICT_PlaceImage(const unsigned char* rgba, int width, int height, short x, short y, bool insert);
// Installs the tool's slots: picture files opened through the file command,
// pictures pasted from the clipboard.
void PICTTOOLS_InstallHooks();
