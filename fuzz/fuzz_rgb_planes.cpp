// Feeds arbitrary colour planes, as documents carry them, to the plane
// decoder: the first bytes give the bitmap's size and the three signed plane
// lengths, the rest is the plane data. Nothing may be written outside the
// bitmap, whatever the lengths and runs say.
#include "platform/rgb_planes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

int32_t readInt(const uint8_t* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kHeader = 2 + 12;
    if (size < kHeader)
        return 0;
    const int width = data[0] % 64 + 1, height = data[1] % 64 + 1;
    long lengths[3];
    for (int c = 0; c < 3; ++c)
        lengths[c] = readInt(data + 2 + 4 * c) % 20000;
    // Each plane is cut from the rest of the input; a plane's claimed length
    // never reaches past its own bytes.
    const uint8_t* rest = data + kHeader;
    const size_t restSize = size - kHeader;
    std::vector<uint8_t> planes[3];
    size_t at = 0;
    for (int c = 0; c < 3; ++c) {
        const size_t want = static_cast<size_t>(lengths[c] < 0 ? -lengths[c] : lengths[c]);
        const size_t take = std::min(want, restSize - at);
        planes[c].assign(rest + at, rest + at + take);
        at += take;
        if (take < want)
            lengths[c] = lengths[c] < 0 ? -static_cast<long>(take) : static_cast<long>(take);
    }
    CGImageRef image = nullptr;
    if (SYS_RGBToCGImageRef(planes[0].data(), planes[1].data(), planes[2].data(), lengths[0], lengths[1], lengths[2],
                            width, height, &image, nullptr, true)) {
        Q2D_ReleaseImage(image);
    }
    PicHandle picture = nullptr;
    long pictureSize = 0;
    if (SYS_RGBToPict(planes[0].data(), planes[1].data(), planes[2].data(), lengths[0], lengths[1], lengths[2], width,
                      height, &picture, &pictureSize, true)) {
        Q2D_KillPicture(picture);
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    RunLengthDecode(planes[0].data(), lengths[0], pixels.data(), width * height, 1, 0);
    return 0;
}
