// Reads arbitrary bytes as a Claris CAD file, from memory and through a
// file, and walks the records it parses.
#include <cstddef>
#include <cstdint>

#include "exchange/claris_reader.h"
#include "fuzz_files.h"

namespace {

// Touches every record of the tree, so that a record left half made shows.
long walk(const ClarisCad::OwningList& list, int depth)
{
    long n = 0;
    for (int i = 0; i < list.Qty(); ++i) {
        const ClarisCad::EntBase* record = list.At(i);
        n += record->kind + record->layer;
        if (record->kind == ClarisCad::kEntGroup)
            n += walk(static_cast<const ClarisCad::EntGroup*>(record)->members, depth + 1);
        else if (record->kind == ClarisCad::kEntPoly)
            n += walk(static_cast<const ClarisCad::EntPoly*>(record)->points, depth + 1);
        else if (record->kind == ClarisCad::kEntText)
            n += long(static_cast<const ClarisCad::EntText*>(record)->text.size());
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClarisCad::ClarisCADFile memory(data, size);
    if (memory.Read() == 1 && memory.Parse() == 1) walk(memory.Records(), 0);
    const fuzz_files::InputFile file(data, size, "drawing.ccad");
    ClarisCad::ClarisCADFile read(file.path().c_str());
    if (read.Read() == 1) read.Parse();
    return 0;
}
