#include "entities/core/shape_mark.h"

namespace {

uint64_t gMarks = 0;

}  // namespace

uint64_t ENT_NextShapeMark() { return ++gMarks; }
