// Fuzz target of the spline text file: any bytes read as a spline point file
// into a document make through-point, vector and polyline splines, law
// curves and law surfaces, or stop at a line that is none of them; never a
// crash, a hang or a sanitizer report, and every point made is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "entities/core/entity_list.h"
#include "fuzz_documents.h"
#include "tools/curves/spline_file.h"

namespace {

bool finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_documents::start([] {});
    fuzz_documents::InputLists lists;
    (void)SPLINE_ReadText(std::string(reinterpret_cast<const char*>(data), size));
    for (EntListElement* e = lists.entities.GetFirst(); e != nullptr; e = e->Next())
        for (long i = 0; i < e->Data()->GetNumDefPts(); ++i)
            if (!finite(e->Data()->GetPts(i))) __builtin_trap();
    return 0;
}
