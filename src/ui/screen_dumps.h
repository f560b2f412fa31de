// Dialog screen dumps for the documentation: each dialog of a fixed list is
// opened once on sample data and a picture of its window is saved under the
// dialog's settings section name into the user's backup folder. Dialogs of
// other folders take part by registering a builder under their class name.
#pragma once

#include <functional>
#include <memory>
#include <string>

class qozDialog;

// Dumps one dialog: shows it, saves its window as "<section>.bmp" in the
// dump folder (unless the file exists, overwrite is 0 and "SkipExisting" is
// set) and, with close non-zero, ends it with 0.
void DEV_DoScreenDump(qozDialog& dialog, short overwrite, short close);
// Dumps every listed dialog that has a builder, when "DoScreenShots" of the
// section "ScreenShots" of the dialogs settings file is set ("OneShot", on by
// default, clears it first).
void DEV_DoDlgScreenDumps();

// Builds a dialog of the list on sample data (shown without a modal loop).
using ScreenDumpBuilder = std::function<std::unique_ptr<qozDialog>()>;
// False for a class name that is not on the list.
bool DEV_RegisterScreenDumpDialog(const char* className, ScreenDumpBuilder build);
// The folder the pictures go to, ending in "/"; empty without a user folder.
std::string DEV_ScreenDumpFolder();
// The file name of a dialog's picture: the section name with every character
// other than letters, digits, blanks, "-" and "_" made "_", and ".bmp".
std::string DEV_ScreenDumpFileName(const char* section);
// Writes a window's pixels as a 24-bit BMP file through a temporary file in
// the same folder, renamed over the old one; false when nothing was written.
bool DEV_WriteWindowBmp(unsigned dialogHandle, const std::string& path);
