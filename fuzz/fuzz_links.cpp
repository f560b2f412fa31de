// Reads arbitrary bytes as the link section of a document, in the text or
// the binary form, resolves and validates what was read, and writes it back.
// Input: a form byte, a master-version byte, an entity count byte, one link
// count byte per entity, then the section.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "base/fileio.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/link_storage.h"
#include "entities/core/links.h"
#include "support/settings_home.h"

namespace {

using fuzz_support::kStreamKinds;
using fuzz_support::sink;
constexpr EntType kTypes[] = {ENT_LINE, ENT_SOLID, ENT_FREEFORM_SURFACE, ENT_GROUP, ENT_HATCH, ENT_DRAWING_VIEW};

using fuzz_support::FuzzEntity;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    // The user's settings files stay out of it: they are looked for in a
    // home of the run's own.
    static const testing_support::SettingsHome settingsHome;
    const char kind = kStreamKinds[data[0] % 4];
    const short master = static_cast<short>(data[1] % 2);
    const size_t count = data[2] % 16;
    if (size < 3 + count) return 0;
    EntListClass list;
    thelist = &list;
    for (size_t i = 0; i < count; ++i) {
        auto* e = new FuzzEntity(kTypes[i % (sizeof kTypes / sizeof kTypes[0])]);
        e->SetId(static_cast<int32_t>(i + 1));
        e->m_flags.scratchMark = static_cast<int16_t>(data[3 + i] % 8);
        list.Insert(e);
    }
    const size_t at = 3 + count;
    std::FILE* file = size > at ? fmemopen(const_cast<uint8_t*>(data + at), size - at, "r") : nullptr;
    if (file != nullptr) {
        ASC_ResetDepth();
        if (LINK_ReadLinks(file, kind, nullptr, master, 10.0)) LINK_WriteLinks(1, sink(), kind, master ? 2 : 0);
        std::fclose(file);
        ASC_ResetDepth();
    }
    list.FreeList(1);
    thelist = nullptr;
    return 0;
}
