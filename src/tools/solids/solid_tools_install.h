// The solid tools' place in the program: the solids and assembly palettes'
// builders among the palette families, and the screen dumps of the two options dialogs the
// solid and surface tools open.
#pragma once

void SOLIDTOOLS_InstallHooks();
