// Reads arbitrary bytes as a bitmap file and every pixel of what loads.
#include <cstddef>
#include <cstdint>

#include "base/bmp_reader.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_files::InputFile input(data, size, "picture.bmp");
    if (input.path().empty()) return 0;
    CBmpRead image(input.path().c_str(), 2048);
    unsigned sum = 0;
    for (long y = 0; y < image.Height(); ++y)
        for (long x = 0; x < image.Width(); ++x) {
            unsigned char r = 0, g = 0, b = 0;
            image.GetRGB(static_cast<unsigned long>(x), static_cast<unsigned long>(y), r, g, b);
            sum += r + g + b;
        }
    // Kept so that the reads are not optimised away.
    static volatile unsigned sink;
    sink = sum;
    return 0;
}
