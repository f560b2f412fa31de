// The line patterns: one table of at most 75 dash patterns for the process,
// loaded at start-up from "brnv.lin" and extended by the patterns documents
// bring. A pen names a pattern by its index; 0 is the solid line. Documents
// store the patterns their entities use by name, and reading maps them onto
// this table.
#pragma once

#include <cstdint>

#include "base/fileio.h"

class EntData;

inline constexpr short LFM_MaxPatterns = 75;
inline constexpr short LFM_MaxDashes = 9;
inline constexpr short LFM_TextSize = 20;

struct LinePatternRecord {
    // A whole number 0 to 9.
    double dashCount = 0.0;
    // Dash and gap lengths at scale 1, as the pattern file gives them.
    double values[LFM_MaxDashes] = {};
    char name[LFM_TextSize] = {};
    // A text picture of the pattern shown beside its name.
    char description[LFM_TextSize] = {};
    // The document writer's mark.
    int32_t inUse = 0;
};

extern int16_t LFMSelect;
extern int16_t LFMStart;
// The dashed, phantom and hidden patterns, found by name at start-up; -1 absent.
extern int16_t LFM_Dashed_ID;
extern int16_t LFM_Phantom_ID;
extern int16_t LFM_Hidden_ID;

void LFM_InitTable();
// Scrolls the line pattern list: with byRows 1 by `amount` rows (negative
// up), with 0 to the fraction `amount` of the table; the first row shown
// stays within the table. Returns the new scroll fraction, 0 to 1.
double LFMSetStart(short byRows, double amount);
void LFM_CleanUp();
short LFM_GetTableSize();
// out[0] the dash count n of the pattern (pattern 0 for an id outside the
// table), out[1..n] its values times `scale`; out holds 10 doubles.
void LFM_GetParams(long id, double scale, double* out);
short LFM_GetInfo(long id, char* name, char* description);
// The first pattern whose name begins with `name`; -1 for none or "".
short LFM_FindFontId(const char* name);
// The pattern of exactly that name; -1 for none.
short LFM_FindFontIdExact(const char* name);
short LFM_FindFontName(short id, char* buf);
short LFM_AddFont(const char* name, const char* description, short n, const double* values);
void LFM_Write(FileStream file, char kind);
short LFM_Read(FileStream file, char kind, EntData* after);
void LFM_Update(short oldId, short newId, EntData* after);
