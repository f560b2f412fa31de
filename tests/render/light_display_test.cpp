// Light symbols, their boxes and picking: symbols that keep their size on
// screen, the spot light's cone, the line light's tube, picks by the square
// along the beam, and the kinds that show nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/display_changes.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/face_list.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/surfaces/mesh.h"
#include "input/entity_pick_tests.h"
#include "render/light.h"
#include "support/drawing_recorder.h"
#include "support/log_capture.h"
#include "support/expect_point.h"

namespace {

// Draws and picks lights of each kind through one fixture view and compares the recorded lines,
// pens and markers with sizes worked out from the view's width. The fixture makes the lights,
// keeps them alive for the length of a test and routes drawing through a recorder and picking
// through the light's own selection call. Symbols are sized when they are drawn, so a test may
// zoom or edit a light's fields between two drawings without regenerating it. The current view and
// the entity hooks are global, so they are set before each test and put back after it.
constexpr double kTol = 1e-9;
constexpr double kPi = 3.14159265358979323846;

using testing_support::expectNear;

// Values of k above 1 extrapolate past the end point: with k = 2, from z = 3 to z = 4 gives z = 5.
// The zoom test relies on this to double a symbol about its location.
Pt3D lerp(const Pt3D& from, const Pt3D& to, double k)
{
    return Pt3D(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k);
}

double dist(const Pt3D& a, const Pt3D& b) { return (b - a).length(); }

// A line drawn without a pen of its own counts as no arrow, and so does a pen that shows a head at
// one end only.
bool isArrow(const std::optional<kxLineFont>& pen)
{
    return pen.has_value() && pen->QryShowArrowStart() != 0 && pen->QryShowArrowEnd() != 0;
}

// A top view of a box `width` wide about the origin, in a 400-pixel window.
class LightSymbols : public testing::Test {
protected:
    // The hooks are copied before the pick tests are installed, so that tear-down restores the
    // state from before this fixture. The window and the default view are both square, 400 pixels
    // for 40 model units, which gives 10 pixels to a unit.
    void SetUp() override
    {
        saved = ENT_Hooks();
        ENTSEL_InstallPickTests();
        view.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetWinLimits(0, 0, 400, 400);
        zoom(40.0);
        curview = &view;
    }
    // Links go before the lights themselves, while the meshes that may be linked to them are still
    // alive: those are members and are destroyed only after this method has run.
    void TearDown() override
    {
        curview = nullptr;
        for (auto& l : lights) LINK_RemoveLinks(l.get(), 0, 0);
        lights.clear();
        ENT_Hooks() = saved;
    }
    // Keeps the view centred on the origin and changes only its width and height; the depth range
    // stays at -100 to 100.
    void zoom(double width) { view.SetViewLimits(-width / 2, -width / 2, -100, width / 2, width / 2, 100, 0); }
    // The length the symbols are measured by: a fortieth of the view's width, so 1.0 in the
    // default view of 40 and 2.0 after zoom(80). It follows the current zoom, so a test that zooms
    // must take it at the right moment.
    double size() const { return (view.data.viewMax.x - view.data.viewMin.x) * 0.025; }

