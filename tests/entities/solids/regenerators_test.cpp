// The regenerators of profile solids, features, assemblies and the other
// kinds: bodies against their closed forms, and the failures that must
// stop before the kernel, say why, and keep the last good body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/msglog.h"
#include "entities/core/group.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/solids/assembly.h"
#include "entities/solids/feature_params.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/plane_surface.h"
#include "regen_fixture.h"
#include "support/temp_dir.h"

using namespace solid_testing;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The error log while it lives, read back as text.
class LogCapture {
public:
    LogCapture()
    {
        m_appender = new Log::FileAppender(m_dir.file("app.log"), Log::Level::Info);
        m_target = new Log::Target(m_appender, new Log::LogLayout);
        Log::LogManager::GetInstance().AddTarget(m_target);
    }
    ~LogCapture() { Log::LogManager::GetInstance().RemoveTarget(m_target); }
    std::string Text()
    {
        m_appender->Flush();
        return testing_support::readFile(m_appender->Path());
    }
    // How many times the text occurs in the log.
    int Count(const std::string& what)
    {
        const std::string text = Text();
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

private:
    testing_support::TempDir m_dir;
    Log::FileAppender* m_appender = nullptr;
    Log::Target* m_target = nullptr;
};

class RegeneratorsTest : public RegenTest {
protected:
    void TearDown() override
    {
        SOLID_RegenHooks() = SolidRegenHooks();
        RegenTest::TearDown();
    }

    // A closed polyline of lines through the corners, in the document.
    std::vector<EntData*> outline(const std::vector<Pt3D>& corners)
    {
        std::vector<EntData*> lines;
        for (size_t i = 0; i < corners.size(); ++i) {
            auto* l = new LineClass(corners[i], corners[(i + 1) % corners.size()]);
            l->Regen();
            doc.Insert(l);
            lines.push_back(l);
        }
        return lines;
    }
    // A planar surface whose one face the outline bounds, in the document.
    ASurfClass* profile(const std::vector<Pt3D>& corners)
    {
        qozList curves;
        for (EntData* l : outline(corners)) curves.Add(l);
        auto* s = new ASurfClass();
        EXPECT_GT(GEI_CurveToFaces(curves, s), 0);
        doc.Insert(s);
        return s;
    }
    // The unit square in the xy plane with a corner at the origin.
    ASurfClass* unitSquare() { return profile({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}); }
    // A box of the sizes centred on the point, in the document.
    SolidClass* boxOf(Pt3D centre, double x, double y, double z)
    {
        SolidClass* s = block(centre, x, y, z).release();
        doc.Insert(s);
        return s;
    }
    static void link(EntData* parent, EntData* child, short kind, unsigned char linkClass = LINK_CLASS_ORDINARY)
    {
        LINK_AddPCLink(parent, child, kind, 0, linkClass);
    }
    GroupClass* group(const std::vector<EntData*>& members)
    {
        auto* g = new GroupClass();
        doc.Insert(g);
        for (EntData* m : members) GROUP_AddMember(g, m);
        return g;
    }
    static Pt3D lo(EntData* e)
    {
        Pt3D a, b;
        vertexBox(e, &a, &b);
        return a;
    }
    static Pt3D hi(EntData* e)
    {
        Pt3D a, b;
        vertexBox(e, &a, &b);
        return b;
    }
    // A boolean of the sub-type and link kind of the base with the tools,
    // rebuilt.
    SolidClass* boolean(unsigned char sub, short kind, SolidClass* base, const std::vector<SolidClass*>& tools,
                        const char* name)
    {
        SolidClass* b = add(sub, name);
        link(base, b, kind, LINK_CLASS_HISTORY);
        for (SolidClass* t : tools) link(t, b, kind);
        EXPECT_EQ(b->Regen(), 1) << name;
        return b;
    }
    // An array of the sub-type and link kind repeating the feature.
    SolidClass* arrayOf(unsigned char sub, short kind, SolidClass* feature)
    {
        SolidClass* a = add(sub, "array");
        link(feature, a, kind, LINK_CLASS_HISTORY);
        link(feature, a, kind);
        return a;
    }
    // The solid's rebuild fails: state 3, the body it had, and the one alert
    // of the strings entry.
    static void expectFailsKeepingItsBody(SolidClass* s, unsigned alert)
    {
        ENTITY* body = GEI_GetEntity(s);
        notes().clear();
        EXPECT_EQ(s->Regen(), 0);
        EXPECT_EQ(s->data.featureState, 3);
        EXPECT_EQ(GEI_GetEntity(s), body);
        ASSERT_EQ(notes().size(), 1u);
        EXPECT_EQ(notes()[0], entry(alert));
    }
    static void expectVolume(EntData* e, double expected, double relative = 1e-6)
    {
        EXPECT_NEAR(volumeOf(e), expected, std::fabs(expected) * relative);
    }
};

}  // namespace

// ---- profiles

TEST_F(RegeneratorsTest, ExtrusionsFollowTheirDistanceDraftUpToFaceAndBothSides)
{
    ASurfClass* square = unitSquare();
    struct Case {
        const char* name;
        double distance, draft;
        short general, extent;
        double volume, zLow, zHigh;
    } cases[] = {
        {"straight", 3, 0, 0, 0, 3, 0, 3},
        // Each side moves in by tan 5 over the height: (1 - 2kz)^2 integrated over 3.
        {"drafted", 3, 5, 0, 0, 0, 0, 3},
        {"half each side", 3, 0, 1, 4, 3, -1.5, 1.5},
    };
    const double k = std::tan(5 * kPi / 180);
    cases[1].volume = 3 - 2 * k * 9 + 4 * k * k * 9;
    for (const Case& c : cases) {
        SolidClass* s = add(4, c.name);
        s->data.values[0] = c.distance, s->data.values[1] = c.draft;
        s->data.values[4] = 0, s->data.values[5] = 0, s->data.values[6] = 1;
        s->data.options[0] = c.general, s->data.options[1] = c.extent;
        link(square, s, LINK_SOLID_EXTRUDE_VEC);
        ASSERT_EQ(s->Regen(), 1) << c.name;
        expectVolume(s, c.volume);
        EXPECT_NEAR(lo(s).z, c.zLow, 1e-9) << c.name;
        EXPECT_NEAR(hi(s).z, c.zHigh, 1e-9) << c.name;
    }
    EXPECT_TRUE(notes().empty());
}

TEST_F(RegeneratorsTest, AnExtrusionGoesUpToAFaceOnlyWhileAnUpToFaceIsNamed)
{
    ASurfClass* square = unitSquare();
    SolidClass* wall = boxOf(Pt3D(0.5, 0.5, 7.5), 10, 10, 1);
    const long bottom = faceLooking(wall, Pt3D(0, 0, -1));
    ASSERT_GT(bottom, 0);
    SolidClass* s = add(4, "up to");
    s->data.values[0] = 1;
    s->data.values[6] = 1;
    link(square, s, LINK_SOLID_EXTRUDE_VEC);
    link(wall, s, LINK_SOLID_EXTRUDE_VEC);
    // An up-to id of 0: the second parent is not looked at.
    ASSERT_EQ(s->Regen(), 1);
    expectVolume(s, 1);
    s->data.values[2] = static_cast<double>(bottom);
    ASSERT_EQ(s->Regen(), 1);
    expectVolume(s, 7);
}

TEST_F(RegeneratorsTest, LathesTurnAboutTheirAxisPointsAndOneWithoutAnAxisFailsBeforeTheKernel)
{
    // The rectangle [2, 3] x [0, 1] in the xz plane.
    ASurfClass* rect = profile({{2, 0, 0}, {3, 0, 0}, {3, 0, 1}, {2, 0, 1}});
    const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
    for (double angle : {360.0, 90.0}) {
        SolidClass* s = add(1, "lathe");
        s->AssignPts(axis, 2);
        s->data.values[0] = angle;
        link(rect, s, LINK_SOLID_LATHE_AXIS);
        ASSERT_EQ(s->Regen(), 1) << angle;
        expectVolume(s, 5 * kPi * angle / 360);
    }
    SolidClass* s = add(1, "no axis");
    s->AssignPts(axis, 2);
    s->data.values[0] = 90;
    link(rect, s, LINK_SOLID_LATHE_AXIS);
    ASSERT_EQ(s->Regen(), 1);
    const Pt3D same[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 0)};
    s->AssignPts(same, 2);
    expectFailsKeepingItsBody(s, 6330);
}

