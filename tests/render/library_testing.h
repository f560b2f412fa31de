// The render library tests' fixture: a home and an installation of the
// test's own (or the shipped resources as the installation), the shipped
// strings, the shader modes, and the messages the library logs.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "render_testing.h"
#include "support/log_capture.h"
#include "support/temp_home.h"

namespace library_testing {

namespace fs = std::filesystem;

inline InternationalString& shippedStrings()
{
    static InternationalString strings;
    static const bool loaded = strings.LoadFile(KESTRO_SHIPPED_STRINGS);
    EXPECT_TRUE(loaded);
    return strings;
}

inline void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    IniFile::ForgetCopy(path.string());
}

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A home of the test's own; the installation is a folder of the home, or
// the shipped resources.
class LibraryHome {
public:
    explicit LibraryHome(bool shipped = false)
    {
        oldApp = SYS_QueryInstallFolder(nullptr, 0);
        install = shipped ? std::string(KESTRO_RESOURCES) + "/" : home.file("install/");
        fs::create_directories(home.file("install/PhotoRender/Materials/kxi"));
        SYS_SetAppPath(install);
        FILE_ResetFolderState();
        savedStrings = SS;
        SS = &shippedStrings();
    }
    ~LibraryHome()
    {
        SS = savedStrings;
        SYS_SetAppPath(oldApp);
        FILE_ResetFolderState();
    }
    LibraryHome(const LibraryHome&) = delete;
    LibraryHome& operator=(const LibraryHome&) = delete;

    // The installed materials folder and the user's one.
    std::string installed(const std::string& name) const { return install + "PhotoRender/Materials/" + name; }
    std::string user(const std::string& kindFolder) const
    {
        return home.file(".local/share/kestro/PhotoRender/" + kindFolder);
    }

    testing_support::TempHome home;
    std::string install;
    std::string oldApp;
    InternationalString* savedStrings = nullptr;
};

}  // namespace library_testing
