// The undo records of a curve.
#include "entities/curves/curve_records.h"

#include "base/assertion.h"
#include "entities/core/entity_hooks.h"

namespace {
constexpr UndoActionType kFirstAction = 1, kLastAction = 15;
}

void CURVE_RecordUndo(EntData* curve, UndoActionType action, UndoFlagType flag, const char* module)
{
    if (action < kFirstAction || action > kLastAction) {
        QOZ_AssertionFailed(module, __LINE__, "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    const EntHooks& h = ENT_Hooks();
    switch (action) {
    case 1:
    case 6:
        if (h.undoSavePts != nullptr) h.undoSavePts(curve);
        break;
    case 2:
        if (h.undoSaveFlags != nullptr) h.undoSaveFlags(curve);
        break;
    case 3:
        if (h.undoRemoveEnt != nullptr) h.undoRemoveEnt(curve, flag);
        break;
    case 5:
        if (h.undoSaveWhichFlag != nullptr) h.undoSaveWhichFlag(curve, flag);
        break;
    default:
        break;
    }
}
