// Reads arbitrary bytes through every typed record reader, in both forms, in
// an order that the input chooses. Input: a form byte, an operation count,
// that many operation bytes, then the stream's content.
#include "base/fileio.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char kKinds[] = {1, 10, 2, 11};

void readOne(FileStream file, char kind, uint8_t op)
{
    char buffer[300];
    unsigned argument = op >> 5;  // 0..7
    switch (op % 24) {
    case 0: FILEIO_read_char(file, kind); break;
    case 1: FILEIO_read_bool(file, kind); break;
    case 2: FILEIO_read_short(file, kind); break;
    case 3: FILEIO_read_int(file, kind); break;
    case 4: FILEIO_read_long(file, kind); break;
    case 5: FILEIO_read_float(file, kind); break;
    case 6: FILEIO_read_double(file, kind); break;
    case 7: FILEIO_read_pointer(file, kind); break;
    case 8: FILEIO_read_string(file, kind, buffer, argument * 37); break;
    case 9: FILEIO_read_nstring(file, kind, buffer, 1 + argument * 40); break;
    case 10: FILEIO_read_string(file, kind); break;
    case 11: {
        SetID set;
        FILEIO_read_SetID(file, kind, set);
        break;
    }
    case 12: {
        std::vector<SetID> sets;
        FILEIO_read_vector_SetID(file, kind, sets);
        break;
    }
    case 13: {
        PageSize page;
        FILEIO_read_PageSize(file, kind, page);
        break;
    }
    case 14: {
        std::vector<PageSize> pages;
        FILEIO_read_vector_PageSize(file, kind, pages);
        break;
    }
    case 15: FILEIO_read_rawdata(file, kind, buffer, argument * 41); break;
    case 16: FILE_FRead(file, argument * 13, buffer); break;
    case 17: FILEIO_GetDataSize(file, kind); break;
    case 18: FILEIO_read_start(file, kind); break;
    case 19: FILEIO_read_end(file, kind); break;
    case 20: FILEIO_Seek(file, kind, argument * 17); break;
    case 21: FILEIO_read_rawdata(file, 4, buffer, argument * 41); break;
    case 22: FILEIO_BytesLeft(file); break;
    default: {
        // A block read as its reader would: size, then skip to its end.
        long start = ftell(file);
        long size = FILEIO_GetDataSize(file, kind);
        if (size > 0) FILEIO_Seek(file, kind, start + size);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    char kind = kKinds[data[0] & 3];
    bool inMemory = (data[0] & 4) != 0;
    size_t ops = data[1] % 65;
    if (size < 2 + ops) return 0;
    const uint8_t* program = data + 2;
    std::string content(reinterpret_cast<const char*>(data + 2 + ops), size - 2 - ops);

    FILE* file = nullptr;
    if (inMemory && !content.empty()) {
        file = fmemopen(content.data(), content.size(), "rb");
    } else {
        file = tmpfile();
        if (file != nullptr) {
            fwrite(content.data(), 1, content.size(), file);
            rewind(file);
        }
    }
    if (file == nullptr) return 0;
    ASC_ResetDepth();
    for (size_t i = 0; i < ops; ++i) readOne(file, kind, program[i]);
    fclose(file);
    ASC_ResetDepth();
    return 0;
}