TEST_F(RegeneratorsTest, ASweepAlongAnLShapedPathKeepsOneOrThreeDefinitionPoints)
{
    // The unit square standing at the path's start, looking along x.
    ASurfClass* square = profile({{0, -0.5, -0.5}, {0, 0.5, -0.5}, {0, 0.5, 0.5}, {0, -0.5, 0.5}});
    std::vector<EntData*> path = {new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)),
                                  new LineClass(Pt3D(10, 0, 0), Pt3D(10, 10, 0))};
    for (EntData* l : path) l->Regen(), doc.Insert(l);
    for (int points : {1, 3}) {
        SolidClass* s = add(3, "sweep");
        std::vector<Pt3D> kept = {Pt3D(1, 2, 3), Pt3D(4, 5, 6), Pt3D(7, 8, 9)};
        s->AssignPts(kept.data(), points);
        link(square, s, LINK_SOLID_SWEEP_PATH);
        // The path parents in reverse order: the sort makes one chain.
        link(path[1], s, LINK_SOLID_SWEEP_PATH);
        link(path[0], s, LINK_SOLID_SWEEP_PATH);
        ASSERT_EQ(s->Regen(), 1) << points;
        // The same body as the sweep along the chain in path order.
        SolidClass* direct = add(3, "direct");
        qozList chain;
        chain.Add(path[0]);
        chain.Add(path[1]);
        ASSERT_EQ(GEI_SweepSolid(square, &chain, direct, nullptr, nullptr), 1);
        EXPECT_NEAR(volumeOf(s), volumeOf(direct), 1e-9) << points;
        EXPECT_NEAR(hi(s).y, hi(direct).y, 1e-9) << points;
        EXPECT_NEAR(hi(s).y, 10, 1e-6) << "the sweep reaches the end of the second leg";
        ASSERT_EQ(s->GetNumDefPts(), points);
        for (int i = 0; i < points; ++i) EXPECT_TRUE(near(s->GetPts(i), kept[static_cast<size_t>(i)]));
    }
}

TEST_F(RegeneratorsTest, ATextProfileWithoutOutlinesFailsAndLeavesNoTemporaryEntity)
{
    static int made = 0;
    SOLID_RegenHooks().textToCurves = [](EntData*, qozList*, qozList*) -> short {
        ++made;
        return 0;
    };
    auto* text = new SolidClass();  // stands for a text entity: only its type is read
    text->m_flags.type = ENT_TEXT;
    doc.Insert(text);
    const long before = doc.Count();
    for (unsigned char sub : {1, 4}) {
        SolidClass* s = add(sub, "text");
        const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
        s->AssignPts(axis, 2);
        s->data.values[0] = 1, s->data.values[6] = 1;
        link(text, s, sub == 1 ? LINK_SOLID_LATHE_AXIS : LINK_SOLID_EXTRUDE_VEC);
        EXPECT_EQ(s->Regen(), 0);
        EXPECT_EQ(s->data.featureState, 3);
    }
    EXPECT_EQ(made, 2);
    EXPECT_EQ(doc.Count(), before + 2);
    text->m_flags.type = ENT_SOLID;
}

// ---- features

TEST_F(RegeneratorsTest, AUnionWithAGroupBaseOfThreeSolidsUnitesAllThree)
{
    SolidClass* a = boxOf(Pt3D(0, 0, 0), 2, 2, 2);
    SolidClass* b = boxOf(Pt3D(5, 0, 0), 2, 2, 2);
    SolidClass* c = boxOf(Pt3D(10, 0, 0), 2, 2, 2);
    SolidClass* tool = boxOf(Pt3D(15, 0, 0), 2, 2, 2);
    GroupClass* base = group({a, b, c});
    SolidClass* u = add(200, "union");
    link(base, u, LINK_SOLID_UNION);
    link(tool, u, LINK_SOLID_UNION);
    ASSERT_EQ(u->Regen(), 1);
    expectVolume(u, 32);
}

TEST_F(RegeneratorsTest, BooleanToolGroupsGiveEveryNestedSolid)
{
    SolidClass* base = boxOf(Pt3D(0, 0, 0), 10, 10, 2);
    SolidClass* t1 = boxOf(Pt3D(-3, 0, 0), 1, 1, 4);
    SolidClass* t2 = boxOf(Pt3D(0, 0, 0), 1, 1, 4);
    SolidClass* t3 = boxOf(Pt3D(3, 0, 0), 1, 1, 4);
    GroupClass* inner = group({t2, t3});
    GroupClass* outer = group({t1, inner});
    SolidClass* cut = add(201, "subtract");
    link(base, cut, LINK_SOLID_SUBTRACT, LINK_CLASS_HISTORY);
    link(outer, cut, LINK_SOLID_SUBTRACT);
    ASSERT_EQ(cut->Regen(), 1);
    expectVolume(cut, 200 - 3 * 2);

    qozList listed;
    EXPECT_EQ(AddGroupToList(&listed, outer, 1), 3);
    EXPECT_EQ(AddGroupToList(&listed, outer, 2), 2);
}

TEST_F(RegeneratorsTest, AUnionWhoseBaseIsGoneBecomesAPlainSolidWithItsLastBody)
{
    SolidClass* a = boxOf(Pt3D(0, 0, 0), 2, 2, 2);
    SolidClass* t = boxOf(Pt3D(1, 0, 0), 2, 2, 2);
    GroupClass* tools = group({t});
    SolidClass* u = add(200, "union");
    link(a, u, LINK_SOLID_UNION);
    link(tools, u, LINK_SOLID_UNION);
    ASSERT_EQ(u->Regen(), 1);
    expectVolume(u, 12);
    ENTITY* body = GEI_GetEntity(u);
    a->SetDeleted(2);
    EXPECT_EQ(u->Regen(), 1);
    EXPECT_EQ(u->SubType(), 16);
    EXPECT_EQ(GEI_GetEntity(u), body);
}

TEST_F(RegeneratorsTest, MissingParentsAndEqualHoleReferencesFailBeforeTheKernel)
{
    SolidClass* base = boxOf(Pt3D(0, 0, 0), 4, 4, 4);
    struct Case {
        unsigned char sub;
        short kind;
    } cases[] = {{4, 0}, {200, LINK_SOLID_UNION}, {201, LINK_SOLID_SUBTRACT}, {202, LINK_SOLID_INTERSECT},
                 {206, LINK_SOLID_LIP}, {215, 0}, {218, LINK_SOLID_CUTOUT}, {219, LINK_SOLID_ADDON},
                 {227, LINK_SOLID_RIB}, {205, LINK_SOLID_SPLIT}, {246, LINK_SOLID_SHELL_CORE},
                 {226, LINK_SOLID_LOFT}, {228, LINK_SOLID_SHAVE}, {224, LINK_SOLID_SECTION}, {241, 0}};
    for (const Case& c : cases) {
        SolidClass* s = add(c.sub, "missing");
        if (c.kind != 0) link(base, s, c.kind, LINK_CLASS_HISTORY);
        notes().clear();
        EXPECT_EQ(s->Regen(), 0) << int(c.sub);
        EXPECT_EQ(s->data.featureState, 3) << int(c.sub);
        EXPECT_LE(notes().size(), 1u) << int(c.sub);
    }
    auto* hole = new HoleClass(212);
    doc.Insert(hole);
    link(base, hole, LINK_SOLID_HOLE, LINK_CLASS_HISTORY);
    hole->data.firstRefId = hole->data.secondRefId = 7;
    EXPECT_EQ(hole->Regen(), 0);
    EXPECT_EQ(hole->data.featureState, 3);
}

TEST_F(RegeneratorsTest, RibAndCutOutDraftsNearARightAngleAreRefusedWithTheNote)
{
    SolidClass* base = boxOf(Pt3D(0, 0, 0), 4, 4, 4);
    ASurfClass* square = unitSquare();
    struct Case {
        unsigned char sub;
        short kind;
        double draft;
        bool refused;
    } cases[] = {{227, LINK_SOLID_RIB, 90.05, true},     {227, LINK_SOLID_RIB, 89.95, true},
                 {218, LINK_SOLID_CUTOUT, 90.00005, true}, {218, LINK_SOLID_CUTOUT, 89.99999, true}};
    for (const Case& c : cases) {
        SolidClass* s = add(c.sub, "drafted");
        link(base, s, c.kind, LINK_CLASS_HISTORY);
        link(square, s, c.kind);
        s->data.values[0] = 1;
        s->data.values[1] = c.draft;
        notes().clear();
        EXPECT_EQ(s->Regen(), 0) << c.draft;
        ASSERT_EQ(notes().size(), 1u) << c.draft;
        EXPECT_EQ(notes()[0], entry(4125));
        EXPECT_FALSE(entry(4125).empty());
    }
}

TEST_F(RegeneratorsTest, ABossStandsAtEachOfItsLocationsOnTheBase)
{
    SolidClass* base = boxOf(Pt3D(0, 0, 0), 10, 10, 2);
    SolidClass* boss = add(215, "boss");
    link(base, boss, LINK_SOLID_BOSS, LINK_CLASS_HISTORY);
    for (double x : {-3.0, 0.0, 3.0}) {
        Pt3D p(x, 1, 1);
        auto* point = new PointClass(p);
        doc.Insert(point);
        link(point, boss, LINK_FEATURE_LOCATION);
    }
    boss->data.values[0] = 0.5, boss->data.values[1] = 1;
    ASSERT_EQ(boss->Regen(), 1);
    // Three bosses of radius 0.5 and height 1 on the top face.
    expectVolume(boss, 200 + 3 * kPi * 0.25);
    EXPECT_EQ(boss->data.firstRefId, faceLooking(base, Pt3D(0, 0, 1)));
    EXPECT_NEAR(hi(boss).z, 2, 1e-9);
}

TEST_F(RegeneratorsTest, AFeatureArrayWithoutItsFeatureLogsAndFails)
{
    SolidClass* base = boxOf(Pt3D(0, 0, 0), 4, 4, 4);
    LogCapture log;
    int n = 0;
    for (unsigned char sub : {247, 251, 252, 253, 254}) {
        SolidClass* s = add(sub, "array");
        link(base, s, LINK_SOLID_RECT_ARRAY, LINK_CLASS_HISTORY);
        EXPECT_EQ(s->Regen(), 0);
        EXPECT_EQ(log.Count("(!LINK_GetPLink (solid->Links, LINK_SOLID_FEATURE_ARRAY, 1, &pTemp))"), ++n);
    }
}

