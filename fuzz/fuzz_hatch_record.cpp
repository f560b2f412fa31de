// Reads arbitrary bytes as a hatch's record in the text or the binary form;
// a record that is read is written back and generates its lines over a
// small square, so that damaged line families meet the generation. The
// rest of the bytes, split at line ends, are pattern texts. Input: a form
// byte, then the record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "annotation/hatch.h"
#include "base/fileio.h"
#include "base/qoz_list.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    {
        const fuzz_support::RecordStream file(data + 1, size - 1);
        if (!file) return 0;
        HatchClass hatch;
        if (hatch.ReadOther(file.get(), kind) == ENT_IO_DONE) {
            hatch.WriteOther(fuzz_support::sink(), kind, 10);
            LineClass edges[4] = {
                LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), LineClass(Pt3D(2, 0, 0), Pt3D(2, 2, 0)),
                LineClass(Pt3D(2, 2, 0), Pt3D(0, 2, 0)), LineClass(Pt3D(0, 2, 0), Pt3D(0, 0, 0))};
            qozList square;
            for (LineClass& e : edges) LINK_ListAdd(square, &e);
            Pt3DList out;
            hatch.Settings().CalcHatchSegPts(square, out);
        }
    }
    // The same bytes as pattern texts.
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t start = 0;
    for (int pieces = 0; start <= text.size() && pieces < 16; ++pieces) {
        const size_t end = text.find('\n', start);
        const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        HatchLayer layer;
        layer.SetPatternSpec(piece.c_str());
        (void)layer.Width();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}
