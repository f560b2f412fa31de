// The undo records of a curve.
#include "entities/curves/curve_records.h"

#include "base/assertion.h"
#include "entities/core/group.h"

namespace {
// Lets an undo action through only from 1 to 15, both included; any other value raises an
// assertion under the caller's module name and records nothing.
constexpr UndoActionType kFirstAction = 1, kLastAction = 15;
}

void CURVE_RecordUndo(EntData* curve, UndoActionType action, UndoFlagType flag, const char* module)
{
    if (action < kFirstAction || action > kLastAction) {
        QOZ_AssertionFailed(module, __LINE__, "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    ENTU_RecordUndo(curve, action, flag);
}
