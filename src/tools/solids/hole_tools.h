// The hole tools (item 2 of the features palette): simple, counterbored and
// countersunk holes, each hole at one or many locations picked on a face or
// taken from point objects, and their QuickBar edits.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class SolidClass;

// The loop of the hole item, run by the features tool: the prompt line's
// kind buttons and end-condition, axis and location drop-downs, and the
// loop of the current kind, until another tool is chosen.
void SOLIDU_HolesLoop();
// The loops of the counterbored and countersunk holes (the simple hole's
// runs inside SOLIDU_HolesLoop).
void SolidCounterBoreUIO();
void SolidCounterSinkUIO();

// The QuickBar callbacks of the three kinds: the typed sizes become the
// remembered values, and on Return (live 0) the hole the bar edits takes
// them as one undo command, undone at once when the hole cannot be rebuilt.
// A field the bar does not show keeps its value.
void soliduio_QBSimpleHole(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short live);
void soliduio_QBCounterBore(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short live);
void soliduio_QBCounterSink(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short live);

// A hole location: the point, and its face parameters where it was picked
// on a face.
struct HoleLocation {
    Pt3D point;
    double u = 0, v = 0;
};
// The commit of one pick: a hole of the kind (0 simple, 1 counterbore, 2
// countersink) in `solid` with the remembered values and end conditions
// (none up to a face) at every location that holds, each tied to a point
// object, as one undo command. Null, with nothing left, when none holds.
SolidClass* HOLETOOLS_MakeHole(short kind, SolidClass* solid, const std::vector<HoleLocation>& locations, const Pt3D& axis);
