// Reads arbitrary bytes as a picture file of the renderer's own format, from
// memory and from a file, and every byte of the pixels of what reads.
#include <cstddef>
#include <cstdint>

#include "fuzz_files.h"
#include "render_engine/render_engine.h"

namespace {

unsigned sumOf(engine::Image* image)
{
    unsigned sum = 0;
    const uint8_t* data = engine::imageData(image);
    const int rowBytes = engine::imageWidth(image) * (engine::imageBitsPerPixel(image) / 8);
    for (int y = 0; data != nullptr && y < engine::imageHeight(image); ++y)
        for (int x = 0; x < rowBytes; ++x) sum += data[size_t(y) * engine::imageBytesPerRow(image) + x];
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned sum = 0;
    if (engine::Image* image = engine::imageReadLwi(data, size)) {
        sum += sumOf(image);
        engine::imageDestroy(image);
    }
    fuzz_files::InputFile input(data, size, "picture.lwi");
    if (!input.path().empty())
        if (engine::Image* image = engine::imageRead(input.path().c_str())) {
            sum += sumOf(image);
            // Released pixels come back from the same file.
            engine::imageDeallocateData(image);
            if (engine::imageDataDecode(image) == engine::kOk) sum += sumOf(image);
            engine::imageDestroy(image);
        }
    // Kept so that the reads are not optimised away.
    static volatile unsigned sink;
    sink = sum;
    return 0;
}
