// The printed list of the shortcut store's commands.
#include "commands/keyboard.h"

short KB_Print(short) { return 0; }
