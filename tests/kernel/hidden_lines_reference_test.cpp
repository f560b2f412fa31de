// The exact hidden-line scene measured against bare HLRBRep_Algo of the same
// body and direction: every visible and hidden line OCCT finds is a stretch
// of the same visibility here and the other way round, at the same place on
// the view plane, for a drilled box, an L-shaped bracket and a drilled
// block from the usual directions; computed here and in the helper process.
#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "kernel/bodies/reference_lines.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/hidden_lines.h"
#include "kernel_test_support.h"

using test_bodies::ReferenceLines;
using test_bodies::ViewPoint;

namespace {

using HiddenLinesReference = KernelTest;

// On a line: closer than a chord of the reference strays from its curve.
constexpr double kOn = 0.01;

struct Drawn {
    std::vector<ReferenceLines::Segment> visible, hidden;
    // The hidden stretches as runs of points, to tell a stretch lying
    // behind a visible line from one only crossing it.
    std::vector<std::vector<ViewPoint>> hiddenRuns;
};

// The result's sharp edges and outlines on the view plane, in chords of a
// tenth of a unit (smooth edges and edges neither visible nor hidden left
// out, as the reference leaves them).
Drawn drawnOf(const HiddenLineResult& r, const ReferenceLines& ref)
{
    Drawn d;
    for (const HiddenLineBody& b : r.bodies)
        for (const HiddenLineStretch& s : b.stretches) {
            if ((s.visibility != 0 && s.visibility != 3) || (s.smooth && !s.outline) || s.edge == nullptr) continue;
            BRepAdaptor_Curve c(TopoDS::Edge(KERNEL_SubShape(s.edge)));
            const double length = GCPnts_AbscissaPoint::Length(c, s.startParam, s.endParam);
            const int n = std::max(2, static_cast<int>(std::ceil(length / 0.1)) + 1);
            std::vector<ViewPoint> run;
            for (int i = 0; i < n; i++) {
                const gp_Pnt p = c.Value(s.startParam + (s.endParam - s.startParam) * i / (n - 1));
                run.push_back(ref.Project(Pt3D(p.X(), p.Y(), p.Z())));
            }
            auto& into = s.visibility == 0 ? d.visible : d.hidden;
            for (size_t i = 1; i < run.size(); i++) into.push_back({run[i - 1], run[i]});
            if (s.visibility == 3) d.hiddenRuns.push_back(run);
        }
    return d;
}

std::string at(const ViewPoint& p)
{
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

// The comparison, with the first point of each kind that differs.
void expectSameLines(const Drawn& d, const ReferenceLines& ref)
{
    ASSERT_FALSE(ref.Visible().empty());
    for (const ViewPoint& p : ReferenceLines::points(ref.Visible()))
        if (ReferenceLines::Distance(d.visible, p) > kOn) {
            ADD_FAILURE() << "OCCT's visible line at " << at(p) << " is not drawn visible";
            break;
        }
    // A hidden line exactly behind a visible one shows as the visible one.
    for (const ViewPoint& p : ReferenceLines::points(ref.Hidden()))
        if (ref.ToVisible(p) > kOn && ReferenceLines::Distance(d.hidden, p) > kOn) {
            ADD_FAILURE() << "OCCT's hidden line at " << at(p) << " is not drawn hidden";
            break;
        }
    for (const ViewPoint& p : ReferenceLines::points(d.visible))
        if (ref.ToVisible(p) > kOn) {
            ADD_FAILURE() << "a visible line at " << at(p) << " where OCCT has none";
            break;
        }
    for (const ViewPoint& p : ReferenceLines::points(d.hidden))
        if (ref.ToHidden(p) > kOn) {
            ADD_FAILURE() << "a hidden line at " << at(p) << " where OCCT has none";
            break;
        }
    // Three points in a row on a visible line: the hidden stretch runs
    // along it, not across.
    for (const std::vector<ViewPoint>& run : d.hiddenRuns)
        for (size_t i = 2; i < run.size(); i++)
            if (ref.ToVisible(run[i - 2]) < kOn && ref.ToVisible(run[i - 1]) < kOn && ref.ToVisible(run[i]) < kOn) {
                ADD_FAILURE() << "a hidden line drawn over the visible one at " << at(run[i - 1]);
                return;
            }
}

struct Case {
    const char* name;
    BODY* (*body)();
    Pt3D eye, target;
};

const Case kCases[] = {
    {"drilled box from the front", test_bodies::drilledBox, {20, -100, 5}, {20, 10, 5}},
    {"drilled box from above", test_bodies::drilledBox, {20, 10, 100}, {20, 10, 5}},
    {"drilled box from the right", test_bodies::drilledBox, {140, 10, 5}, {20, 10, 5}},
    {"drilled box isometric", test_bodies::drilledBox, {120, -90, 105}, {20, 10, 5}},
    {"bracket from the front", test_bodies::lBracket, {30, -100, 5}, {30, 20, 5}},
    {"bracket from above", test_bodies::lBracket, {30, 20, 100}, {30, 20, 5}},
    {"bracket from the right", test_bodies::lBracket, {160, 20, 5}, {30, 20, 5}},
    {"bracket isometric", test_bodies::lBracket, {130, -80, 105}, {30, 20, 5}},
    {"drilled block isometric", [] { return test_bodies::drilledBlock(); }, {140, -90, 110}, {20, 10, 10}},
};

// As a drawing view asks for them.
HiddenLineOptions drawingOptions()
{
    HiddenLineOptions o;
    o.hiddenUnderVisible = false;
    return o;
}

HiddenLineView viewOf(const Case& c)
{
    HiddenLineView v;
    v.eye = c.eye;
    v.target = c.target;
    return v;
}

}  // namespace

TEST_F(HiddenLinesReference, TheExactSceneDrawsWhatBareOcctFindsFromEveryDirection)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BODY> body(c.body());
        const ReferenceLines ref(body.get(), c.eye, c.target);
        HiddenLineResult r;
        ASSERT_EQ(GEI_HiddenLines({body.get()}, viewOf(c), drawingOptions(), &r), 1);
        expectSameLines(drawnOf(r, ref), ref);
    }
}

