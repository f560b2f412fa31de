// The DXF converters, entity by entity, over drawings ezdxf wrote: kinds,
// points in model space, layers, pens and colours; the registry; hostile
// entities that must give nothing and at most one message.
#include <cmath>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "annotation/symbol.h"
#include "annotation/text.h"
#include "base/file_system.h"
#include "base/math/geometry_utils.h"
#include "base/qoz_list.h"
#include "dxf/geometry.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/surfaces/mesh.h"
#include "exchange/entity_queries.h"
#include "kernel/kernel.h"

#include "dxf_convert_fixture.h"

using namespace dxfconvert_testing;

namespace {

// Copies the member pointers that the group hands out into a vector, in list order, so that a test
// can index them. The cast is unchecked: the argument must be a group, which the tests assert
// through m_flags.type where the kind is in question. Nothing is deleted here.
std::vector<EntData*> membersOf(EntData* group)
{
    std::vector<EntData*> out;
    qozList list;
    static_cast<GroupClass*>(group)->Members(list);
    for (long i = 0; i < list.Count(); ++i) out.push_back(LINK_ListEntity(&list, i));
    return out;
}

// Fraction 0 is the start of the curve and 1 its end. The check is an EXPECT because a fatal
// assertion cannot stand in a function that returns a value; after a failed evaluation the caller
// goes on with whatever p holds.
Pt3D curvePoint(EntData* curve, double fraction)
{
    Pt3D p, t;
    EXPECT_NE(GEI_CurveEvalPoint(curve, fraction, &p, &t), 0);
    return p;
}

class DxfDumpersTest : public DxfConvertTest {
protected:
    void SetUp() override
    {
        DxfConvertTest::SetUp();
        // A fatal failure in the base class ends only that SetUp, not this one. Without this
        // return the drawing would be opened on a half-made fixture.
        if (HasFatalFailure()) return;
        open("convert.dxf");
    }
};

// The fixture's registry is already installed when the test starts. Lines and rotated dimensions
// have converters of their own, while leaders and wipeouts must get the very object that serves
// Entity, so pointers are compared and not just tested for null.
TEST_F(DxfDumpersTest, TheRegistryFindsAKindsOwnConverterOrItsBasesAndInstallsOnce)
{
    EXPECT_NE(DXF_DumperFor(dxf::Kind::Line), DXF_DumperFor(dxf::Kind::Entity));
    EXPECT_NE(DXF_DumperFor(dxf::Kind::RotatedDimension), DXF_DumperFor(dxf::Kind::Entity));
    EXPECT_EQ(DXF_DumperFor(dxf::Kind::Leader), DXF_DumperFor(dxf::Kind::Entity));
    EXPECT_EQ(DXF_DumperFor(dxf::Kind::Wipeout), DXF_DumperFor(dxf::Kind::Entity));
    // Installation is shared state and not a property of one object: second is refused while
    // registry is installed. The steps below depend on their order: registry is taken out, second
    // goes in and out, and registry is put back so that the fixture ends as it began.
    ExProtocolExtension second;
    EXPECT_FALSE(second.initialize()) << "installed twice";
    EXPECT_TRUE(registry.initialized());
    registry.uninitialize();
    EXPECT_EQ(DXF_DumperFor(dxf::Kind::Line), nullptr);
    EXPECT_TRUE(second.initialize());
    second.uninitialize();
    EXPECT_TRUE(registry.initialize());
}

// A negative pen width is a thickness in inches, so 0.35 mm becomes -0.35 / 25.4, about -0.01378.
// Weight 0 stays 0.0 and the default weight becomes -0.01.
TEST_F(DxfDumpersTest, PensComeFromTheLayerTheBlocksFirstReferenceOrTheEntity)
{
    struct Case {
        const char* layer;
        RGB8 colour;
        double width;
    } cases[] = {
        {"red035", RGB8{255, 0, 0}, -0.35 / 25.4},
        {"weight0", RGB8{255, 255, 255}, 0.0},
        {"weightdefault", RGB8{255, 255, 255}, -0.01},
    };
    for (const Case& c : cases) {
        EntData* line = convert(only(c.layer));
        ASSERT_NE(line, nullptr) << c.layer;
        EXPECT_EQ(line->m_flags.type, ENT_LINE);
        EXPECT_NEAR(line->m_flags.pen.GetWidth(), c.width, 1e-7) << c.layer;
        EXPECT_EQ(line->m_flags.pen.GetRGB(), c.colour) << c.layer;
    }
    // A line of the block, whose first reference is blue and 0.50 mm.
    const dxf::BlockId block = db->blocks.find("BYBLK");
    const dxf::BlockRecord* record = db->blocks.get(block);
    ASSERT_NE(record, nullptr);
    // A member that takes its pen from its block can be resolved only when the context names that
    // block, so this is set before the conversion. The 0.50 mm of the first reference come out as
    // -0.5 / 25.4, about -0.01969.
    context->currentBlock = block;
    EntData* inner = convert(*db->entity(record->entities.at(0)));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->m_flags.pen.GetRGB(), (RGB8{0, 0, 255}));
    EXPECT_NEAR(inner->m_flags.pen.GetWidth(), -0.5 / 25.4, 1e-7);
}

