// The detail callout: the label's place, the circle outline by display
// resolution, drawing, moving and explosion.
#include "dimensions/detail_callout.h"

#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "dimensions/dimension_drawing.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/circle.h"

DetailDimen::DetailDimen() { m_flags.SetSubType(DIMKIND_Detail); }

DetailDimen::DetailDimen(const DimenStruct* settings) : DimenClass(settings) { m_flags.SetSubType(DIMKIND_Detail); }

void DetailPositionText(DimenClass& dim)
{
    TextClass* label = dim.GetTextPtr(0);
    if (label == nullptr || dim.GetNumDefPts() < 2) return;
    const DimenStruct& s = dim.Settings();
    const Pt3D p0 = dim.GetPts(0), p1 = dim.GetPts(1);
    Pt3D at;
    if (dim.GetNumDefPts() >= 3 && (s.dimFlags & DETAIL_LabelMoved) != 0) {
        at = dim.GetPts(2);
    } else {
        // Centred below the circle, its insertion point 1.2 text heights
        // under it.
        label->SetAngle(0);
        const double r = (p1 - p0).length();
        const double h = label->GetHeight(nullptr, 1);
        at = p0 - DIMEN_Along(s.yAxis, 1.2 * h + r) - DIMEN_Along(s.xAxis, label->GetTextWidth() / 2);
    }
    label->AssignPts(&at, 1);
    label->Refresh();
    const Pt3D pts[3] = {p0, p1, at};
    dim.AssignPts(pts, 3);
}

short RegenDetailDimen(DimenClass& dim)
{
    DetailPositionText(dim);
    return 1;
}

namespace {

// The outline circle's points into `out`, which has room for the
// resolution's count; their number (0 without a radius point).
long outlineInto(const DimenClass& dim, Pt3D* out)
{
    if (dim.GetNumDefPts() < 2) return 0;
    const Pt3D p0 = dim.GetPts(0);
    const long n = DIMEN_ResolutionPoints(dim.m_flags.resolution);
    CIRCLE_CalcPts(p0, (dim.GetPts(1) - p0).length(), dim.Settings().normal, n, out);
    return n;
}

}  // namespace

std::vector<Pt3D> DETAIL_Outline(const DimenClass& dim)
{
    std::vector<Pt3D> pts(static_cast<size_t>(DIMEN_ResolutionPoints(dim.m_flags.resolution)));
    pts.resize(static_cast<size_t>(outlineInto(dim, pts.data())));
    return pts;
}

void DetailCalcDisplayPts(DimenClass& dim, short)
{
    // Regenerated often: the outline goes through the shared scratch points.
    Pt3D* pts = ENT_ScratchPoints(DIMEN_ResolutionPoints(dim.m_flags.resolution));
    dim.AssignDPts(pts, 0, outlineInto(dim, pts));
}

void DrawDetail(DimenClass& dim, short)
{
    const long n = dim.NumDisplayPts();
    if (n < 2) return;
    std::vector<Pt3D> pts(dim.DisplayPts(), dim.DisplayPts() + n);
    DIMEN_DrawPolyline(dim, pts.data(), n);
}

void DetailModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points)
{
    const long picked = dim.SelectPIdCount();
    if (dim.GetNumDefPts() == 0 || picked >= 2 || dim.SelectPIds() == nullptr) mode = 2;
    if (mode == 1) {
        if (picked == 1) {
            const long id = dim.SelectPIds()[0].id;
            // A part id that names no definition point moves nothing.
            if (DIMEN_IsDefPoint(dim, id)) {
                dim.SetPts(id, dim.GetPts(id) + DIMEN_Translation(m));
                if (id == 2) dim.Settings().dimFlags |= DETAIL_LabelMoved;
            }
        }
    } else if (mode == 2 || mode == 3) {
        DIMEN_TransformAll(dim, mode, m, points);
    }
    DIMEN_RegenAfterModify(dim, mode);
}

void DetailExplode(DimenClass& dim, qozList& out)
{
    if (dim.NumDisplayPts() == 0) return;
    // The lines come from the outline in full precision.
    const std::vector<Pt3D> pts = DETAIL_Outline(dim);
    for (size_t i = 0; i + 1 < pts.size(); ++i) DIMEN_AddSegment(dim, pts[i], pts[i + 1], out);
}
