// Names and paths in the records of notes and pictures: fixed fields of 255
// characters that always end within their buffer when read.
#pragma once

#include <cstdio>
#include <string>

#include "base/fileio.h"

namespace annotation {

inline constexpr long kFixedText = 255;

inline void writeFixed(FileStream file, char kind, const std::string& s)
{
    char buffer[kFixedText + 1] = {};
    std::snprintf(buffer, sizeof buffer, "%s", s.c_str());
    FILEIO_write_string(file, kind, buffer, kFixedText);
}

inline std::string readFixed(FileStream file, char kind)
{
    char buffer[kFixedText + 1] = {};
    FILEIO_read_string(file, kind, buffer, kFixedText);
    buffer[kFixedText] = 0;
    return buffer;
}

}  // namespace annotation
