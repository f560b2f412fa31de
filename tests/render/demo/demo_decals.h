// What the render demos share: a solid's face by its kind and direction,
// and a decal placed on a face as the placement tool places it (the face's
// point, normal and curvatures at fractions of its parameter box).
#pragma once

#include <cstdio>
#include <vector>

#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/solids/primitives.h"
#include "entities/solids/solid_regen.h"
#include "render/decal.h"

namespace demo {

// The first face of the kind (1 plane, 2 cylinder) whose defining direction
// is `direction` (any for a null one).
inline long faceOf(SolidClass* s, short kind, Pt3D direction)
{
    std::vector<long> ids;
    GEI_FaceIds(s, &ids);
    for (long id : ids) {
        Pt3D p, d;
        double r1 = 0, r2 = 0;
        if (GEI_GetFaceType(s, id, &p, &d, &r1, &r2, nullptr) != kind) continue;
        if (direction.length() == 0 || (d - direction).length() < 1e-9) return id;
    }
    return -1;
}

// A decal of the size placed at fractions (fu, fv) of the face's parameter
// box, as the tool does; null without a face.
inline qozRenderDecal* decalOn(SolidClass* body, long face, double width, double height, RGB8 colour,
                               double fu = 0.5, double fv = 0.5, double rotation = 0.0)
{
    if (face < 0) {
        std::fprintf(stderr, "demo: no face for the decal\n");
        return nullptr;
    }
    auto* decal = new qozRenderDecal();
    decal->m_flags.pen.SetRGB(colour);
    decal->SetWidth(width);
    decal->SetHeight(height);
    decal->SetRotation(rotation);
    thelist->Insert(decal);
    // The decal hangs on the solid's history container when it has one, as
    // its materials do.
    EntData* owner = SOLIDU_GetHistoryContainer(body, 0);
    LINK_AddPCLink(owner != nullptr ? owner : body, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
    decal->Data().faceId = int32_t(face);
    decal->Data().u = 1000 + fu;
    decal->Data().v = 1000 + fv;
    Pt3D point, normal;
    double k1 = 0, k2 = 0;
    GEI_SolidPtNorm(body, face, 1000 + fu, 1000 + fv, &point, &normal);
    GEI_CurvatureAtUV(body, face, fu, fv, &k1, &k2);
    if (decal->Regen(point, normal, k1, k2, 0.0) == 0) std::fprintf(stderr, "demo: a decal was not placed\n");
    return decal;
}

} // namespace demo
