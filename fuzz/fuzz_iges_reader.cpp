// Reads arbitrary bytes as an IGES file through the translators' reading
// code in this process, in inches and in millimetres with either trimming
// curve space first (the first byte picks them).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_translators.h"

// OCCT's IGES parser leaves the work pages it set up behind when a file ends
// before its entities, and its loader the entities of some damaged files
// (ones that hold each other, or a model it gave up on); its caller never
// sees them. The program reads in the helper process, which is ended after
// a read that failed, so that none of it stays.
extern "C" const char* __lsan_default_suppressions() { return "leak:iges_initfile\nleak:IGESFile_Read\n"; }
// OCCT keeps no frame pointers: stacks are unwound in full, or the named
// frames would be cut off.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XlateReadOptions options;
    const unsigned char first = size > 0 ? data[0] : 0;
    options.unit = first % 2 == 0 ? "INCH" : "MM";
    options.trimmedCurvePref = static_cast<short>(first / 2 % 3);
    return fuzz_translators::readAsFile(
        data, size, "input.igs",
        [&options](std::vector<ENTITY*>& read, const char* path) { api_xiges_read(read, path, options); });
}
