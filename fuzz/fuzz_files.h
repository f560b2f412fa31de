// A fuzz input as a real file, so that a target goes through the program's
// own opening path (the checks of what the path names, the reads from the
// descriptor) and not only through a stream in memory. One file per input,
// in a private folder made once per run, removed again after the input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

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

}  // namespace fuzz_files
