// Installs what the folders below ask of solids: the entity, display,
// selection, snapping, kernel and context slots. Slots that free-form
// surfaces answer too keep the surface answer for every entity that is not
// a solid.
#pragma once

void SOLIDS_InstallHooks();
// The feature fields of profiles, arrays, lips and ribs, local face
// operations, warps, deformations, skins, lofts and stitched solids
// (feature_fields.cpp); SOLIDS_InstallHooks runs it.
void SOLIDS_InstallFeatureFields();