    // The vector holds pointers, so a returned reference stays good when later calls make the
    // vector grow.
    LightClass& light(unsigned char kind, const Pt3D& at, const Pt3D& direction)
    {
        lights.push_back(std::make_unique<LightClass>(kind, at, direction, 1.0));
        lights.back()->Regen();
        return *lights.back();
    }
    // Unlike the other makers this one does not regenerate; the path is given after construction
    // and drawing uses it as assigned.
    LightClass& lineLight(const std::vector<Pt3D>& path)
    {
        lights.push_back(std::make_unique<LightClass>(LIGHT_LINE, 1.0));
        LightClass& l = *lights.back();
        l.AssignPts(path.data(), long(path.size()));
        return l;
    }
    // An area light below a flat mesh square of side 4 at height 2.
    LightClass& areaLight()
    {
        // The corners run counter-clockwise seen from above, in agreement with the upward normal
        // handed to the mesh.
        const Pt3D corners[4] = {Pt3D(0, 0, 2), Pt3D(4, 0, 2), Pt3D(4, 4, 2), Pt3D(0, 4, 2)};
        const Pt3D up(0, 0, 1);
        meshes.push_back(std::make_unique<MeshClass>(corners, 4, &up));
        lights.push_back(std::make_unique<LightClass>(LIGHT_AREA, 1.0));
        LightClass& l = *lights.back();
        // The mesh has to be linked as the parent before Regen, because regeneration is where the
        // light takes its faces from the parent.
        EXPECT_EQ(LINK_AddPCLink(meshes.back().get(), &l, LINK_LIGHT_DIRECTION, 0, 2), 1);
        l.Regen();
        return l;
    }
    // The recorder lives only for this one Draw, so the record holds the lines, pens and markers
    // of a single light in a single mode.
    DrawingRecord drawn(LightClass& l, short mode = 1)
    {
        EntityLineRecorder recorder;
        l.Draw(mode);
        return recorder.record;
    }
    // The box is given in view coordinates as its low corner, then its high corner. Callers with
    // model points must take them through ModToView first.
    short pick(LightClass& l, double x0, double y0, double x1, double y1, SelectInfoStruct* info = nullptr)
    {
        SelectStruct request;
        double box[4] = {x0, y0, x1, y1};
        return l.EntSelect(request, box, info);
    }

