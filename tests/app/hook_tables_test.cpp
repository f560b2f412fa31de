/*
 * Prints the hook slots still empty after installation, with a count, and passes whatever it
 * finds.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "app/app_install.h"
#include "app/hook_slot_list.h"

TEST(AppHookTables, ListEmpty)
{
    // Runs first, since filled() reports a slot's present state.
    APP_InstallAll();
    int empty = 0;
    for (const AppHookSlot& s : APP_HookSlots())
        if (s.filled == nullptr || !s.filled()) {
            std::printf("EMPTY %s::%s (%s)\n", s.table, s.slot, s.header);
            ++empty;
        }
    std::printf("%d empty of %zu\n", empty, APP_HookSlots().size());
}
