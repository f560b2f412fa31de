// The lines of an entity's outline.
#include "entities/curves/display_lines.h"

#include <vector>

#include "entities/core/entity_list.h"
#include "entities/core/pen.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"

std::vector<Pt3D> CONVERT_OutlinePoints(EntData* entity)
{
    std::vector<Pt3D> pts;
    if (entity == nullptr) return pts;
    if (entity->m_flags.type == ENT_POLYGON) {
        static_cast<PolyClass*>(entity)->GetDFloatPts(pts);
        // Repeats the first point to close the ring, unless the points already end where they
        // began: three corners give four points. Two points stay an open line.
        if (pts.size() >= 3 && (pts.front() - pts.back()).length() > 1e-12) pts.push_back(pts.front());
        // A polygon without definition points falls through to its display polyline.
        if (!pts.empty()) return pts;
    }
    if (entity->NumDisplayPts() == 0) entity->CalcDisplayPts(0, 0);
    const DPt3D* d = entity->DisplayPts();
    for (long i = 0; d != nullptr && i < entity->NumDisplayPts(); ++i) pts.emplace_back(d[i].x, d[i].y, d[i].z);
    return pts;
}

short CONVERT_Explode_dlist_to_lineList(EntData* entity, EntListClass* out)
{
    if (entity == nullptr || out == nullptr) return 1;
    const std::vector<Pt3D> pts = CONVERT_OutlinePoints(entity);
    // n points give n - 1 lines. The test adds to i because size() - 1 would wrap round on an
    // empty outline.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        auto* line = new LineClass(pts[i], pts[i + 1]);
        line->Regen();
        ENTU_CopyLayerFonts(entity, line);
        line->SetLayerId(entity->m_flags.layerId);
        out->Insert(line);
    }
    return 1;
}
