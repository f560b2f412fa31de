// What the render tests that answer real dialogs share: the shipped strings
// file, loaded once, its texts, and files of bytes written and read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/international_strings.h"

namespace shipped_files {

inline InternationalString& shipped()
{
    static InternationalString strings;
    static const bool loaded = strings.LoadFile(KESTRO_SHIPPED_STRINGS);
    EXPECT_TRUE(loaded);
    return strings;
}

// Text `n` of the shipped strings; empty when there is none.
inline std::string shippedText(unsigned n)
{
    const char* text = shipped().Str(n);
    return text != nullptr ? text : "";
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace shipped_files