// ---- other kinds

namespace {
// The plane of the split tests: through (0, 0, gPlaneZ), looking up.
double gPlaneZ = 0;
}  // namespace

TEST_F(RegeneratorsTest, SplitPiecesAddUpAndALostPieceIsHiddenWithItsDependantsAndComesBack)
{
    KERNEL_FeatureFields().planeData = [](EntData*, Pt3D* point, Pt3D* normal) -> bool {
        *point = Pt3D(0, 0, gPlaneZ);
        *normal = Pt3D(0, 0, 1);
        return true;
    };
    gPlaneZ = 0;
    SolidClass* whole = boxOf(Pt3D(0, 0, 0), 4, 4, 4);
    auto* plane = new SurfClass();
    doc.Insert(plane);
    SolidClass* split = add(205, "split");
    link(whole, split, LINK_SOLID_SPLIT, LINK_CLASS_HISTORY);
    link(plane, split, LINK_SOLID_SPLIT);
    RGB8 pen;
    pen.red = 10, pen.green = 20, pen.blue = 30;
    ENT_State().linePen.SetRGB(pen);
    auto pieces = [&] {
        std::vector<SolidClass*> out;
        for (long n = 1;; ++n) {
            EntData* c = nullptr;
            if (LINK_GetCLink(split->Links(), LINK_SOLID_SPLIT, n, &c) == 0) break;
            out.push_back(SOLID_Cast(c));
        }
        return out;
    };
    ASSERT_EQ(split->Regen(), 1);
    std::vector<SolidClass*> made = pieces();
    ASSERT_EQ(made.size(), 2u);
    for (SolidClass* p : made) {
        EXPECT_EQ(p->SubType(), 204);
        EXPECT_EQ(p->m_flags.pen.GetRGB(), pen);
        expectVolume(p, 32);
    }
    // A feature built on the upper piece.
    SolidClass* upper = hi(made[0]).z > 1 ? made[0] : made[1];
    SolidClass* dependant = withBodyOf(16, upper, "on the piece");
    link(upper, dependant, LINK_SOLID_UNION, LINK_CLASS_HISTORY);

    // The plane above the block: one body; the piece it does not go to is
    // hidden with its dependant, nothing is deleted.
    gPlaneZ = 10;
    ASSERT_EQ(split->Regen(), 1);
    ASSERT_EQ(pieces().size(), 2u);
    int hidden = 0;
    for (SolidClass* p : pieces()) {
        EXPECT_EQ(p->m_flags.deleted, 0);
        if (p->m_flags.shown == 0) {
            ++hidden;
            EXPECT_TRUE(p->m_flags.ChkBitFlag(FLAG_LostSplitPiece, 1));
        } else {
            expectVolume(p, 64);
        }
    }
    EXPECT_EQ(hidden, 1);
    const bool upperLost = upper->m_flags.shown == 0;
    EXPECT_EQ(dependant->m_flags.shown == 0, upperLost);
    EXPECT_EQ(dependant->m_flags.deleted, 0);

    // Back through the block: both pieces again, shown, the dependant too.
    gPlaneZ = 0;
    ASSERT_EQ(split->Regen(), 1);
    ASSERT_EQ(pieces().size(), 2u);
    double total = 0;
    for (SolidClass* p : pieces()) {
        EXPECT_EQ(p->m_flags.shown, 1);
        EXPECT_FALSE(p->m_flags.ChkBitFlag(FLAG_LostSplitPiece, 1));
        total += volumeOf(p);
    }
    EXPECT_NEAR(total, 64, 64e-6);
    EXPECT_EQ(dependant->m_flags.shown, 1);
    EXPECT_FALSE(dependant->m_flags.ChkBitFlag(FLAG_LostSplitPiece, 1));
}

TEST_F(RegeneratorsTest, ACoreWithoutAQualifyingPieceFailsWithItsMessageAndKeepsItsBody)
{
    SolidClass* solid = boxOf(Pt3D(0, 0, 0), 4, 4, 4);
    SolidClass* shell = boxOf(Pt3D(10, 0, 0), 2, 2, 2);  // no shell of the solid
    SolidClass* core = withBodyOf(246, solid, "core");
    link(solid, core, LINK_SOLID_SHELL_CORE, LINK_CLASS_HISTORY);
    link(shell, core, LINK_SOLID_SHELL_CORE);
    expectFailsKeepingItsBody(core, 6332);

    // A real shell: the block less a smaller block inside it.
    SolidClass* wall = boolean(201, LINK_SOLID_SUBTRACT, solid, {boxOf(Pt3D(0, 0, 0), 2, 2, 2)}, "shell");
    SolidClass* good = add(246, "core");
    link(solid, good, LINK_SOLID_SHELL_CORE, LINK_CLASS_HISTORY);
    link(wall, good, LINK_SOLID_SHELL_CORE);
    ASSERT_EQ(good->Regen(), 1);
    expectVolume(good, 8);
}

TEST_F(RegeneratorsTest, AThickenedTextWithoutCharactersFailsAndKeepsItsBody)
{
    SOLID_RegenHooks().textToCurves = [](EntData*, qozList*, qozList*) -> short { return 0; };
    SolidClass* donor = boxOf(Pt3D(0, 0, 0), 1, 1, 1);
    auto* text = new SolidClass();
    text->m_flags.type = ENT_TEXT;
    doc.Insert(text);
    SolidClass* thick = withBodyOf(242, donor, "thicken");
    link(text, thick, LINK_SOLID_THICKEN);
    expectFailsKeepingItsBody(thick, 6334);
    text->m_flags.type = ENT_SOLID;
}

TEST_F(RegeneratorsTest, ATwistOfAQuarterTurnKeepsTheBlocksVolume)
{
    SolidClass* bar = boxOf(Pt3D(0, 0, 5), 2, 2, 10);
    SolidClass* twist = add(51, "twist");
    link(bar, twist, LINK_SOLID_TWIST, LINK_CLASS_HISTORY);
    const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 10)};
    twist->AssignPts(axis, 2);
    twist->data.values[0] = 0, twist->data.values[1] = 90, twist->data.values[2] = 1;
    ASSERT_EQ(twist->Regen(), 1);
    EXPECT_NEAR(volumeOf(twist), 40, 1e-3);
    EXPECT_NEAR(hi(twist).z, 10, 1e-6);
}

TEST_F(RegeneratorsTest, PlainSolidsPiecesAndUnknownKindsRegenerateUnchanged)
{
    SolidClass* donor = boxOf(Pt3D(0, 0, 0), 1, 1, 1);
    LogCapture log;
    for (unsigned char sub : {16, 204, 199}) {
        SolidClass* s = withBodyOf(sub, donor, "kept");
        ENTITY* body = GEI_GetEntity(s);
        EXPECT_EQ(s->Regen(), 1) << int(sub);
        EXPECT_EQ(GEI_GetEntity(s), body) << int(sub);
        EXPECT_EQ(s->data.featureState, 0) << int(sub);
    }
    EXPECT_EQ(log.Count("sub-type 199 has no regenerator"), 1);
    EXPECT_EQ(add(16, "empty")->Regen(), 0);
}

// ---- assemblies

TEST_F(RegeneratorsTest, AMateOfSameFacingFacesTurnsThePartAndNeverMirrorsIt)
{
    // The moving part: a block standing beside the fixed one; mate its top
    // face onto the fixed block's top face, 2 above it.
    SolidClass* fixed = boxOf(Pt3D(0, 0, 0), 4, 4, 2);
    SolidClass* moving = boxOf(Pt3D(10, 0, 0), 1, 2, 3);
    const long from = faceLooking(moving, Pt3D(0, 0, 1));
    const long to = faceLooking(fixed, Pt3D(0, 0, 1));
    const long side = faceLooking(moving, Pt3D(1, 0, 0));
    const long front = faceLooking(moving, Pt3D(0, 1, 0));
    auto* mate = new AssemblyClass();
    doc.Insert(mate);
    mate->SetAsmType(1);
    mate->SetFromFace(from, 0.5, 0.5);
    mate->SetToFace(to, 0.5, 0.5);
    mate->SetOffset(2);
    link(moving, mate, LINK_ASSEMBLY, LINK_CLASS_HISTORY);
    link(fixed, mate, LINK_ASSEMBLY);
    ASSERT_EQ(mate->Regen(), 1);
    expectVolume(mate, 6);
    // The from face now looks down onto the to face, 2 above it.
    const Pt3D n = normalOf(mate, from);
    EXPECT_NEAR(n.z, -1, 1e-9);
    EXPECT_NEAR(lo(mate).z, 1 + 2, 1e-9);
    // A turn takes one of the side faces round; a mirror would keep both.
    const Pt3D s = normalOf(mate, side), f = normalOf(mate, front);
    EXPECT_TRUE(s.x < -0.999 || f.y < -0.999);
    EXPECT_GT(volumeOf(mate), 0);
}

