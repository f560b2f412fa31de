// The numbered texts of the interface language.
#include "base/international_strings.h"

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/msglog.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

// Loads one language's numbered texts from a binary file into a process-wide table and hands them
// out by id. Start-up reads the default language from settings, and the table's constructor then
// picks the chosen language, checks its name, builds a file path and passes the file's bytes
// through LoadFile to Load. Load checks the image entry by entry, and TokenParse rewrites each
// text once all of them are in place. The table pointer and the current language name are shared
// state, set by Init_InternationalStrings and emptied by Cleanup_InternationalStrings, so texts
// come out empty outside that span. The remaining functions translate between language names, file
// names and system language codes.
const char* const ISTR_SubFolderStrings = "mac/";
const char* const ISTR_SubFolderStringsMAC = "mac/";
const char* const ISTR_SubFolderStringsWin = "win/";
const char* const ISTR_LanguageExt = ".lng";
const char* const ISTR_AutoLanguage = "Auto";

InternationalString* SS = nullptr;

namespace {

constexpr const char* kLanguagePrefixHi = "Strings_";
constexpr const char* kLanguagePrefixLow = "strings_";
constexpr const char* kSectionLanguage = "Language_new";
constexpr const char* kDefaultLanguage = "English USA";
// The strings folder, and the ids of its two settings files.
constexpr short kStringsFolder = 9;
constexpr short kStringsIni = 19;
constexpr short kLanguageIdsIni = 30;
// Size of the file header and of an entry's header.
constexpr size_t kHeaderSize = 8;
// The string whose text replaces "$$OPTION_EQ$$", by position.
constexpr size_t kOptionEqPosition = 48;
// Longest language name taken from a settings file.
constexpr int kLanguageNameSize = 255;

// The empty text of unknown ids; emptied again at every use in case a
// caller wrote into it.
char gNullStr[1] = "";

// Owns the table, while SS is only a second pointer to the same object, so the two must be set and
// cleared together.
std::unique_ptr<InternationalString> gTable;
std::string gCurrentLanguage;

int32_t readBigEndian(const unsigned char* bytes)
{
    // Each byte is widened to unsigned before the shift, because a first byte of 0x80 or more
    // would not fit a signed int when moved up by 24. The bytes 00 00 01 2C give 300, and FF FF FF
    // FF gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                                static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]));
}

void replaceFirst(std::string& text, const std::string& token, const std::string& by)
{
    const auto at = text.find(token);
    if (at != std::string::npos) text.replace(at, token.size(), by);
}

std::string iniString(short fileId, const char* section, const char* entry, const std::string& fallback)
{
    const IniFile file(FILE_BuildIniFile(kStringsFolder, fileId), false);
    // The buffer has room for 255 characters and a terminator, and is then cut to the length
    // GetStr reports. A negative length counts as 0, since it would turn into a huge size in the
    // resize.
    std::string value(static_cast<size_t>(kLanguageNameSize) + 1, '\0');
    const int length = file.GetStr(section, entry, fallback.c_str(), value.data(), kLanguageNameSize + 1);
    value.resize(static_cast<size_t>(std::max(length, 0)));
    return value;
}

// A language name read from the user's settings becomes part of a file
// name: a separator, "..", or a control character would reach outside the
// strings folder or make a name no strings file has.
bool plainLanguageName(const std::string& language)
{
    if (language.empty() || language.find("..") != std::string::npos) return false;
    // The cast to unsigned char matters for letters outside ASCII: where char is signed, their
    // bytes are negative and would fall below 0x20, so an accented name would be refused.
    for (const char c : language)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

std::string stringsFilePath(const std::string& language)
{
    // For "French" the name inside the strings folder is "mac/Strings_French.lng".
    return FILE_BuildAppFile(kStringsFolder,
                             std::string(ISTR_SubFolderStrings) + ISTR_LanguageName2StringFileName(language));
}

}  // namespace

InternationalString::InternationalString(std::vector<std::string> texts)
{
    m_format = 1;
    m_entries.resize(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        m_entries[i].id = static_cast<int32_t>(i + 1);
        m_entries[i].text = std::move(texts[i]);
    }
    // Runs as a second loop because a text may draw on the entry at position 48, which must
    // already be filled in. The debug prefix is off here, so these texts never get an "{id}" in
    // front.
    for (unsigned index = 0; index < m_entries.size(); ++index) TokenParse(index);
}

InternationalString::InternationalString(const char* defaultLanguage)
{
    const std::string fallback = defaultLanguage ? defaultLanguage : kDefaultLanguage;
    std::string language = iniString(kStringsIni, "IString", kSectionLanguage, fallback);
    // "Auto" is replaced before the name check, so a name that comes from the system language
    // settings is checked like one the user chose.
    if (language == ISTR_AutoLanguage) language = ISTR_GetLocalSystemLanguage();
    if (!plainLanguageName(language)) {
        MSGLOG_AddErrorMsg(("The chosen language \"" + language +
                            "\" is no plain name; the default language is loaded.").c_str(),
                           __FILE__, __LINE__);
        language = fallback;
    }

    // A chosen language whose file is missing, or cannot be read (a folder
    // in its place, a damaged file), falls back to the default language.
    const std::string path = stringsFilePath(language);
    // A file of another format also ends here, because Load returns true for it: the table then
    // counts as loaded although it has no entries.
    if (SYS_FileExists(path.c_str(), nullptr) && LoadFile(path)) {
        gCurrentLanguage = language;
        m_loaded = true;
        return;
    }
    MSGLOG_AddErrorMsg("Strings file is not found", __FILE__, __LINE__);
    // The name is set before the second attempt, so it holds the fallback language even when that
    // load fails too.
    gCurrentLanguage = fallback;
    // When the failed language was already the fallback, the comparison stops the same file from
    // being read a second time, and m_loaded stays false.
    m_loaded = language != fallback && LoadFile(stringsFilePath(fallback));
}

bool InternationalString::LoadFile(const std::string& path)
{
    // A folder or a device in its place is refused like a missing file,
    // never read.
    std::string image, why;
    if (!SYS_ReadFile(path, image, &why)) {
        // A missing file returns false without a message here, and the constructor logs that case
        // itself. Only something that exists but cannot be read is reported with its reason.
        if (SYS_FileExists(path.c_str(), nullptr))
            MSGLOG_AddErrorMsg(("Strings file " + path + " cannot be read: " + why).c_str(), __FILE__, __LINE__);
        return false;
    }
    // Only the existence of this marker file counts, its content is not read. It is looked up at
    // each load, so adding or removing it shows at the next one.
    const std::string marker = std::string(SYS_QueryInstallFolder(nullptr, 0)) + "debugstrings.txt";
    const bool debugPrefix = SYS_FileExists(marker.c_str(), nullptr) != 0;
    if (!Load(reinterpret_cast<const unsigned char*>(image.data()), image.size(), debugPrefix)) {
        MSGLOG_AddErrorMsg(("Strings file " + path + " is damaged: " + m_error).c_str(), __FILE__, __LINE__);
        return false;
    }
    return true;
}

bool InternationalString::Load(const unsigned char* data, size_t size, bool debugPrefix)
{
    // The old table is dropped before any check, so a refused image leaves no entries of an
    // earlier language behind. Pointers taken from Str or Entry before this call are no longer
    // valid.
    m_entries.clear();
    m_format = 0;
    m_error.clear();
    m_debugPrefix = debugPrefix;
    const auto refuse = [this](const std::string& why) {
        m_error = why;
        return false;
    };
    if (!data || size < kHeaderSize) {
        return refuse("no header");
    }
    m_format = readBigEndian(data);
    if (m_format != 1) return true;
    // Read as unsigned, so a negative count becomes a very large one and fails the next test. A
    // file of 24 bytes has 16 after its header and can hold at most two entries, so a count of 3
    // is refused.
    const uint32_t count = static_cast<uint32_t>(readBigEndian(data + 4));
    // Every entry takes at least its header: a larger count cannot be right,
    // and is refused before anything is allocated for it.
    if (count > (size - kHeaderSize) / kHeaderSize) {
        return refuse("entry count " + std::to_string(count) + " past the end of the file");
    }
    // Entries are built in a local list and moved into the table only when the last one has been
    // read, so a file cut off halfway never shows up as a partly filled table.
    std::vector<strEntry> entries(count);
    size_t at = kHeaderSize;
    for (strEntry& entry : entries) {
        // The position never passes the size, which keeps this unsigned subtraction from wrapping
        // round. The length test below compares with the bytes left for the same reason, instead
        // of adding the length to the position.
        if (size - at < kHeaderSize) {
            return refuse("entry header past the end of the file");
        }
        entry.id = readBigEndian(data + at);
        entry.length = readBigEndian(data + at + 4);
        at += kHeaderSize;
        if (entry.length < 0 || static_cast<size_t>(entry.length) > size - at) {
            return refuse("text length " + std::to_string(entry.length) + " of string " +
                          std::to_string(entry.id) + " past the end of the file");
        }
        entry.text.assign(reinterpret_cast<const char*>(data + at), static_cast<size_t>(entry.length));
        at += static_cast<size_t>(entry.length);
    }
    m_entries = std::move(entries);
    for (unsigned index = 0; index < m_entries.size(); ++index) TokenParse(index);
    return true;
}

char* InternationalString::Str(unsigned int id)
{
    // The stored id has to agree with the position as well: if the third entry of a file carries
    // id 7, asking for 3 is a miss.
    if (id >= 1 && id <= m_entries.size() && m_entries[id - 1].id == static_cast<int32_t>(id)) {
        strEntry& entry = m_entries[id - 1];
        ++entry.openUses;
        ++entry.totalUses;
        // Points into the table's own text, so it lasts only while the table is neither reloaded
        // nor destroyed. Release lowers a counter and frees nothing.
        return entry.text.data();
    }
    ++m_misses;
    gNullStr[0] = 0;
    return gNullStr;
}

void InternationalString::Release(unsigned int id)
{
    if (id >= 1 && id <= m_entries.size()) --m_entries[id - 1].openUses;
}

// Meant to run once per entry: a second call would put another "{id}" in front and expand a
// further token if the text still holds one.
void InternationalString::TokenParse(unsigned int index)
{
    if (index >= m_entries.size()) return;
    strEntry& entry = m_entries[index];
    if (entry.text.find("$$") != std::string::npos) {
        // Taken as a copy, because for position 48 itself the source and the text being changed
        // are the same string. A table of 48 entries or fewer has no such string, and the token is
        // replaced by nothing.
        const std::string option = m_entries.size() > kOptionEqPosition ? m_entries[kOptionEqPosition].text : "";
        replaceFirst(entry.text, "$$OPTION_EQ$$", option);
        replaceFirst(entry.text, "$$BR$$", "\r");
    }
    if (m_debugPrefix) entry.text = "{" + std::to_string(index + 1) + "}" + entry.text;
    // The length follows the expanded text, so it can differ from the length stored in the file.
    entry.length = static_cast<int32_t>(entry.text.size());
}

const strEntry* InternationalString::Entry(unsigned int id) const
{
    // Unlike Str, this counts neither a use nor a miss and does not compare the stored id.
    return id >= 1 && id <= m_entries.size() ? &m_entries[id - 1] : nullptr;
}

short Init_InternationalStrings()
{
    // A repeated call destroys the earlier table, and with it every text pointer taken from it.
    gTable = std::make_unique<InternationalString>(ISTR_GetDefaultLanguage().c_str());
    SS = gTable.get();
    return SS->Loaded() ? 1 : 0;
}

void Cleanup_InternationalStrings()
{
    // Cleared first, so that SS never points at a destroyed table.
    SS = nullptr;
    gTable.reset();
    gCurrentLanguage.clear();
}

std::string ISTR_Text(unsigned int id)
{
    if (!SS) return std::string();
    std::string text = SS->Str(id);
    // Releasing is in order here because the text has already been copied, so the caller's string
    // does not depend on the table.
    SS->Release(id);
    return text;
}

std::string ISTR_GetCurrentLanguageName()
{
    return gCurrentLanguage;
}

const char* ISTR_GetSectionLanguage()
{
    return kSectionLanguage;
}

std::string ISTR_LanguageName2StringFileName(const std::string& language)
{
    return kLanguagePrefixHi + language + ISTR_LanguageExt;
}

bool ISTR_StringFileName2LanguageName(const std::string& fileName, std::string& language)
{
    // Both accepted prefixes have eight characters, so one cut serves both. "strings_French.lng"
    // leaves "French.lng" and then "French", and a name without a dot is taken to its end. On
    // false, `language` is left as it was.
    const std::string prefix = fileName.substr(0, std::string(kLanguagePrefixHi).size());
    if (prefix != kLanguagePrefixHi && prefix != kLanguagePrefixLow) return false;
    const std::string rest = fileName.substr(prefix.size());
    language = rest.substr(0, rest.find('.'));
    return true;
}

std::string ISTR_GetDefaultLanguage()
{
    return iniString(kLanguageIdsIni, "Common", "DefaultLanguage", kDefaultLanguage);
}

std::string ISTR_GetLocalSystemLanguage()
{
    const std::string code = SYS_GetUserLocalLanguage();
    if (!code.empty()) {
        // A code without an underscore gives the same key twice, which only repeats the lookup.
        for (const std::string& key : {code, code.substr(0, code.find('_'))}) {
            // The empty fallback is what marks a key as absent, so the loop can go on to the
            // shorter code.
            const std::string language = iniString(kLanguageIdsIni, "Mac", key.c_str(), "");
            if (!language.empty()) return language;
        }
    }
    return ISTR_GetDefaultLanguage();
}

void ISTR_GetAllLanguages(std::vector<std::string>& languages, bool extra)
{
    qozFolder folder(kStringsFolder, ISTR_SubFolderStrings, "", 1, 31);
    folder.Sort(1);
    // Tracks this call alone: names are appended to whatever the caller's list already holds, so
    // its size could not tell whether a strings file was found.
    bool found = false;
    for (long i = 0; i < folder.Qty(); ++i) {
        std::string language;
        if (ISTR_StringFileName2LanguageName(folder.Data(static_cast<int>(i)), language)) {
            languages.push_back(language);
            found = true;
        }
    }
    if (!found) {
        for (const char* fixed : {"English USA", "French", "German", "Italian", "Portuguese", "Russian", "Swedish",
                                  "English UK", "Slovak"})
            languages.emplace_back(fixed);
        if (extra) {
            languages.emplace_back("English");
            languages.emplace_back("UK");
        }
        return;
    }
    const std::string fallback = ISTR_GetDefaultLanguage();
    // An added default goes to the end, outside the sorted order. The search covers names the
    // caller had in the list before the call as well.
    if (std::find(languages.begin(), languages.end(), fallback) == languages.end()) languages.push_back(fallback);
}
