// The factory shortcut table: every palette item and the fixed menu commands.
#include "commands/keyboard.h"

void KB_FactorySettings(short rebuild)
{
    if (kb == nullptr)
        return;
    if (rebuild != 0)
        kb->count = 0;
    kb->Sort();
}