    EntHooks saved;
    ViewClass view;
    std::vector<std::unique_ptr<MeshClass>> meshes;
    std::vector<std::unique_ptr<LightClass>> lights;
};

// Each light is drawn at two zooms with nothing regenerated between, and every recorded point is
// compared with where the first drawing predicts it. The prediction differs by kind, because some
// lights have parts fixed in the model that must not grow with the symbol.
TEST_F(LightSymbols, ZoomingOutByTwoDoublesTheSymbolInModelUnitsAndKeepsItOnScreen)
{
    using Line = std::vector<Pt3D>;
    const Pt3D at(1, 2, 3);
    // Where a point of the symbol drawn at the first zoom lies at the second.
    const auto aboutLocation = [at](const Line& line, bool) {
        Line out;
        for (const Pt3D& p : line) out.push_back(lerp(at, p, 2.0));
        return out;
    };
    // Along a path on x: the tube's section doubles, the path stays.
    const auto aboutPath = [](const Line& line, bool) {
        // The path lies on the x axis, so a point's y and z are its offset from the path: (10,
        // 0.4, 0) is expected at (10, 0.8, 0).
        Line out;
        for (const Pt3D& p : line) out.push_back(Pt3D(p.x, 2 * p.y, 2 * p.z));
        return out;
    };
    // An area light's arrows double from their vertex; its edges stay.
    const auto arrowsOnly = [](const Line& line, bool arrow) {
        // The first point of an arrow line is its vertex on the face and stays put, while the
        // second moves to twice the distance.
        return arrow ? Line{line[0], lerp(line[0], line[1], 2.0)} : line;
    };
    struct Case {
        const char* name;
        std::function<LightClass&()> make;
        std::function<Line(const Line&, bool)> scaled;
        bool sameOnScreen;
    } cases[] = {
        {"distant", [&]() -> LightClass& { return light(LIGHT_DISTANT, at, Pt3D(0, 0.6, -0.8)); }, aboutLocation,
         true},
        {"point", [&]() -> LightClass& { return light(LIGHT_POINT, at, Pt3D(0, 0, -1)); }, aboutLocation, true},
        {"spot", [&]() -> LightClass& { return light(LIGHT_SPOT, at, Pt3D(0.6, 0, -0.8)); }, aboutLocation, true},
        {"line", [&]() -> LightClass& { return lineLight({Pt3D(0, 0, 0), Pt3D(10, 0, 0)}); }, aboutPath, false},
        {"area", [&]() -> LightClass& { return areaLight(); }, arrowsOnly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LightClass& l = c.make();
        // The previous case left the view at 80, so the first width is set again for each light.
        zoom(40.0);
        const DrawingRecord near = drawn(l);
        zoom(80.0);
        const DrawingRecord far = drawn(l);
        ASSERT_FALSE(near.lines.empty());
        ASSERT_EQ(far.lines.size(), near.lines.size());
        for (size_t i = 0; i < near.lines.size(); ++i) {
            SCOPED_TRACE(i);
            const bool arrow = isArrow(near.linePens[i]);
            ASSERT_EQ(isArrow(far.linePens[i]), arrow);
            if (arrow) {
                // The arrow heads are sized in model units by the pen, apart from the line's
                // points, so they need their own check that they double.
                EXPECT_NEAR(far.linePens[i]->GetArrowLength(), 2 * near.linePens[i]->GetArrowLength(), 1e-6);
                EXPECT_NEAR(far.linePens[i]->GetArrowWidth(), 2 * near.linePens[i]->GetArrowWidth(), 1e-6);
            }
            const Line want = c.scaled(near.lines[i], arrow);
            ASSERT_EQ(far.lines[i].size(), want.size());
            for (size_t k = 0; k < want.size(); ++k) expectNear(far.lines[i][k], want[k]);
        }
        // A line light's path and an area light's edges are fixed in the model and shrink on
        // screen when zooming out, so the pixel check below suits only the symbols that scale
        // about a location.
        if (!c.sameOnScreen) continue;
        // On screen, each point lies as far from the location's pixel at
        // both zooms.
        auto offsets = [&](const DrawingRecord& r, double width) {
            // ModToWin maps through the current view, so the view is first returned to the width
            // the record was drawn at. A point 1 unit from the location at 10 pixels a unit and
            // one 2 units away at 5 pixels a unit both give an offset of 10.
            zoom(width);
            double ax = 0, ay = 0;
            view.ModToWin(at, &ax, &ay);
            std::vector<double> out;
            for (const Line& line : r.lines)
                for (const Pt3D& p : line) {
                    double x = 0, y = 0;
                    view.ModToWin(p, &x, &y);
                    out.push_back(x - ax);
                    out.push_back(y - ay);
                }
            return out;
        };
        const std::vector<double> a = offsets(near, 40.0), b = offsets(far, 80.0);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << i;
    }
}

// The cone is 2 * size() long by default and runs to the target when points are shown. The target
// is 6 below the location, so the base lies at z = 8 in the first case and at z = 4 in the second.
TEST_F(LightSymbols, ASpotLightsConeHasAnInnerCircleOnlyWithADeltaAndReachesTheTargetWithShowPoints)
{
    const Pt3D at(0, 0, 10), target(0, 0, 4);
    struct Case {
        double delta;
        bool showPoints;
        size_t circles;
        int coneLines;
        double length;
    };
    const double s = size();
    for (const Case c : {Case{0.0, false, 1, 4, 2 * s}, Case{5.0, false, 2, 4, 2 * s}, Case{0.0, true, 1, 12, 6.0},
                         Case{5.0, true, 2, 12, 6.0}}) {
        SCOPED_TRACE(testing::Message() << c.delta << " " << c.showPoints);
        LightClass& l = light(LIGHT_SPOT, at, Pt3D(0, 0, -1));
        l.SetPts(1, target);
        l.EditData().coneAngle = 40.0;
        l.EditData().coneDeltaAngle = c.delta;
        l.m_flags.displayFlags = c.showPoints ? DISPLAY_ShowPoints : 0;
        const DrawingRecord r = drawn(l);
        // Both ends are 6 apart, which makes length / 6 the fraction along the axis: 2 / 6 puts
        // the base a third of the way down.
        const Pt3D base = lerp(at, target, c.length / 6.0);
        std::vector<double> radii;
        int cone = 0;
        for (size_t i = 0; i < r.lines.size(); ++i) {
            const std::vector<Pt3D>& line = r.lines[i];
            // A circle is recorded as 12 segments in one line of 13 points, the last repeating the
            // first; the length is what tells circles from the other lines.
            if (line.size() == 13) {
                expectNear(line.front(), line.back());
                radii.push_back(dist(base, line[0]));
                for (const Pt3D& p : line) EXPECT_NEAR(p.z, base.z, kTol);
            } else if (line.size() == 2 && !r.linePens[i] && dist(line[0], at) < kTol &&
                       std::fabs(line[1].z - base.z) < kTol && dist(line[1], base) > kTol) {
                // From the location to the rim of the cone's base.
                EXPECT_NEAR(dist(base, line[1]), c.length * std::tan(20.0 * kPi / 180.0), 1e-9);
                ++cone;
            }
        }
        ASSERT_EQ(radii.size(), c.circles);
        // The outer circle is recorded last. The cone angle is the full opening, so 40 degrees
        // gives a half angle of 20 and, for length 6, a radius of about 2.18.
        EXPECT_NEAR(radii.back(), c.length * std::tan(20.0 * kPi / 180.0), 1e-9) << "the outer circle";
        if (c.circles == 2) {
            // The delta is taken off the half angle, not the full one: 20 - 5 = 15 degrees.
            EXPECT_NEAR(radii[0], c.length * std::tan(15.0 * kPi / 180.0), 1e-9) << "the inner one";
        }
        EXPECT_EQ(cone, c.coneLines);
        EXPECT_EQ(r.markers.size(), c.showPoints ? 2u : 0u);
    }
}

// The radius is the view's width times the path's length over 1000, with the length held between 5
// and 100. In a view of 40, a path of 3 gives 0.2 as a path of 5 does, 40 gives 1.6, and 500 gives
// 4.0 as 100 does.
TEST_F(LightSymbols, ALineLightsTubeRadiusFollowsItsLengthBetweenFiveAndAHundred)
{
    struct Case {
        double length;
        double asLong;
    };
    const double width = view.data.viewMax.x - view.data.viewMin.x;
    for (const Case c : {Case{3, 5}, Case{5, 5}, Case{40, 40}, Case{100, 100}, Case{500, 100}}) {
        SCOPED_TRACE(c.length);
        // A bent path of that length: two legs, the second half as long.
        const Pt3D p0(1, 1, 0), p1(1 + c.length * 2 / 3, 1, 0), p2(p1.x, 1 + c.length / 3, 0);
        LightClass& l = lineLight({p0, p1, p2});
        const DrawingRecord r = drawn(l);
        // These point into the lines of r, which must outlive them. They keep the order of
        // drawing, the start circle before the end one.
        std::vector<const std::vector<Pt3D>*> circles;
        for (const auto& line : r.lines)
            if (line.size() == 13) circles.push_back(&line);
        ASSERT_EQ(circles.size(), 2u) << "the start and the end of the tube";
        for (const Pt3D& p : *circles[0]) EXPECT_NEAR(dist(p, p0), width * c.asLong / 1000, 1e-9);
        for (const Pt3D& p : *circles[1]) EXPECT_NEAR(dist(p, p2), width * c.asLong / 1000, 1e-9);
        // Four joins along each leg, and four arrows out of each end.
        long arrows = 0, joins = 0;
        for (size_t i = 0; i < r.lines.size(); ++i) {
            if (r.lines[i].size() != 2) continue;
            if (isArrow(r.linePens[i])) ++arrows;
            else ++joins;
        }
        EXPECT_EQ(arrows, 8);
        EXPECT_EQ(joins, 8);
    }
}

// The picked square is centred one size() along the beam and reaches one size() to each side, here
// x from 2 to 4 about the centre (3, -3). Touching it counts as a hit, and a gap of 1e-7 is
// already a miss.
TEST_F(LightSymbols, APickBoxTouchingTheSquareAlongTheBeamPicksTheLightAtItsLocation)
{
    const Pt3D at(2, -3, 0), aim(1, 0, 0);
    const double s = size();
    Pt3D c = Pt3D(at.x + s * aim.x, at.y + s * aim.y, at.z + s * aim.z);
    view.ModToView(1, &c);
    struct Side {
        const char* name;
        double box[4];
    };
    const double thin = 0.1;
    const Side sides[] = {
        {"right", {c.x + s, c.y - thin, c.x + s + 1, c.y + thin}},
        {"top", {c.x - thin, c.y + s, c.x + thin, c.y + s + 1}},
        {"bottom", {c.x - thin, c.y - s - 1, c.x + thin, c.y - s}},
        {"corner", {c.x + s, c.y + s, c.x + s + 1, c.y + s + 1}},
    };
    // The same box moved off the square by a hair along its side.
    const double hair = 1e-7;
    const double away[4][2] = {{hair, 0}, {0, hair}, {0, -hair}, {hair, hair}};
    for (const unsigned char kind : {LIGHT_DISTANT, LIGHT_POINT, LIGHT_SPOT}) {
        LightClass& l = light(kind, at, aim);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << int(kind) << " " << sides[i].name);
            const double* b = sides[i].box;
            // Filled with -1 so that the part number 0 expected below can only come from the pick
            // itself.
            long parts[4] = {-1, -1, -1, -1};
            SelectInfoStruct info;
            info.partIds = parts;
            info.partCapacity = 4;
            ASSERT_EQ(pick(l, b[0], b[1], b[2], b[3], &info), 1);
            EXPECT_EQ(info.ent, &l);
            EXPECT_EQ(info.kind, PICK_KIND_SEGMENT);
            EXPECT_EQ(parts[0], 0);
            // The point reported is the light's location, although the square that was hit is
            // centred further along the beam.
            expectNear(info.points[0], at);
            const double dx = away[i][0], dy = away[i][1];
            EXPECT_EQ(pick(l, b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy), 0);
        }
    }
}

