// The shortcut store's hooks: typed keys and strokes from the input pump,
// the shortcut manager from the system dialogs.
#include "commands/keyboard.h"

void KB_Manager() {}

void KB_InstallHooks() {}
