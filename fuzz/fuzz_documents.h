// What the fuzz targets that read into a document through the program's own
// code share: the start, once per run, of a settings home of the run's own,
// the globals, the view's and the curves' hooks, the kinds the target
// installs above them and the kernel as the program starts it; and the
// entity and layer lists of an input's own, which the globals name while
// it runs.
#pragma once

#include "base/globals.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "fuzz_support.h"
#include "kernel/kernel.h"

namespace fuzz_documents {

// Once per run; `above` installs what the target reads beyond the curves.
template <class Above>
void start(Above above)
{
    static const bool ready = [&] {
        fuzz_support::ownSettingsHome();
        globals = new GlobalClass;
        VIEW_InstallHooks();
        CURVE_InstallHooks();
        above();
        // No error dialog is shown; an entity that goes takes its kernel
        // edge with it.
        GEI_SetShowErrorDialog(0);
        GEI_Init();
        return true;
    }();
    (void)ready;
}

class InputLists {
public:
    InputLists()
    {
        thelist = &entities;
        layerlist = &layers;
    }
    ~InputLists()
    {
        thelist = nullptr;
        layerlist = nullptr;
        entities.FreeList(1);
    }
    InputLists(const InputLists&) = delete;
    InputLists& operator=(const InputLists&) = delete;

    EntListClass entities;
    LayerClass layers{1, nullptr};
};

}  // namespace fuzz_documents
