// The undo block an entity saved last through the entity hooks, kept as
// the undo list keeps it: its bytes, its restore and release callbacks, and
// how many blocks were saved.
#pragma once

#include <vector>

#include "entities/core/entity_hooks.h"

namespace testing_support {

struct MiscSnapshot {
    std::vector<unsigned char> block;
    UndoMiscRestore restore = nullptr;
    UndoMiscRelease release = nullptr;
    int saves = 0;
};

// Starts catching the undo blocks entities save, from an empty snapshot.
inline MiscSnapshot& catchMiscSnapshots()
{
    static MiscSnapshot snapshot;
    snapshot = MiscSnapshot{};
    ENT_Hooks().undoSaveMiscData = [](EntData*, long* data, long size, UndoMiscRestore r, UndoMiscRelease f) {
        snapshot.block.assign(reinterpret_cast<unsigned char*>(data), reinterpret_cast<unsigned char*>(data) + size);
        snapshot.restore = r;
        snapshot.release = f;
        ++snapshot.saves;
    };
    return snapshot;
}

}  // namespace testing_support
