// A test's own home: HOME, the XDG folders and the installation folder all
// point into one fresh temporary folder, removed at the end of the test, so
// that no test touches the real user's files. The variables get their old
// values back afterwards.
#pragma once

#include "base/file_system.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        root = dir.path() + "/";
        for (const char* folder : {"home", "data", "config", "sysdata", "sysconfig", "run", "install"})
            std::filesystem::create_directory(root + folder);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS",
                                 "XDG_RUNTIME_DIR", "LANG", "LC_ALL", "LC_MESSAGES"}) {
            const char* old = std::getenv(name);
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        ::setenv("HOME", (root + "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root + "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "config").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (root + "sysdata:/usr/share").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (root + "sysconfig").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        ::setenv("LANG", "C", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        install = root + "install/";
        SYS_SetAppPath(install);
        SYS_ResetFileState();
    }

    void TearDown() override
    {
        for (const auto& [name, old] : saved) {
            if (old) ::setenv(name.c_str(), old->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        SYS_SetAppPath();
        SYS_ResetFileState();
    }

    // Writes a file, making its folders.
    static void writeFile(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string readFile(const std::string& path) { return testing_support::readFile(path); }

    static unsigned modeOf(const std::string& path)
    {
        return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 07777;
    }

    testing_support::TempDir dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::string root;
    std::string install;
};
