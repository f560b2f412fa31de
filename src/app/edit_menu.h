// The Edit menu's commands (menu 130) and the exchange buffer with the
// sister 2D product: a buffer file in the user's own application folder
// that Copy and "Copy to Tessoran" write and "Paste from Tessoran" reads.
#pragma once

#include <functional>
#include <string>

#include "base/file_name_spec.h"

// Runs Edit menu item `item` (the command switch calls it for (130, item)).
// Items whose services are not built yet do nothing (their menu items stay
// disabled).
void menu_Edit(short item);

// Whether the Edit item can run now (the services behind it exist).
bool EDITMENU_ItemAvailable(short item);

// The exchange buffer (FILE_ExchangeBufferPath) as a file spec.
void GetBufferFilePath(FileNameSpec* spec);

// Makes the buffer's folder when it is missing, private to the user (mode
// 0700); refuses a folder that is a link or belongs to someone else. False
// with `why` set when it cannot be used.
bool EDITMENU_PrepareBufferFolder(std::string* why);

// Replaces the buffer with what `writer` writes to the path it is given (a
// temporary file beside the buffer, renamed over it once written and on
// disk): a failed write leaves the old buffer as it was. False with `why`
// set when the folder cannot be used or the write failed.
bool EDITMENU_WriteBuffer(const std::function<bool(const std::string& path, std::string* why)>& writer,
                          std::string* why);
// The buffer's bytes, for the reader of the 2D drawing format. The buffer
// comes from another program: it must be the user's own regular file in the
// user's own folder (never a link), and at most 64 MB. False with `why` set.
bool EDITMENU_ReadBuffer(std::string* bytes, std::string* why);

// Reads the buffer (after EDITMENU_ReadBuffer's checks) into the current
// document through the legacy drawing filter; the reader's result, 0 after
// telling the user why it could not.
short Paste_From_Tessoran();
// Writes the selected objects to the buffer; 1 when written, else 0 after
// telling the user why.
short Copy_To_Tessoran();
