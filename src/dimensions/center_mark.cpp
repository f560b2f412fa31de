// The centre mark: its regeneration from the circle, its 13 display points,
// drawing, transformation and explosion into six lines.
#include "dimensions/center_mark.h"

#include <cmath>

#include "base/math/matrix4.h"
#include "dimensions/dimension_drawing.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "input/snap_points.h"

namespace {

constexpr long kMarkPoints = 13;
// The six segments as pairs of display points: the cross, then the four
// axis lines from 0.15 r out to r + overlap.
constexpr int kSegments[6][2] = {{1, 3}, {2, 4}, {5, 9}, {7, 11}, {8, 12}, {6, 10}};

void initMark(CenterMark& mark)
{
    mark.m_flags.SetSubType(DIMKIND_CenterMark);
    mark.AxisOverlap(1, 1);
}

}  // namespace

CenterMark::CenterMark() { initMark(*this); }

CenterMark::CenterMark(const DimenStruct* settings) : DimenClass(settings) { initMark(*this); }

void CenterMark::AxisOverlap(double overlap, short raw) { NextOffset(std::fabs(overlap), raw); }

double CenterMark::AxisOverlap(short raw) const { return NextOffset(raw); }

short RegenCenterMark(DimenClass& dim)
{
    EntData* parent = DIMEN_ParentOfKind(dim, LINK_DIMENSION);
    if (parent == nullptr) return 1;
    DimenStruct& s = dim.Settings();
    Pt3D centre(0, 0, 0);
    if (parent->m_flags.type == ENT_CIRCLE) {
        const auto* circle = static_cast<const CircleClass*>(parent);
        s.firstOffset = circle->Radius();
        s.xAxis = circle->XAxis();
        s.normal = circle->Normal();
        s.yAxis = s.normal ^ s.xAxis;
        centre = circle->Center();
    } else if (parent->m_flags.type == ENT_LINE && parent->m_flags.subType == 2 &&
               SNAPPTS_Hooks().drawingViewEdgeType != nullptr) {
        // A curve of a drawing view: the model edge it draws gives the centre.
        double radius = 0, angle = 0;
        Pt3D axis;
        if (SNAPPTS_Hooks().drawingViewEdgeType(parent, &centre, &radius, &angle, &axis) == 10) {
            s.firstOffset = radius;
            s.normal = axis;
        }
    }
    dim.AssignPts(&centre, 1);
    return 1;
}

short CENTER_MarkPoints(const DimenClass& dim, Pt3D* pts)
{
    if (dim.GetNumDefPts() < 1) return 0;
    const DimenStruct& s = dim.Settings();
    const Pt3D c = dim.GetPts(0);
    const double r = s.firstOffset, o = s.nextOffset;
    const Pt3D& x = s.xAxis;
    const Pt3D& y = s.yAxis;
    pts[0] = c;
    pts[1] = c + DIMEN_Along(x, 0.05 * r);
    pts[3] = c - DIMEN_Along(x, 0.05 * r);
    pts[4] = c + DIMEN_Along(y, 0.05 * r);
    pts[2] = c - DIMEN_Along(y, 0.05 * r);
    pts[5] = c + DIMEN_Along(x, 0.15 * r);
    pts[7] = c - DIMEN_Along(x, 0.15 * r);
    pts[8] = c + DIMEN_Along(y, 0.15 * r);
    pts[6] = c - DIMEN_Along(y, 0.15 * r);
    pts[9] = c + DIMEN_Along(x, r + o);
    pts[11] = c - DIMEN_Along(x, r + o);
    pts[12] = c + DIMEN_Along(y, r + o);
    pts[10] = c - DIMEN_Along(y, r + o);
    return 1;
}

void CenterCalcDisplayPts(DimenClass& dim, short)
{
    // No points clears the display points.
    Pt3D pts[kMarkPoints];
    dim.AssignDPts(pts, 0, CENTER_MarkPoints(dim, pts) ? kMarkPoints : 0);
}

void DrawCenter(DimenClass& dim, short)
{
    if (dim.NumDisplayPts() < kMarkPoints) return;
    const DPt3D* d = dim.DisplayPts();
    for (const auto& seg : kSegments) DIMEN_DrawSegment(dim, Pt3D(d[seg[0]]), Pt3D(d[seg[1]]));
}

void CenterModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points)
{
    // A mark on a circle follows the circle, not the transform.
    if (DIMEN_ParentOfKind(dim, LINK_DIMENSION) != nullptr) return;
    DIMEN_TransformAll(dim, mode, m, points);
    DIMEN_RegenAfterModify(dim, mode);
}

void CenterExplode(DimenClass& dim, qozList& out)
{
    if (dim.NumDisplayPts() == 0) CenterCalcDisplayPts(dim, 0);
    // The lines come from the mark's own points in full precision; the
    // display points only say whether there is a mark.
    Pt3D pts[kMarkPoints];
    if (dim.NumDisplayPts() == 0 || !CENTER_MarkPoints(dim, pts)) return;
    for (const auto& seg : kSegments) DIMEN_AddSegment(dim, pts[seg[0]], pts[seg[1]], out);
}
