// What the document fuzz targets share: the four stream kinds a document can
// be in (text, binary, and their two sized forms), a sink for what they write
// back, a settings home of the run's own, a plain entity of a chosen type,
// the entity list of an input's own, and the reading of one record or of a
// block of entities.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/fileio.h"
#include "base/math/matrix4.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "support/settings_home.h"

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

// Once per run: the user's settings files stay out of it, looked for in a
// home of the run's own.
inline void ownSettingsHome() { static const testing_support::SettingsHome home; }

// Once per run: the settings home, then the entity kinds `install`
// registers.
template <class Install>
void startOnce(Install install)
{
    static const bool ready = [&] {
        ownSettingsHome();
        install();
        return true;
    }();
    (void)ready;
}

class FuzzEntity : public EntData {
public:
    explicit FuzzEntity(EntType type) { m_flags.SetType(type); }
    EntData* Copy(const Matrix4&) override
    {
        auto* c = new FuzzEntity(EntType(m_flags.type));
        c->SetFlags(ENTU_CopyFlags(&m_flags));
        return c;
    }
};

// The entity list the globals name while an input runs: what was read into
// it is freed after, and the globals name no list any more.
class InputList {
public:
    InputList() { thelist = &m_list; }
    ~InputList()
    {
        m_list.FreeList(1);
        thelist = nullptr;
    }
    InputList(const InputList&) = delete;
    InputList& operator=(const InputList&) = delete;

    EntListClass& get() { return m_list; }

private:
    EntListClass m_list;
};

// Reads the input as a document's block of entities: its first byte picks
// the form, the rest is the stream, read into a list of the input's own.
// When the block was read, `work` gets the stream (positioned after it),
// the form and the list.
template <class Work>
int readEntities(const uint8_t* data, size_t size, Work work)
{
    if (size < 2) return 0;
    const char kind = streamKind(data[0]);
    const RecordStream file(data + 1, size - 1);
    if (!file) return 0;
    InputList list;
    if (ENTLIST_ReadEntities(file.get(), kind, list.get())) work(file.get(), kind, list.get());
    return 0;
}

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
