// The application's table of named colours (`rgbTable`): entries 0 to 8 are
// fixed colours, 9 to 255 come from the colour file "RGB.txt" that the user
// can edit, 256 to 511 are the unnamed colours the open documents use. An
// entry with an empty name is free and ends every lookup by colour.
#pragma once

#include <cstdint>

#include "entities/core/pen.h"

inline constexpr long RGB_TableSize = 512;
inline constexpr long RGB_NameSize = 80;
// A lookup that adds the colour when the table lacks it.
inline constexpr long RGB_AddWhenMissing = -512;

struct RGB_ENTRYtag {
    RGB8 colour;
    char name[RGB_NameSize];
};

class RGBTableClass {
public:
    // The grey ramp, the fixed colours, then the colour file from entry 9.
    RGBTableClass();

    long RGBToIndex(unsigned char r, unsigned char g, unsigned char b, long notFound, unsigned char tol);
    long RGBToIndex(const RGB8& c, long notFound, unsigned char tol) { return RGBToIndex(c.red, c.green, c.blue, notFound, tol); }
    RGB8 IndexToRGB(long index, short* ok) const;
    long NameToIndex(const char* name, long notFound) const;
    RGB8 NameToRGB(const char* name, short* ok) const;
    // The name of the colour in the application's table, or its components.
    // Without a buffer a static one of 80 characters is used.
    static char* RGBToName(const RGB8& c, char* buf, unsigned int len, unsigned char tol);
    short SetRGB(long index, unsigned char r, unsigned char g, unsigned char b, const char* name);
    short SetRGB(long index, const RGB8& c, const char* name) { return SetRGB(index, c.red, c.green, c.blue, name); }
    void ClearOtherColors();
    short ReadTableFromFile(int first);
    short WriteTableToFile();

    const RGB_ENTRYtag& Entry(long index) const { return m_entries[index]; }

    int32_t shownCount = 256;

private:
    RGB_ENTRYtag m_entries[RGB_TableSize] = {};
    int16_t m_reserved = -1;
};

// "prefix" "r,g,b" "suffix" into `buf`; an empty text when it does not fit.
char* RGB_FmtStr(unsigned char r, unsigned char g, unsigned char b, char* buf, unsigned int len,
                 const char* prefix, const char* suffix);
char* RGB_FmtStr(RGB8 c, char* buf, unsigned int len, const char* prefix, const char* suffix);

// The first entry read from the colour file, where writing starts.
extern int32_t StartNdx;
extern RGBTableClass* rgbTable;
