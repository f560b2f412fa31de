// The emptying of the started program's document between the rounds of a
// benchmark: every entity taken off the list and deleted.
#pragma once

#include "entities/core/entity.h"
#include "entities/core/entity_list.h"

namespace bench {

inline void emptyDocument()
{
    while (EntListElement* el = thelist->GetFirst()) {
        EntData* e = el->Data();
        thelist->Remove(el);
        delete e;
    }
}

}  // namespace bench
