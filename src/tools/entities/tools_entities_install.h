// Installs the entity tools of this folder in the hook slots of the lower
// folders: the modify tool as the selection tool's standard option, the
// selection menus' refresh, the clipboard's platform slots and the hiding
// preview's colours.
#pragma once

void TOOLSENT_InstallHooks();
