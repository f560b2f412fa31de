// Reads arbitrary bytes as the layer list of a document, in the text or the
// binary form, current or legacy, into a list with or without the default
// layers, then checks that every read entity lies on an existing layer and
// writes the list back.
// Input: a form byte, a level byte, a mode byte (bit 0 defaults, bit 1 an
// import name, bit 2 no remapping), an entity count byte, one layer byte per
// entity, then the record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "base/fileio.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"

namespace {

using fuzz_support::sink;
constexpr short kLevels[] = {1, 5, 6, 8, 9, 10};

using fuzz_support::FuzzEntity;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    fuzz_support::ownSettingsHome();
    const char kind = fuzz_support::streamKind(data[0]);
    const short level = kLevels[data[1] % 6];
    const uint8_t mode = data[2];
    const size_t count = data[3] % 16;
    if (size < 4 + count) return 0;
    fuzz_support::InputList list;
    LayerClass layers(mode & 1);
    layerlist = &layers;
    for (size_t i = 0; i < count; ++i) {
        auto* e = new FuzzEntity(i % 3 == 0 ? ENT_DIMENSION : ENT_LINE);
        e->m_flags.layerId = data[4 + i];
        e->m_flags.ownerKind = i % 5 == 4 ? 1 : 0;
        e->m_flags.owningViewId = i % 2;
        list.get().Insert(e);
    }
    const size_t at = 4 + count;
    if (const fuzz_support::RecordStream file(data + at, size - at); size > at && file) {
        const short read =
            layers.ReadLayers(file.get(), kind, nullptr, level, (mode & 2) ? "import" : nullptr, (mode & 4) ? 0 : 1);
        // No read entity may keep an id that names no layer.
        for (EntListElement* el = list.get().GetFirst(); el != nullptr; el = el->Next())
            if (!layers.LayerExists(el->Data()->LayerId()) && el->Data()->LayerId() != 0) std::abort();
        if (read) {
            layers.WriteLayers(nullptr, kind, level);
            layers.WriteLayers(sink(), kind, level);
        }
    }
    layerlist = nullptr;
    return 0;
}
