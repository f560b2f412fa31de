// Strings file images for tests: format 1, the count, then (id, length,
// bytes) per entry, all integers 32-bit big-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

inline void putBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Entry k gets id k + 1.
inline std::string stringsFile(const std::vector<std::string>& texts, uint32_t format = 1)
{
    std::string out;
    putBigEndian(out, format);
    putBigEndian(out, static_cast<uint32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        putBigEndian(out, static_cast<uint32_t>(i + 1));
        putBigEndian(out, static_cast<uint32_t>(texts[i].size()));
        out += texts[i];
    }
    return out;
}

}  // namespace testing_support
