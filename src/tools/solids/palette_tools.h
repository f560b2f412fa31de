// The tools of the primitives, profiles and utilities sub-palettes of the
// solids palette: each runs the tool of its palette's current item and
// returns when that tool returns. Until those tools are built every item
// shows the not-implemented prompt.
#pragma once

void SOLID_PrimitivesUIO();
void SOLID_ProfilesUIO();
void SOLIDU_UtilsUIO();
