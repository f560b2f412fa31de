// What the exchange journals share: the user's dialog settings, written
// before the program starts, that choose a filter and the folder the open
// and save dialogs show first.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_journal.h"

namespace exchange_journal {

// The user's "drDialogs.ini": the given sections, then `recent` (a folder of
// the user's home) as the recent folder.
inline void rememberDialogs(const app_testing::AppUser& user, const std::string& sections,
                            const std::string& recent = "Drawings/")
{
    const std::string folder = user.file(".local/share/kestro/Environ");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/drDialogs.ini") << sections << "[Recent Folders]\nFolder1=" << user.file(recent) << "\n";
}

// The filter of `tag` chosen for export and import.
inline std::string bothDirections(const std::string& tag)
{
    return "[Export]\nCurFilter=" + tag + "\n[Import]\nCurFilter=" + tag + "\n";
}

// File > Import with the remembered filter: OK, the file's name typed into
// the open dialog, Edit > Undo when asked, then Save as `name` and Quit.
inline std::string importAndSaveJournal(const std::string& file, const std::string& name, bool undoFirst)
{
    using namespace app_testing;
    std::string out = AppMenuChoice(129, 9)  // File > Import
                      + AppReturnKey()       // OK: the open dialog
                      + AppTabKey()          // from the file list to the name
                      + AppTypedText(file) + AppReturnKey();
    if (undoFirst) out += AppMenuChoice(130, 1);  // Edit > Undo
    return out + AppMenuChoice(129, 5)            // Save
           + AppTypedText(name) + AppReturnKey() + AppMenuChoice(129, 22);  // Quit
}

} // namespace exchange_journal
