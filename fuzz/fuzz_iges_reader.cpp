// Reads arbitrary bytes as an IGES file through the translators' reading
// code (what the helper process runs) in this process, in inches and in
// millimetres with either trimming curve space first, so that a crash the
// helper would survive is found here; the entities made are freed again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_files.h"
#include "kernel/kernel.h"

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
    static const bool ready = [] {
        GEI_SetShowErrorDialog(0);
        KERNEL_XlateInProcess(true);
        return true;
    }();
    (void)ready;
    const fuzz_files::InputFile file(data, size, "input.igs");
    if (file.path().empty()) return 0;
    XlateReadOptions options;
    const unsigned char first = size > 0 ? data[0] : 0;
    options.unit = first % 2 == 0 ? "INCH" : "MM";
    options.trimmedCurvePref = static_cast<short>(first / 2 % 3);
    std::vector<ENTITY*> read;
    api_xiges_read(read, file.path().c_str(), options);
    api_del_entity_list(read);
    return 0;
}
