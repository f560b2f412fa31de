// The menu command switch: the one entry through which every menu command
// runs, whether it comes from a menu item, a keyboard shortcut, a mouse
// stroke, the platform's application menu or other code.
#pragma once

// Runs command (menuId, item). The running tool's ExecuteInstreamCmd hook is
// called with phase 1 before and phase 0 after the command, on every path.
void instream_options(short menuId, short item);

// Installs the switch where the layers below reach it: the views' menu
// item callback and the platform's application menu.
void SWITCH_InstallHooks();
