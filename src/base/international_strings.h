// Numbered texts of the interface language: every user-visible text is an
// entry of the strings table, loaded at start-up from the binary strings file
// "Strings/mac/Strings_<language>.lng". The `ISTR_` functions name the
// languages: the chosen one, the default, the system's and the installed
// ones.
//
// The strings file, all integers 32-bit signed big-endian: format number 1,
// entry count n, then n entries of (id, length L, L bytes of 8-bit text).
// Entry k (from 0) has id k + 1. The files are made from master text files
// by the build's strings compiler; the program only reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One numbered text with its use counters.
struct strEntry {
    int32_t id = 0;
    int32_t length = 0;
    // Raised by Str, lowered by Release.
    int32_t openUses = 0;
    // Raised by Str only.
    int32_t totalUses = 0;
    std::string text;
};

class InternationalString {
public:
    // A table of the given texts: entry k (from 0) carries the id k + 1, as
    // in the strings file; the tokens are expanded as when loading.
    explicit InternationalString(std::vector<std::string> texts = {});
    // Loads the table of the chosen language ("Language_new" of the user's
    // "Strings.ini"; "Auto" follows the system's language), falling back to
    // `defaultLanguage` when that language has no strings file.
    explicit InternationalString(const char* defaultLanguage);

    // Reads a strings file. False for a file that cannot be opened or is
    // damaged (counts or lengths past its end: logged, the table stays
    // empty). A format other than 1 gives an empty table and true.
    bool LoadFile(const std::string& path);
    // The same from a file image in memory, without logging; `debugPrefix`
    // puts "{id}" in front of every text. LastError() says why an image was
    // refused.
    bool Load(const unsigned char* data, size_t size, bool debugPrefix);
    const std::string& LastError() const { return m_error; }

    // The text of an id from 1 to the count, counted as in use; an empty
    // text (never null) for any other id, counted as a miss.
    char* Str(unsigned int id);
    // Ends one use of an id's text; other ids are ignored.
    void Release(unsigned int id);
    // Expands the entry at a position: the first "$$OPTION_EQ$$" becomes the
    // text of string 49, the first "$$BR$$" a carriage return (byte 13), and
    // with the debug prefix on, "{id}" goes in front.
    void TokenParse(unsigned int index);

    long FormatNumber() const { return m_format; }
    unsigned long Count() const { return static_cast<unsigned long>(m_entries.size()); }
    unsigned long Misses() const { return m_misses; }
    // The entry of an id, or null.
    const strEntry* Entry(unsigned int id) const;
    // Whether the constructor found and read a strings file.
    bool Loaded() const { return m_loaded; }

private:
    long m_format = 0;
    unsigned long m_misses = 0;
    std::vector<strEntry> m_entries;
    bool m_debugPrefix = false;
    bool m_loaded = false;
    std::string m_error;
};

// The one table of the process: null before start-up loaded it and after
// clean-up; callers then use an empty text.
extern InternationalString* SS;

// Makes `SS`, with ISTR_GetDefaultLanguage() as the fallback language; 1
// when a strings file was read, 0 when none could be (start-up stops).
short Init_InternationalStrings();
void Cleanup_InternationalStrings();
// A copy of a text, taken and released at once; "" without a table.
std::string ISTR_Text(unsigned int id);

// Names of files and places.
extern const char* const ISTR_SubFolderStrings;     // "mac/"
extern const char* const ISTR_SubFolderStringsMAC;  // "mac/"
extern const char* const ISTR_SubFolderStringsWin;  // "win/"
extern const char* const ISTR_LanguageExt;          // ".lng"
extern const char* const ISTR_AutoLanguage;         // "Auto"

// The language of the loaded table; empty before loading.
std::string ISTR_GetCurrentLanguageName();
// The settings entry of the chosen language, "Language_new".
const char* ISTR_GetSectionLanguage();
// "Strings_" + language + ".lng".
std::string ISTR_LanguageName2StringFileName(const std::string& language);
// For a name beginning "Strings_" or "strings_": the rest up to its first
// "." into `language`, and true.
bool ISTR_StringFileName2LanguageName(const std::string& fileName, std::string& language);
// "DefaultLanguage" of section "Common" of "StrSysIds.ini", else
// "English USA".
std::string ISTR_GetDefaultLanguage();
// The language that section "Mac" of "StrSysIds.ini" gives for the user's
// language code (tried whole, "fr_FR", then as its language, "fr"); else
// the default language.
std::string ISTR_GetLocalSystemLanguage();
// The languages that have a strings file, in name order; without any, the
// fixed list of nine (eleven with `extra`). The default language is added
// when it is missing from a found list.
void ISTR_GetAllLanguages(std::vector<std::string>& languages, bool extra);
