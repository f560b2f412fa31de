// Reads arbitrary bytes as a COB file, as they are and behind a binary COB
// header, and frees the meshes made.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "entities/surfaces/mesh.h"
#include "exchange/cob_files.h"
#include "support/settings_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::SettingsHome home;
    CobResult result = COB_Convert(data, size);
    for (MeshClass* mesh : result.meshes) delete mesh;
    static const char kHeader[] = "Caligari V00.01BLH             \n";
    std::vector<uint8_t> bytes(kHeader, kHeader + 32);
    bytes.insert(bytes.end(), data, data + size);
    result = COB_Convert(bytes.data(), bytes.size());
    for (MeshClass* mesh : result.meshes) delete mesh;
    return 0;
}