TEST_F(DxfDumpersTest, ContinuousIsTheSolidLineSilentlyAndAnUnknownTypeIsReported)
{
    struct Case {
        const char* layer;
        bool reported;
    } cases[] = {{"continuous", false}, {"zigzag", true}};
    for (const Case& c : cases) {
        // The capture lives for one pass of the loop, so the message of one layer cannot count for
        // the next. Both layers end with line style 0, because a type that cannot be found falls
        // back to the solid line; the log tells the two apart.
        testing_support::LogCapture log;
        EntData* line = convert(only(c.layer));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_flags.pen.GetLineStyle(), 0) << c.layer;
        EXPECT_EQ(log.contains("Cannot find such line type"), c.reported) << c.layer << "\n" << log.all();
    }
}

// A bulge is the tangent of a quarter of the arc's angle. For bulge 1 that angle is 4 * atan(1) =
// 180 degrees, so a side of the unit square becomes a half circle whose centre is the middle of
// the side and whose radius is 0.5.
TEST_F(DxfDumpersTest, BulgedSquaresBecomeArcsAboutTheSideMidpointsTurningByTheBulgesSign)
{
    const Pt3D mids[4] = {Pt3D(0.5, 0, 0), Pt3D(1, 0.5, 0), Pt3D(0.5, 1, 0), Pt3D(0, 0.5, 0)};
    for (const char* layer : {"bulge1", "bulgem1"}) {
        EntData* group = convert(only(layer));
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->m_flags.type, ENT_GROUP);
        const std::vector<EntData*> arcs = membersOf(group);
        ASSERT_EQ(arcs.size(), 4u) << layer;
        const double turn = std::strcmp(layer, "bulge1") == 0 ? 1.0 : -1.0;
        for (size_t i = 0; i < 4; ++i) {
            ASSERT_EQ(arcs[i]->m_flags.type, ENT_CIRCLE);
            auto* arc = static_cast<CircleClass*>(arcs[i]);
            EXPECT_TRUE(near(arc->Center(), mids[i])) << layer << " arc " << i;
            // The direction of turn is held in the normal and not in the sweep: with bulge -1 the
            // normal points down, while the end angle still exceeds the start angle by 180.
            EXPECT_NEAR(arc->Normal().z, turn, 1e-12) << layer;
            EXPECT_NEAR(arc->EndAngle() - arc->StartAngle(), 180.0, 1e-9);
            EXPECT_NEAR(arc->Radius(), 0.5, 1e-12);
        }
    }
}

