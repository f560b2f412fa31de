// Reads arbitrary bytes as a face list record in the text or the binary
// form, then builds its merged view and its single-face form, touches every
// element the facets name, and writes back what was read. Input: a form
// byte, then the stream's content.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "fuzz_support.h"
#include "base/fileio.h"
#include "entities/core/face_list.h"

namespace {

using fuzz_support::kStreamKinds;
using fuzz_support::sink;

// Reads every vertex and normal a facet names, so that an index outside the
// arrays shows under the address sanitizer.
float touch(const DPt3D* verts, const DPt3D* norms, const FacetStruct* facets, long nFacets)
{
    float sum = 0.0f;
    for (long i = 0; i < nFacets; ++i)
        for (int k = 0; k < 4; ++k) {
            if (facets[i].vIndex[k] != -1) sum += verts[facets[i].vIndex[k]].x;
            if (facets[i].nIndex[k] != -1) sum += norms[facets[i].nIndex[k]].y;
        }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const char kind = kStreamKinds[data[0] % 4];
    const fuzz_support::RecordStream file(data + 1, size - 1);
    if (!file) return 0;
    FaceListClass list;
    if (list.Read(file.get(), kind)) {
        long nv = 0, nf = 0, nn = 0;
        DPt3D* verts = nullptr;
        DPt3D* norms = nullptr;
        FacetStruct* facets = nullptr;
        list.GetFacetPtr(&nv, &nf, &nn, &verts, &norms, &facets);
        volatile float sum = touch(verts, norms, facets, nf);
        (void)sum;
        std::unique_ptr<FaceListClass> one(list.CombineFacesToSingleFace());
        sum = touch(one->VertPtr(0), one->NormPtr(0), one->FacePtr(0), one->NumFacets(0));
        FaceListClass copy(list);
        copy.Write(sink(), kind);
    }
    return 0;
}
