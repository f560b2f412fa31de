#include "entities/curves/fill_polygons.h"

#include "entities/core/property_commands.h"

long POLY_BuildFillPolygons() { return 0; }

void POLY_InstallPropertyHooks()
{
    PropertyHooks& h = PROPERTY_Hooks();
    h.buildFillPolygons = [] { POLY_BuildFillPolygons(); };
    h.currentFillPattern = [] { return CurPattern; };
}
