// The clipboard's text and picture forms, picture files, and the file type,
// creator and icon services, which this desktop does not have (they report
// "not available" and change nothing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/geometry.h"

namespace host {
class Picture;
}
class EntData;
struct FileNameSpec;

// Text, in Mac Roman: through the desktop's clipboard when the screen has
// one, else kept within the program.
bool SYS_PutTextScrap(const std::string& macRoman);
std::string SYS_GetTextScrap();

// Limits on pictures taken from the clipboard or a picture file: anything
// larger is refused before it is decoded.
constexpr size_t kMaxClipboardPictureBytes = 64u << 20;
constexpr int kMaxClipboardPictureSide = 16384;
constexpr long long kMaxClipboardPicturePixels = 32ll << 20;

// Pictures go on the clipboard as a one-page PDF ("application/pdf") and a
// bitmap ("image/png") of the same size; false when it could not be done.
bool CopyQDPictToClipboard(const host::Picture& picture);
bool CopyCGImageToClipboard(const uint8_t* rgba, int width, int height);
// Offers the picture of the clipboard list's entities; it is drawn when a
// program (this one included) first asks for its bytes.
void SYS_PutScrap();
// A rectangle of the current port's pixels (beeps on failure); the current
// window's background colour is set back to the preferences' afterwards.
void SYS_PutPictScrap(short left, short top, short right, short bottom);
// Empties the clipboard.
void SYS_PasteboardCreate();
void SYS_ShowScrap();

// Whether the clipboard holds a picture form.
bool SYS_ClipboardHasPicture();
// The clipboard's bitmap as rows of red, green, blue, alpha; false when there
// is none or it is damaged or too large.
bool SYS_ClipboardImage(std::vector<uint8_t>& rgba, int& width, int& height);
// The page size in points of a one-page PDF (its first media box); false
// when there is none or it is empty, negative or beyond 200 inches.
bool SYS_PdfPageSize(const uint8_t* data, size_t size, double& width, double& height);

// Mode 1 asks only whether there is a picture (1). Otherwise makes a picture
// entity of kind 1 from it at the mouse and, with insert, adds it to the
// document: 1 done, 0 no picture, no out, or the picture could not be made.
short SYS_GetScrap(short mode, EntData** out, bool insert);
// The same from the clipboard's PDF form (kind 8): 1 done, 0 otherwise (a
// page of zero width or height makes nothing).
short SYS_GetPictureFromClipboard(short mode, EntData** out, bool insert);
// A picture entity (kind 8) of a rectangle of the screen given in the current
// port's coordinates (rect receives its screen position): 1 done, 0 failed.
short SYS_MakeScreenshot(short mode, EntData** out, host::Rect& rect, bool insert);

// Picture files: 512 zero bytes, then the picture as a one-page PDF. The file
// is the FileNameSpec's name, with "." and the index when it is not 0; mode
// 0 pictures all entities, 1 the selected ones, any other writes the header
// only. 1 written, 0 failed.
short SYS_WritePictFile(FileNameSpec* spec, short index, short mode);
// Reads a picture file: the picture's bytes into a new memory handle (the
// caller frees it with SYS_FreeLockedHandle) and its page size; the byte
// count, 0 when the file cannot be read, is not a picture or is too large.
long SYS_ReadPictFileHandle(FileNameSpec* spec, short, short, short* width, short* height, long* picture);
// File previews in resource forks: not available (0, nothing written).
short SYS_AddPictResource(FileNameSpec* spec, short left, short top, short right, short bottom);

// The file type and creator a written file of a save-dialog kind would carry
// (four-character codes); editionCreator stands for the native kind.
void SYS_FileTypeAndCreator(short kind, uint32_t editionCreator, uint32_t* type, uint32_t* creator);
// Files have no type and creator here: nothing is written.
void SYS_SetResourceInfo(FileNameSpec spec, short kind);

// Custom file icons: not available here.
void SYS_FileIconEnable(bool on);
bool SYS_GetFileIconEnable();
// 1: disabled or not available; nothing changes.
short SYS_SetFileIcon(char const* imagePath, char const* filePath);
// Null: there is no file icon service.
void* SYS_GetFileIconRef(char const* path);
// -43 when the target does not exist, else -4 (not available).
short SetCustomIconForFileOrFolder(char const* iconPath, char const* targetPath);
short DeleteCustomIconForFileOrFolder(char const* targetPath);
