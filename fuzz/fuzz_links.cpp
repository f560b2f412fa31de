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

namespace {

using fuzz_support::sink;
constexpr EntType kTypes[] = {ENT_LINE, ENT_SOLID, ENT_FREEFORM_SURFACE, ENT_GROUP, ENT_HATCH, ENT_DRAWING_VIEW};

using fuzz_support::FuzzEntity;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    fuzz_support::ownSettingsHome();
    const char kind = fuzz_support::streamKind(data[0]);
    const short master = static_cast<short>(data[1] % 2);
    const size_t count = data[2] % 16;
    if (size < 3 + count) return 0;
    fuzz_support::InputList list;
    for (size_t i = 0; i < count; ++i) {
        auto* e = new FuzzEntity(kTypes[i % (sizeof kTypes / sizeof kTypes[0])]);
        e->SetId(static_cast<int32_t>(i + 1));
        e->m_flags.scratchMark = static_cast<int16_t>(data[3 + i] % 8);
        list.get().Insert(e);
    }
    const size_t at = 3 + count;
    if (const fuzz_support::RecordStream file(data + at, size - at); size > at && file)
        if (LINK_ReadLinks(file.get(), kind, nullptr, master, 10.0)) LINK_WriteLinks(1, sink(), kind, master ? 2 : 0);
    return 0;
}
