// Reads arbitrary bytes as a light's document record: the first byte picks
// the form (text or binary, sized or not), the second the light's kind, since
// line and area lights read more; what is read is written back at every level.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "render/light.h"
#include "render/texture_check.h"
#include "support/temp_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A home of the run's own: the textures folder the reads look in.
    static const testing_support::TempHome home;
    static const bool quiet = [] {
        TEXTURE_CheckHooks().answer = [](const char*) -> short { return 92; };
        return true;
    }();
    (void)quiet;
    if (size < 3) return 0;
    static constexpr unsigned char kKinds[] = {LIGHT_DISTANT, LIGHT_POINT, LIGHT_SPOT,
                                               LIGHT_AMBIENT, LIGHT_LINE,  LIGHT_AREA};
    const char kind = fuzz_support::streamKind(data[0]);
    const fuzz_support::RecordStream file(data + 2, size - 2);
    if (!file) return 0;
    LightClass light(kKinds[data[1] % 6], 1.0);
    if (light.ReadOther(file.get(), kind) == ENT_IO_DONE) {
        for (short level : {2, 5, 9, -1}) light.WriteOther(fuzz_support::sink(), kind, level);
        light.Regen();
    }
    TEXTURE_DocumentReadEnded();
    return 0;
}
