// What the surfaces need of the solids above them: the faceting values of an
// entity's resolution and the faceting of a solid. The solids install the
// slots at start-up; while they are empty, surfaces facet with the coarsest
// values and a solid is never faceted from here. A solid's facet list comes
// through RND_FacetHooks().faceList, which the solids fill as well.
#pragma once

class EntData;
class Matrix4;

struct SurfaceHooks {
    // SOLIDU_GetValues: the five faceting values of the entity's display
    // resolution (aspect ratio, surface deviation, normal deviation in
    // degrees, edge length, 0) and its precise flag; 1 when given.
    short (*getValues)(EntData* entity, double values[5], short* precise) = nullptr;
    // SolidClass::CalcFacets with the solid's forced-faceting marker set for
    // the call; 1 when it faceted.
    short (*calcSolidFacets)(EntData* solid) = nullptr;
    // DCM_RegenSketchPlane: a plane surface was transformed; the sketch on
    // it follows (the sketches install it).
    short (*regenSketchPlane)(EntData* surface, Matrix4& m) = nullptr;
};
SurfaceHooks& SURF_Hooks();
