// Reads arbitrary bytes as a facet text file and frees the meshes made.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "entities/surfaces/mesh.h"
#include "exchange/facet_files.h"
#include "support/settings_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::SettingsHome home;
    if (size == 0) return 0;
    std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (f == nullptr) return 0;
    FacetFileResult result = FAC_Parse(f, long(size), false);
    std::fclose(f);
    for (MeshClass* mesh : result.meshes) delete mesh;
    return 0;
}
