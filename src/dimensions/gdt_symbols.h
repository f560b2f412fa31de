// The GD&T symbols: the table of the symbol font's characters read from
// "gdt.ini", the font's name and number, the codes of the frame record
// mapped to symbols, and the check of datum letters.
#pragma once

#include <cstdint>

inline constexpr int GDT_SymbolCount = 37;
inline constexpr int GDT_FontNameRoom = 64;

// Symbol ids: the index into the table.
enum : short {
    GDTSYM_PlusMinus = 0,
    GDTSYM_Between = 1,
    GDTSYM_CtrBore = 2,
    GDTSYM_Diameter = 3,
    GDTSYM_ContRadius = 4,
    GDTSYM_ModFreeState = 5,
    GDTSYM_SphDiameter = 6,
    GDTSYM_SphRadius = 7,
    GDTSYM_Radius = 8,
    GDTSYM_ModLeastMC = 9,
    GDTSYM_ModMaxMC = 10,
    GDTSYM_DimOrigin = 11,
    GDTSYM_ProjTolZone = 12,
    GDTSYM_RegardlessFS = 13,
    GDTSYM_StatTol = 14,
    GDTSYM_TangentPln = 15,
    GDTSYM_NumTimes = 16,
    GDTSYM_AllAround = 17,
    GDTSYM_DepthDeep = 18,
    GDTSYM_CtrSink = 19,
    GDTSYM_Flatness = 20,
    GDTSYM_Square = 34,
    GDTSYM_ConicalTaper = 35,
    GDTSYM_Slope = 36,
};

// The process-wide symbol table, loaded once on first use.
class CharIdTable {
public:
    struct Entry {
        char key[32];
        int16_t code;
        char str[2];
    };
    static Entry _cidTable[GDT_SymbolCount];
    static char _FontName[GDT_FontNameRoom];
    static short _FontId;

    // The font name, read from the file on the first call; copied into the
    // buffer (cut to length - 1 characters) when one is given.
    static const char* GetFontName(char* buffer, int length);
    // The platform's number of the font; a missing font (0) is looked up
    // again at every call.
    static short GetFontId();
    // Loads every code while the table is still unloaded.
    static void InitCharIdTable();
    // Forgets the table, the name and the number, so that the next use
    // reads the file again (the file changed, or a test's own file).
    static void Forget();
};

// The symbol's one-character string (empty when the file gives no code);
// null for an id outside the table.
const char* GDT_CharId2Str(short id);
inline short GDT_GetFontId() { return CharIdTable::GetFontId(); }
inline const char* GDT_GetFontName(char* buffer, int length) { return CharIdTable::GetFontName(buffer, length); }
// Non-empty upper-case letters without I, O and Q.
bool GDT_IsValidDatum(const char* letters);

// The codes of the frame record as symbol ids; -1 for a code without one.
short GDT_GeomCharacSymbol(short code);
short GDT_FeatureSymbol(short code);
short GDT_MatCondSymbol(short code);
short GDT_ModOtherSymbol(short code);
short GDT_TolTypeSymbol(short code);
