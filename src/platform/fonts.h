// The program's table of installed fonts, font numbers and metrics, and the
// conversion of text into glyph outlines: closed contours of straight and
// quadratic segments per character, which text entities turn into geometry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "base/math/dpt3d.h"

// One entry of the font table.
struct FontTableData {
    char name[81] = {};
    short number = 0;
    short outline = 0; // 1 scalable, 0 bitmap only
    short menu = 0;
};

// The list of fonts that the font menus offer; the text layer reads it.
class FontTable {
public:
    void Add(const char* name, short number, short outline, short menu);
    // An empty entry when out of range.
    FontTableData& operator[](long index);
    // The first entry named exactly `name`, from index 0 when `fromStart` is
    // set, else from `firstFont`; null when none is.
    FontTableData* Find(const char* name, short fromStart);
    const FontTableData* Find(const char* name, short fromStart) const;
    long Count() const { return static_cast<long>(m_entries.size()); }
    void Clear() { m_entries.clear(); }
    std::vector<FontTableData>& Entries() { return m_entries; }
    // The index of the first installed family (after the system font and
    // the stick font).
    short firstFont = 2;

private:
    std::vector<FontTableData> m_entries;
    FontTableData m_error;
};

extern FontTable gFontTable;
// The number of "Geneva", the font of the prompt line and small labels.
extern short gPromptFont;

// One closed contour of a character. Points are in outline space (the text
// at 120 points, whole numbers, y upwards from the baseline, z 0); a flag of
// 1 marks a point on the curve, 0 a quadratic control point. The counts are
// 32-bit, so large glyphs are never cut.
struct ContourRecord {
    DPt3D* points = nullptr;
    uint8_t* flags = nullptr;
    int32_t pointCount = 0;
    uint8_t inner = 0; // 1 for a contour that runs counter-clockwise (a hole)
    // The points (and flags) the arrays hold when they lie in a shared block
    // sized by its owner (see SYS_SharedContours); 0 for arrays of the entry.
    uint8_t room = 0;
};

// The contours of one character; the arrays come from the safe allocator
// and belong to the entry (SYS_FreeCharContours releases them). A spare
// record past the count whose point count is SYS_SharedContours says that
// the records, points and flags lie in a block that the entry's owner holds
// and releases itself: freeing the entry then releases nothing.
inline constexpr int32_t SYS_SharedContours = -2;
// A spare record whose point count is SYS_OneBlockContours says that the
// records, points and flags lie in one block from the safe allocator that
// starts at the records: freeing the entry releases that block alone.
inline constexpr int32_t SYS_OneBlockContours = -3;
struct CharContours {
    ContourRecord* contours = nullptr;
    int32_t contourCount = 0;
};

// Builds the font table; the family numbers of earlier runs come from the
// user's settings folder (SYS_FontNumbersPath), which receives new ones.
void SYS_InitFonts();
// "Environ/FontNumbers.txt" of the user folder (the folder made when
// missing); empty without a home.
std::string SYS_FontNumbersPath();
// "Fonts/" of the installation: the program's own fonts (the GD&T
// symbol font); empty without an installation folder.
std::string SYS_AppFontFolder();
void SYS_CleanUpFonts();
short SYS_GetFontNumber(const char* name);
short SYS_GetTrueTypeFont();
// Ascent and descent of the current port's font.
void SYS_CurFontInfo(short* ascent, short* descent);
// With index -1 each character i of the text fills out[i]; with an index of 0
// or more the first character fills out[index], placed at x 0. False when
// memory for a character could not be had.
bool SYS_TextToBezier(const char* text, TextData style, CharContours* out, short index);
// Frees the arrays of count entries and clears them.
void SYS_FreeCharContours(CharContours* out, long count);

bool InitNewChar(CharContours* out, long i);
void SwapInsideContours(CharContours* out, long i);
int _FontDataCmp(const void* a, const void* b);

// State of the conversion under way (meaningful only during a call).
extern long gWhichChar;
extern long curOffsetX;
extern short gIsFirst;
extern short gCurFontSize;
extern short gCurFontType;
extern short gCurFontFace;
