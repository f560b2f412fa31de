// Installs the light tools and the ambient light command in the hook tables
// of the folders below.
#pragma once

void RENDERTOOLS_InstallHooks();
