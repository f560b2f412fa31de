// Reads arbitrary bytes as a text colour file (width, height, alpha flag,
// then the colour values, one a line); a picture that is read is converted
// through FreeImage (rescaled) and gets its display image.
#include <cstddef>
#include <cstdint>
#include <string>

#include "annotation/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    PictClass picture;
    if (picture.ReadRGBdataFromText("fuzz", text) == 1) {
        picture.Rescale(static_cast<unsigned>(picture.width / 2 + 1), static_cast<unsigned>(picture.height / 2 + 1));
        picture.RGBToPict();
    }
    return 0;
}
