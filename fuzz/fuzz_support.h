// What the document fuzz targets share: the four stream kinds a document can
// be in (text, binary, and their two sized forms), a sink for what they write
// back, a plain entity of a chosen type, and the reading of one record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/fileio.h"
#include "entities/core/entity.h"

namespace fuzz_support {

constexpr char kStreamKinds[] = {10, 1, 11, 2};

inline char streamKind(unsigned char byte) { return kStreamKinds[byte % 4]; }

inline std::FILE* sink()
{
    static std::FILE* file = std::fopen("/dev/null", "w");
    return file;
}

// Bytes of the input as a stream in memory, the text form's nesting depth
// reset when it is opened and again when it is closed (as it goes), so that
// a read that stopped deep inside a record leaves nothing to the next input.
// Empty when the stream could not be opened.
class RecordStream {
public:
    RecordStream(const uint8_t* bytes, size_t count)
        : m_file(fmemopen(const_cast<uint8_t*>(bytes), count, "r"))
    {
        if (m_file != nullptr) ASC_ResetDepth();
    }
    ~RecordStream()
    {
        if (m_file == nullptr) return;
        std::fclose(m_file);
        ASC_ResetDepth();
    }
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;

    std::FILE* get() const { return m_file; }
    explicit operator bool() const { return m_file != nullptr; }

private:
    std::FILE* m_file;
};

class FuzzEntity : public EntData {
public:
    explicit FuzzEntity(EntType type) { m_flags.SetType(type); }
};

// Reads the input as one record of a `Record`: its first byte picks the
// form, the rest is the record. One that is read is written back at every
// level, then handed to `check`, which copies it and looks it over.
template <class Record, class Check>
int readRecord(const uint8_t* data, size_t size, Check check)
{
    if (size < 2) return 0;
    const char kind = streamKind(data[0]);
    const RecordStream file(data + 1, size - 1);
    if (!file) return 0;
    Record record;
    if (record.ReadOther(file.get(), kind) == ENT_IO_DONE) {
        for (short level : {5, 8, 9, -1}) record.WriteOther(sink(), kind, level);
        check(record);
    }
    return 0;
}

}  // namespace fuzz_support
