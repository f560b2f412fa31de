// The sketch module's start-up: the constraint kind registered with the
// document reader, and the slots of the lower folders that sketches,
// constraints and equation variables answer installed.
#pragma once

void SKETCH_InstallHooks();
