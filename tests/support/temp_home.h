// Points HOME and the XDG folders at a fresh temporary folder for the life
// of the object, so that a test touches nothing of the user's; the previous
// values come back and the folder is removed afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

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
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, value.c_str(), 1);
        }
    }
    ~TempHome()
    {
        for (const auto& [name, old] : m_saved) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return m_dir.path(); }
    std::string file(const std::string& name) const { return m_dir.file(name); }

private:
    TempDir m_dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace testing_support
