// Text styles and the font table: font numbers by family name (with the
// substitution file "fonts"), family names by number, the font menu's
// items, pixel heights for the current view and the text-size and style
// menus' vocabulary. The style record itself (TextData) and its plain
// accessors are in src/base/draw_records.h; this module spans both folders.
#pragma once

#include <string>

#include "base/draw_records.h"

// The built-in stick font.
inline constexpr short TEXT_StickFont = 32000;

// The style of a new text: height 0.25 and plain, then the current text
// style of the global state over it when there is one.
TextData TEXT_NewTextStyle();

// The font number of a family name: the font table first (the "<O" mark of
// outline names skipped), then the substitution file "fonts" of the
// application folder, then "Helvetica". The file is read once a run and
// every answer is kept, so a document of many texts in a missing font reads
// it once.
short TEXT_GetFontID(const char* name);
// Forgets the kept answers and the file's lines (the font table changed).
void TEXT_ForgetFontAnswers();
// How often the substitution file was opened this run (for tests).
long TEXT_FontFileReads();
// The family name of a font number without its "<O" mark, at most
// length - 1 characters; "UNDEFINED" when no entry from index 1 has it.
char* TEXT_GetFamilyName(short font, char* buffer, short length);
std::string TEXT_FamilyName(short font);
// Font menu item 1 is the stick font; item n is table entry n.
short TEXT_MenuIdToFontType(short item);
short TEXT_FontTypeToMenuId(short font);
// The label of table entry `index`: "<O" + name for outline fonts.
void MakeFontMenuStr(short index, char* buffer);

// Pixel height of a model height in the current view (12 without one,
// at most 500).
short TEXT_GetPixelHeight(double height);
// The model length that n pixels span vertically in the current view.
void TEXT_GetModelSize(short pixels, double* size);
// The style's pixel height refreshed (GetSize).
short TEXT_GetSize(TextData& style);

// The text-size menu: items 1 to 9 points, 11 to 15 model sizes, 17 custom.
short TEXT_MenuItemToSize(short item, short* pixelHeight, double* height);
short TEXT_GetSizeItem(double height, short* pointItem);
// The label of a model-size item for inch or metric documents.
const char* TEXT_SizeItemLabel(short item, bool metric);
// The style menu: 1 plain, 2 bold ... 6 shadow toggled.
short TEXT_SetStyleBits(short item, short bits);
