// The legacy drawing benchmarks' document: 20 layers in a fresh document
// with the import state set up, and their temporary files' names.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/globals.h"
#include "bench_entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "support/import_state.h"
#include "support/settings_home.h"

namespace bench_legacy {

constexpr int kLayers = 20;

inline const testing_support::SettingsHome& home()
{
    static const testing_support::SettingsHome h;
    // The kernel, the curve kinds and the dimension settings.
    testing_support::setUpImportState();
    return h;
}

// A file of this benchmark (`which`, say "read") in /tmp, one per process.
inline std::string pathFor(const char* which, const char* name)
{
    return std::string("/tmp/kestro-bench-legacy-") + which + "-" + std::to_string(::getpid()) + "-" + name;
}

// The current document's list and its layers "Layer 1" to "Layer 20".
struct LayeredDocument {
    EntListClass list;
    LayerClass layers{1};
    std::vector<uint16_t> ids;
    LayeredDocument()
    {
        BENCH_StartDocument();
        if (globals == nullptr) globals = new GlobalClass;
        thelist = &list;
        layerlist = &layers;
        for (int i = 0; i < kLayers; ++i) ids.push_back(layers.AddLayerUser(("Layer " + std::to_string(i + 1)).c_str(), 0, 0));
    }
    ~LayeredDocument()
    {
        layerlist = nullptr;
        list.FreeList(1);
        thelist = nullptr;
    }
    LayeredDocument(const LayeredDocument&) = delete;
    LayeredDocument& operator=(const LayeredDocument&) = delete;
};

}  // namespace bench_legacy