TEST_F(HiddenLinesReference, TheHelperProcessDrawsTheSameAsBareOcct)
{
    KERNEL_ClearHiddenLineCache();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BODY> body(c.body());
        const ReferenceLines ref(body.get(), c.eye, c.target);
        HiddenLineJob* job = GEI_HiddenLineJobStart({body.get()}, viewOf(c), drawingOptions());
        ASSERT_EQ(GEI_HiddenLineJobWait(job), 1);
        HiddenLineResult r;
        ASSERT_EQ(GEI_HiddenLineJobResult(job, &r), 1);
        GEI_HiddenLineJobFree(job);
        expectSameLines(drawnOf(r, ref), ref);
    }
}

// The hole's sides of the drilled box from the front, by position: one
// hidden line at x = 16 and one at x = 24 (the cylinder's seam), each the
// full 10 high, and no other hidden vertical line between them.
TEST_F(HiddenLinesReference, TheHoleOfTheDrilledBoxShowsOneHiddenLineAtEachSide)
{
    std::unique_ptr<BODY> body(test_bodies::drilledBox());
    const Case& front = kCases[0];
    HiddenLineResult r;
    ASSERT_EQ(GEI_HiddenLines({body.get()}, viewOf(front), drawingOptions(), &r), 1);
    std::map<long, double> heightAt;  // hidden vertical lines: x (tenths) to their length
    for (const HiddenLineStretch& s : r.bodies[0].stretches)
        if (s.visibility == 3 && std::fabs(s.start.x - s.end.x) < 1e-6 && std::fabs(s.start.z - s.end.z) > 1e-6 &&
            s.start.x > 0.5 && s.start.x < 39.5)
            heightAt[std::lround(s.start.x * 10)] += std::fabs(s.end.z - s.start.z);
    ASSERT_EQ(heightAt.size(), 2u) << "hidden vertical lines at " << heightAt.size() << " places";
    EXPECT_EQ(heightAt.begin()->first, 160);
    EXPECT_EQ(heightAt.rbegin()->first, 240);
    EXPECT_NEAR(heightAt.begin()->second, 10, 1e-6) << "one line at x = 16";
    EXPECT_NEAR(heightAt.rbegin()->second, 10, 1e-6) << "one line at x = 24";
}