TEST_F(RegeneratorsTest, AMateOfFacingFacesAndACoaxialAlignPlaceThePart)
{
    SolidClass* fixed = boxOf(Pt3D(0, 0, 0), 4, 4, 2);
    SolidClass* moving = boxOf(Pt3D(10, 3, 5), 1, 2, 3);
    auto* mate = new AssemblyClass();
    doc.Insert(mate);
    mate->SetAsmType(1);
    mate->SetFromFace(faceLooking(moving, Pt3D(0, 0, -1)), 0.5, 0.5);
    mate->SetToFace(faceLooking(fixed, Pt3D(0, 0, 1)), 0.5, 0.5);
    mate->SetOffset(2);
    link(moving, mate, LINK_ASSEMBLY, LINK_CLASS_HISTORY);
    link(fixed, mate, LINK_ASSEMBLY);
    ASSERT_EQ(mate->Regen(), 1);
    EXPECT_NEAR(lo(mate).z, 3, 1e-9);
    EXPECT_NEAR(hi(mate).z - lo(mate).z, 3, 1e-9);
    // Not turned: x and y stay.
    EXPECT_NEAR(lo(mate).x, 9.5, 1e-9);

    // Assembly type 0 leaves the body as it is.
    ENTITY* body = GEI_GetEntity(mate);
    mate->SetAsmType(0);
    EXPECT_EQ(mate->Regen(), 1);
    EXPECT_EQ(GEI_GetEntity(mate), body);
}

// ---- failures that recover, and undo

namespace {
// The id of the edge of a box whose ends both satisfy the test.
long edgeWhere(EntData* e, const std::function<bool(const Pt3D&)>& test)
{
    qozList ids(sizeof(long), 10);
    GEI_GetEntityIds(e, 2, &ids);
    for (long i = 0; i < ids.Count(); ++i) {
        const long id = *static_cast<long*>(ids.Data(i));
        long type = 0, count = 0;
        Pt3D s, t, st, et;
        double length = 0;
        if (GEI_EdgeProperties(e, id, &type, &s, &t, &st, &et, &length, &count) != 0 && test(s) && test(t)) return id;
    }
    return -1;
}
}  // namespace

TEST_F(RegeneratorsTest, AFilletThatNoLongerFitsFailsKeepsItsLastBodyAndRecovers)
{
    SolidClass* base = boxOf(Pt3D(0, 0, 2), 4, 4, 4);
    auto* fillet = new BlendSolidClass();
    fillet->m_flags.SetSubType(210);
    doc.Insert(fillet);
    link(base, fillet, LINK_SOLID_FILLET, LINK_CLASS_HISTORY);
    // The top edge along x at the front.
    const long edge = edgeWhere(base, [](const Pt3D& p) { return std::fabs(p.z - 4) < 1e-9 && std::fabs(p.y - 2) < 1e-9; });
    ASSERT_GT(edge, 0);
    // The simple edge fillet keeps its edge's id and its two faces' ids as
    // doubles in values 5 to 7.
    long f1 = -1, f2 = -1;
    ASSERT_EQ(GEI_GetFaceFromEdge(base, edge, &f1, &f2), 1);
    fillet->data.values[0] = 1.5;
    fillet->data.values[4] = static_cast<double>(edge);
    fillet->data.values[5] = static_cast<double>(f1);
    fillet->data.values[6] = static_cast<double>(f2);
    ASSERT_EQ(fillet->Regen(), 1);
    const double rounded = 64 - 4 * 1.5 * 1.5 * (1 - kPi / 4);
    expectVolume(fillet, rounded);
    ENTITY* good = GEI_GetEntity(fillet);

    // The block made 1 thick: a radius of 1.5 does not fit.
    base->data.values[2] = 1;
    ASSERT_EQ(base->Regen(), 1);
    ASSERT_NEAR(volumeOf(base), 16, 1e-9);
    EXPECT_EQ(fillet->Regen(), 0);
    EXPECT_EQ(fillet->data.featureState, 3);
    EXPECT_EQ(GEI_GetEntity(fillet), good);

    // Thick again: the fillet comes back and its state with it.
    base->data.values[2] = 4;
    ASSERT_EQ(base->Regen(), 1);
    ASSERT_EQ(fillet->Regen(), 1);
    EXPECT_EQ(fillet->data.featureState, 0);
    expectVolume(fillet, rounded);
}

TEST_F(RegeneratorsTest, UndoingAnExtrusionsDistanceRebuildsTheOldBody)
{
    ASurfClass* square = unitSquare();
    SolidClass* s = add(4, "extrusion");
    s->data.values[0] = 2, s->data.values[6] = 1;
    link(square, s, LINK_SOLID_EXTRUDE_VEC);
    ASSERT_EQ(s->Regen(), 1);
    expectVolume(s, 2);
    undoList.InitList("distance");
    s->Undo(6, 0);
    s->data.values[0] = 5;
    undoList.CloseList();
    ASSERT_EQ(s->Regen(), 1);
    expectVolume(s, 5);
    undoList.PerformUndo(0);
    EXPECT_DOUBLE_EQ(s->data.values[0], 2);
    if (s->m_flags.regenDue) s->Regen();
    expectVolume(s, 2);
    EXPECT_NEAR(hi(s).z, 2, 1e-9);
}

// ---- more kinds against their closed forms

TEST_F(RegeneratorsTest, APipeWithAnInnerRadiusAlongItsPathPieces)
{
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 6));
    line->Regen();
    doc.Insert(line);
    SolidClass* pipe = add(217, "pipe");
    link(line, pipe, LINK_SOLID_PIPE);
    pipe->data.values[0] = 1, pipe->data.values[1] = 0.5;
    ASSERT_EQ(pipe->Regen(), 1);
    expectVolume(pipe, kPi * (1 - 0.25) * 6);
    EXPECT_EQ(add(217, "no path")->Regen(), 0);
}

TEST_F(RegeneratorsTest, AThroughAllHoleCutsThroughAPartTwoThousandLong)
{
    SolidClass* part = boxOf(Pt3D(0, 0, 1000), 20, 20, 2000);
    HoleClass* hole = throughHole(part, Pt3D(0, 0, 2000));
    ASSERT_EQ(hole->Regen(), 1);
    expectVolume(hole, 800000 - 2000 * kPi);
    EXPECT_EQ(hole->data.firstRefId, faceLooking(part, Pt3D(0, 0, 1)));
}

TEST_F(RegeneratorsTest, ARectangularArrayRepeatsItsUnionsToolByItsCountsAndSpacings)
{
    SolidClass* unite = boolean(200, LINK_SOLID_UNION, boxOf(Pt3D(0, 0, 0), 40, 40, 2),
                                {boxOf(Pt3D(-10, -10, 2), 1, 1, 2)}, "peg");
    SolidClass* array = arrayOf(208, LINK_SOLID_RECT_ARRAY, unite);
    array->data.options[0] = 3, array->data.options[1] = 2;
    array->data.values[0] = 5, array->data.values[1] = 7;
    ASSERT_EQ(array->Regen(), 1);
    // The pegs rise 2 above the plate: six of them, the last 10 along x and 7 along y.
    expectVolume(array, 3200 + 6 * 2);
    EXPECT_NEAR(hi(array).x, 20, 1e-9);
    Pt3D a, b;
    vertexBox(array, &a, &b);
    EXPECT_NEAR(b.z, 3, 1e-9);
}

TEST_F(RegeneratorsTest, ACoaxialAlignBringsTheAxesTogetherAndKeepsTheAxialPosition)
{
    SolidClass* fixed = cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 10), 1).release();
    doc.Insert(fixed);
    SolidClass* moving = cylinder(Pt3D(5, 3, 2), Pt3D(5, 3, 6), 0.5).release();
    doc.Insert(moving);
    auto sideOf = [](EntData* c) {
        qozList ids(sizeof(long), 10);
        GEI_GetEntityIds(c, 1, &ids);
        for (long i = 0; i < ids.Count(); ++i) {
            const long id = *static_cast<long*>(ids.Data(i));
            Pt3D p, d;
            double r1 = 0, r2 = 0;
            if (GEI_GetFaceType(c, id, &p, &d, &r1, &r2, nullptr) == 2) return id;
        }
        return -1L;
    };
    auto* align = new AssemblyClass();
    doc.Insert(align);
    align->SetAsmType(3);
    align->SetFromFace(sideOf(moving), 0, 0);
    align->SetToFace(sideOf(fixed), 0, 0);
    link(moving, align, LINK_ASSEMBLY, LINK_CLASS_HISTORY);
    link(fixed, align, LINK_ASSEMBLY);
    ASSERT_EQ(align->Regen(), 1);
    expectVolume(align, kPi * 0.25 * 4);
    // The box of the body (a cylinder's vertices lie on its seam only).
    Pt3D a, b;
    bodyBox(align, &a, &b);
    EXPECT_TRUE(near(a, Pt3D(-0.5, -0.5, 2), 1e-6)) << a.x << " " << a.y << " " << a.z;
    EXPECT_TRUE(near(b, Pt3D(0.5, 0.5, 6), 1e-6)) << b.x << " " << b.y << " " << b.z;
}

// ---- references that persist through edits

namespace {
// How many faces of the body are of the kind (1 plane, 2 cylinder or
// cone, 3 sphere, 4 torus).
int facesOfKind(EntData* e, short kind)
{
    qozList ids(sizeof(long), 10);
    GEI_GetEntityIds(e, 1, &ids);
    int n = 0;
    for (long i = 0; i < ids.Count(); ++i) {
        Pt3D p, d;
        double r1 = 0, r2 = 0;
        if (GEI_GetFaceType(e, *static_cast<long*>(ids.Data(i)), &p, &d, &r1, &r2, nullptr) == kind) ++n;
    }
    return n;
}
}  // namespace

