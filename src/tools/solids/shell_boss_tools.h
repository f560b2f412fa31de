// The boss and shell tools (items 3 and 4 of the features palette) and
// their QuickBar callbacks.
#pragma once

class EntData;

// Each loops until a new tool is chosen.
void SolidBossUIO();
void SolidShellUIO();

// The bar's typed values: the shell's thickness (its size; 1e-6 or less is
// ignored); the boss's height, diameter, fillet radius and draft angle. On
// Return (live 0) an object the bar edits takes them as one undo command,
// undone at once when it cannot be rebuilt.
void QBModifyShell(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short live);
void soliduio_QBBoss(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short live);
