// A test's own home: HOME, the XDG folders and the installation folder all
// point into one fresh temporary folder, removed at the end of the test, so
// that no test touches the real user's files. The variables get their old
// values back afterwards.
#pragma once

#include "base/file_system.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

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
        environment.emplace();
        environment->set("HOME", root + "home");
        environment->set("XDG_DATA_HOME", root + "data");
        environment->set("XDG_CONFIG_HOME", root + "config");
        environment->set("XDG_DATA_DIRS", root + "sysdata:/usr/share");
        environment->set("XDG_CONFIG_DIRS", root + "sysconfig");
        environment->set("XDG_RUNTIME_DIR", root + "run");
        environment->set("LANG", "C");
        environment->unset("LC_ALL");
        environment->unset("LC_MESSAGES");
        install = root + "install/";
        SYS_SetAppPath(install);
        SYS_ResetFileState();
    }

    void TearDown() override
    {
        environment.reset();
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
    std::optional<testing_support::ScopedEnvironment> environment;
    std::string root;
    std::string install;
};
