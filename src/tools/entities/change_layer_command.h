// The layer question of the layers and of the platform's system dialogs,
// answered by the change-layer dialog over the part of the tree that the
// design explorer's layer page shows.
#pragma once

#include <cstdint>

// The dialog for a title and the caller's layer id; true on OK with the
// chosen id in `layer`.
bool CHANGELAYER_Ask(const char* title, uint16_t* layer);

// Fills the layer question's slots of the lower folders.
void CHANGELAYER_InstallHooks();
