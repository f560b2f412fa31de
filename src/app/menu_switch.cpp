// The menu command switch.
#include "app/menu_switch.h"

#include "base/globals.h"

void instream_options(short menuId, short item)
{
    if (globals != nullptr)
        globals->CallExecuteInstreamCmd(menuId, item, 1);
    if (globals != nullptr)
        globals->CallExecuteInstreamCmd(menuId, item, 0);
}

void SWITCH_InstallHooks() {}
