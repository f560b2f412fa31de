// The aligned section line dimension: display points across the first and
// last segments of its path, labels, the view's name, drawing and
// explosion one line per path segment.
#include "dimensions/aligned_section_line.h"

#include "annotation/text.h"
#include "dimensions/dimension_drawing.h"
#include "dimensions/dimension_layer.h"
#include "dimensions/section_line.h"

namespace {

// In order: the outer end of the first arrow, the first path point, the last path point, the outer
// end of the last arrow.
constexpr long kAlignedPoints = 4;
// The definition points after the path, carried with the dimension.
constexpr long kCarriedPoints = 2;

// The arrow directions across the first and the last segment.
void acrossEnds(const DimenClass& dim, Pt3D* u0, Pt3D* u1)
{
    // Callers check for a path of at least two points first, since a shorter one would make the
    // index m - 1 negative. With exactly two points both directions come from the same segment.
    const long m = ALIGNEDSECTION_PathCount(dim) - 1;
    // The cross product with the plane's normal turns a segment a quarter round within the plane:
    // a segment along +x with the normal +z gives -y.
    const Pt3D n = dim.Settings().xAxis ^ dim.Settings().yAxis;
    *u0 = DIMEN_Unit((dim.GetPts(1) - dim.GetPts(0)) ^ n);
    *u1 = DIMEN_Unit((dim.GetPts(m) - dim.GetPts(m - 1)) ^ n);
}

}  // namespace

AlignedSectionDimen::AlignedSectionDimen()
{
    m_flags.SetSubType(DIMKIND_AlignedSection);
    SECTION_SetFlip(*this, 1);
}

AlignedSectionDimen::AlignedSectionDimen(const DimenStruct* settings) : DimenClass(settings)
{
    m_flags.SetSubType(DIMKIND_AlignedSection);
    SECTION_SetFlip(*this, 1);
    DIMSetDimensionLayer(this);
}

short AlignedSectionDimen::SetFlipDirection(short flip) { return SECTION_SetFlip(*this, flip); }

short AlignedSectionDimen::DirectionIsFlipped() const { return SECTION_IsFlipped(*this); }

long ALIGNEDSECTION_PathCount(const DimenClass& dim)
{
    // Five definition points leave a path of three; with two or fewer the path is empty, never
    // negative.
    const long n = dim.GetNumDefPts() - kCarriedPoints;
    return n > 0 ? n : 0;
}

// The array needs room for four points and is left untouched when the result is false.
bool ALIGNEDSECTION_Points(const DimenClass& dim, Pt3D* pts)
{
    const long count = ALIGNEDSECTION_PathCount(dim);
    if (count < 2) return false;
    Pt3D u0, u1;
    acrossEnds(dim, &u0, &u1);
    const double off = dim.Settings().firstOffset;
    // The flip mirrors both arrows across the path: for a segment along +x in the xy plane and an
    // offset of 2, the outer end lies at y + 2 unflipped and at y - 2 flipped.
    const double len = SECTION_IsFlipped(dim) ? -off : off;
    const Pt3D p0 = dim.GetPts(0), pm = dim.GetPts(count - 1);
    pts[0] = p0 - DIMEN_Along(u0, len);
    pts[1] = p0;
    pts[2] = pm;
    pts[3] = pm - DIMEN_Along(u1, len);
    return true;
}

void AlignedSectionCalcDisplayPts(DimenClass& dim, short)
{
    // No points clears the display points.
    Pt3D pts[kAlignedPoints];
    // The points are filled in while the arguments are evaluated, so they are ready when the call
    // starts.
    dim.AssignDPts(pts, 0, ALIGNEDSECTION_Points(dim, pts) ? kAlignedPoints : 0);
}

void AlignedSectionPosition2PtText(DimenClass& dim)
{
    TextClass* t0 = dim.GetTextPtr(0);
    TextClass* t1 = dim.GetTextPtr(1);
    const long count = ALIGNEDSECTION_PathCount(dim);
    if (t0 == nullptr || t1 == nullptr || count < 2) return;
    t0->SetAngle(0);
    t1->SetAngle(0);
    Pt3D u0, u1;
    acrossEnds(dim, &u0, &u1);
    // Here the flip travels as a sign beside the offset, not folded into it.
    const double s = SECTION_IsFlipped(dim) ? -1 : 1, off = dim.Settings().firstOffset;
    SECTION_PlaceLabels(dim, SECTION_LabelBeside(t0, dim.GetPts(0), s, off, u0),
                        SECTION_LabelBeside(t1, dim.GetPts(count - 1), s, off, u1));
}

short RegenAlignedSectionDimen(DimenClass& dim)
{
    AlignedSectionPosition2PtText(dim);
    SECTION_NameView(dim);
    return 1;
}

void DrawAlignedSection(DimenClass& dim, short mode)
{
    // A dimension whose display points were cleared draws nothing, not even its path.
    if (dim.NumDisplayPts() < kAlignedPoints) return;
    const DPt3D* dp = dim.DisplayPts();
    const Pt3D d[kAlignedPoints] = {Pt3D(dp[0]), Pt3D(dp[1]), Pt3D(dp[2]), Pt3D(dp[3])};
    DIMEN_DrawArrow(dim, d[1], d[0], mode);
    DIMEN_DrawArrow(dim, d[2], d[3], mode);
    const long count = ALIGNEDSECTION_PathCount(dim);
    // The path comes straight from the definition points, and the count keeps the two carried ones
    // out.
    if (count >= 2) DIMEN_DrawPolyline(dim, dim.AccessPts(0), count);
    DIMEN_DrawSegment(dim, d[0], d[1]);
    DIMEN_DrawSegment(dim, d[2], d[3]);
}

void AlignedSectionModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points)
{
    SectionModify(dim, mode, m, points);
}

void AlignedSectionExplode(DimenClass& dim, qozList& out)
{
    Pt3D d[kAlignedPoints];
    // Display points only decide whether there is anything to explode; the geometry is computed
    // afresh from the definition points.
    if (dim.NumDisplayPts() == 0 || !ALIGNEDSECTION_Points(dim, d)) return;
    DIMEN_AddArrowSegment(dim, d[0], d[1], true, out);
    DIMEN_AddArrowSegment(dim, d[2], d[3], false, out);
    // The cutting line as drawn: one line a segment of the path.
    const long count = ALIGNEDSECTION_PathCount(dim);
    // A path of three points gives two lines.
    for (long i = 0; i + 1 < count; ++i) DIMEN_AddSegment(dim, dim.GetPts(i), dim.GetPts(i + 1), out);
}
