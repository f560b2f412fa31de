// Installs the entity tools of this folder in the hook slots of the lower
// folders: the modify tool as the selection tool's standard option.
#pragma once

void TOOLSENT_InstallHooks();
