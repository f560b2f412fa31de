// The GD&T symbol table from "gdt.ini" and the code-to-symbol mappings.
#include "dimensions/gdt_symbols.h"

#include <cstring>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "platform/fonts.h"

namespace {

constexpr short kGdtIniId = 9;
constexpr short kAppFolder = 2;
constexpr const char* kHeader = "_Header_";
// The program's own symbol font, which the shipped file names too.
constexpr const char* kDefaultFont = "KestroGDT";

// The position is the symbol id: the mappings at the end of this file return these numbers, so a
// key put in the middle would shift their symbols. The names are also the keys looked up in the
// ini file.
constexpr const char* kKeys[GDT_SymbolCount] = {
    "PlusMinus",    "Between",        "CtrBore",          "Diameter",    "ContRadius",   "ModFreeState",
    "SphDiameter",  "SphRadius",      "Radius",           "ModLeastMC",  "ModMaxMC",     "DimOrigin",
    "ProjTolZone",  "RegardlessFS",   "StatTol",          "TangentPln",  "NumTimes",     "AllAround",
    "DepthDeep",    "CtrSink",        "Flatness",         "Straightness", "Circularity", "Cylindricity",
    "Angularity",   "Perpendicularity", "Parallelism",    "Position",    "ProfileSurf",  "ProfileLine",
    "CircRunout",   "TotRunout",      "Symmetry",         "Concentricity", "Square",     "ConicalTaper",
    "Slope",
};

// Code -1 marks an entry not loaded, as opposed to 0, which is loaded but without a symbol. The
// entry starts zeroed and the copy spares the last byte, so the key stays terminated.
CharIdTable::Entry unloaded(int id)
{
    CharIdTable::Entry e{};
    std::strncpy(e.key, kKeys[id], sizeof e.key - 1);
    e.code = -1;
    return e;
}

// A table of code -> symbol id, code 1 first.
short lookup(short code, const short* ids, int n) { return code >= 1 && code <= n ? ids[code - 1] : -1; }

}  // namespace

CharIdTable::Entry CharIdTable::_cidTable[GDT_SymbolCount] = {};
char CharIdTable::_FontName[GDT_FontNameRoom] = "";
short CharIdTable::_FontId = 0;

const char* CharIdTable::GetFontName(char* buffer, int length)
{
    // The file is asked only while the name is empty. The returned pointer is to the shared name,
    // which Forget clears.
    if (_FontName[0] == 0) {
        const IniFile ini(FILE_BuildIniFile(kAppFolder, kGdtIniId), false);
        ini.GetStr(kHeader, "FontName", kDefaultFont, _FontName, GDT_FontNameRoom);
        _FontName[GDT_FontNameRoom - 1] = 0;
    }
    if (buffer != nullptr && length > 0) {
        std::strncpy(buffer, _FontName, static_cast<size_t>(length - 1));
        buffer[length - 1] = 0;
    }
    return _FontName;
}

short CharIdTable::GetFontId()
{
    // 0 means not looked up yet.
    if (_FontId == 0) _FontId = SYS_GetFontNumber(GetFontName(nullptr, 0));
    return _FontId;
}

void CharIdTable::InitCharIdTable()
{
    // The first entry answers for the whole table, which the loop fills in one go.
    if (_cidTable[0].key[0] != 0 && _cidTable[0].code != -1) return;
    // The codes are listed under the font's name, so the font must be known first.
    const char* font = GetFontName(nullptr, 0);
    const IniFile ini(FILE_BuildIniFile(kAppFolder, kGdtIniId), false);
    for (int id = 0; id < GDT_SymbolCount; ++id) {
        Entry& e = _cidTable[id];
        e = unloaded(id);
        short code = ini.GetINT16(font, e.key, 0);
        // The file cannot hold a ';' as a value: 39 stands for it.
        if (code == 59) code = 39;
        // A text item holds 8-bit characters and 0 ends it: anything else
        // is no symbol at all, never a truncated or a terminating byte.
        if (code < 1 || code > 255) code = 0;
        // For code 0 the string below is empty.
        e.code = code;
        e.str[0] = static_cast<char>(code);
        e.str[1] = 0;
    }
}

// Name, id and codes go together, since the codes belong to the named font; the next use loads
// them again.
void CharIdTable::Forget()
{
    for (int id = 0; id < GDT_SymbolCount; ++id) _cidTable[id] = unloaded(id);
    _FontName[0] = 0;
    _FontId = 0;
}

// Null for an id out of range, including the -1 the mappings give for an unknown code; a known
// symbol without a code gives an empty string.
const char* GDT_CharId2Str(short id)
{
    if (id < 0 || id >= GDT_SymbolCount) return nullptr;
    if (CharIdTable::_cidTable[0].code == -1 || CharIdTable::_cidTable[0].key[0] == 0) CharIdTable::InitCharIdTable();
    return CharIdTable::_cidTable[id].str;
}

// Capitals except I, O and Q; the length is not tested.
bool GDT_IsValidDatum(const char* letters)
{
    if (letters == nullptr || letters[0] == 0) return false;
    for (const char* p = letters; *p != 0; ++p)
        if (std::strchr("ABCDEFGHJKLMNPRSTUVWXYZ", *p) == nullptr) return false;
    return true;
}

// Codes 1 to 14 become ids 20 to 33, from "Flatness" to "Concentricity": code 8 gives 27,
// "Position".
short GDT_GeomCharacSymbol(short code) { return code >= 1 && code <= 14 ? static_cast<short>(code + 19) : -1; }

short GDT_FeatureSymbol(short code)
{
    // Code 1 comes first, so code 6 gives 34, "Square". The count passed to lookup is its only
    // bound and must match the list.
    static constexpr short ids[] = {3, 6, 8, 4, 7, 34, 2, 19, 18, 36, 35};
    return lookup(code, ids, 11);
}

short GDT_MatCondSymbol(short code)
{
    static constexpr short ids[] = {10, 9, 13};
    return lookup(code, ids, 3);
}

short GDT_ModOtherSymbol(short code)
{
    static constexpr short ids[] = {5, 14, 15};
    return lookup(code, ids, 3);
}

short GDT_TolTypeSymbol(short code)
{
    static constexpr short ids[] = {5, 14};
    return lookup(code, ids, 2);
}
