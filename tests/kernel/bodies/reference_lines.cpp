// The reference hidden lines: bare HLRBRep_Algo over one body, its result
// shapes walked edge by edge and sampled along their 2D curves.
#include "kernel/bodies/reference_lines.h"

#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/occt_body.h"

namespace test_bodies {

namespace {

// The frame has its origin at the target and its main direction pointing from the target back to
// the eye. The eye must differ from the target, since a zero vector has no direction and gp_Dir
// raises on it. gp_Ax2 picks the sideways axes itself, so the constructor and Project both build
// their projector here and get the same ones.
HLRAlgo_Projector projectorOf(const Pt3D& eye, const Pt3D& target)
{
    const gp_Pnt t(target.x, target.y, target.z);
    return HLRAlgo_Projector(gp_Ax2(t, gp_Dir(gp_Vec(t, gp_Pnt(eye.x, eye.y, eye.z)))));
}

void sample(const TopoDS_Shape& compound, std::vector<ReferenceLines::Segment>& into)
{
    // A kind with no edges can come back as a null shape, which adds no chords.
    if (compound.IsNull()) return;
    for (TopExp_Explorer ex(compound, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        const double length = GCPnts_AbscissaPoint::Length(c);
        // This counts points, not chords: a length of 1 gives 4 + 1 = 5 points and so 4 chords of
        // 0.25. The minimum of 2 keeps one chord for the shortest edge and keeps n - 1 from being
        // zero below.
        const int n = std::max(2, static_cast<int>(std::ceil(length / ReferenceLines::step)) + 1);
        ViewPoint last;
        for (int i = 0; i < n; i++) {
            // The points are even in the curve's parameter, not in its length, so chords along an
            // ellipse differ in length.
            const gp_Pnt p = c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / (n - 1));
            const ViewPoint here{p.X(), p.Y()};
            if (i > 0) into.push_back(ReferenceLines::Segment{last, here});
            last = here;
        }
    }
}

}  // namespace

double ReferenceLines::Distance(const std::vector<Segment>& lines, const ViewPoint& p)
{
    // With no chords the distance stays infinite, so a check for closeness fails.
    double best = std::numeric_limits<double>::infinity();
    for (const Segment& s : lines) {
        const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / len2 : 0;
        // Clamping keeps the foot of the perpendicular on the chord: for (0, 0) to (4, 0) and the
        // point (6, 0), t is 1.5, becomes 1, and the distance is 2. A chord of no length has t = 0
        // and is measured as a point.
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(s.a.x + t * dx - p.x, s.a.y + t * dy - p.y));
    }
    return best;
}

ReferenceLines::ReferenceLines(BODY* body, const Pt3D& eye, const Pt3D& target) : m_eye(eye), m_target(target)
{
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo;
    algo->Add(KERNEL_Shape(body));
    algo->Projector(projectorOf(eye, target));
    // Update projects the shape and finds its outlines, and Hide then sorts out what is covered,
    // so the shapes can be taken only after both.
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape shapes(algo);
    sample(shapes.VCompound(), m_visible);
    sample(shapes.OutLineVCompound(), m_visible);
    sample(shapes.HCompound(), m_hidden);
    sample(shapes.OutLineHCompound(), m_hidden);
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const std::vector<Segment>* all : {&m_visible, &m_hidden})
        for (const ViewPoint& p : points(*all)) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    width = x1 - x0, height = y1 - y0;
}

ViewPoint ReferenceLines::Project(const Pt3D& p) const
{
    // The projector's own projection turns a point about the frame's origin
    // without moving it there; the shapes of the scene lie in the frame.
    const HLRAlgo_Projector projector = projectorOf(m_eye, m_target);
    double x = 0, y = 0, z = 0, ox = 0, oy = 0, oz = 0;
    projector.Project(gp_Pnt(p.x, p.y, p.z), x, y, z);
    projector.Project(gp_Pnt(m_target.x, m_target.y, m_target.z), ox, oy, oz);
    // The target lands on (0, 0), and the depth is dropped.
    return ViewPoint{x - ox, y - oy};
}

double ReferenceLines::ToVisible(const ViewPoint& p) const { return Distance(m_visible, p); }
double ReferenceLines::ToHidden(const ViewPoint& p) const { return Distance(m_hidden, p); }

std::vector<ViewPoint> ReferenceLines::points(const std::vector<Segment>& lines)
{
    std::vector<ViewPoint> out;
    for (const Segment& s : lines) {
        out.push_back(s.a);
        out.push_back(s.b);
    }
    return out;
}

}  // namespace test_bodies
