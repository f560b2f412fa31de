// The annotation's start-up: the text kind registered, the stick font
// loaded, and the slots of the lower folders that texts answer installed.
#pragma once

void ANNOT_InstallHooks();
