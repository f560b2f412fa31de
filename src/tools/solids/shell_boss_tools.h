// The boss and shell tools (items 3 and 4 of the features palette) and
// their QuickBar callbacks.
#pragma once

#include "base/math/pt3d.h"

class EntData;
class SolidClass;

// Each loops until a new tool is chosen.
void SolidBossUIO();
void SolidShellUIO();

// A boss of the tool's remembered values standing on the solid at the
// point (its face parameters u and v, its axis), with its centre a point
// object, made as one undo command and drawn; null, and nothing left, when
// it cannot be built.
SolidClass* BOSSTOOL_Commit(SolidClass* solid, const Pt3D& point, double u, double v, const Pt3D& axis);

// The bar's typed values: the shell's thickness (its size; 1e-6 or less is
// ignored); the boss's height, diameter, fillet radius and draft angle. On
// Return (live 0) an object the bar edits takes them as one undo command,
// undone at once when it cannot be rebuilt.
void QBModifyShell(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short live);
void soliduio_QBBoss(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short live);
