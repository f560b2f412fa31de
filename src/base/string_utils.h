// Text utilities for terminated 8-bit strings in the system character set
// (Mac Roman): number and angle formatting for display, angle parsing,
// stacked fractions, line reading, splitting, searching, comparing, copying,
// replacing and case conversion. Lengths and positions count bytes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The degree sign of the system character set.
inline constexpr char STR_DegreeSign = static_cast<char>(0xA1);

// Number and angle formatting and parsing.

// Formats a number for display with the preferred decimals and decimal
// comma. The buffer holds at least width + 1 bytes; the text never takes more
// than width characters. A null buffer or a width below 2 uses a static
// buffer (32 characters) that the next call overwrites. A precision of 0 is
// the preferred one, a negative one its magnitude or the preferred one,
// whichever is larger; 200 and above selects the general (exponent) form.
char* STR_Format(double value, char* buffer, short width, short trim, short precision);
// "%*.*f" with trailing zeros removed down to one decimal. The buffer must
// hold the printed number.
short STR_ConvertFloat(double value, short width, short precision, char* buffer);
// Whole degrees, minutes and seconds of the magnitude (seconds rounded up);
// returns the degrees. Null outputs are skipped.
long str_AngleToDMS(double angle, double* degrees, double* minutes, double* seconds);
// Flags: 1 degrees and minutes, 2 degrees, minutes and seconds, 4 drop zero
// parts, 0x8000 the angle is in radians. The buffer holds `length` bytes;
// a null buffer or a length below 2 uses a static one.
char* STR_FormatAngle(double angle, unsigned int flags, char* buffer, short length);
// Decimal degrees, degrees-minutes-seconds or an expression; 1 when parsed.
short STR_ParseAngle(char const* text, double& degrees, double* d = nullptr, double* m = nullptr,
                     double* s = nullptr);
// Angles joined by ";".
std::string STR_ConverAnglesToString(const std::vector<double>& angles);
// Angles separated by ";" or "," into the list, as many as the text gives
// (empty pieces are skipped). 0 when a piece is not an angle; the list is
// then left as it was.
short STR_ConvertStringToAngles(const char* text, std::vector<double>& angles);
// Stacked fraction of a dimension text; codes 0 to 7 give the denominators
// 1 to 128. Each text needs room for 16 bytes.
void STR_DecToFraction(double value, short code, char* numerator, char* denominator, char* fraction);
short STR_FractionToDec(char* text, double* value);

// Lines of files.
short STR_ReadString(std::FILE* file, char* buffer, long size);
short STR_ReadUTF16String(std::FILE* file, char* buffer, long size);

// Splitting and searching.
inline constexpr short STR_TokenSize = 80;
// Splits at the delimiters and at line feeds into at most `capacity` slots;
// longer tokens are cut to 79 characters. 1 when everything fitted, 0 when
// something was cut or left out.
short STR_ParseStr(char const* text, char (*tokens)[STR_TokenSize], short* count, char const* delimiters,
                   short capacity);
// The same into a table of 20 slots, the size every caller here holds.
short STR_ParseStr(char const* text, char (*tokens)[STR_TokenSize], short* count, char const* delimiters);
short STR_FindStr(char const* text, char const* pattern);
char* STR_StrSearchLastSubStr(char* text, char* pattern);
char* STR_Strrstr(char* text, char* pattern);

// Comparing and case.
short STR_Compare(char const* a, char const* b, short n);
short STR_ICompare(char const* a, char const* b, short n);
int stricmp(char const* a, char const* b);
char* strupr(char* text);
char* STR_SetCase(char const* source, char* target, unsigned short kind);
char* STR_SetCase(char* text, unsigned short kind);

struct tolower_uchar_t {
    char operator()(char c) const;
};
struct toupper_uchar_t {
    char operator()(char c) const;
};
void STR_ToLower(std::string& text);
void STR_ToUpper(std::string& text);
bool STR_isFileNameContainExt(std::string& name, std::string const* extensions, int count);

// Copying and replacing.
bool STR_NZCopy(char* target, char const* source, unsigned int size);
bool STR_NCat(char* target, char const* source, unsigned int size);
short STR_StringCopy(char* target, char const* source, short first, short last);
short STR_ReplaceString(char const* source, char* target, char const* pattern, char const* replacement);
short STR_ExchangeSubstrings(char* text, char const* pattern, char const* replacement, int size,
                             char const* skip);
char* STR_StripLeading(char* text, char unused = ' ');