TEST_F(DxfDumpersTest, PolylinesLieWhereTheirObjectCoordinatesPutThem)
{
    // Two vertices make one segment, and the result is still a group, here with a single line in
    // it.
    EntData* two = convert(only("twovertices"));
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->m_flags.type, ENT_GROUP);
    const std::vector<EntData*> one = membersOf(two);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->m_flags.type, ENT_LINE);

    EntData* flipped = convert(only("flipped"));
    ASSERT_NE(flipped, nullptr);
    const std::vector<EntData*> sides = membersOf(flipped);
    ASSERT_EQ(sides.size(), 2u);
    std::vector<Pt3D> expected;
    // Several points are kept under one name, and the range is walked in the order of the
    // vertices. Three vertices of an open polyline give two sides, so expected[1] is the end of
    // the first side and expected[2] that of the second.
    for (auto it = conversionFixtures().points.lower_bound("flipped"); it != conversionFixtures().points.upper_bound("flipped"); ++it)
        expected.push_back(it->second);
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_TRUE(near(sides[0]->GetPts(0), expected[0]));
    EXPECT_TRUE(near(sides[0]->GetPts(1), expected[1]));
    EXPECT_TRUE(near(sides[1]->GetPts(1), expected[2]));

    // A bulge belongs to the segment that starts at its vertex, so the first segment is an arc,
    // centred at (1, 0, 0), and the second stays a straight line.
    EntData* old = convert(only("poly2dbulge"));
    ASSERT_NE(old, nullptr);
    const std::vector<EntData*> segments = membersOf(old);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0]->m_flags.type, ENT_CIRCLE) << "the bulge is an arc";
    EXPECT_TRUE(near(static_cast<CircleClass*>(segments[0])->Center(), Pt3D(1, 0, 0)));
    EXPECT_EQ(segments[1]->m_flags.type, ENT_LINE);
}

TEST_F(DxfDumpersTest, ArcsAndEllipsesBeginAndEndWhereTheDrawingPutsThem)
{
    EntData* arc = convert(only("arcflip"));
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(near(curvePoint(arc, 0.0), Pt3D(-3, 3, 0), 1e-9)) << curvePoint(arc, 0.0).x;
    EXPECT_TRUE(near(curvePoint(arc, 1.0), Pt3D(-2, 4, 0), 1e-9));
    // The ends alone would also fit the arc that goes the other way round. From (-3, 3) to (-2, 4)
    // about (-2, 3) the quarter passes through (-2.707, 3.707); the remaining three quarters would
    // have their middle at (-1.293, 2.293).
    EXPECT_TRUE(near(curvePoint(arc, 0.5), Pt3D(-2 - std::sqrt(0.5), 3 + std::sqrt(0.5), 0), 1e-9));

    EntData* ellipse = convert(only("ellipsearc"));
    ASSERT_NE(ellipse, nullptr);
    auto ends = conversionFixtures().points.equal_range("ellipsearc");
    ASSERT_NE(ends.first, ends.second);
    // The name carries two points, the start before the end, so the order in which the fixture
    // stores them matters.
    const Pt3D start = ends.first->second, end = std::next(ends.first)->second;
    EXPECT_TRUE(near(curvePoint(ellipse, 0.0), start, 1e-9));
    EXPECT_TRUE(near(curvePoint(ellipse, 1.0), end, 1e-9));
}

