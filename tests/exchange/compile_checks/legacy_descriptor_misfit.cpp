// Compiled by the exchange tests alone: a descriptor whose codes do not fit
// its arguments must not compile (KESTRO_MISFIT names which mistake), while
// the same calls with fitting arguments do.
#include "exchange/legacy_format.h"

void fields(io_buf* buf)
{
    double point[3] = {};
    float size = 0;
    int16_t word = 0;
    int32_t count = 0;
    char name[9] = {};
    char* text = nullptr;
    ioFormat(buf, "3d f .s i S", point, &size, 0x4000, &word, &count, &text);
    ioFormat(buf, "*d C", 3, point, &word, name);
#if KESTRO_MISFIT == 1
    ioFormat(buf, "3d", &size);  // a float where the code wants doubles
#elif KESTRO_MISFIT == 2
    ioFormat(buf, "s i", &word);  // an argument too few
#elif KESTRO_MISFIT == 3
    ioFormat(buf, "i", &count, &word);  // an argument too many
#elif KESTRO_MISFIT == 4
    ioFormat(buf, ".s", 0x4000, &count);  // a 32-bit word under a 16-bit flag
#elif KESTRO_MISFIT == 5
    ioFormat(buf, "*d", point);  // the repeat count missing
#endif
}
