// The menu bars' answers in the hook tables of the folders below.
#include "commands/menu_bar.h"

void MENUBAR_InstallHooks() {}