// Neither kind has a single location to aim at, so a hit depends on the box about the whole
// symbol, including empty space inside it. The first box is 3 units from the nearer leg, while the
// tube's radius is only 40 * 16 / 1000 = 0.64.
TEST_F(LightSymbols, LineAndAreaLightsArePickedByTheirSymbolsBox)
{
    LightClass& line = lineLight({Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 6, 0)});
    LightClass& area = areaLight();
    struct Case {
        const char* name;
        LightClass* light;
        double box[4];
        short hit;
    } cases[] = {
        // Between the legs of the bend, inside the symbol's box only.
        {"line, inside its box", &line, {4, 3, 4.2, 3.2}, 1},
        {"line, past its end", &line, {13, 3, 13.2, 3.2}, 0},
        {"area, on its face", &area, {1, 1, 1.2, 1.2}, 1},
        {"area, touching its edge", &area, {4, 1, 5, 1.2}, 1},
        {"area, beside it", &area, {4.01, 1, 5, 1.2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are written in model coordinates. After the change to view coordinates the
        // corners are sorted again, so the pick gets low before high whichever way the axes run.
        Pt3D lo(c.box[0], c.box[1], 0), hi(c.box[2], c.box[3], 0);
        view.ModToView(1, &lo);
        view.ModToView(1, &hi);
        EXPECT_EQ(pick(*c.light, std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x),
                       std::max(lo.y, hi.y)),
                  c.hit);
    }
}

