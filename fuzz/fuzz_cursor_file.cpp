// Fuzzes the cursor file reader: any text must give a cursor picture or a
// refusal with its reason, never a row or a hot spot outside the picture.
#include "host/cursors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int number = -1;
    host::CursorPicture picture;
    std::string error;
    if (host::parseCursorFile(text, number, picture, error)) {
        if (number < 0 || number > 32767 || picture.hotSpot.x < 0 || picture.hotSpot.x > 15 ||
            picture.hotSpot.y < 0 || picture.hotSpot.y > 15 || !error.empty())
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
