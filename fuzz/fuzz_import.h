// What the drawing import fuzz targets share: the import run into a
// document's lists of its own (the layer and entity lists the globals name
// while it runs), the check that every link of an entity read ends at an
// entity of the list, and the entities freed after.
#pragma once

#include <cstdlib>

#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"

namespace fuzz_import {

template <class Import>
void intoFreshLists(Import import)
{
    LayerClass layers;
    EntListClass list;
    layerlist = &layers;
    thelist = &list;
    import();
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
        for (const SmartStruct* r = el->Data()->Links(); r != nullptr; r = r->next)
            if (r->partner != nullptr && !list.Contains(r->partner)) std::abort();
    list.FreeList(1);
    thelist = nullptr;
    layerlist = nullptr;
}

}  // namespace fuzz_import
