// Reads arbitrary bytes as an attribute set's record (in the text or the
// binary form) or as a ".bom" definition file. A record that is read is
// written back, copied and printed field by field; a definition is printed
// the same way. Nothing read may hold more than its storage or print past
// a buffer. Input: a mode byte (even: a record, odd: a definition file),
// a stream kind byte, then the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/fileio.h"
#include "drawing/attributes.h"
#include "fuzz_files.h"
#include "fuzz_support.h"

namespace {

void exercise(AttributeClass& set)
{
    if (set.fieldCount < 0 || set.fieldCount > set.Slots() || std::strlen(set.setName) >= sizeof set.setName)
        __builtin_trap();
    char text[ATT_TextSlot];
    for (int32_t i = 0; i < set.fieldCount; ++i) {
        if (std::strlen(set.Label(i)) >= ATT_TextSlot || std::strlen(set.FieldText(i)) >= ATT_TextSlot)
            __builtin_trap();
        if (set.GetString(i + 1, i, text, sizeof text) != 0 && std::strlen(text) >= sizeof text) __builtin_trap();
        (void)set.GetIndexValue(i, 1);
    }
    AttributeClass copy;
    copy.Copy(&set);
    if (copy.CompareSame(&set) != 1 && set.fieldCount < 20) {
        // A NaN number compares unequal even to itself; anything else is the same.
        bool nan = false;
        for (int32_t i = 0; i < set.fieldCount; ++i) nan = nan || !(set.Value(i) == set.Value(i));
        if (!nan) __builtin_trap();
    }
    (void)set.GetSubName(nullptr, 0, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    if ((data[0] & 1) != 0) {
        fuzz_files::InputFile input(data + 2, size - 2, "fuzz.bom");
        if (input.path().empty()) return 0;
        std::unique_ptr<AttributeClass> d(BOM_ReadDefinition(input.path()));
        if (d != nullptr) {
            if (d->fieldCount > 9) __builtin_trap();
            exercise(*d);
        }
        return 0;
    }
    const char kind = fuzz_support::streamKind(data[1]);
    const fuzz_support::RecordStream file(data + 2, size - 2);
    if (!file) return 0;
    AttributeClass set;
    if (set.ReadOther(file.get(), kind) == ENT_IO_DONE) {
        exercise(set);
        set.WriteOther(fuzz_support::sink(), kind, 9);
    }
    return 0;
}