TEST_F(RegeneratorsTest, TwentyResizesOfABlockKeepTheHoleAndTheFilletOnItsRim)
{
    SolidClass* block = boxOf(Pt3D(0, 0, 2), 20, 10, 4);
    HoleClass* hole = throughHole(block, Pt3D(3, 0, 4));
    ASSERT_EQ(hole->Regen(), 1);
    long rim = -1;
    for (long id : hole->data.newEdgeIds) {
        long type = 0, count = 0;
        Pt3D s, t, st, et;
        double length = 0;
        if (GEI_EdgeProperties(hole, id, &type, &s, &t, &st, &et, &length, &count) != 0 && s.z > 3.999) rim = id;
    }
    ASSERT_GT(rim, 0);
    long f1 = -1, f2 = -1;
    ASSERT_EQ(GEI_GetFaceFromEdge(hole, rim, &f1, &f2), 1);
    auto* fillet = new BlendSolidClass();
    fillet->m_flags.SetSubType(210);
    doc.Insert(fillet);
    link(hole, fillet, LINK_SOLID_FILLET, LINK_CLASS_HISTORY);
    fillet->data.values[0] = 0.25;
    fillet->data.values[4] = static_cast<double>(rim);
    fillet->data.values[5] = static_cast<double>(f1);
    fillet->data.values[6] = static_cast<double>(f2);
    ASSERT_EQ(fillet->Regen(), 1);
    const double rounded = volumeOf(fillet);
    for (int edit = 1; edit <= 20; ++edit) {
        const double length = 20 + edit;
        block->data.values[0] = length;
        LINK_SetRegenDue(1, block);
        ASSERT_EQ(FEATU_RegenTree(fillet, 0), 1) << edit;
        // The hole stays where it stands, through the block; its rim keeps
        // the one rounded face.
        EXPECT_EQ(facesOfKind(fillet, 4), 1) << edit;
        EXPECT_EQ(facesOfKind(fillet, 2), 1) << edit;
        EXPECT_NEAR(volumeOf(fillet), rounded + (length - 20) * 40, 1e-6 * rounded) << edit;
        EXPECT_EQ(fillet->data.featureState, 0) << edit;
    }
}

namespace {

// One face of a body: its kind, its defining point and direction, and the
// point and normal at the middle of its parameters.
struct FaceLook {
    long id = 0;
    short kind = 0;
    Pt3D point, direction, middle, normal;
};

std::vector<FaceLook> facesOf(EntData* e)
{
    std::vector<FaceLook> out;
    qozList ids(sizeof(long), 10);
    GEI_GetEntityIds(e, 1, &ids);
    for (long i = 0; i < ids.Count(); ++i) {
        FaceLook f;
        f.id = *static_cast<long*>(ids.Data(i));
        double r1 = 0, r2 = 0;
        f.kind = GEI_GetFaceType(e, f.id, &f.point, &f.direction, &r1, &r2, nullptr);
        GEI_SolidPtNorm(e, f.id, 0.5, 0.5, &f.middle, &f.normal);
        out.push_back(f);
    }
    return out;
}

bool along(const Pt3D& a, const Pt3D& axis)
{
    return std::fabs(std::fabs(a.x * axis.x + a.y * axis.y + a.z * axis.z) - 1) < 1e-9;
}

// A part whose features refer to faces and edges of the features before:
// a block, a hole through its top, a chamfer on the top front edge, a fillet
// on the top back edge and a shell open at the bottom.
struct Part {
    SolidClass* block = nullptr;
    HoleClass* hole = nullptr;
    PointClass* holeAt = nullptr;
    BlendSolidClass* chamfer = nullptr;
    BlendSolidClass* fillet = nullptr;
    ShellSolidClass* shell = nullptr;
    double length = 20, width = 10, height = 4;
    static constexpr double kChamfer = 0.5, kRadius = 1, kWall = 0.25;
};

class PersistentReferencesTest : public RegeneratorsTest {
protected:
    // The edge of the body whose two ends lie at y and z: along x.
    static long edgeAlongX(EntData* e, double y, double z)
    {
        return edgeWhere(e, [=](const Pt3D& p) { return std::fabs(p.y - y) < 1e-9 && std::fabs(p.z - z) < 1e-9; });
    }
    static long faceWithNormal(EntData* e, const Pt3D& n)
    {
        for (const FaceLook& f : facesOf(e))
            if (f.kind == 1 && near(f.normal, n, 1e-9)) return f.id;
        return -1;
    }
    // Appends `feature` to the history after `after` with the link kind.
    static void follow(EntData* after, EntData* feature, short kind)
    {
        LINK_AddPCLink(after, feature, kind, 0, LINK_CLASS_HISTORY);
    }
    // Puts `feature` between `before` and its history child.
    static void insertAfter(EntData* before, EntData* feature, short kind)
    {
        EntData* next = nullptr;
        ASSERT_NE(LINK_GetFeatureChild(before, 1, &next, 0), 0);
        const SmartStruct* record = LINK_GetLinkFromObjects(before, next);
        ASSERT_NE(record, nullptr);
        const short nextKind = record->kind;
        LINK_RemovePCLink(before, next);
        LINK_AddPCLink(before, feature, kind, 0, LINK_CLASS_HISTORY);
        LINK_AddPCLink(feature, next, nextKind, 0, LINK_CLASS_HISTORY);
        feature->m_flags.SetRegenDue(1);
    }
    // An edge blend of the sub-type on the edge of `parent`, after it.
    BlendSolidClass* edgeBlend(unsigned char sub, const char* name, SolidClass* parent, long edge, double value)
    {
        auto* b = new BlendSolidClass();
        b->m_flags.SetSubType(sub);
        b->SetName(name);
        doc.Insert(b);
        b->data.values[0] = value;
        // A constant radius over the whole edge (the fillet's word 4).
        if (sub == 235) b->data.options[3] = 22;
        b->SetEdgeProperties(edge, -1, -1, value, 0);
        follow(parent, b, LINK_SOLID_FILLET);
        EXPECT_EQ(b->Regen(), 1) << name;
        return b;
    }

    Part makePart()
    {
        Part p;
        p.block = boxOf(Pt3D(0, 0, 2), p.length, p.width, p.height);
        p.block->SetName("Block");
        p.hole = throughHole(p.block, Pt3D(3, 0, 4), &p.holeAt);
        p.hole->SetName("Hole");
        EXPECT_EQ(p.hole->Regen(), 1);

        p.chamfer = edgeBlend(211, "Chamfer", p.hole, edgeAlongX(p.hole, -5, 4), Part::kChamfer);
        p.fillet = edgeBlend(235, "Fillet", p.chamfer, edgeAlongX(p.chamfer, 5, 4), Part::kRadius);

        p.shell = new ShellSolidClass();
        p.shell->m_flags.SetSubType(230);
        p.shell->SetName("Shell");
        doc.Insert(p.shell);
        p.shell->data.values[0] = Part::kWall;
        p.shell->SetFaceProperties(faceWithNormal(p.fillet, Pt3D(0, 0, -1)), 0, 1);
        follow(p.fillet, p.shell, LINK_SOLID_SHELL);
        EXPECT_EQ(p.shell->Regen(), 1);
        return p;
    }

    // Each feature's own faces where the part's sizes put them.
    static void expectPlaced(const Part& p, const std::vector<Pt3D>& holes, const std::string& edit)
    {
        const double w = p.width / 2, h = p.height;
        for (const Pt3D& at : holes) {
            int found = 0;
            for (const FaceLook& f : facesOf(p.shell))
                if (f.kind == 2 && along(f.direction, Pt3D(0, 0, 1)) &&
                    std::hypot(f.point.x - at.x, f.point.y - at.y) < 1e-6 &&
                    std::fabs(std::hypot(f.middle.x - at.x, f.middle.y - at.y) - 1) < 1e-6)
                    ++found;
            EXPECT_EQ(found, 1) << edit << ": the hole at " << at.x << ", " << at.y;
        }
        const Pt3D slant(0, -std::sqrt(0.5), std::sqrt(0.5));
        int chamfers = 0;
        for (const FaceLook& f : facesOf(p.chamfer))
            if (f.kind == 1 && near(f.normal, slant, 1e-9) &&
                std::fabs(f.middle.z - f.middle.y - (w + h - Part::kChamfer)) < 1e-6)
                ++chamfers;
        EXPECT_EQ(chamfers, 1) << edit << ": the chamfer";
        int fillets = 0;
        for (const FaceLook& f : facesOf(p.fillet))
            if (f.kind == 2 && along(f.direction, Pt3D(1, 0, 0)) &&
                std::hypot(f.point.y - (w - Part::kRadius), f.point.z - (h - Part::kRadius)) < 1e-6)
                ++fillets;
        EXPECT_EQ(fillets, 1) << edit << ": the fillet";
        // Open at the bottom: a ceiling a wall below the top, and no floor.
        bool ceiling = false, floor = false;
        for (const FaceLook& f : facesOf(p.shell)) {
            if (f.kind != 1) continue;
            ceiling = ceiling || (near(f.normal, Pt3D(0, 0, -1), 1e-9) && std::fabs(f.middle.z - (h - Part::kWall)) < 1e-6);
            floor = floor || (near(f.normal, Pt3D(0, 0, 1), 1e-9) && std::fabs(f.middle.z - Part::kWall) < 1e-6);
        }
        EXPECT_TRUE(ceiling && !floor) << edit << ": the shell";
        for (SolidClass* s : {static_cast<SolidClass*>(p.hole), static_cast<SolidClass*>(p.chamfer),
                              static_cast<SolidClass*>(p.fillet), static_cast<SolidClass*>(p.shell)})
            EXPECT_EQ(s->data.featureState, 0) << edit;
    }
};

}  // namespace

