// The drawing views' start-up: the drawing view kind registered with the
// document reader, and the slots of the lower folders that drawing views
// answer installed.
#pragma once

void DRAWING_InstallHooks();