TEST_F(LightSymbols, AnAmbientLightAndAnAreaLightOnAPlainSurfaceShowNothingAndAreNeverPicked)
{
    LightClass& ambient = light(LIGHT_AMBIENT, Pt3D(1, 1, 1), Pt3D(0, 0, -1));
    // Set to show that even the flag which gives a spot light its two markers draws nothing for an
    // ambient light.
    ambient.m_flags.displayFlags = DISPLAY_ShowPoints;
    // Once on a mesh, then moved below a plain surface: its points stay,
    // its faces go.
    LightClass& area = areaLight();
    ASSERT_GT(area.GetNumDefPts(), 0);
    EntData surface;
    surface.m_flags.type = ENT_SURFACE;
    // The old parent is unlinked first, so that the regeneration below finds the plain surface as
    // the only parent.
    LINK_RemoveLinks(&area, 0, 0);
    ASSERT_EQ(LINK_AddPCLink(&surface, &area, LINK_LIGHT_DIRECTION, 0, 2), 1);
    {
        testing_support::LogCapture log;
        area.Regen();
    }
    // The case under test needs both conditions: no faces left to draw, yet definition points
    // still there, so that the light has a location a pick could wrongly find.
    ASSERT_EQ(area.FaceList(), nullptr);
    ASSERT_GT(area.GetNumDefPts(), 0);
    for (LightClass* l : {&ambient, &area}) {
        SCOPED_TRACE(int(l->Kind()));
        for (const short mode : {short(1), short(10)}) {
            const DrawingRecord r = drawn(*l, mode);
            EXPECT_TRUE(r.lines.empty());
            if (mode == 1) {
                EXPECT_TRUE(r.markers.empty());
            }
        }
        // A box over the whole view, and one on the location alone.
        EXPECT_EQ(pick(*l, -20, -20, 20, 20), 0);
        Pt3D p = l->GetPts(0);
        view.ModToView(1, &p);
        EXPECT_EQ(pick(*l, p.x - 0.1, p.y - 0.1, p.x + 0.1, p.y + 0.1), 0);
        Pt3D lo, hi;
        l->GetExtents(2, &lo, &hi);
        // A low corner above the high one is how an empty box shows itself, so callers must not
        // take these corners as a real extent.
        EXPECT_GT(lo.x, hi.x) << "an empty box";
    }
    // The surface is a local that ends with this test, before the fixture's tear-down removes
    // links, so its link has to go here.
    LINK_RemoveLinks(&area, 0, 0);
}

