// Ruled, draft, grid and control-net surfaces and the spline rebuild.
#include "kernel/kernel.h"

short GEI_RuledSurface(qozList*, EntData*) { return 0; }
short GEI_DraftSurface(EntData*, EntData*, long, double, double, double, EntData*) { return 0; }
EntData* GEI_ConicSurfaceTrough(double, double, double, double) { return nullptr; }
short GEI_FaceFromGrid(long, long, Pt3D*, Pt3D*, Pt3D*, EntData*) { return 0; }
short GEI_RebuildSurface(EntData*, double, EntData*) { return 0; }
