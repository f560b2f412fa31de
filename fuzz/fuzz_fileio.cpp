// Reads arbitrary bytes through every typed record reader, in both forms, in
// an order that the input chooses. Input: a form byte, an operation count,
// that many operation bytes, then the stream's content. The form byte also
// chooses how the content is opened: from memory, from an unnamed file, or
// as a named file through the program's own opening of plain files.
#include "base/fileio.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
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
    const int route = (data[0] >> 2) % 3;  // 0 memory, 1 unnamed file, 2 named file
    size_t ops = data[1] % 65;
    if (size < 2 + ops) return 0;
    const uint8_t* program = data + 2;
    std::string content(reinterpret_cast<const char*>(data + 2 + ops), size - 2 - ops);

    FILE* file = nullptr;
    std::unique_ptr<fuzz_files::InputFile> named;
    if (route == 0 && !content.empty()) {
        file = fmemopen(content.data(), content.size(), "rb");
    } else if (route == 2) {
        // The document kinds open through the document storage; their plain
        // forms without the header open here.
        if (kind == 1) kind = 10;
        if (kind == 2) kind = 11;
        named = std::make_unique<fuzz_files::InputFile>(data + 2 + ops, size - 2 - ops, "input");
        if (!named->path().empty()) file = FILEIO_open_file(kind, 20, named->path().c_str(), nullptr, false);
        if (file == nullptr) return 0;
        for (size_t i = 0; i < ops; ++i) readOne(file, kind, program[i]);
        FILEIO_close_file(file, kind);
        ASC_ResetDepth();
        return 0;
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
