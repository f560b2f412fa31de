// Points HOME and the XDG folders at a fresh temporary folder for the life
// of the object, so that a test touches nothing of the user's; the previous
// values come back and the folder is removed afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/app_folders.h"
#include "support/temp_dir.h"

namespace testing_support {

// Environment variables set or unset for the life of the object; each one
// gets the value it had before the first change back at the end.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    void set(const std::string& name, const std::string& value)
    {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name)
    {
        remember(name);
        ::unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name)
    {
        for (const auto& saved : m_saved)
            if (saved.first == name) return;
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

class TempHome {
public:
    TempHome()
    {
        const std::pair<const char*, std::string> values[] = {
            {"HOME", m_dir.path()},
            {"XDG_DATA_HOME", m_dir.file(".local/share")},
            {"XDG_CONFIG_HOME", m_dir.file(".config")},
            {"XDG_CACHE_HOME", m_dir.file(".cache")},
            {"XDG_STATE_HOME", m_dir.file(".local/state")},
            {"XDG_RUNTIME_DIR", m_dir.file("run")},
            {"XDG_DATA_DIRS", m_dir.file("share")},
            {"XDG_CONFIG_DIRS", m_dir.file("etc")},
        };
        for (const auto& [name, value] : values) m_environment.set(name, value);
        // The settings files' paths are worked out once and kept; those of
        // an earlier home would point into a removed folder.
        FILE_ResetFolderState();
    }
    ~TempHome() { FILE_ResetFolderState(); }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return m_dir.path(); }
    std::string file(const std::string& name) const { return m_dir.file(name); }

private:
    TempDir m_dir;
    ScopedEnvironment m_environment;
};

// Only the user's own folders (HOME and the XDG data and config homes) in a
// fresh temporary folder, for tests that start the platform as the program
// does and must not write the user's settings; the runtime and system
// folders stay as they are, so a display keeps working.
class TempUserFolder {
public:
    TempUserFolder()
    {
        m_environment.set("HOME", m_dir.path());
        m_environment.set("XDG_DATA_HOME", m_dir.file(".local/share"));
        m_environment.set("XDG_CONFIG_HOME", m_dir.file(".config"));
    }
    TempUserFolder(const TempUserFolder&) = delete;
    TempUserFolder& operator=(const TempUserFolder&) = delete;

    std::string file(const std::string& name) const { return m_dir.file(name); }

private:
    TempDir m_dir;
    ScopedEnvironment m_environment;
};

}  // namespace testing_support
