// Align and equal spacing: each selected entity moved so that an edge or
// the centre of its box lines up with a picked point along an axis of the
// work plane, or its box corner lies on the grid; or three and more
// entities spaced equally along an axis.
#pragma once

// The align kinds, as the prompt line's pop-up and the Align menu number
// them.
enum : short {
    ALIGN_Left = 1,
    ALIGN_Right = 2,
    ALIGN_Top = 3,
    ALIGN_Bottom = 4,
    ALIGN_CentreX = 5,
    ALIGN_CentreY = 6,
    ALIGN_Grid = 7,
    ALIGN_SpaceY = 8,
    ALIGN_SpaceX = 9,
};

// One alignment of the kind, one undoable command; 0, or for the spacing
// kinds EntListEquallySpaced's answer.
short ENTLIST_Align(short kind);
// Spaces the selection equally along the work plane's Y axis (kind 8) or X
// axis (any other); the first and the last entity in document order stay.
// False when it asked for a selection instead, or a new tool was chosen.
bool EntListEquallySpaced(short kind);
// The information shown while the reference point is taken.
void DoAlignInputPrompts(short kind);
