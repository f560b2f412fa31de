// The keyboard shortcut store, so far without a table: no command has a key
// until the store and its shortcut file are read at start-up.
#include "commands/keyboard.h"

short KB_GetChar(short, short, short, char*) { return 0; }
