// Reads arbitrary bytes as a STEP file through the translators' reading code
// in this process; the STEP translator's tables are let go before the next
// input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_translators.h"
#include "kernel/step_translator.h"

// OCCT's STEP loader keeps a record (or a header entity) whose type it does
// not know as an undefined entity with an undefined content, which records
// that hold each other never free. The program reads in the helper process, whose memory that is, and
// a helper is ended after any read that failed.
extern "C" const char* __lsan_default_suppressions() { return "leak:Interface_UndefinedContent\nleak:StepData_UndefinedEntity\n"; }
// OCCT keeps no frame pointers: stacks are unwound in full, or the named
// frames would be cut off.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_translators::readAsFile(data, size, "input.stp", [](std::vector<ENTITY*>& read, const char* path) {
        api_xstep_read(read, path, nullptr);
    });
    XSTEP_SettleRelease();
    return 0;
}
