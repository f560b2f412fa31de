// The program's settings folder in a fresh temporary home: HOME and the XDG
// folders point into one temporary folder for the life of the object (the
// installation stays where it is, so its shipped files are found), and the resolved locations are forgotten on
// the way in and out. FILE_BuildIniFile then finds the colour, pen style and
// pattern files there, so nothing reads or writes the user's own files.
#pragma once

#include <filesystem>
#include <string>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "support/temp_home.h"

namespace testing_support {

class SettingsHome {
public:
    SettingsHome()
    {
        forget();
    }
    ~SettingsHome() { forget(); }
    SettingsHome(const SettingsHome&) = delete;
    SettingsHome& operator=(const SettingsHome&) = delete;

    const std::string& path() const { return m_home.path(); }
    // The file of an ini file id in the settings folder (3 colours, 14 pen
    // styles, 28 line patterns), as the program finds it.
    static std::string settingsFile(short fileId)
    {
        constexpr short kSettingsFolder = 2;
        return FILE_BuildIniFile(kSettingsFolder, fileId);
    }

private:
    static void forget()
    {
        SYS_ResetFileState();
        FILE_ResetFolderState();
    }
    TempHome m_home;
};

}  // namespace testing_support
