// Reads arbitrary bytes as a 3D Studio file, grouped and smoothed and
// not, and frees the meshes made.
#include <cstddef>
#include <cstdint>

#include "entities/surfaces/mesh.h"
#include "exchange/three_ds_reader.h"
#include "support/settings_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::SettingsHome home;
    for (short group : {1, 0}) {
        ThreeDSResult result = A3DS_Convert(data, size, group, group);
        for (MeshClass* mesh : result.meshes) delete mesh;
    }
    return 0;
}
