/*
 * Points the secondary click at SMARTPOP_HandleRightButton, whose result is dropped, and the
 * eyeDrop hook at ENTLIST_EyeDrop.
 */
#include "tools/context/context_install.h"

#include "input/input_hooks.h"
#include "tools/context/context_menus.h"
#include "tools/entities/eye_dropper.h"
#include "tools/selection/selection_tool.h"

void CTX_InstallHooks()
{
    INPUT_Hooks().smartPopRightButton = [](short x, short y) { SMARTPOP_HandleRightButton(x, y); };
    ENTSEL_SelectionToolHooks().eyeDrop = ENTLIST_EyeDrop;
}
