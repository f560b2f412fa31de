// The fixture of the preference store's tests: HOME and the XDG folders in a
// temporary folder, an installation folder of the test's own (with a small
// factory file in Environ/ when a test writes one), a strings table with the
// groups' names, and helpers that write the user's and the factory file and
// read back what the store wrote (straight from the disk, not through the
// settings files' shared copy).
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/ini_parser.h"
#include "base/ini_profile.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "support/temp_home.h"

namespace testing_support {

class PrefsHome {
public:
    PrefsHome()
    {
        FILE_ResetFolderState();
        m_oldApp = SYS_QueryInstallFolder(nullptr, 0);
        std::filesystem::create_directories(m_home.file("app/Environ"));
        std::filesystem::create_directories(m_home.file("app/Strings/mac"));
        SYS_SetAppPath(m_home.file("app"));
    }
    ~PrefsHome()
    {
        PREFS_CleanUp();
        SYS_SetAppPath(m_oldApp);
        FILE_ResetFolderState();
    }
    PrefsHome(const PrefsHome&) = delete;
    PrefsHome& operator=(const PrefsHome&) = delete;

    std::string userPath() const { return PREFS_UserFilePath(); }
    std::string factoryPath() const { return m_home.file("app/Environ/drFactoryPrefs.ini"); }
    std::string file(const std::string& name) const { return m_home.file(name); }

    static void write(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        // The next handle reads the file afresh.
        IniFile::ForgetCopy(path);
    }
    void writeUser(const std::string& text) const { write(userPath(), text); }
    void writeFactory(const std::string& text) const { write(factoryPath(), text); }

    static std::string text(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // What the file on disk holds under the section and key ("" and false
    // when it is missing).
    static bool value(const std::string& path, const char* section, const char* key, std::string* out = nullptr)
    {
        Ini::Profile profile;
        try {
            Ini::Reader(path).Read(profile);
        } catch (const Ini::ini_error&) {
            ADD_FAILURE() << path << " does not read cleanly";
        }
        const Ini::Section* s = profile.GetSection(section);
        const std::string* v = s != nullptr ? s->FindValue(key) : nullptr;
        if (out != nullptr) *out = v != nullptr ? *v : std::string();
        return v != nullptr;
    }
    std::string userValue(const char* section, const char* key) const
    {
        std::string v;
        value(userPath(), section, key, &v);
        return v;
    }
    bool userHas(const char* section, const char* key) const { return value(userPath(), section, key); }

private:
    TempHome m_home;
    std::string m_oldApp;
};

// The texts the store and the pages show: the groups' names and the page
// labels, as the shipped strings file gives them.
inline std::unique_ptr<InternationalString> prefsStrings()
{
    std::vector<std::string> texts(6400);
    const std::map<unsigned, const char*> fixed = {
        {605, "Untitled"}, {3498, "Units"}, {3501, "File"}, {3502, "General"}, {3504, "Localization"}, {3505, "Select"}, {6066, "Mouse"},
        {4078, "Inches"}, {4079, "in"}, {4086, "Millimeters"}, {4087, "mm"}, {4084, "Centimeters"},
        {4085, "cm"}, {4080, "Meters"}, {4081, "m"}, {4076, "Feet"}, {4077, "ft"}, {4074, "Feet and Inches"},
        {4075, "ft-in"}, {6300, "Colors"}, {2597, "Color..."}, {6301, "Display"}, {6302, "Grid"}, {6303, "Copying"},
        {6304, "Object type:"}, {6305, "Solids"}, {6306, "Surfaces"}, {6328, "Curves"},
        {3500, "Drafting Assistant"}, {5244, "3D Mouse"}, {5549, "Skins"}, {5562, "Folders"},
    };
    for (const auto& [id, text] : fixed) texts[id - 1] = text;
    return std::make_unique<InternationalString>(std::move(texts));
}

}  // namespace testing_support