// The three lists are told apart by height, which also fixes the order of drawing: list 1, then 0,
// then 2. Modes 1 and 4 draw them always, the others tried here do not, and mode 5 shows them once
// the light is selected.
TEST_F(LightSymbols, AnAreaLightDrawsItsParentsCurvesUnlessAShadedModeWithoutEdgesShowsThemOnlySelected)
{
    LightClass& area = areaLight();
    // Lists 0 to 2: one curve each, at heights 10, 11 and 12.
    for (int which = 0; which < 3; ++which) {
        auto list = std::make_unique<LightCurveList>();
        const float z = float(10 + which);
        list->push_back({DPt3D(0, 0, z), DPt3D(1, 0, z), DPt3D(1, 1, z)});
        area.SetCurveList(which, std::move(list));
    }
    // The options are a global pointer aimed at a local for this test, so the old pointer must be
    // restored before the local goes out of scope.
    RenderClass* const savedOptions = RenderOptions;
    RenderClass options(false);
    RenderOptions = &options;
    struct Case {
        unsigned char render;
        bool selected;
        std::vector<double> heights;
    };
    for (const Case& c : {Case{1, false, {11, 10, 12}}, Case{4, false, {11, 10, 12}}, Case{3, false, {}},
                         Case{2, false, {}}, Case{5, false, {}}, Case{5, true, {11, 10, 12}}}) {
        SCOPED_TRACE(testing::Message() << int(c.render) << " " << c.selected);
        options.staticMode = c.render;
        area.m_flags.selected = c.selected ? 1 : 0;
        const DrawingRecord r = drawn(area);
        std::vector<double> heights;
        for (const auto& line : r.lines)
            if (line.size() == 3) heights.push_back(line[0].z);
        EXPECT_EQ(heights, c.heights);
        // The face's edges and arrows are drawn in every mode.
        EXPECT_GT(r.lines.size(), heights.size());
    }
    area.m_flags.selected = 0;
    RenderOptions = savedOptions;
}

