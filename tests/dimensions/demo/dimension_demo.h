// What the dimension demos share: a dimension regenerated and put in the
// document (it draws its own text items).
#pragma once

#include "dimensions/dimension.h"
#include "entities/core/entity_list.h"

namespace demo {

inline void insertDimension(DimenClass* d)
{
    d->Regen();
    thelist->Insert(d);
}

}  // namespace demo
