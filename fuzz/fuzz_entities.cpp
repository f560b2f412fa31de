// Reads arbitrary bytes as a block of entities, then as the line-pattern and
// pen-style records that follow the entities in documents, in the text or
// the binary form, and writes back what was read. Input: a form byte, then
// the stream's content.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_support.h"
#include "base/fileio.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/line_patterns.h"
#include "entities/core/pen_styles.h"

namespace {

using fuzz_support::sink;

// A curve with extras of its own after the name, so that the curve branch
// of the header is read too.
class FuzzCurve : public EntData, public CurveRecordExtras {
public:
    FuzzCurve() { m_flags.SetType(ENT_LINE); }
    short WriteOtherCurve(FileStream file, char kind, short) override
    {
        FILEIO_write_double(file, kind, m_value);
        return 1;
    }
    short ReadOtherCurve(FileStream file, char kind) override
    {
        m_value = FILEIO_read_double(file, kind);
        return 1;
    }

private:
    double m_value = 0;
};

void setUp()
{
    fuzz_support::startOnce([] {
        ENT_RegisterKind(ENT_LINE, [] { return static_cast<EntData*>(new FuzzCurve()); });
        ENT_RegisterKind(ENT_POINT, [] { return static_cast<EntData*>(new fuzz_support::FuzzEntity(ENT_POINT)); });
        LFM_InitTable();
        InitStyleManager();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setUp();
    return fuzz_support::readEntities(data, size, [](std::FILE* file, char kind, EntListClass& list) {
        LFM_Read(file, kind, nullptr);
        StyleManager->Read(file, kind, nullptr);
        ENTLIST_WriteEntities(sink(), kind, list, 9);
        ENTLIST_WriteEntities(sink(), kind, list, 1);
    });
}
