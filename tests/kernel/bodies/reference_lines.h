// The hidden lines of a body by bare OCCT (HLRBRep_Algo and its shapes of
// visible and hidden edges and outlines), for the tests of the bridge and
// of the drawing views to measure theirs against: sampled as points of the
// view plane, with the projection that carries any model point there.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class BODY;

namespace test_bodies {

struct ViewPoint {
    double x = 0, y = 0;
};

class ReferenceLines {
public:
    // The scene of the body seen from `eye` towards `target` (parallel).
    ReferenceLines(BODY* body, const Pt3D& eye, const Pt3D& target);
    // A model point on the view plane, in the same frame as the samples.
    ViewPoint Project(const Pt3D& p) const;
    // The sharp edges and outlines of one kind as chords about `step` long
    // (smooth and sewn edges left out, as a drawing leaves them).
    struct Segment {
        ViewPoint a, b;
    };
    const std::vector<Segment>& Visible() const { return m_visible; }
    const std::vector<Segment>& Hidden() const { return m_hidden; }
    // The ends of the chords.
    static std::vector<ViewPoint> points(const std::vector<Segment>& lines);
    // The distance from a view point to the nearest of the chords.
    static double Distance(const std::vector<Segment>& lines, const ViewPoint& p);
    // The distance from a view point to the nearest visible or hidden line.
    double ToVisible(const ViewPoint& p) const;
    double ToHidden(const ViewPoint& p) const;
    // The extent of the view plane the lines cover.
    double width = 0, height = 0;

    static constexpr double step = 0.25;

private:
    Pt3D m_eye, m_target;
    std::vector<Segment> m_visible, m_hidden;
};

}  // namespace test_bodies
