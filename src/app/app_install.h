// The one place that fills every hook table of the program (the upward
// calls of the lower folders) with the functions of the folders above.
#pragma once

// Installs every hook slot whose owner is built. Called once at start-up,
// before any service that calls through a hook runs.
void APP_InstallAll();
