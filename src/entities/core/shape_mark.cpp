#include "entities/core/shape_mark.h"

#include "entities/core/read_checks.h"

namespace {

uint64_t gMarks = 0;

}  // namespace

// A record read aside takes its marks from the range set apart for it (none
// left: the record is refused).
uint64_t ENT_NextShapeMark()
{
    if (ENT_AsideRead& aside = ENT_Aside(); aside.active) {
        if (aside.lastMark < aside.endMark) return ++aside.lastMark;
        aside.refused = true;
        return 0;
    }
    return ++gMarks;
}

uint64_t ENT_ReserveShapeMarks(uint64_t count)
{
    const uint64_t first = gMarks;
    gMarks += count;
    return first;
}
