// What the exchange benchmarks share: the plate drilled by 22 x 22 through
// holes (490 faces) and the emptying of the started program's document.
#pragma once

#include "exchange/drilled_plate.h"

#include "entities/core/entity.h"
#include "entities/core/entity_list.h"

namespace bench {

using exchange_testing::drilledPlate;

inline void emptyDocument()
{
    while (EntListElement* el = thelist->GetFirst()) {
        EntData* e = el->Data();
        thelist->Remove(el);
        delete e;
    }
}

}  // namespace bench
