// What the dimension demos share: a dimension regenerated and put in the
// document with its text items beside it as plain texts, since the
// dimension entity does not draw its text items.
#pragma once

#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "dimensions/dimension.h"
#include "entities/core/entity_list.h"

namespace demo {

inline void insertDimension(DimenClass* d)
{
    d->Regen();
    thelist->Insert(d);
    const Matrix4 identity;
    for (short i = 0; i < DIMEN_TextSlots; ++i) {
        TextClass* t = d->GetTextPtr(i);
        if (t == nullptr) continue;
        EntData* copy = t->Copy(identity);
        if (copy == nullptr) continue;
        copy->SetOwnerKind(0);
        copy->Regen();
        thelist->Insert(copy);
    }
}

}  // namespace demo
