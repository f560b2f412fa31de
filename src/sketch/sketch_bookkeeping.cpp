// Sketch bookkeeping: the references of constraints and dimensions.
#include "sketch/sketch_bookkeeping.h"

#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"

EntData* DCM_GetCurveEdge(EntData* e, long edgeId)
{
    auto* solid = dynamic_cast<SolidClass*>(e);
    if (solid == nullptr || e->m_flags.type != ENT_SOLID) return nullptr;
    solid->CheckDisplayStatus();
    if (solid->data.edgeCurves.Empty()) solid->CalcDisplayPts(1, 0.0);
    EntData* found = nullptr;
    for (long i = 0; i < solid->data.edgeCurves.Count(); ++i) {
        EntData* c = solid->data.edgeCurves.At(i);
        if (i < static_cast<long>(solid->data.edgeIds.size()) && solid->data.edgeIds[static_cast<size_t>(i)] == edgeId)
            found = c;
    }
    return found;
}

EntData* GetDimCurve(EntData*, EntData* e, short, short* fromSolid)
{
    if (fromSolid != nullptr) *fromSolid = 0;
    if (e == nullptr) return nullptr;
    if (e->ClassType() == 1 || e->m_flags.type == ENT_POINT || e->m_flags.type == ENT_SURFACE) return e;
    return nullptr;
}

short DCM_GetDimensions(EntData*, qozList*, std::vector<EntData*>& dims)
{
    dims.clear();
    return 0;
}

void UpdateDimensions(EntData*, Matrix4&) {}