TEST_F(PersistentReferencesTest, TwentyEditsKeepEveryFeatureOnItsFacesAndEdges)
{
    Part p = makePart();
    std::vector<Pt3D> holes{Pt3D(3, 0, 0)};
    expectPlaced(p, holes, "as made");
    auto resize = [&](double length, double width, double height) {
        p.length = length, p.width = width, p.height = height;
        p.block->data.values[0] = length, p.block->data.values[1] = width, p.block->data.values[2] = height;
        LINK_SetRegenDue(1, p.block);
        p.block->m_flags.SetRegenDue(1);
    };
    // The hole at the point inserted after `before`.
    auto insertHole = [&](EntData* before, Pt3D at) {
        insertAfter(before, throughHole(nullptr, Pt3D(at.x, at.y, 4)), LINK_SOLID_HOLE);
        holes.push_back(Pt3D(at.x, at.y, 0));
    };
    struct Edit {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Edit> edits = {
        {"longer", [&] { resize(24, 10, 4); }},
        {"wider", [&] { resize(24, 12, 4); }},
        {"taller: the hole's face moves up", [&] { resize(24, 12, 5); }},
        {"the fillet before the chamfer", [&] { LINK_ReorderFeature(p.chamfer, p.fillet); }},
        {"shorter", [&] { resize(22, 12, 5); }},
        {"the hole moved along its face", [&] {
             p.holeAt->SetPts(0, Pt3D(-4, 1, 4));
             holes[0] = Pt3D(-4, 1, 0);
             LINK_SetRegenDue(1, p.holeAt);
             p.hole->m_flags.SetRegenDue(1);
         }},
        {"a hole before the fillet", [&] { insertHole(p.hole, Pt3D(6, -1, 0)); }},
        {"taller again", [&] { resize(22, 12, 6); }},
        {"wider again", [&] { resize(22, 14, 6); }},
        {"the chamfer before the fillet", [&] { LINK_ReorderFeature(p.fillet, p.chamfer); }},
        {"much longer", [&] { resize(30, 14, 6); }},
        {"a hole before the first hole", [&] { insertHole(p.block, Pt3D(-8, 2, 0)); }},
        {"lower: the hole's face moves down", [&] { resize(30, 14, 4.5); }},
        {"a hole before the chamfer", [&] {
             EntData* before = nullptr;
             ASSERT_NE(LINK_GetFeatureParent(p.chamfer, 1, &before), 0);
             insertHole(before, Pt3D(9, 1.5, 0));
         }},
        {"shorter again", [&] { resize(26, 14, 4.5); }},
        {"narrower", [&] { resize(26, 11, 4.5); }},
        {"the hole moved back", [&] {
             p.holeAt->SetPts(0, Pt3D(2, -1.5, 4));
             holes[0] = Pt3D(2, -1.5, 0);
             LINK_SetRegenDue(1, p.holeAt);
             p.hole->m_flags.SetRegenDue(1);
         }},
        {"taller by half", [&] { resize(26, 11, 5.5); }},
        {"short", [&] { resize(23, 11, 5.5); }},
        {"as narrow as made", [&] { resize(23, 10, 5.5); }},
    };
    ASSERT_EQ(edits.size(), 20u);
    for (const Edit& edit : edits) {
        edit.apply();
        ASSERT_EQ(FEATU_RegenTree(p.shell, 0), 1) << edit.what << ": " << (notes().empty() ? "" : notes().front());
        EXPECT_TRUE(notes().empty()) << edit.what << ": " << (notes().empty() ? "" : notes().front());
        expectPlaced(p, holes, edit.what);
    }
}

TEST_F(PersistentReferencesTest, AnEditThatRemovesAReferencedEdgeStopsTheTreeAndFailsTheLaterFeatures)
{
    Part p = makePart();
    std::vector<ENTITY*> bodies;
    for (SolidClass* s : {static_cast<SolidClass*>(p.chamfer), static_cast<SolidClass*>(p.fillet),
                          static_cast<SolidClass*>(p.shell)})
        bodies.push_back(GEI_GetEntity(s));
    // A cut along the top front edge takes away the edge the chamfer is on.
    SolidClass* strip = boxOf(Pt3D(0, -5, 3), 40, 2, 2);
    SolidClass* cut = add(201, "Cut");
    insertAfter(p.hole, cut, LINK_SOLID_SUBTRACT);
    link(strip, cut, LINK_SOLID_SUBTRACT);
    notes().clear();
    EXPECT_EQ(FEATU_RegenTree(p.shell, 0), 0);
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0].rfind(entry(5175) + ":Chamfer", 0), 0u) << notes()[0];
    EXPECT_EQ(cut->data.featureState, 0);
    EXPECT_NEAR(volumeOf(cut), volumeOf(p.hole) - 40, 1e-6);
    size_t i = 0;
    for (SolidClass* s : {static_cast<SolidClass*>(p.chamfer), static_cast<SolidClass*>(p.fillet),
                          static_cast<SolidClass*>(p.shell)}) {
        EXPECT_EQ(s->data.featureState, 3) << s->GetSubName(nullptr, 0, 0);
        EXPECT_FALSE(s->m_flags.regenDue);
        EXPECT_EQ(GEI_GetEntity(s), bodies[i++]);
    }
}

// ---- local face operations, shells, imprints, bends and skins

TEST_F(RegeneratorsTest, LocalFaceOperationsShellsAndImprintsMatchTheirClosedForms)
{
    const double taper = 10;
    struct Case {
        const char* name;
        // Makes the feature on a 2 x 2 x 2 box standing on the origin.
        std::function<SolidClass*(SolidClass*)> make;
        double volume;
        long faces;
        // Whether the volume may lie as far on the other side of the box's.
        bool eitherSide = false;
    };
    const std::vector<Case> cases = {
        {"an offset of the top by 0.5",
         [&](SolidClass* box) -> SolidClass* {
             auto* f = new TaperSolidClass();
             f->m_flags.SetSubType(239);
             doc.Insert(f);
             f->SetFaceProperties(faceLooking(box, Pt3D(0, 0, 1)), 0, 0.5);
             link(box, f, LINK_SOLID_OFFSET_FACE, LINK_CLASS_HISTORY);
             return f;
         },
         10, 6},
        {"a taper of one side about the foot",
         [&](SolidClass* box) -> SolidClass* {
             auto* f = new TaperSolidClass();
             f->m_flags.SetSubType(231);
             doc.Insert(f);
             f->data.xAxis = Pt3D(0, 0, 1);
             const Pt3D foot(0, 0, 0);
             f->AssignPts(&foot, 1);
             f->SetFaceProperties(faceLooking(box, Pt3D(1, 0, 0)), 0, taper);
             link(box, f, LINK_SOLID_TAPER, LINK_CLASS_HISTORY);
             return f;
         },
         // The side leans by the angle over the height of 2: a wedge of 2 x
         // 2 tan(angle) x 2 / 2 comes off or on.
         8 - 4 * std::tan(taper * kPi / 180), 6, true},
        {"a shell open at the top, walls of 0.25",
         [&](SolidClass* box) -> SolidClass* {
             auto* f = new ShellSolidClass();
             f->m_flags.SetSubType(230);
             doc.Insert(f);
             f->data.values[0] = 0.25;
             f->SetFaceProperties(faceLooking(box, Pt3D(0, 0, 1)), 0, 1);
             link(box, f, LINK_SOLID_SHELL, LINK_CLASS_HISTORY);
             return f;
         },
         8 - 1.5 * 1.5 * 1.75, 11},
        {"the removal of a peg's faces",
         [&](SolidClass* box) -> SolidClass* {
             SolidClass* pegged =
                 boolean(200, LINK_SOLID_UNION, box, {boxOf(Pt3D(0, 0, 2.5), 0.5, 0.5, 1)}, "pegged");
             auto* f = new TaperSolidClass();
             f->m_flags.SetSubType(233);
             doc.Insert(f);
             // The faces the peg brought: those whose ids the box lacks.
             std::vector<long> had;
             for (const FaceLook& face : facesOf(box)) had.push_back(face.id);
             for (const FaceLook& face : facesOf(pegged))
                 if (std::find(had.begin(), had.end(), face.id) == had.end()) f->SetFaceProperties(face.id, 0, 0);
             link(pegged, f, LINK_SOLID_REMOVE_FACE, LINK_CLASS_HISTORY);
             return f;
         },
         8, 6},
        {"an imprint of a line across the top",
         [&](SolidClass* box) -> SolidClass* {
             SolidClass* f = add(46);
             // The line's sweep down to the box laid onto the faces it meets first.
             f->data.values[0] = 2;
             const Pt3D from[2] = {Pt3D(0, 0, 5), Pt3D(0, 0, 0)};
             f->AssignPts(from, 2);
             link(box, f, LINK_BODY_IMPRINT, LINK_CLASS_HISTORY);
             auto* line = new LineClass(Pt3D(-1, 0, 3), Pt3D(1, 0, 3));
             line->Regen();
             doc.Insert(line);
             link(line, f, LINK_BODY_IMPRINT);
             return f;
         },
         8, 7},
    };
    for (const Case& c : cases) {
        SolidClass* base = boxOf(Pt3D(0, 0, 1), 2, 2, 2);
        SolidClass* feature = c.make(base);
        ASSERT_EQ(feature->Regen(), 1) << c.name;
        EXPECT_EQ(feature->data.featureState, 0) << c.name;
        if (c.eitherSide)
            EXPECT_NEAR(std::fabs(volumeOf(feature) - 8), std::fabs(c.volume - 8), 1e-6) << c.name;
        else
            EXPECT_NEAR(volumeOf(feature), c.volume, 1e-6 * c.volume) << c.name;
        long faces = 0;
        GEI_GetFaceCounts(feature, &faces);
        EXPECT_EQ(faces, c.faces) << c.name;
        EXPECT_NEAR(volumeOf(base), 8, 1e-9) << c.name << ": the base is left as it was";
    }
}

