// Fuzz target of the Illustrator import: any bytes, as a file, read with
// every combination of the three options into a fresh document, which
// afterwards holds only entities whose links stay inside it; never a
// crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <sanitizer/lsan_interface.h>

#include "base/file_name_spec.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "exchange/illustrator_filter.h"
#include "exchange/illustrator_import.h"
#include "fuzz_files.h"
#include "platform/fonts.h"
#include "support/import_state.h"
#include "support/settings_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        static const testing_support::SettingsHome home;
        testing_support::setUpImportState();
        // What fontconfig keeps of its configuration for the whole run is
        // not a leak of the import's texts.
        __lsan_disable();
        SYS_InitFonts();
        __lsan_enable();
        return true;
    }();
    (void)ready;
    fuzz_files::InputFile input(data, size, "import.ai");
    if (input.path().empty()) return 0;
    static qozAIFilterC filter(nullptr, nullptr, "Illustrator");
    // The first input byte chooses the options, so every one is reached.
    const unsigned options = size > 0 ? data[0] : 7;
    filter.groupCurveSegs = (options & 1) != 0;
    filter.createPolyFromFills = (options & 2) != 0;
    filter.keepBezier = (options & 4) != 0;
    LayerClass layers;
    EntListClass list;
    layerlist = &layers;
    thelist = &list;
    FileNameSpec spec(input.path());
    AI_Read(&spec, (options & 8) != 0 ? nullptr : &filter);
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
        for (const SmartStruct* r = el->Data()->Links(); r != nullptr; r = r->next)
            if (r->partner != nullptr && !list.Contains(r->partner)) std::abort();
    list.FreeList(1);
    thelist = nullptr;
    layerlist = nullptr;
    return 0;
}