// Circles and arcs are made as the kernel's edge of the same circle gives
// them back: the same frame, points, sweep and resolution, and arcs begin,
// pass and end where the drawing's object coordinates put them, under
// normals up, down, tilted and next to the Z axis, across the zero angle,
// just short of a full turn and at radii at and below the kernel's least.
TEST_F(DxfDumpersTest, CirclesAndArcsAreWhatTheKernelsEdgeOfThemGivesBack)
{
    // The x of nearZ is about 0.01 and its y is 0, both below the 1/64 at which the format's
    // arbitrary axis rule builds the X axis from world Y instead of world Z. The tilted normal
    // lies well outside that limit, so both branches of the rule are met.
    const Pt3D tilted = Pt3D(0.3, -0.5, 0.8).normal(), nearZ = Pt3D(0.01, 0, -0.99995).normal();
    struct Case {
        Pt3D normal;
        double radius, start, end;  // degrees
    } cases[] = {
        {Pt3D(0, 0, 1), 2.5, 10, 80},     {Pt3D(0, 0, 1), 1, 350, 10},      {Pt3D(0, 0, -1), 1.5, 10, 80},
        {tilted, 3, 200, 100},            {nearZ, 1, 30, 300},               {Pt3D(1, 0, 0), 4, 0, 359.9995},
        {Pt3D(0, -1, 0), 1e-5, 45, 135},  {Pt3D(0, 0, 1), 1e-7, 0, 90},      {tilted, 7, 0, 360},
    };
    const double deg = M_PI / 180;
    // Closeness by the plain distance (Pt3D takes a short vector for none).
    auto close = [](Pt3D a, Pt3D b, double tolerance) { return dxf::vlen(dxf::vsub(a, b)) <= tolerance; };
    for (const Case& c : cases) {
        for (dxf::Kind kind : {dxf::Kind::Circle, dxf::Kind::Arc}) {
            const std::string what = std::string(kind == dxf::Kind::Arc ? "arc " : "circle ") +
                                     std::to_string(c.radius) + " " + std::to_string(c.start) + " " +
                                     std::to_string(c.normal.z);
            dxf::Entity e;
            e.kind = kind;
            e.normal = c.normal;
            e.setCenter(Pt3D(1, -2, 3));
            // The entity holds radius, start and end in d[0] to d[2], with the angles in radians,
            // while the table gives degrees.
            e.d[0] = c.radius, e.d[1] = c.start * deg, e.d[2] = c.end * deg;
            auto* made = static_cast<CircleClass*>(convert(e));
            // Of the two tiny radii, 1e-5 must still give a circle and 1e-7 must give nothing.
            if (c.radius < 1e-6) {
                // Below the kernel's least radius the kernel's own path refuses it.
                EXPECT_EQ(made, nullptr) << what;
                continue;
            }
            ASSERT_NE(made, nullptr) << what;
            ASSERT_EQ(made->m_flags.type, ENT_CIRCLE) << what;
            if (kind == dxf::Kind::Arc) {
                // Adding 360 before the remainder carries an arc across the zero angle: from 350
                // to 10 gives fmod(20, 360) = 20, and from 200 to 100 gives 260. From 0 to 360 the
                // remainder is 0, which here means a full turn and not an empty arc.
                double sweep = std::fmod(c.end - c.start + 360, 360);
                if (sweep == 0) sweep = 360;
                EXPECT_NEAR(made->Angle(), sweep, 1e-8) << what;
                for (double f : {0.0, 0.5, 1.0}) {
                    const double a = (c.start + f * sweep) * deg;
                    // The centre in the world, the direction in object coordinates.
                    const Pt3D on = e.ocsToWcs(Pt3D(c.radius * std::cos(a), c.radius * std::sin(a), 0));
                    EXPECT_TRUE(close(curvePoint(made, f), dxf::vadd(e.center(), on), 1e-9)) << what << " at " << f;
                }
            } else {
                // A circle has no start or end in the drawing, so the angles set in d[1] and d[2]
                // must be ignored, even for 10 to 80.
                EXPECT_EQ(made->Angle(), 360.0) << what;
            }
            // The kernel's round trip of the same circle, from its frame.
            double centre[3] = {1, -2, 3}, normal[3] = {c.normal.x, c.normal.y, c.normal.z};
            Pt3D gx, gy;
            GEOMU_AxisFromNormal(c.normal, &gx, &gy);
            // The start angle is measured again in the kernel's frame. The vector from the centre
            // to definition point 1 is projected on gx and gy, and atan2 gives the angle at which
            // GEI_AddArc must begin for the two entities to agree point by point.
            const Pt3D u = dxf::vsub(made->GetPts(1), made->Center());
            const double start = std::atan2(dxf::vdot(u, gy), dxf::vdot(u, gx));
            EntData* kernel = nullptr;
            GEI_AddArc(&kernel, centre, normal, c.radius, start, start + made->Angle() * deg);
            ASSERT_NE(kernel, nullptr) << what;
            auto* k = static_cast<CircleClass*>(kernel);
            EXPECT_EQ(made->m_flags.IsSubType(FLAG_Stored), k->m_flags.IsSubType(FLAG_Stored)) << what;
            EXPECT_EQ(made->m_flags.resolution, k->m_flags.resolution) << what;
            EXPECT_EQ(made->GetNumDefPts(), k->GetNumDefPts()) << what;
            // The counts were compared with an EXPECT, which does not stop the test, so the loop
            // runs to the smaller of them and reads no point that one entity lacks.
            for (long i = 0; i < std::min(made->GetNumDefPts(), k->GetNumDefPts()); ++i)
                EXPECT_TRUE(close(made->GetPts(i), k->GetPts(i), 1e-12)) << what << " point " << i;
            EXPECT_TRUE(close(made->Normal(), k->Normal(), 1e-12)) << what;
            EXPECT_TRUE(close(made->XAxis(), k->XAxis(), 1e-12)) << what;
            EXPECT_NEAR(made->Radius(), k->Radius(), 1e-12) << what;
            EXPECT_NEAR(made->Angle(), k->Angle(), 1e-9) << what;
            // The comparison entity was put in no list, so the test frees it itself.
            delete kernel;
        }
    }
}

