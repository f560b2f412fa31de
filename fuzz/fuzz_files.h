// A fuzz input as a real file, so that a target goes through the program's
// own opening path (the checks of what the path names, the reads from the
// descriptor) and not only through a stream in memory. One file per input,
// in a private folder made once per run, removed again after the input.
// And, for targets of the settings files, a home and installation of the
// run's own, into which the input is written as the files they read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "base/file_system.h"
#include "base/ini_file.h"

namespace fuzz_files {

inline const std::string& folder()
{
    static const std::string path = [] {
        static char name[] = "/tmp/kestro-fuzz-XXXXXX";
        if (mkdtemp(name) == nullptr) return std::string();
        // The folder is empty between inputs: it goes when the run ends.
        std::atexit([] { ::rmdir(name); });
        return std::string(name) + "/";
    }();
    return path;
}

class InputFile {
public:
    InputFile(const uint8_t* data, size_t size, const char* name) : m_path(folder() + name)
    {
        std::FILE* file = folder().empty() ? nullptr : std::fopen(m_path.c_str(), "wb");
        if (file == nullptr) {
            m_path.clear();
            return;
        }
        if (size > 0 && std::fwrite(data, 1, size, file) != size) m_path.clear();
        std::fclose(file);
    }
    ~InputFile()
    {
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Empty when the file could not be written.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A home of the run's own, made on the first call: HOME and the XDG data and
// config folders name a fresh folder under /tmp (removed with all it holds
// when the run ends), whose app/ is the program's installation, with the
// folder `appFolder` (below app/) made in it.
inline const std::filesystem::path& privateHome(const char* appFolder)
{
    namespace fs = std::filesystem;
    static const fs::path path = [appFolder] {
        static char name[] = "/tmp/kestro-fuzz-home-XXXXXX";
        if (mkdtemp(name) == nullptr) std::abort();
        setenv("HOME", name, 1);
        setenv("XDG_DATA_HOME", name, 1);
        setenv("XDG_CONFIG_HOME", name, 1);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(name, ignored);
        });
        fs::create_directories(fs::path(name) / "app" / appFolder);
        SYS_SetAppPath((fs::path(name) / "app").string());
        return fs::path(name);
    }();
    return path;
}

// Writes the bytes as the whole file at `path` (its folder made), in place
// of whatever stood there, and drops the ini reader's copy of it.
inline void writeFile(const std::string& path, std::string_view bytes)
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::create_directories(fs::path(path).parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    IniFile::ForgetCopy(path);
}

}  // namespace fuzz_files
