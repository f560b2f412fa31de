// The surface functions the solids call, while the surfaces' folder is not
// in this build: nothing is reversed or drawn.
#include "entities/solids/surface_calls.h"

void SOLID_ReverseFacets(FaceListClass*) {}

void SOLID_DrawSliceSurface(SurfClass*) {}
