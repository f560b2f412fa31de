// The dimensions' start-up: the slots of the lower folders that dimensions
// answer, and the current defaults filled.
#pragma once

void DIMEN_InstallHooks();
