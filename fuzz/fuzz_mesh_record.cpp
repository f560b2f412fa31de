// Reads arbitrary bytes as a mesh's record in the text or the binary form,
// touches every facet corner the mesh then holds, and writes back what was
// read. Input: a form byte, then the stream's content.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "entities/surfaces/mesh.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    const fuzz_support::RecordStream file(data + 1, size - 1);
    if (!file) return 0;
    {
        MeshClass mesh;
        if (mesh.ReadOther(file.get(), kind) == ENT_IO_DONE) {
            float sum = 0.0f;
            for (long i = 0; i < mesh.NumFacets(); ++i)
                for (int k = 0; k < 4; ++k) {
                    const int32_t v = mesh.Facets()[i].vIndex[k], n = mesh.Facets()[i].nIndex[k];
                    if (v != -1) sum += mesh.Vertices()[v].x;  // every index lies inside its array
                    if (n != -1) sum += mesh.Normals()[n].y;
                }
            volatile float kept = sum;
            (void)kept;
            mesh.WriteOther(fuzz_support::sink(), kind, 6);
        }
    }
    return 0;
}
