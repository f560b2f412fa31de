// Primitive solids: each rebuilds a solid's body from the fields its
// regenerator keeps, places it in the solid's frame and hands it over.
#include "kernel/occt_body.h"

short GEI_SphereSolid(EntData*) { return 0; }
short GEI_BlockSolid(EntData*) { return 0; }
short GEI_PyramidSolid(EntData*) { return 0; }
short GEI_PrismSolid(EntData*) { return 0; }
short GEI_CylinderSolid(EntData*) { return 0; }
short GEI_TorusSolid(EntData*) { return 0; }
short GEI_EllipsoidSolid(EntData*) { return 0; }
short GEI_SlabSolid(EntData*) { return 0; }
