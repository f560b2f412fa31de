// Reads arbitrary bytes as a dimension's record in the text or the binary
// form, as a GD&T frame (kind 104, its frame block included) or as a linear
// dimension; a record that is read is written back at several levels and
// its undo copy made and released. Input: a form byte, a kind byte, then
// the record.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/fileio.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_record.h"
#include "dimensions/dimension_standards.h"
#include "fuzz_fonts.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    static const bool ready = [] {
        fuzz_fonts::startTexts();
        // A small table, so that labels read from the record name standards.
        static DimStdDefs table;
        for (unsigned short id = 1; id <= 9; ++id) {
            DimStdDefItem item;
            DIMEN_InitDimenStruct(&item.data, id);
            item.data.SetDimStdLabel(DIMEN_BuiltInStandardName(id));
            table._Add(item);
        }
        gDimStdDefs = &table;
        return true;
    }();
    (void)ready;
    const char kind = fuzz_support::streamKind(data[0]);
    const unsigned char dimensionKind = (data[1] & 1) != 0 ? DIMKIND_GDT : DIMKIND_Horizontal;
    const fuzz_support::RecordStream file(data + 2, size - 2);
    if (!file) return 0;
    DimenClass dim;
    dim.m_flags.SetSubType(dimensionKind);
    if (dim.ReadOther(file.get(), kind) == ENT_IO_DONE) {
        for (short level : {1, 2, 4, 5, 6, 8, 9, 10, -1}) dim.WriteOther(fuzz_support::sink(), kind, level);
        DimenUndoBlock copy = SaveDimData(dim);
        ReleaseDimData(&dim, reinterpret_cast<long*>(&copy), static_cast<long>(sizeof copy));
    }
    return 0;
}
