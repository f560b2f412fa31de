// The tools of the primitives, profiles and utilities sub-palettes of the
// solids palette: each runs the tool of its palette's current item and
// returns when that tool returns; an item whose tool is not built yet shows
// the not-implemented prompt until another tool is chosen. And the solid
// QuickBar: the values of the feature that made a selected solid (or the
// picked face of one).
#pragma once

#include <cstdint>

class EntData;

void SOLID_PrimitivesUIO();
void SOLID_ProfilesUIO();
void SOLIDU_UtilsUIO();

// The skin chooser's last form (0 skin, 1 skin with guide curves), kept in
// "Last Tools Options" ("gLastSkinSelect").
extern uint8_t gLastSkinSelect;
void SOLIDTOOLS_BindPaletteOptions();

// Loads the QuickBar for the one selected solid; a solid whose kind has no
// loader leaves the bar empty.
void SOLIDUIO_Quickbar(EntData* solid);
