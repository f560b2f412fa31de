// Every test program runs in a home folder of its own, made when the
// program starts and removed when it ends, so that what the program writes
// into the user's folders (the language choice, settings copied at first
// use) never reaches the real ones. Tests that need a fresh home per test
// make their own (temp_home.h) on top of it.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class PrivateHome {
public:
    PrivateHome()
    {
        char pattern[] = "/tmp/kestro-home-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        m_path = pattern;
        setenv("HOME", m_path.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_path + "/.local/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_path + "/.config").c_str(), 1);
    }
    ~PrivateHome()
    {
        if (m_path.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::string m_path;
};

const PrivateHome home;

}  // namespace
