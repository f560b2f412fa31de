// The render folder's start-up wiring: the slots of lower folders that it
// fills, installed once from the application's start-up.
#pragma once

void RENDER_InstallHooks();