TEST_F(DxfDumpersTest, SplinesKeepTheirDegreeKnotsAndWeightsOrPassThroughTheirFitPoints)
{
    EntData* quarter = convert(only("quarter"));
    ASSERT_NE(quarter, nullptr);
    // A polynomial spline cannot follow a circle exactly. Points at distance 1 from the origin
    // within 1e-9, also between the ends, therefore show that the weights came through.
    for (double f : {0.0, 0.2, 0.5, 0.7, 1.0}) {
        const Pt3D p = curvePoint(quarter, f);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-9) << "at " << f;
    }
    EXPECT_NE(convert(only("threecontrol")), nullptr);
    EntData* fit = convert(only("fitonly"));
    ASSERT_NE(fit, nullptr);
    // A spline known by its fit points alone comes out with sub kind 1, and its definition points
    // are then the fit points themselves.
    EXPECT_EQ(static_cast<BSplClass*>(fit)->SubKind(), 1);
    const Pt3D fitPoints[4] = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(3, 1, 0), Pt3D(4, 4, 0)};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(fit->GetPts(i), fitPoints[i])) << i;
    EXPECT_TRUE(near(curvePoint(fit, 0.0), fitPoints[0], 1e-9));
    EXPECT_TRUE(near(curvePoint(fit, 1.0), fitPoints[3], 1e-9));
    // Given end tangents are kept.
    EntData* tangents = convert(only("fittangents"));
    ASSERT_NE(tangents, nullptr);
    struct End {
        double fraction;
        Pt3D direction;
    } ends[] = {{0.0, Pt3D(1, 0, 0)}, {1.0, Pt3D(0, 1, 0)}};
    for (const End& e : ends) {
        Pt3D p, t;
        ASSERT_NE(GEI_CurveEvalPoint(tangents, e.fraction, &p, &t), 0);
        const double l = t.length();
        ASSERT_GT(l, 0);
        // The dot product over the length is the cosine of the angle between the tangent and the
        // wanted direction. Being 1 within 1e-6 allows about 0.08 degrees, and a tangent that
        // points backwards would give -1. The length is tested first because it is the divisor.
        EXPECT_NEAR((t.x * e.direction.x + t.y * e.direction.y + t.z * e.direction.z) / l, 1.0, 1e-6) << e.fraction;
    }
}