TEST_F(RegeneratorsTest, ABendKeepsItsNeutralLength)
{
    // A 20 x 1 x 1 bar along x whose foot is the neutral surface, bent up
    // to radius 10 by a quarter turn about the line of its start.
    SolidClass* bar = boxOf(Pt3D(10, 0.5, 0.5), 20, 1, 1);
    const long foot = edgeWhere(bar, [](const Pt3D& p) { return std::fabs(p.y) < 1e-9 && std::fabs(p.z) < 1e-9; });
    ASSERT_GT(foot, 0);
    SolidClass* bend = add(50, "bend");
    bend->data.yAxis = Pt3D(0, 0, 1);
    bend->data.values[0] = 10, bend->data.values[1] = 90;
    bend->data.options[0] = 2;
    link(bar, bend, LINK_SOLID_BEND, LINK_CLASS_HISTORY);
    auto* axis = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    axis->Regen();
    doc.Insert(axis);
    link(axis, bend, LINK_SOLID_BEND);
    ASSERT_EQ(bend->Regen(), 1);
    // The axis line gave the bend its axis and root.
    EXPECT_TRUE(near(bend->data.xAxis, Pt3D(1, 0, 0)));
    long type = 0, count = 0;
    Pt3D s, t, st, et;
    double length = 0;
    ASSERT_NE(GEI_EdgeProperties(bend, foot, &type, &s, &t, &st, &et, &length, &count), 0);
    EXPECT_NEAR(length, 20, 1e-3);
    // The inside of the bend is shortened by its distance from the neutral
    // surface.
    EXPECT_NEAR(volumeOf(bend), 20 - 0.05 * 10 * kPi / 2, 1e-2);
    Pt3D a, b;
    bodyBox(bend, &a, &b);
    EXPECT_NEAR(b.z, 10 + (20 - 10 * kPi / 2) + 1e-9, 1e-3);
}

TEST_F(RegeneratorsTest, ASkinThatFailsIsTriedOnceMoreWithItsSecondValueAtOneWhichItKeeps)
{
    struct Case {
        const char* name;
        bool closed;
        short result;
        double secondValue;
    };
    for (const Case& c : {Case{"two rings", true, 1, 0.0}, Case{"two open lines", false, 0, 1.0}}) {
        SolidClass* skin = add(224, c.name);
        for (double z : {0.0, 5.0}) {
            EntData* section = nullptr;
            if (c.closed) section = new CircleClass(Pt3D(0, 0, z), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360);
            else section = new LineClass(Pt3D(0, 0, z), Pt3D(1, 0, z));
            section->Regen();
            doc.Insert(section);
            link(section, skin, LINK_SOLID_SECTION);
        }
        EXPECT_EQ(skin->Regen(), c.result) << c.name;
        EXPECT_EQ(skin->data.values[1], c.secondValue) << c.name;
        if (c.closed) expectVolume(skin, 5 * kPi);
        else EXPECT_EQ(skin->data.featureState, 3);
    }
}

namespace {
// A stand-in for a light: an entity of the light type and sub-type and
// nothing else.
class LightStandIn : public EntData {
public:
    explicit LightStandIn(unsigned char sub)
    {
        m_flags.SetType(ENT_LIGHT);
        m_flags.SetSubType(sub);
    }
};
}  // namespace

TEST_F(RegeneratorsTest, APipeRunsAlongThePathOfItsLightAndFailsWhenTheLightLosesIt)
{
    constexpr unsigned char kPathLight = 5;
    auto* path = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 6));
    path->Regen();
    doc.Insert(path);
    auto* light = new LightStandIn(kPathLight);
    doc.Insert(light);
    link(path, light, LINK_LIGHT_PATH);
    SolidClass* pipe = add(217, "pipe");
    link(light, pipe, LINK_SOLID_PIPE);
    pipe->data.values[0] = 1, pipe->data.values[1] = 0.5;
    ASSERT_EQ(pipe->Regen(), 1);
    expectVolume(pipe, kPi * 0.75 * 6);
    // The light follows the pipe's rebuild.
    EXPECT_TRUE(light->m_flags.regenDue);
    EXPECT_TRUE(notes().empty());

    LINK_RemovePCLink(path, light);
    expectFailsKeepingItsBody(pipe, 6333);
}

TEST_F(RegeneratorsTest, HolesOfEachKindAndExtentCutTheirClosedForms)
{
    constexpr double kBox = 1000;  // a 10 x 10 x 10 box standing on the origin
    struct Case {
        const char* name;
        unsigned char kind;
        short thruType;
        double boreDiameter, boreValue;
        double removed;
    };
    const Case cases[] = {
        {"blind, 4 deep", 212, 0, 0, 0, 4 * kPi},
        {"through all", 212, 1, 0, 0, 10 * kPi},
        {"up to the next face", 212, 2, 0, 0, 10 * kPi},
        // A bore of radius 2 and depth 1 over the hole's first unit.
        {"counterbored", 213, 0, 4, 1, 4 * kPi + 3 * kPi},
        // A cone of 45 degrees from radius 2 down to the hole's radius 1.
        {"countersunk", 214, 0, 4, 45, 4 * kPi + kPi / 3 * (4 + 2 + 1) - kPi},
    };
    for (const Case& c : cases) {
        SolidClass* base = boxOf(Pt3D(0, 0, 5), 10, 10, 10);
        auto* hole = new HoleClass(c.kind, c.thruType, 0);
        doc.Insert(hole);
        hole->SetDiameter(2, 0);
        hole->SetDepth(4, 0);
        if (c.kind == 213) hole->SetBoreDiameter(c.boreDiameter, 0), hole->SetBoreDepth(c.boreValue, 0);
        if (c.kind == 214) hole->SetBoreDiameter(c.boreDiameter, 0), hole->SetBoreAngle(c.boreValue, 0);
        link(base, hole, LINK_SOLID_HOLE, LINK_CLASS_HISTORY);
        Pt3D at(1, 2, 10);
        auto* point = new PointClass(at);
        doc.Insert(point);
        link(point, hole, LINK_FEATURE_LOCATION);
        ASSERT_EQ(hole->Regen(), 1) << c.name;
        expectVolume(hole, kBox - c.removed);
        EXPECT_TRUE(near(hole->GetPts(0), Pt3D(1, 2, 10))) << c.name;
        EXPECT_EQ(hole->data.firstRefId, faceLooking(base, Pt3D(0, 0, 1))) << c.name;
    }
}

TEST_F(RegeneratorsTest, APolarArrayRepeatsItsToolByItsCountAndAngle)
{
    SolidClass* unite = boolean(200, LINK_SOLID_UNION, boxOf(Pt3D(0, 0, 1), 40, 40, 2),
                                {boxOf(Pt3D(10, 0, 3), 2, 2, 2)}, "peg");
    SolidClass* array = arrayOf(209, LINK_SOLID_POLAR_ARRAY, unite);
    // Four places over the whole turn about the z axis through the origin.
    array->data.options[0] = 4;
    array->data.values[0] = 360;
    array->data.xAxis = Pt3D(0, 0, 1);
    const Pt3D centre(0, 0, 0);
    array->AssignPts(&centre, 1);
    ASSERT_EQ(array->Regen(), 1);
    expectVolume(array, 3200 + 4 * 8);
    // The copies stand a quarter turn apart about the z axis: a peg's top
    // lies 1 below a point above each quarter.
    Pt3D a, b;
    vertexBox(array, &a, &b);
    EXPECT_NEAR(b.z, 4, 1e-9);
    for (const Pt3D& above : {Pt3D(10, 0, 5), Pt3D(0, 10, 5), Pt3D(-10, 0, 5), Pt3D(0, -10, 5)}) {
        Pt3D closest;
        double u = 0, v = 0;
        long face = -1;
        ASSERT_NE(GEI_FindClosestPoint(array, above, &closest, &u, &v, &face), 0);
        EXPECT_TRUE(near(closest, Pt3D(above.x, above.y, 4), 1e-9)) << above.x << ", " << above.y;
    }
}