// The cached box covers the definition points and leaves the symbol out, since the symbol's size
// depends on the zoom. The target at z = 2 widens the box only when the spot light shows its
// points: z from 2 to 3 instead of 3 alone.
TEST_F(LightSymbols, TheCachedBoxIsTheLocationUnlessTheTargetIsShown)
{
    const Pt3D at(1, 2, 3), aim(0, 0, -1);
    struct Case {
        unsigned char kind;
        bool showPoints;
        Pt3D lo, hi;
    };
    for (const Case c : {Case{LIGHT_DISTANT, false, at, at}, Case{LIGHT_SPOT, false, at, at},
                         Case{LIGHT_POINT, false, at, at}, Case{LIGHT_AMBIENT, false, at, at},
                         Case{LIGHT_SPOT, true, Pt3D(1, 2, 2), at}}) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.showPoints);
        LightClass& l = light(c.kind, at, aim);
        l.SetPts(1, Pt3D(1, 2, 2));
        l.m_flags.displayFlags = c.showPoints ? DISPLAY_ShowPoints : 0;
        l.CalcExtents(17);
        ASSERT_NE(l.Extents(), nullptr);
        expectNear(l.Extents()->modelMin, c.lo);
        expectNear(l.Extents()->modelMax, c.hi);
        // Leaving the target out of the box must not cost the light its second point once the
        // extents are worked out.
        EXPECT_EQ(l.GetNumDefPts(), 2) << "the points come back";
        // The symbol's own box still holds the whole symbol.
        Pt3D lo, hi;
        l.GetExtents(2, &lo, &hi);
        // An ambient light has no symbol and its symbol box is empty, so the comparisons below
        // would mean nothing for it.
        if (c.kind == LIGHT_AMBIENT) continue;
        EXPECT_LT(lo.z, at.z - size());
        EXPECT_LT(lo.x, at.x);
    }
}

// Each change must raise the display's change count, or the display would go on showing the old
// symbol. The cases run in order on the same two lights, so each starts from what the one before
// it left.
TEST_F(LightSymbols, ChangesOutsideTheRecordThatChangeASymbolAreNotedForTheDisplay)
{
    // The display keeps what it drew while the records stay as they were
    // and this count stays: a light's fields, faces and curves are not in
    // its record.
    LightClass& spot = light(LIGHT_SPOT, Pt3D(0, 0, 5), Pt3D(0, 0, -1));
    LightClass& area = areaLight();
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a wider cone", [&] { spot.EditData().coneAngle = 60.0; }},
        {"no inner circle", [&] { spot.EditData().coneDeltaAngle = 0.0; }},
        {"the fields put back by undo",
         [&] {
             LightData before = spot.Data();
             before.coneAngle = 20.0;
             // An array of long gives the block the alignment of longs, and the extra element
             // makes up for the division rounding down: 100 bytes with 8-byte longs would give 12
             // + 1 elements, or 104 bytes.
             long block[sizeof(LightData) / sizeof(long) + 1];
             std::memcpy(block, &before, sizeof before);
             ASSERT_EQ(LightClass::RestoreLightData(&spot, block, long(sizeof(LightData))), 1);
         }},
        {"a face list of its own", [&] { area.SetFaceList(nullptr); }},
        {"a curve list", [&] { area.SetCurveList(0, std::make_unique<LightCurveList>()); }},
        {"its parent's faces taken again", [&] { area.Regen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = ENT_DisplayChangeCount();
        c.change();
        // Only growth is required, since one change may be counted more than once.
        EXPECT_GT(ENT_DisplayChangeCount(), before);
    }
    EXPECT_EQ(spot.Data().coneAngle, 20.0) << "the undo block was taken";
}

} // namespace