TEST_F(DxfDumpersTest, FacesMeshesAndSolidsKeepTheirCorners)
{
    EntData* triangle = convert(only("polyface"));
    ASSERT_NE(triangle, nullptr);
    ASSERT_EQ(triangle->m_flags.type, ENT_MESH);
    EXPECT_EQ(static_cast<MeshClass*>(triangle)->NumFacets(), 1);
    // A facet has four index places; -1 in the last marks a triangle.
    EXPECT_EQ(static_cast<MeshClass*>(triangle)->Facets()[0].vIndex[3], -1);

    EntData* mesh = convert(only("polymesh"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(static_cast<MeshClass*>(mesh)->NumFacets(), 8);

    EntData* solid = convert(only("solid"));
    ASSERT_NE(solid, nullptr);
    Pt3D corners[4];
    long count = 0;
    ASSERT_EQ(kx_ArbPoly(corners, &count, static_cast<PolyClass*>(solid)), 0);
    // The format stores the third and fourth corners of a SOLID crosswise, so corners copied as
    // stored would make a bow tie. The polygon must hold them in order round the square.
    const Pt3D square[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(corners[i], square[i])) << i;
}

TEST_F(DxfDumpersTest, RaysAndInfiniteLinesReachFarPastTheView)
{
    // The reach depends on the view size, so that is fixed before converting. At 100 the infinite
    // line starts 10000 before its base point (1, 2) and is 20001 long; the ray starts at the
    // point itself and has the 20001 in its one direction.
    context->viewSize = 100;
    EntData* xline = convert(only("xline"));
    ASSERT_NE(xline, nullptr);
    EXPECT_NEAR((xline->GetPts(1) - xline->GetPts(0)).length(), 20001.0, 1e-6);
    EXPECT_TRUE(near(xline->GetPts(0), Pt3D(1 - 10000, 2, 0)));
    EXPECT_EQ(xline->m_flags.subType, LINE_SUBKIND_CONSTRUCTION);
    EntData* ray = convert(only("ray"));
    ASSERT_NE(ray, nullptr);
    EXPECT_TRUE(near(ray->GetPts(0), Pt3D(1, 2, 0)));
    EXPECT_TRUE(near(ray->GetPts(1), Pt3D(1, 2 + 20001, 0), 1e-6));
}

TEST_F(DxfDumpersTest, BlockReferencesBecomeInstancesWithTheirAttributeTexts)
{
    ASSERT_EQ(kx_layerCreate("bolts", 1, 0, 3), 0);
    SymbolClass* bolt = nullptr;
    ASSERT_EQ(kx_Symbol(Pt3D(0, 0, 0), "Bolt", &bolt), 0);
    // The definition must be there first, because a reference without one gives nothing, as the
    // orphan below shows. It is inserted before the count is taken, so the two new entries are the
    // text and the instance alone.
    newEntities->Insert(bolt);
    const long before = listed();
    EntData* instance = convert(only("bolts"));
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->m_flags.type, ENT_SYMBOL);
    EXPECT_NEAR(static_cast<SymbolClass*>(instance)->Angle(), 30.0, 1e-9);
    EXPECT_NEAR(static_cast<SymbolClass*>(instance)->Info().scale.x, 2.0, 1e-12);
    EXPECT_TRUE(near(instance->GetPts(0), Pt3D(5, 5, 0)));
    ASSERT_EQ(listed(), before + 2) << "the attribute's text and the instance";
    TextClass* text = nullptr;
    for (EntListElement* el = newEntities->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.type == ENT_TEXT) text = static_cast<TextClass*>(el->Data());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "42");
    EXPECT_EQ(text->LayerId(), layerlist->FindByNameUser("bolts", 1, LAYER_None));

    EXPECT_EQ(convert(only("orphan")), nullptr) << "no definition of the block";
    EXPECT_EQ(convert(only("minsert")), nullptr);
    // The attribute definition inside the block shows nothing.
    const dxf::BlockRecord* block = db->blocks.get(db->blocks.find("Bolt"));
    ASSERT_NE(block, nullptr);
    for (dxf::EntityId id : block->entities)
        if (db->entity(id)->kind == dxf::Kind::AttributeDefinition) {
            EXPECT_EQ(convert(*db->entity(id)), nullptr);
        }
}

TEST_F(DxfDumpersTest, TextsLoseTheirCodesAndMultilineTextsCentreOnTheirPoint)
{
    EntData* mtext = convert(only("mtext"));
    ASSERT_NE(mtext, nullptr);
    auto* text = static_cast<TextClass*>(mtext);
    // The formatting codes are gone, yet the backslash and P remain: that pair is the line break
    // of the program's own texts.
    EXPECT_STREQ(text->GetText(), "Red text\\Pline two");
    EXPECT_NEAR(text->GetAngle(), 30.0, 1e-6);
    // The text turns about its insertion point: unturned, its box's centre
    // turned by 30 degrees about that point lies on the drawing's point.
    const Pt3D at = text->GetPts(0);
    // The box has to be measured on the level text, since the extents of a turned one are those of
    // a larger upright box. Regen rebuilds the text at the new angle before it is measured.
    kx_angleText(0.0, text);
    text->Regen();
    // The bounds start inside out, so if nothing were measured the height would be hugely negative
    // and the check for two lines would fail.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    text->GetExtents(0, &lo, &hi);
    const double cx = (lo.x + hi.x) / 2 - at.x, cy = (lo.y + hi.y) / 2 - at.y;
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    EXPECT_NEAR(at.x + c * cx - s * cy, 10.0, 1e-6);
    EXPECT_NEAR(at.y + s * cx + c * cy, 20.0, 1e-6);
    EXPECT_GT(hi.y - lo.y, 1.5) << "two lines";

    EntData* degrees = convert(only("degrees"));
    ASSERT_NE(degrees, nullptr);
    // The byte A1 is the degree sign in Mac Roman, the encoding of the program's texts.
    EXPECT_STREQ(static_cast<TextClass*>(degrees)->GetText(), "30\xA1");
}

