// Puts one object into the selection table as a pick would: the whole
// object, or one of its parts (a face's id) picked as a face.
#pragma once

#include "input/selection.h"

namespace testing_support {

// The selection table's answer: 1 when the record went in, 0 when it holds
// that object (or that part of it) already.
inline short selectPart(EntData* ent, long part)
{
    long ids[kSelectStartPartIds];
    SelectInfoStruct rec;
    rec.partIds = ids;
    rec.partCapacity = kSelectStartPartIds;
    SelectClass::InitDefaultInfo(&rec);
    rec.ent = ent;
    rec.partIds[0] = part;
    rec.partCount = part >= 0 ? 1 : 0;
    rec.kind = part >= 0 ? PICK_KIND_FACE : PICK_KIND_OBJECT;
    rec.drawNow = 0;
    return gSelect->entsel_AddSelect(0, &rec, 1, 0);
}

} // namespace testing_support
