// The leader of ordinate dimensions.
#include "dimensions/ordinate_dimension.h"

#include "base/math/vector_geometry.h"
#include "dimensions/dimension_layout.h"

namespace {

constexpr long kLeaderPoints = 4;

}  // namespace

OrdinateDim::OrdinateDim(const DimenStruct* settings) : DimenClass(settings) { m_flags.SetSubType(DIMKIND_OrdinateX); }

void OrdCalcDisplayPts(DimenClass& dim, short, double)
{
    if (dim.GetNumDefPts() < 3) return;
    const DimenStruct& s = dim.Settings();
    const Pt3D d = DIMEN_Unit(dim.Kind() == DIMKIND_OrdinateX ? s.yAxis : s.xAxis);
    const Pt3D p1 = dim.GetPts(1), p2 = dim.GetPts(2);
    Pt3D f;
    const double t = V3ProjPtToLine(p2, p1, p1 + d, &f);
    Pt3D g = d, quarter = d;
    g.scale(s.witnessGap);
    quarter.scale((p1 - f).length() / 4);
    Pt3D q[kLeaderPoints];
    if (t > 0) {
        q[0] = p1 + g, q[3] = p2 - g, q[1] = q[0] + quarter, q[2] = q[3] - quarter;
    } else {
        q[0] = p1 - g, q[3] = p2 + g, q[1] = q[0] - quarter, q[2] = q[3] + quarter;
    }
    if (s.textPlacement == 3 || s.textPlacement == 4) {
        Pt3D box[5];
        if (DIMEN_Box(dim, 0, box)) V3ProjPtToLine(t > 0 ? box[3] : box[0], p2, p2 + quarter, &q[3]);
    }
    dim.AssignDPts(q, 1, kLeaderPoints);
}

void OrdinateExplode(DimenClass& dim, qozList& out)
{
    if (dim.NumDisplayPts() == 0) OrdCalcDisplayPts(dim, 0, 0.0);
    if (dim.NumDisplayPts() < kLeaderPoints || dim.DisplayPts() == nullptr) return;
    for (long i = 0; i + 1 < kLeaderPoints; ++i)
        DIMEN_AddSegment(dim, Pt3D(dim.DisplayPts()[i]), Pt3D(dim.DisplayPts()[i + 1]), out);
}
