// Reads arbitrary bytes as a free-form surface's record in the text or the
// binary form, with its inline facets or facet list and its body, then
// touches every facet the surface holds and writes back what was read.
// Input: a form byte, then the stream's content; the second byte, when the
// content starts with a version, also chooses whether the inline facets are
// read as the mesh reader reads them.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/safe_memory.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::sink;

float touch(const DPt3D* verts, long nv, const DPt3D* norms, long nn, const FacetStruct* facets, long nf)
{
    float sum = 0.0f;
    for (long i = 0; i < nf; ++i)
        for (int k = 0; k < 4; ++k) {
            const int32_t v = facets[i].vIndex[k], n = facets[i].nIndex[k];
            if (v != -1 && v < nv) sum += verts[v].x;
            if (n != -1 && n < nn) sum += norms[n].y;
            if (v < -1 || v >= nv) sum += 1.0f;  // must never happen
        }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    const bool meshForm = (data[1] & 1) != 0;
    const fuzz_support::RecordStream file(data + 2, size - 2);
    if (!file) return 0;
    if (meshForm) {
        // The mesh reader's use: counts first, then the inline form.
        const long nv = FILEIO_read_long(file.get(), kind) & 0xffff;
        const long nn = FILEIO_read_long(file.get(), kind) & 0xffff;
        const long nf = FILEIO_read_long(file.get(), kind) & 0xffff;
        DPt3D* v = nullptr;
        DPt3D* n = nullptr;
        FacetStruct* f = nullptr;
        if (SURFU_ReadFacetData(file.get(), kind, nv, nn, nf, &v, &n, &f)) {
            volatile float sum = touch(v, nv, n, nn, f, nf);
            (void)sum;
        }
        SafeFree(reinterpret_cast<long*>(v));
        SafeFree(reinterpret_cast<long*>(n));
        SafeFree(reinterpret_cast<long*>(f));
    } else {
        ASurfClass surface;
        if (surface.ReadOther(file.get(), kind) == ENT_IO_DONE) {
            FacetStruct* f = nullptr;
            DPt3D* v = nullptr;
            DPt3D* n = nullptr;
            long nv = 0, nf = 0, nn = 0;
            if (surface.Facets() != nullptr) {
                surface.Facets()->GetFacetPtr(&nv, &nf, &nn, &v, &n, &f);
                volatile float sum = touch(v, nv, n, nn, f, nf);
                (void)sum;
            }
            surface.WriteOther(sink(), kind, 6);
            surface.WriteOther(sink(), kind, 2);
        }
    }
    return 0;
}
