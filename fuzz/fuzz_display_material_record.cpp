// Reads arbitrary bytes as a display material's document record: the first
// byte picks the form (text or binary, sized or not); what is read is
// written back in the same form and read again, and must come back whole.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "render/display_material.h"

namespace {

bool same(const Pt3D& a, const Pt3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool same(const MaterialData& a, const MaterialData& b)
{
    return a.firstColour == b.firstColour && a.secondColour == b.secondColour && a.scalar == b.scalar &&
           same(a.firstPoint, b.firstPoint) && same(a.secondPoint, b.secondPoint) &&
           same(a.thirdPoint, b.thirdPoint) && a.firstFlag == b.firstFlag && a.secondFlag == b.secondFlag &&
           std::memcmp(a.text, b.text, sizeof a.text) == 0 && a.referenceWord == b.referenceWord;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    const fuzz_support::RecordStream file(data + 1, size - 1);
    if (!file) return 0;
    MaterialClass material;
    if (material.ReadOther(file.get(), kind) != ENT_IO_DONE) return 0;
    material.Regen();
    // What was read is written and read back; the binary forms keep every
    // byte of it.
    std::FILE* again = std::tmpfile();
    if (again == nullptr) return 0;
    material.WriteOther(again, kind, 9);
    std::rewind(again);
    ASC_ResetDepth();
    MaterialClass back;
    if (back.ReadOther(again, kind) != ENT_IO_DONE) std::abort();
    if ((kind == 2 || kind == 11) && !same(back.Data(), material.Data())) std::abort();
    std::fclose(again);
    ASC_ResetDepth();
    return 0;
}