namespace {
// The curves the sketch slot's stand-in hands out, and how often it was asked.
std::vector<EntData*>& sketchLines()
{
    static std::vector<EntData*> lines;
    return lines;
}
int& sketchReads()
{
    static int n = 0;
    return n;
}
}  // namespace

TEST_F(RegeneratorsTest, ARibWhoseLastParentIsASketchStandsOnTheSketchsCurvesOnly)
{
    // A channel: a floor 20 x 10 x 2 between two walls 2 thick and 10 high.
    SolidClass* channel =
        boolean(200, LINK_SOLID_UNION, boxOf(Pt3D(10, 5, 1), 20, 10, 2),
                {boxOf(Pt3D(1, 5, 5), 2, 10, 10), boxOf(Pt3D(19, 5, 5), 2, 10, 10)}, "channel");
    const double empty = 400 + 2 * 2 * 10 * 8;
    expectVolume(channel, empty);

    auto line = [&](double y) {
        auto* l = new LineClass(Pt3D(2, y, 8), Pt3D(18, y, 8));
        l->Regen();
        doc.Insert(l);
        return l;
    };
    sketchLines() = {line(5)};
    sketchReads() = 0;
    KERNEL_CurveReaders().sketchCurves = [](EntData*, std::vector<EntData*>& out) {
        ++sketchReads();
        out = sketchLines();
    };
    // The wall stands from the profile down to the floor: 16 long, 6 high, 2 thick.
    const double wall = 16 * 6 * 2;
    SolidClass* sketch = add(237, "sketch");
    SolidClass* rib = add(227, "rib");
    rib->data.options[0] = 1;
    rib->data.values[0] = 2;
    rib->data.xAxis = Pt3D(0, 0, -1);
    link(channel, rib, LINK_SOLID_RIB, LINK_CLASS_HISTORY);
    // The sketch last: the line at y = 2 before it is passed over for the
    // sketch's line at y = 5.
    link(line(2), rib, LINK_SOLID_RIB);
    link(sketch, rib, LINK_SOLID_RIB);
    ASSERT_EQ(rib->Regen(), 1);
    EXPECT_EQ(sketchReads(), 1);
    expectVolume(rib, empty + wall);
    // The wall's top runs along y = 5, and nothing stands at y = 2.
    for (const double y : {5.0, 2.0}) {
        Pt3D closest;
        double u = 0, v = 0;
        long face = -1;
        ASSERT_NE(GEI_FindClosestPoint(rib, Pt3D(10, y, 9), &closest, &u, &v, &face), 0);
        EXPECT_EQ(near(closest, Pt3D(10, y, 8), 1e-9), y == 5) << y;
    }
}

TEST_F(RegeneratorsTest, AThinWallRisesFromItsOpenCurvesByItsLengthAndThickness)
{
    // An L of 4 along x and 3 along y, swept up along z.
    std::vector<EntData*> legs;
    for (const auto& [a, b] : {std::pair{Pt3D(0, 0, 0), Pt3D(4, 0, 0)}, std::pair{Pt3D(4, 0, 0), Pt3D(4, 3, 0)}}) {
        auto* l = new LineClass(a, b);
        l->Regen();
        doc.Insert(l);
        legs.push_back(l);
    }
    struct Case {
        double length, thickness;
    };
    for (const Case& c : {Case{2, 0.5}, Case{3, 0.25}}) {
        // Kind 2 lays the wall on one side of the curves, kind 3 on the other:
        // the corner's square is outside one and inside the other.
        double volumes[2] = {};
        for (short kind : {2, 3}) {
            SolidClass* wall = add(241, "thin wall");
            for (EntData* l : legs) link(l, wall, LINK_SOLID_THIN);
            wall->data.options[0] = kind;
            wall->data.values[0] = c.length, wall->data.values[1] = c.thickness;
            wall->data.values[4] = 0, wall->data.values[5] = 0, wall->data.values[6] = 1;
            ASSERT_EQ(wall->Regen(), 1) << kind;
            volumes[kind - 2] = volumeOf(wall);
            Pt3D a, b;
            vertexBox(wall, &a, &b);
            EXPECT_NEAR(a.z, 0, 1e-9);
            EXPECT_NEAR(b.z, c.length, 1e-9);
        }
        const double square = c.thickness * c.thickness * c.length;
        EXPECT_NEAR(volumes[0] + volumes[1], 2 * 7 * c.thickness * c.length, 1e-6) << c.length;
        EXPECT_NEAR(std::fabs(volumes[0] - volumes[1]), 2 * square, 1e-6) << c.length;
    }
}

// A blind hole drilled into the top of a block of height 1 from a location
// point left where the top was: as the block grows, the point lies as near
// to the bottom (height 2) and then nearer to it (height 3), and the hole
// still stays in the face it was drilled into, its floor below the new top.
TEST_F(RegeneratorsTest, ABlindHoleStaysInTheFaceItWasDrilledIntoAsTheBlockUnderItGrows)
{
    constexpr double kDepth = 0.5;
    const double drilled = kPi * 1 * 1 * kDepth;  // the hole's diameter is 2
    SolidClass* block = boxOf(Pt3D(0, 0, 0.5), 4, 4, 1);
    const long top = faceLooking(block, Pt3D(0, 0, 1));
    ASSERT_NE(top, -1);
    HoleClass* hole = throughHole(block, Pt3D(0, 0, 1));
    hole->data.options[3] = 0;  // blind
    hole->SetDepth(kDepth, 0);
    ASSERT_EQ(hole->Regen(), 1);
    ASSERT_EQ(hole->data.firstRefId, top);
    ASSERT_NEAR(volumeOf(hole), 16 - drilled, 1e-6);

    for (const double height : {2.0, 3.0, 1.5, 1.0}) {
        SCOPED_TRACE(height);
        block->data.values[2] = height;
        LINK_SetRegenDue(1, block);
        ASSERT_EQ(FEATU_RegenTree(hole, 0), 1);
        EXPECT_EQ(faceLooking(block, Pt3D(0, 0, 1)), top) << "the block's top keeps its id";
        EXPECT_EQ(hole->data.firstRefId, top) << "the hole stands on the top face";
        EXPECT_NEAR(hole->GetPts(0).z, height, 1e-9) << "placed on the top";
        EXPECT_NEAR(volumeOf(hole), 16 * height - drilled, 1e-6);
        // The hole's floor looks up from below the top.
        bool floor = false;
        for (const FaceLook& f : facesOf(hole))
            floor = floor || (f.kind == 1 && near(f.normal, Pt3D(0, 0, 1), 1e-9) &&
                              std::fabs(f.middle.z - (height - kDepth)) < 1e-6);
        EXPECT_TRUE(floor) << "the floor at the depth below the top";
    }
}

TEST_F(PersistentReferencesTest, AChamferOnTheRimOfAHoleAsDeepAsItsBlockFollowsTheBlocksHeight)
{
    // A blind hole of radius 1 exactly as deep as the block, its top rim
    // chamfered by c: the chamfer takes a ring of triangular section with
    // legs c, turned about the axis at r + c/3. A chamfer on the floor's
    // rim instead would add a ring.
    constexpr double kDepth = 3, kR = 1;
    const struct {
        double c;
        bool fromBlock;  // the tree regenerated from the block, else from the chamfer
        bool edgeFaces;  // the edge's two faces recorded beside its id
    } cases[] = {{0.25, false, true}, {0.25, true, true}, {0.5, false, true}, {0.5, true, true},
                 {0.25, false, false}, {0.25, true, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.c);
        SCOPED_TRACE(k.fromBlock);
        SCOPED_TRACE(k.edgeFaces);
        const double ring = kPi * k.c * k.c * (kR + k.c / 3);
        SolidClass* block = boxOf(Pt3D(0, 0, 1.5), 4, 4, 3);
        HoleClass* hole = throughHole(block, Pt3D(0, 0, 3));
        hole->data.options[3] = 0;  // blind
        hole->SetDepth(kDepth, 0);
        ASSERT_EQ(hole->Regen(), 1);
        const long rim = edgeWhere(hole, [=](const Pt3D& p) {
            return std::fabs(p.z - 3) < 1e-9 && std::fabs(std::hypot(p.x, p.y) - kR) < 1e-9;
        });
        ASSERT_NE(rim, -1);
        BlendSolidClass* chamfer = edgeBlend(211, "Chamfer", hole, rim, k.c);
        // The edge's two faces, by which the chamfer finds it again.
        if (k.edgeFaces) chamfer->SetEdgeFaceIds(0);
        auto drilled = [&](double height) { return kPi * kR * kR * std::min(kDepth, height); };
        ASSERT_NEAR(volumeOf(chamfer), 16 * 3 - drilled(3) - ring, 1e-6);

        for (const double height : {2.0, 4.0, 3.0, 5.0, 2.5, 3.0}) {
            SCOPED_TRACE(height);
            block->data.values[2] = height;
            LINK_SetRegenDue(1, block);
            ASSERT_EQ(FEATU_RegenTree(k.fromBlock ? block : static_cast<SolidClass*>(chamfer), 0), 1);
            EXPECT_NEAR(volumeOf(hole), 16 * height - drilled(height), 1e-6);
            EXPECT_NEAR(volumeOf(chamfer), 16 * height - drilled(height) - ring, 1e-6) << "the top rim chamfered";
            Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
            GEI_GetExtents(chamfer, 0, &lo, &hi);
            EXPECT_NEAR(hi.z - lo.z, height, 1e-6);
        }
    }
}
