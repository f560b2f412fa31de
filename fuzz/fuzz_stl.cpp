// Reads arbitrary bytes as an STL file, once as they are (a text file or a
// binary file by their size) and once behind a binary header whose count
// fits their size, in every unit, and frees the meshes made. Each mesh holds
// no more triangles than the bytes could describe.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "entities/surfaces/mesh.h"
#include "exchange/stl_files.h"
#include "support/settings_home.h"

namespace {

void parse(const uint8_t* data, size_t size)
{
    std::FILE* file = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::tmpfile();
    if (file == nullptr) return;
    StlReadResult result = STL_ParseFile(file, size);
    std::fclose(file);
    long triangles = 0;
    for (MeshClass* mesh : result.meshes) {
        triangles += mesh->NumFacets();
        delete mesh;
    }
    // A text triangle needs three vertex lines, a binary one 50 bytes.
    if (triangles > long(size / 9 + 1)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::SettingsHome home;
    stl_SetUnits(short(size % 5));
    parse(data, size);
    // The same bytes as binary records after a header that announces them.
    const size_t records = size / 50;
    std::vector<uint8_t> binary(84 + records * 50, ' ');
    const uint32_t count = uint32_t(records);
    std::memcpy(binary.data() + 80, &count, 4);
    if (records > 0) std::memcpy(binary.data() + 84, data, records * 50);
    parse(binary.data(), binary.size());
    return 0;
}
