// The surface functions the solids call (they live in the surfaces' folder,
// below this one): reversing the windings and normals of a facet list, and
// drawing a slice surface.
#pragma once

class FaceListClass;
class SurfClass;

// SURFU_ReverseFacetPtr on a solid's facets.
void SOLID_ReverseFacets(FaceListClass* facets);
// SurfClass::_Draw(1000.0) of a section view's slice.
void SOLID_DrawSliceSurface(SurfClass* slice);