TEST_F(DxfDumpersTest, CompositeEntitiesBecomeGroupsOfEveryPiece)
{
    EntData* hatch = convert(only("hatch"));
    ASSERT_NE(hatch, nullptr);
    ASSERT_EQ(hatch->m_flags.type, ENT_GROUP);
    const std::vector<EntData*> pieces = membersOf(hatch);
    long lines = 0;
    EntData* boundary = nullptr;
    // The test relies on no order of the pieces: lines are counted wherever they stand, and the
    // nested group is taken as the boundary, whose four sides are checked on their own.
    for (EntData* e : pieces) {
        lines += e->m_flags.type == ENT_LINE ? 1 : 0;
        if (e->m_flags.type == ENT_GROUP) boundary = e;
    }
    EXPECT_EQ(lines, 60) << "every pattern line";
    ASSERT_NE(boundary, nullptr) << "the boundary";
    EXPECT_EQ(membersOf(boundary).size(), 4u);
    EntData* mline = convert(only("mline"));
    ASSERT_NE(mline, nullptr);
    EXPECT_EQ(mline->m_flags.type, ENT_GROUP);
    EXPECT_GE(membersOf(mline).size(), 2u);
}

// Keeps the base SetUp as it is, because its test opens drawings of its own and not convert.dxf.
class DxfBodyDumpersTest : public DxfConvertTest {};

TEST_F(DxfBodyDumpersTest, ATextBodyBecomesASolidAndABinaryOneALogLine)
{
    open("solid_AC1018.dxf");
    const dxf::Entity* body = dxf_testing::firstOfKind(*db, dxf::Kind::Solid3d);
    ASSERT_NE(body, nullptr);
    EntData* solid = convert(*body);
    ASSERT_NE(solid, nullptr);
    double volume = 0;
    ASSERT_NE(GEI_ClosedVolume(solid, &volume), 0);
    EXPECT_NEAR(volume, 1.0, 1e-9);
    EXPECT_TRUE(context->importLog.empty());
    // The body's file was private to this conversion and is gone.
    for (const auto& entry : std::filesystem::directory_iterator(SYS_GetTempDirectory()))
        EXPECT_EQ(entry.path().filename().string().rfind("dxf-body-", 0), std::string::npos) << entry.path();

    // The body must be looked up anew, since the earlier pointer belongs to the first drawing.
    // This one gives no entity, and a single log entry must name the kind 3DSOLID.
    open("solid_AC1027.dxf");
    body = dxf_testing::firstOfKind(*db, dxf::Kind::Solid3d);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(convert(*body), nullptr);
    ASSERT_EQ(context->importLog.size(), 1u);
    EXPECT_NE(context->importLog[0].find("3DSOLID: "), std::string::npos) << context->importLog[0];
}

class DxfHostileDumpersTest : public DxfConvertTest {
protected:
    void SetUp() override
    {
        DxfConvertTest::SetUp();
        if (HasFatalFailure()) return;
        // The entities of these tests are built in code, so no drawing is read. The context is
        // made over this database, which therefore comes first and is kept in the fixture.
        empty = dxf::Database::createDatabase();
        context = std::make_unique<DxfImportContext>(*empty, newEntities.get());
    }
    std::unique_ptr<dxf::Database> empty;
};

