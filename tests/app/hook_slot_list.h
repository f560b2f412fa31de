// The slots of every hook table of src/, gathered from the headers at build
// time (tools/hook_slots): the table, the slot, the header and whether the
// slot is filled now; clearing a slot empties it.
#pragma once

#include <vector>

struct AppHookSlot {
    const char* table;
    const char* slot; // empty: a table the generator found no accessor for
    const char* header;
    bool (*filled)();
    void (*clear)();
};

const std::vector<AppHookSlot>& APP_HookSlots();
