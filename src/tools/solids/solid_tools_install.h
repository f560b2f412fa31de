// The solid tools' place in the program: the solids palette's builder among
// the palette families, and the screen dumps of the two options dialogs the
// solid and surface tools open.
#pragma once

void SOLIDTOOLS_InstallHooks();
