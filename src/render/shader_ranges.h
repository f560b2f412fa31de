// Argument ranges and hints of shaders: ranges and value lists from the
// library's constraints, sub-types and item texts from the fix-up file
// "RenderFix.ini", which also holds the offered prototypes, the excluded
// arguments and the map of renamed arguments.
#pragma once

#include <cstdint>
#include <string>

class IniFile;
class qozShader;

// Argument sub-types of the fix-up file.
enum qozSubTypeId : unsigned int {
    SUBTYPE_ShColor = 1,
    SUBTYPE_ShRefl,
    SUBTYPE_ShTrans,
    SUBTYPE_ShDispl,
    SUBTYPE_ShTxSpace,
    SUBTYPE_ShFG,
    SUBTYPE_ShBG,
    SUBTYPE_ShLight,
    SUBTYPE_StrImageFile,
    SUBTYPE_StrEnum,
    SUBTYPE_StrLightFile,
    SUBTYPE_FloatNone,
    SUBTYPE_FloatLength,
    SUBTYPE_FloatArea,
    SUBTYPE_FloatVolume,
};

// The constraint of one argument of a wrapper's prototype as the library
// describes it; empty (kind 0, no values) when there is none.
struct ConstrSet {
    ConstrSet(unsigned int code, const qozShader& shader, const char* argument);

    unsigned int code = 0;
    const void* definition = nullptr;
    const void* constraint = nullptr;
    unsigned int kind = 0;  // 0 none, 1 range, 2 to 5 lists of values
    char name[64] = {};
    unsigned int count = 0;
    const void* values = nullptr;
    unsigned int valueType = 0;
    const int32_t* boundFlags = nullptr;  // range: two per range, non-zero where the bound applies
};

// The section of the fix-up file that holds an argument's hints: the most
// specific of "class.prototype.argument", "class.*.argument" and
// "*.*.argument", else (unless noDefault) "*.*.*"; a "MapToSection" entry
// there is followed once. Null for a null argument, or with noDefault when
// none exists.
char* FindNearestIniSection(IniFile& file, char* buffer, unsigned int length, const char* className,
                            const char* prototypeName, const char* argumentName, short noDefault);

// The fix-up file: settings file 8 of the settings folder, unless a test
// set another path (an empty path returns to the shipped file).
std::string SHADER_FixFilePath();
void SHADER_SetFixFilePath(const std::string& path);
