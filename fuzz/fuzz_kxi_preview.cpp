// Reads arbitrary bytes as an older "kxi" preview file: the planes decoded
// and, from a file, turned into a picture.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_files.h"
#include "platform/quartz.h"
#include "render/render_spec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::array<std::vector<uint8_t>, 3> planes;
    unsigned sum = 0;
    if (RENSPEC_DecodeKxi(data, size, planes))
        for (const auto& plane : planes)
            for (uint8_t v : plane) sum += v;
    fuzz_files::InputFile input(data, size, "preview.kxi");
    if (!input.path().empty()) {
        static qozRenderSpec entry(11, nullptr, nullptr);
        if (PictureData* picture = entry._ReadImgFile(input.path().c_str())) {
            sum += unsigned(Q2D_PictureWidth(picture));
            Q2D_KillPicture(picture);
        }
    }
    // Kept so that the reads are not optimised away.
    static volatile unsigned sink;
    sink = sum;
    return 0;
}
