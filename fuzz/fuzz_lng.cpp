// Fuzzes the strings file reader: any bytes must give a table or a refusal,
// never a read past the image or an allocation the image cannot back. Every
// third input is read as a file, through the reader of the strings files
// that the program opens at start-up.
#include "base/international_strings.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InternationalString table;
    bool loaded = false;
    if (size % 3 == 2) {
        const fuzz_files::InputFile file(data, size, "Strings_Fuzz.lng");
        loaded = !file.path().empty() && table.LoadFile(file.path());
    } else {
        loaded = table.Load(data, size, size % 2 == 1);
    }
    if (loaded) {
        for (unsigned id = 0; id <= table.Count() + 1; ++id) {
            const char* text = table.Str(id);
            volatile char first = text[0];
            (void)first;
            table.Release(id);
        }
    }
    return 0;
}
