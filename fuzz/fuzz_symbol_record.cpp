// Reads arbitrary bytes as a symbol's or a hot button's record in the text
// or the binary form; a record that is read is written back, and a symbol
// regenerates, takes its extents and its sub-name into a short buffer.
// Input: a form byte, a choice byte (bit 0: hot button; bit 1: a
// definition, else an instance), then the record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "annotation/hot_button.h"
#include "annotation/symbol.h"
#include "base/fileio.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    const uint8_t choice = data[1];
    const fuzz_support::RecordStream file(data + 2, size - 2);
    if (!file) return 0;
    if (choice & 1) {
        HotButtonClass button;
        if (button.ReadOther(file.get(), kind) == ENT_IO_DONE) {
            if (std::strlen(button.Data().label) >= HOTBTN_TextSize || std::strlen(button.Data().layer) >= HOTBTN_TextSize)
                __builtin_trap();
            button.WriteOther(fuzz_support::sink(), kind, 10);
            button.Regen();
        }
    } else {
        SymbolClass symbol;
        symbol.m_flags.SetSubType((choice & 2) ? SYMBOL_KindDefinition : SYMBOL_KindInstance);
        if (symbol.ReadOther(file.get(), kind) == ENT_IO_DONE) {
            if (std::strlen(symbol.SymbolName()) >= SYMBOL_NameSize) __builtin_trap();
            symbol.WriteOther(fuzz_support::sink(), kind, 10);
            const Pt3D p(1, 2, 3);
            symbol.AssignPts(&p, 1);
            symbol.Regen();
            Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
            symbol.GetExtents(2, &lo, &hi);
            char name[8];
            symbol.GetSubName(name, sizeof name, 1);
        }
    }
    return 0;
}
