// The shortcut file "Shortcuts.ini": one section per key set, the current
// set named by "CurKeySetName" in the section "Shortcuts". A command's key
// is stored under its internal name, its strokes under the internal name
// followed by ":Strokes" as decimal codes each followed by a comma.
#include "commands/keyboard.h"

#include "base/app_folders.h"
#include "base/ini_file.h"

#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

namespace {

constexpr short kShortcutsFileId = 12;
constexpr const char* kHeaderSection = "Shortcuts";
constexpr const char* kCurrentEntry = "CurKeySetName";
constexpr const char* kStrokesSuffix = ":Strokes";
constexpr int kValueLen = 2048;

std::string shortcutsPath() { return FILE_BuildIniFile(2, kShortcutsFileId); }

// The stroke codes of a value, from the left; empty and zero pieces are
// skipped, a last piece without its comma is taken.
template <typename Apply>
void eachStroke(const char* value, Apply apply)
{
    for (const char* p = value; *p != 0;) {
        const char* comma = std::strchr(p, ',');
        const std::string piece = comma != nullptr ? std::string(p, comma) : std::string(p);
        // The digit test comes first because strtoul also accepts blanks and a sign, and would
        // turn "-3" into a huge code. "12,,0,7" yields 12 and 7.
        if (!piece.empty() && piece[0] >= '0' && piece[0] <= '9') {
            const unsigned code = static_cast<unsigned>(std::strtoul(piece.c_str(), nullptr, 10));
            if (code != 0)
                apply(code);
        }
        if (comma == nullptr)
            break;
        p = comma + 1;
    }
}

} // namespace

// Creates the table on the first call only, then picks the key set, reads it and sorts the table.
// The inner block destroys its IniFile before KB_Read opens the same path.
void KB_Init()
{
    if (kb == nullptr)
        kb = new KBClass();
    {
        IniFile file(shortcutsPath(), true);
        char name[kKeySetNameLen] = {};
        // Without a stored name the header section's own name serves as the set name; if
        // KB_SetKeySetName refuses the name, it is called again with null.
        file.GetStr(kHeaderSection, kCurrentEntry, kHeaderSection, name, sizeof name);
        if (KB_SetKeySetName(name) == 0)
            KB_SetKeySetName(nullptr);
    }
    KB_Read(nullptr);
    kb->Sort();
}

// Makes the named set current, or keeps the current one on null, and lays the file's entries over
// the factory settings. A result of 0 can also mean that no entry was usable; the set has then
// been switched and the factory settings stand.
short KB_Read(const char* keySetName)
{
    if (kb == nullptr)
        return 0;
    if (keySetName != nullptr && KB_SetKeySetName(keySetName) == 0)
        return 0;
    char section[kKeySetNameLen] = {};
    KB_GetKeySetName(section, sizeof section);
    KB_FactorySettings(1);

    IniFile file(shortcutsPath(), true);
    std::list<std::string> entries;
    file.GetSectionLVals(section, entries);
    short applied = 0;
    char value[kValueLen];
    for (const std::string& entry : entries) {
        if (file.GetStr(section, entry.c_str(), "", value, sizeof value) <= 0 || value[0] == 0)
            continue;
        // The suffix tells the two entry kinds apart: what precedes it is the command name, and
        // the value is a code list instead of a key name.
        const size_t at = entry.find(kStrokesSuffix);
        if (at != std::string::npos) {
            const std::string command = entry.substr(0, at);
            eachStroke(value, [&](unsigned code) {
                short index = 0;
                // Entries for commands the table does not know are skipped before KB_UniqueStroke
                // runs, so they cannot affect other assignments.
                if (kb->_FindCommand(command.c_str(), &index) == 0)
                    return;
                KB_UniqueStroke(code, 0, 1);
                kb->_SetStroke(index, code);
                ++applied;
            });
            continue;
        }
        const char key = KB_NameToChar(value);
        short index = 0;
        if (key == 0 || kb->_FindCommand(entry.c_str(), &index) == 0)
            continue;
        // Runs before the key is set, while the new assignment is not yet in the table.
        KB_UniqueKey(key, 0, 1);
        kb->_SetKey(index, static_cast<unsigned char>(key));
        ++applied;
    }
    return applied > 0 ? 1 : 0;
}

// Writes the table in memory under the given name, or under the current set's name on null, and
// records that name as the one KB_Init picks next time. The set name held in memory is not
// switched here.
short KB_Save(const char* keySetName)
{
    if (kb == nullptr)
        return 0;
    // A name that cannot be a section would corrupt the file: refused.
    if (keySetName != nullptr && !KB_ValidKeySetName(keySetName))
        return 0;
    char section[kKeySetNameLen] = {};
    if (keySetName != nullptr)
        std::strncpy(section, keySetName, sizeof section - 1);
    else
        KB_GetKeySetName(section, sizeof section);

    IniFile file(shortcutsPath(), true);
    // The section is emptied first because only commands with a key or strokes are written below;
    // a removed shortcut would otherwise survive in the file.
    file.PurgeSection(section);
    file.PutStr(kHeaderSection, kCurrentEntry, section);
    for (short i = 0; i < kb->count; ++i) {
        const KBCommand& c = kb->table[static_cast<size_t>(i)];
        if (c.key != 0) {
            char name[8];
            KB_CharToName(static_cast<char>(c.key), name);
            file.PutStr(section, c.internalName, name);
        }
        if (!c.strokes.empty()) {
            // Strokes 12 and 305 become "12,305,", the form eachStroke takes apart again.
            std::string codes;
            for (unsigned code : c.strokes)
                codes += std::to_string(code) + ",";
            file.PutStr(section, (std::string(c.internalName) + kStrokesSuffix).c_str(), codes.c_str());
        }
    }
    return 1;
}

short KB_Purge(const char* keySetName)
{
    if (kb == nullptr || keySetName == nullptr)
        return 0;
    IniFile file(shortcutsPath(), true);
    file.PurgeSection(keySetName);
    return 1;
}

// Counts from 0. Past the end it still fills in the last name but returns 0: with three sections,
// n = 3 gives the third name and 0. With no sections the buffer is left untouched, so a caller
// must check the result before using the name.
short kb_FindNthKeySet(short n, char* keySetName, short size)
{
    if (n < 0 || keySetName == nullptr || size <= 0)
        return 0;
    IniFile file(shortcutsPath(), true);
    std::list<std::string> names;
    file.GetSections(names);
    if (names.empty())
        return 0;
    short result = 1;
    auto it = names.begin();
    if (static_cast<size_t>(n) >= names.size()) {
        it = std::prev(names.end());
        result = 0;
    } else {
        std::advance(it, n);
    }
    // Copies at most size - 1 characters; the explicit zero is needed because strncpy does not
    // terminate a name that fills the space.
    std::strncpy(keySetName, it->c_str(), static_cast<size_t>(size - 1));
    keySetName[size - 1] = 0;
    return result;
}

short KB_FindFirstKeySet(short& index, char* keySetName, short size)
{
    index = 0;
    return kb_FindNthKeySet(index, keySetName, size);
}

// The caller's index is the only state of the walk, and the file is opened anew at each step. The
// index advances even when the end has been reached, so the walk must stop at the first 0.
short KB_FindNextKeySet(short& index, char* keySetName, short size)
{
    ++index;
    return kb_FindNthKeySet(index, keySetName, size);
}
