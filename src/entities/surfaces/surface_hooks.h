// What the surfaces need of the solids above them: the faceting values of an
// entity's resolution and the faceting of a solid. The solids install the
// slots at start-up; while they are empty, surfaces facet with the coarsest
// values and a solid is never faceted from here. A solid's facet list comes
// through RND_FacetHooks().faceList, which the solids fill as well.
#pragma once

#include "base/draw_records.h"

class EntData;
class Matrix4;
class SurfClass;

struct SurfaceHooks {
    // SOLIDU_GetValues: the five faceting values of the entity's display
    // resolution (aspect ratio, surface deviation, normal deviation in
    // degrees, edge length, 0) and its precise flag; 1 when given.
    short (*getValues)(EntData* entity, double values[5], short* precise) = nullptr;
    // SolidClass::CalcFacets with the solid's forced-faceting marker set for
    // the call; 1 when it faceted.
    short (*calcSolidFacets)(EntData* solid) = nullptr;
    // Whether the entity is a solid (SolidClass or a class derived from it):
    // the clip planes cap the solids' cuts.
    bool (*isSolid)(EntData* entity) = nullptr;
    // SolidClass::Draw(33): the solid's faceted faces, which the stencil
    // passes of a section slice count.
    void (*drawSolidFaces)(EntData* solid) = nullptr;
    // SolidClass::DrawSlice(mode, plane): sets the solid's colour and draws
    // the plane's slice square over its cut.
    void (*drawSolidSlice)(EntData* solid, short mode, SurfClass* plane) = nullptr;
    // DCM_RegenSketchPlane: the sketch follows its plane through the
    // transform the plane was given. Empty: no sketch follows.
    void (*regenSketchPlane)(EntData* plane, const Matrix4& transform) = nullptr;
    // SolidClass::GetFaceColor: the colour of a solid's face; false when
    // the face has none of its own. An offset surface of a face takes it.
    bool (*faceColor)(EntData* solid, long faceId, RGB8* colour) = nullptr;
};
SurfaceHooks& SURF_Hooks();
