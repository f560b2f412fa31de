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

} // namespace exchange_journal