TEST_F(DxfHostileDumpersTest, HostileEntitiesGiveNothingAndAtMostOneMessage)
{
    struct Case {
        const char* what;
        std::function<void(dxf::Entity&)> make;
    } cases[] = {
        {"arc of a null normal", [](dxf::Entity& e) { e.kind = dxf::Kind::Arc, e.d[0] = 1, e.d[2] = 1, e.normal = Pt3D(0, 0, 0); }},
        {"arc of radius 0", [](dxf::Entity& e) { e.kind = dxf::Kind::Arc, e.d[0] = 0, e.d[2] = 1; }},
        {"spline of degree 0", [](dxf::Entity& e) {
             e.kind = dxf::Kind::Spline;
             // The counts agree, so the degree alone is wrong: two control points of degree 0 call
             // for 2 + 0 + 1 = 3 knots.
             e.setNurbsData(0, false, false, false, {Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, {0, 0.5, 1}, {});
         }},
        {"spline of falling knots", [](dxf::Entity& e) {
             e.kind = dxf::Kind::Spline;
             // Six knots are right for three control points of degree 2 (3 + 2 + 1); what is wrong
             // is the step down from 1 to 0.5.
             e.setNurbsData(2, false, false, false, {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0)},
                            {0, 0, 0, 1, 0.5, 1}, {});
         }},
        {"mesh of 1 x 1", [](dxf::Entity& e) {
             e.kind = dxf::Kind::PolygonMesh, e.i[1] = 1, e.i[2] = 1;
             e.appendVertex(Pt3D(0, 0, 0));
         }},
        {"mesh of fewer vertices than its sizes", [](dxf::Entity& e) {
             // The sizes promise 3000 * 3000 = 9000000 vertices and one is given, so a converter
             // that indexed by the sizes would read far past the end.
             e.kind = dxf::Kind::PolygonMesh, e.i[1] = 3000, e.i[2] = 3000;
             e.appendVertex(Pt3D(0, 0, 0));
         }},
    };
    for (const Case& c : cases) {
        dxf::Entity e;
        c.make(e);
        testing_support::LogCapture log;
        EXPECT_EQ(convert(e), nullptr) << c.what;
        // Refusing in silence is allowed as well as one message; a message for each knot or vertex
        // is not.
        EXPECT_LE(log.lines().size(), 1u) << c.what << "\n" << log.all();
    }
}

TEST_F(DxfHostileDumpersTest, AHatchOfTooManyPatternLinesGivesItsBoundaryAndOneLogLine)
{
    dxf::Entity hatch(dxf::Kind::Hatch);
    dxf::HatchPath path;
    path.flags = 2 | 1;
    for (Pt3D p : {Pt3D(0, 0, 0), Pt3D(300000, 0, 0), Pt3D(300000, 300000, 0), Pt3D(0, 300000, 0)}) {
        dxf::Vertex v;
        v.point = p;
        path.vertices.push_back(v);
    }
    hatch.data().paths.push_back(path);
    dxf::PatternLine line;
    // Lines one unit apart across a square 300000 high would make about 300000 pieces. The pattern
    // is dropped as a whole and not cut short, so the boundary of four sides is the one piece
    // left.
    line.offset = Pt3D(0, 1, 0);
    hatch.data().patternLines.push_back(line);
    EntData* group = convert(hatch);
    ASSERT_NE(group, nullptr);
    const std::vector<EntData*> pieces = membersOf(group);
    ASSERT_EQ(pieces.size(), 1u) << "the boundary only";
    EXPECT_EQ(membersOf(pieces[0]).size(), 4u);
    EXPECT_EQ(context->importLog.size(), 1u);
}

TEST_F(DxfHostileDumpersTest, AHundredThousandCharacterTextIsKeptWhole)
{
    dxf::Entity e(dxf::Kind::Text);
    e.setHeight(1);
    e.setTextString(std::string(100000, 'x'));
    EntData* text = convert(e);
    ASSERT_NE(text, nullptr);
    // The length is read through GetStrPtr(), which gives the long text.
    EXPECT_EQ(std::strlen(static_cast<TextClass*>(text)->GetStrPtr()), 100000u);
}

}  // namespace
