// Opens arbitrary bytes as a legacy drawing file and reads every record of
// its object stream.
#include <cstddef>
#include <cstdint>

#include "base/globals.h"
#include "exchange/legacy_records.h"
#include "fuzz_files.h"
#include "support/settings_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::SettingsHome home;
    // The alerts of a refused file answer at once while the drawing flag is
    // up: no one is there to press their button.
    if (globals == nullptr) globals = new GlobalClass;
    globals->isRepainting = 1;
    const fuzz_files::InputFile file(data, size, "input.srx");
    if (file.path().empty()) return 0;
    io_buf* buf = nullptr;
    if (ioOpen(&buf, file.path().c_str(), int(file.path().size()), 0x43) != 1) return 0;
    int stop = 0;
    // Every record takes at least two bytes of its frame.
    for (size_t i = 0; stop == 0 && i <= size; ++i) objRead(buf, &stop);
    ioClose(buf);
    return 0;
}
