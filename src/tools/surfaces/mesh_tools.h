// The mesh tools of palette 110: a facet through three or four picked
// points, a mesh through two or more curves and extruded meshes from curves
// and polygons, with their QuickBar callbacks; and the surface palettes'
// builder, which makes the mesh palette.
#pragma once

#include "commands/palette.h"

class qozList;

// The values the tools keep while the program runs (not saved, apart from
// the spacing choice, which the last-tools store keeps).
struct MeshToolState {
    PopUpClass* mesh_popup = nullptr;
    // The extrusion vector shown in the QuickBar and changed by typing.
    double gdX = 1.0, gdY = 0.0, gdZ = 0.0;
    // Samples a curve or profile of new curve and extruded meshes.
    long gN = 25;
    // The last choice of the curve tool's spacing drop-down (1 to 4; 0 none).
    double gCMeshOption = 0;
    // The extruded meshes of the extrusion tool's last pick, while it runs.
    qozList* mesh_ents = nullptr;
    // Cleared by the first MESH_uio after start-up.
    short firstUse = 1;
};
MeshToolState& MESH_ToolState();
// Back to the start-up values (the palette pointer stays).
void MESH_ResetToolState();

// Builds palette 110 (hidden, its window in input-window slot 2).
void MESH_menu();
// The tool dispatch of palette 110.
void MESH_uio();
// The three- and four-node facet tool.
void Meshuio(short nodes);
// The QuickBar callbacks of the extrusion and the curve tool.
void QBExtrude(char fields[][255], const unsigned char* types, unsigned char changed, short takeOnly);
void QBSetN(char fields[][255], const unsigned char* types, unsigned char changed, short takeOnly);

// The surface palettes' builder (surface_palettes.h) as the "SURF" palette
// family, and the surface tools' choices in the last-tools store.
void SURFTOOLS_InstallHooks();
