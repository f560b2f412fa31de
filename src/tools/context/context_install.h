#pragma once

// Installs the context menus: the input pump's secondary click, the
// selection tool's eye dropper, the font palettes' menu slots.
void CTX_InstallHooks();
