// A view double for the construction plane tests: a parallel or perspective
// view given by its right, up and sight directions, its centre, its scale in
// pixels per unit and its window rectangle, installed in the plane's and the
// entity model's hooks; a recording of what the plane draws; a point check.
#pragma once

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "base/math/pt3d.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"

namespace cplane_testing {

inline constexpr double kTol = 1e-9;

inline void expectNear(const Pt3D& a, const Pt3D& b, double tol = kTol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct TestView {
    Pt3D right{1, 0, 0};
    Pt3D up{0, 1, 0};
    Pt3D sight{0, 0, -1};  // unit direction of sight, from the eye into the scene
    Pt3D centre;
    double scale = 10.0;  // pixels per unit
    short left = 0, top = 0, rightEdge = 400, bottom = 300;
    bool perspective = false;
    double eyeDistance = 50.0;  // perspective: the eye lies this far behind the centre

    double cx() const { return (left + rightEdge) / 2.0; }
    double cy() const { return (top + bottom) / 2.0; }
    static double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Pt3D mul(const Pt3D& a, double s) { return Pt3D(a.x * s, a.y * s, a.z * s); }
    Pt3D eye() const { return centre - mul(sight, eyeDistance); }

    void toWin(const Pt3D& p, double* wx, double* wy) const
    {
        Pt3D q = p - centre;
        double k = 1.0;
        if (perspective) {
            const Pt3D e = p - eye();
            k = eyeDistance / dot(e, sight);
            q = e;
        }
        *wx = cx() + dot(q, right) * k * scale;
        *wy = cy() - dot(q, up) * k * scale;
    }
    Pt3D fromWin(double wx, double wy) const
    {
        return centre + mul(right, (wx - cx()) / scale) + mul(up, (cy() - wy) / scale);
    }
};

inline TestView& view()
{
    static TestView v;
    return v;
}

struct Drawn {
    std::vector<std::vector<Pt3D>> lines;
    struct DotRun {
        long n;
        Pt3D start;
        Pt3D step;
    };
    std::vector<DotRun> dotRuns;
    std::vector<RGB8> colours;  // the colour of each line, in order
    RGB8 colour;
    std::vector<short> penModes;
    int normals = 0;
    double normalLength = 0.0;
    std::vector<short> invalidated;  // left, top, right, bottom
    short invalidatedWindow = -1;

    void clear() { *this = Drawn{}; }
};

inline Drawn& drawn()
{
    static Drawn d;
    return d;
}

// Installs the view (with a window rectangle and a visible range) and the recording.
inline void installView(const TestView& v)
{
    view() = v;
    drawn().clear();
    CPlaneHooks& h = CP_Hooks();
    h.viewDirection = [](Pt3D* d) {
        *d = view().sight;
        return true;
    };
    h.perspective = [] { return view().perspective; };
    h.modToWin = [](const Pt3D& p, double* wx, double* wy) {
        view().toWin(p, wx, wy);
        return true;
    };
    h.winToMod = [](short wx, short wy, Pt3D* m) {
        *m = view().fromWin(wx, wy);
        return true;
    };
    h.winToView = [](double wx, double wy, Pt3D* v) {
        *v = Pt3D((wx - view().cx()) / view().scale, (view().cy() - wy) / view().scale, 0.0);
        return true;
    };
    h.viewToMod = [](const Pt3D& v, Pt3D* m) {
        const TestView& t = view();
        *m = t.centre + TestView::mul(t.right, v.x) + TestView::mul(t.up, v.y) + TestView::mul(t.sight, -v.z);
        return true;
    };
    h.visibleXRange = [](double* lo, double* hi) {
        const TestView& t = view();
        *lo = (t.left - t.cx()) / t.scale;
        *hi = (t.rightEdge - t.cx()) / t.scale;
        return true;
    };
    h.drawNormal = [](Pt3D, const Pt3D&, double length, short) {
        ++drawn().normals;
        drawn().normalLength = length;
    };
    h.drawDotLine = [](long n, Pt3D* start, Pt3D step) { drawn().dotRuns.push_back({n, *start, step}); };
    EntHooks& e = ENT_Hooks();
    e.viewWindowRect = [](short* l, short* t, short* r, short* b) {
        *l = view().left;
        *t = view().top;
        *r = view().rightEdge;
        *b = view().bottom;
        return true;
    };
    e.drawLine = [](long n, Pt3D* pts, kxLineFont*, short) {
        drawn().lines.emplace_back(pts, pts + n);
        drawn().colours.push_back(drawn().colour);
    };
    e.setRGBColor = [](const RGB8& c) { drawn().colour = c; };
    e.penDrawMode = [](short mode, short, short) { drawn().penModes.push_back(mode); };
    e.invalidRect = [](short window, short l, short t, short r, short b) {
        drawn().invalidatedWindow = window;
        drawn().invalidated = {l, t, r, b};
    };
}

// A top view: looking down -Z, X to the right, Y up.
inline TestView topView(double scale = 10.0)
{
    TestView v;
    v.scale = scale;
    return v;
}

// A front view: looking along +Y, X to the right, Z up.
inline TestView frontView(double scale = 10.0)
{
    TestView v;
    v.right = Pt3D(1, 0, 0);
    v.up = Pt3D(0, 0, 1);
    v.sight = Pt3D(0, 1, 0);
    v.scale = scale;
    return v;
}

inline void removeView()
{
    CP_Hooks() = CPlaneHooks{};
}

}  // namespace cplane_testing
