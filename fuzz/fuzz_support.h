// What the document fuzz targets share: the four stream kinds a document can
// be in (text, binary, and their two sized forms), a sink for what they write
// back, and a plain entity of a chosen type.
#pragma once

#include <cstdio>

#include "entities/core/entity.h"

namespace fuzz_support {

constexpr char kStreamKinds[] = {10, 1, 11, 2};

inline char streamKind(unsigned char byte) { return kStreamKinds[byte % 4]; }

inline std::FILE* sink()
{
    static std::FILE* file = std::fopen("/dev/null", "w");
    return file;
}

class FuzzEntity : public EntData {
public:
    explicit FuzzEntity(EntType type) { m_flags.SetType(type); }
};

}  // namespace fuzz_support
