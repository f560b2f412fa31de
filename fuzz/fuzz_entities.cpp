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
#include "support/settings_home.h"

namespace {

using fuzz_support::kStreamKinds;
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

class FuzzPoint : public EntData {
public:
    FuzzPoint() { m_flags.SetType(ENT_POINT); }
};

void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    // The user's settings files stay out of it: they are looked for in a
    // home of the run's own.
    static const testing_support::SettingsHome settingsHome;
    ENT_RegisterKind(ENT_LINE, [] { return static_cast<EntData*>(new FuzzCurve()); });
    ENT_RegisterKind(ENT_POINT, [] { return static_cast<EntData*>(new FuzzPoint()); });
    LFM_InitTable();
    InitStyleManager();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    setUp();
    const char kind = kStreamKinds[data[0] % 4];
    const fuzz_support::RecordStream file(data + 1, size - 1);
    if (!file) return 0;
    EntListClass list;
    thelist = &list;
    if (ENTLIST_ReadEntities(file.get(), kind, list)) {
        LFM_Read(file.get(), kind, nullptr);
        StyleManager->Read(file.get(), kind, nullptr);
        ENTLIST_WriteEntities(sink(), kind, list, 9);
        ENTLIST_WriteEntities(sink(), kind, list, 1);
    }
    thelist = nullptr;
    return 0;
}
