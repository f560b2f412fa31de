// The surface editing tools: offsets, drafts, blends, fillets and tangent
// covers; the degree and knot tools, match, rebuild and untrim; the cut
// with its layers, the intersections, projection and imprint, booleans,
// join and trim. Each case checks the entities made, their sub-kinds,
// parameters and parents in order, the one undo command of a turn (none
// for a turn that makes nothing), and the geometry.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/math/nurbs_records.h"
#include "base/math/nurbs_surface_record.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/surface_knots.h"
#include "host/clock.h"
#include "kernel/kernel.h"
#include "entities/surfaces/surface_patch_record.h"
#include "surface_tools_fixture.h"
#include "tools/surfaces/creation_tools.h"
#include "tools/surfaces/feature_tools.h"
#include "tools/surfaces/local_tools.h"
#include "tools/surfaces/plane_tool.h"
#include "tools/surfaces/surface_option_hooks.h"
#include "tools/surfaces/utility_tools.h"
#include "ui/message_box.h"
#include "input/selection.h"

namespace {

using surftools_testing::SurfaceToolsTest;

// Drives the surface editing tools, mostly by calling their commands directly and in places by
// replaying queued input through run(), and checks the entities, links, stored parameters and undo
// commands they leave. The fixture builds patches, blocks and lines in the document and answers
// questions about them: parents and children, edge and face ids, the distance between shapes.
// Building these sources is not expected to add commands, so commands() counts the tool's own. The
// list returned here is shared by the fixture and its dialog hook, which stores each dialog's text
// and closes the dialog, so a test can read which alert a tool raised. Tool settings are globals
// that a test sets just before the call.
std::vector<std::string>& editAlerts()
{
    static std::vector<std::string> texts;
    return texts;
}

class SurfaceEditTest : public SurfaceToolsTest {
protected:
    void SetUp() override
    {
        SurfaceToolsTest::SetUp();
        SURFUTIL_ResetValues();
        // The list is static and outlives a test, so texts from an earlier one would otherwise be
        // counted here.
        editAlerts().clear();
        Prompt = new PromptMenuClass;
        curview->MakeView(3, 0);
        // clickOn() takes model points, so the tests that click depend on this view and these
        // extents; changing either can change what a click lands on.
        curview->UpdateExtents(Pt3D(-10, -10, -10), Pt3D(10, 10, 10));
        surftools_testing::dialogWatch().onDialog = [](qozDialog& d) {
            char text[256] = {};
            // The buffer starts zeroed and one byte is held back, so the text stays terminated
            // even when it fills the buffer.
            d.GetControlText(qozMessageBoxDlgC::kTextId, text, sizeof text - 1);
            editAlerts().push_back(text);
            d.Terminate(1);
            // The watch remembers dialogs by address. Forgetting this one lets a later dialog that
            // gets the same address be noticed again.
            surftools_testing::dialogWatch().seen.erase(&d);
            // A manual clock moves only when it is told to, so each dialog advances it by one
            // tick. With another clock the cast gives null and nothing happens.
            if (auto* manual = dynamic_cast<host::ManualClock*>(&host::clock())) manual->advanceTicks(1);
        };
    }
    void TearDown() override
    {
        QBAR_Hilite(static_cast<short>(0));
        // The offset tool remembers its results so that a typed distance can change them. They
        // belong to this test's document and are forgotten before the base fixture tears down.
        SURFFEAT_ForgetOffsets();
        SURFUTIL_ResetValues();
        delete Prompt;
        // Prompt is a global; clearing it keeps later code from reaching the deleted menu.
        Prompt = nullptr;
        SurfaceToolsTest::TearDown();
    }

    // A patch of degree `degree` over [x0, x0 + size] x [y0, y0 + size] at
    // height z (a bump of `bump` in the middle), in the document.
    ASurfClass* patch(double x0, double y0, double z, double size = 4, double bump = 0, int degree = 3)
    {
        const NURBSurfaceDataStruct r = SURFTEST_PatchRecord(x0, y0, z, size, bump, degree);
        ASurfClass* made = nullptr;
        // On failure made stays null: the failure is recorded, nothing is inserted, and the caller
        // gets null.
        EXPECT_EQ(NurbToASurf(r, nullptr, nullptr, &made), 1);
        if (made != nullptr) {
            thelist->Insert(made);
            made->CheckDisplayStatus();
        }
        return made;
    }
    // A plain bilinear surface through the corners (u, v) = (0, 0), (0, 1),
    // (1, 0) and (1, 1), in the document; null when it cannot be made.
    ASurfClass* bilinear(const Pt3D& p00, const Pt3D& p01, const Pt3D& p10, const Pt3D& p11)
    {
        NurbSurfClass net;
        // Each direction has 2 points and degree 1, which takes 2 + 1 + 1 = 4 knots.
        if (!net.Allocate(2, 2, 4, 4)) return nullptr;
        net.uDegree = net.vDegree = 1;
        // The doubled end knots make the surface pass through its four corner points, with u and v
        // running from 0 to 1.
        const double k[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) net.uKnots[i] = net.vKnots[i] = k[i];
        net.Point(0, 0) = p00, net.Point(0, 1) = p01, net.Point(1, 0) = p10, net.Point(1, 1) = p11;
        // Held by a unique_ptr so that the early return below frees the surface when the kernel
        // refuses the net.
        std::unique_ptr<ASurfClass> made(SURFU_GetNewSurface(ASURF_PLAIN));
        if (!made || GEI_ControlPtsToSurf(&net, made.get()) != 1) return nullptr;
        made->m_flags.SetSubType(ASURF_PLAIN);
        made->Regen();
        thelist->Insert(made.get());
        // The document refers to the surface from here on, so the pointer gives it up; otherwise
        // it would be deleted while still in the document.
        return made.release();
    }
    SolidClass* block(const Pt3D& bottomCentre, double size)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(120);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        // The single point is the middle of the bottom face: size 2 at the origin spans -1 to 1 in
        // x and y and 0 to 2 in z.
        s->AssignPts(&bottomCentre, 1);
        s->data.values[0] = s->data.values[1] = s->data.values[2] = size;
        EXPECT_EQ(GEI_BlockSolid(s), 1);
        thelist->Insert(s);
        return s;
    }
    LineClass* line(const Pt3D& a, const Pt3D& b)
    {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        l->Regen();
        return l;
    }
    // The tests ask for kind 1 to get faces and kind 2 to get edges. The list stores the longs
    // themselves, hence the element size given to it and the cast when reading.
    static std::vector<long> ids(EntData* e, short kind)
    {
        qozList list(static_cast<long>(sizeof(long)), 16);
        GEI_GetEntityIds(e, kind, &list);
        std::vector<long> out;
        for (long i = 0; i < list.Count(); ++i) out.push_back(*static_cast<const long*>(list.Data(i)));
        return out;
    }
    // The face of a solid whose middle lies at `at`.
    static long faceAt(EntData* solid, const Pt3D& at)
    {
        Pt3D closest;
        double u = 0, v = 0;
        long id = -1;
        // The point asked for should lie just outside the middle of the wanted face. For a box of
        // size 2 on the origin, (0, 0, 2.5) is 0.5 from the top and about 1.1 from the sides. A
        // failed search gives -1, which the tests can tell from an id.
        return GEI_FindClosestPoint(solid, at, &closest, &u, &v, &id) ? id : -1;
    }
    // Link numbers start at 1 and the walk stops at the first gap. The order of the links is kept,
    // and the tests compare it: it shows which operand was linked first.
    static std::vector<EntData*> parents(EntData* s, short kind)
    {
        std::vector<EntData*> out;
        EntData* p = nullptr;
        for (long n = 1; LINK_GetPLink(s->Links(), kind, n, &p) == 1 && p != nullptr; ++n) out.push_back(p);
        return out;
    }
    static std::vector<EntData*> children(EntData* holder, short kind)
    {
        qozList list;
        LINK_GetLinks(list, holder, LINK_DIR_CHILD, kind);
        std::vector<EntData*> out;
        for (long i = 0; i < list.Count(); ++i)
            if (EntData* e = LINK_ListEntity(&list, i)) out.push_back(e);
        return out;
    }
    // The farthest of samples of `a` (a surface or curve) from `b`.
    static double farthest(EntData* a, EntData* b)
    {
        // The measure is one-sided: it takes points of a and finds the nearest point of b for
        // each, so parts of b that lie far from a go unnoticed.
        double worst = 0;
        std::vector<Pt3D> samples;
        if (a->ClassType() == 1) {
            // The step 0.125 is exact in binary, so t reaches exactly 1 and both ends are sampled,
            // nine points in all.
            for (double t = 0; t <= 1.0001; t += 0.125) {
                Pt3D p;
                // A distance this large makes every comparison in the tests fail, so a failed
                // evaluation cannot pass as a match.
                if (a->CalcOnePoint(0, t, &p, nullptr) == 0) return 1e9;
                samples.push_back(p);
            }
        } else {
            Pt3D lo, hi;
            a->GetExtents(0, &lo, &hi);
            // Samples are taken at 0.1, 0.3, 0.5, 0.7 and 0.9 of the extents in x and y, 25 in
            // all. Each probe starts 1 above the highest point and is brought to the nearest point
            // of the surface, so the samples need not lie straight below their probes.
            for (double s = 0.1; s < 1; s += 0.2)
                for (double t = 0.1; t < 1; t += 0.2) {
                    Pt3D onA;
                    double u = 0, v = 0;
                    long id = -1;
                    const Pt3D probe(lo.x + s * (hi.x - lo.x), lo.y + t * (hi.y - lo.y), hi.z + 1);
                    if (!GEI_FindClosestPoint(a, probe, &onA, &u, &v, &id)) return 1e9;
                    samples.push_back(onA);
                }
        }
        for (const Pt3D& p : samples) {
            Pt3D onB;
            double u = 0, v = 0;
            long id = -1;
            if (!GEI_FindClosestPoint(b, p, &onB, &u, &v, &id)) return 1e9;
            worst = std::max(worst, (p - onB).length());
        }
        return worst;
    }
    // The default -1 is used where surfaces of all sub-kinds are to be listed.
    std::vector<EntData*> surfaces(int kind = -1) const { return live(ENT_FREEFORM_SURFACE, kind); }
    long commands() const { return undoList.UndoCount(); }
    static std::string text(unsigned n) { return ISTR_Text(n); }
    // With no parts the pick means the whole entity; otherwise parts holds the ids of the picked
    // edges or faces.
    static SurfacePick pickOf(EntData* e, std::vector<long> parts = {}, Pt3D at = Pt3D())
    {
        SurfacePick p;
        p.ent = e;
        p.parts = std::move(parts);
        p.point = at;
        return p;
    }
    static NURBSurfaceDataStruct recordOf(EntData* s)
    {
        NURBSurfaceDataStruct r;
        EXPECT_EQ(FillNurbData(s, -1, &r, nullptr, nullptr, nullptr), 1);
        return r;
    }
    // The edge of the entity whose middle is `middle`; 0 for none.
    static long edgeAlong(EntData* e, const Pt3D& middle)
    {
        for (long id : ids(e, 2)) {
            // Every edge is turned into a temporary curve that the caller has to delete, also when
            // the edge is not the one wanted. A patch of size 4 at the origin has its edge y = 0
            // found by (2, 0, 0).
            ACurveClass* c = CURVE_EdgeToCurve(e, id);
            if (c == nullptr) continue;
            Pt3D mid;
            c->CalcOnePoint(0, 0.5, &mid, nullptr);
            delete c;
            if ((mid - middle).length() < 1e-6) return id;
        }
        // Tests that need an edge check for an id above 0 before they use it.
        return 0;
    }
    // A flat 4 x 4 patch trimmed by a hexagon of side 1 about (2, 2): the
    // piece with the hole (a trimmed surface of two loops), its six inner
    // edges in `holeEdges`.
    EntData* ringPiece(std::vector<long>* holeEdges = nullptr, int corners = 6)
    {
        ASurfClass* plain = patch(0, 0, 0, 4);
        std::vector<EntData*> sides;
        // Four corners give a square with sides along the axes: radius sqrt 2 and a start at 45
        // degrees put its corners at (1, 1) to (3, 3). With six corners radius 1 also gives side
        // 1.
        const double radius = corners == 4 ? std::sqrt(2.0) : 1.0, start = corners == 4 ? M_PI / 4 : 0;
        for (int k = 0; k < corners; ++k) {
            const double a0 = start + 2 * M_PI / corners * k, a1 = start + 2 * M_PI / corners * (k + 1);
            sides.push_back(line(Pt3D(2 + radius * std::cos(a0), 2 + radius * std::sin(a0), 0),
                                 Pt3D(2 + radius * std::cos(a1), 2 + radius * std::sin(a1), 0)));
        }
        ASurfClass* holder = SURFUTIL_Trim(plain, sides);
        if (holder == nullptr) return nullptr;
        EntData* ring = nullptr;
        for (EntData* piece : children(holder, LINK_TRIM_SURF)) {
            double area = 0;
            // Trimming also makes the piece inside the outline, so the area tells them apart: the
            // hexagon has about 2.6 and the piece around it about 13.4; with the square it is 4
            // and 12.
            if (GEI_SurfaceArea(piece, &area) && area > 10) ring = piece;
        }
        if (ring != nullptr && holeEdges != nullptr) {
            for (long id : ids(ring, 2)) {
                ACurveClass* c = CURVE_EdgeToCurve(ring, id);
                if (c == nullptr) continue;
                Pt3D mid;
                c->CalcOnePoint(0, 0.5, &mid, nullptr);
                delete c;
                // The middles of the inner edges lie about 0.87 from the centre for the hexagon
                // and 1 for the square, those of the outer edges 2, so 1.1 separates them.
                if ((mid - Pt3D(2, 2, 0)).length() < 1.1) holeEdges->push_back(id);
            }
        }
        // The trim above is a command too. Clearing the list lets the tests count from zero, and
        // it also means that the trim can no longer be undone.
        undoList.Clear();
        return ring;
    }
};

// ================================================================ offsets

TEST_F(SurfaceEditTest, TwoFacesOfOneSolidOffsetIntoTwoSurfacesInOneCommand)
{
    SolidClass* box = block(Pt3D(0, 0, 0), 2);
    const long top = faceAt(box, Pt3D(0, 0, 2.5));
    const long side = faceAt(box, Pt3D(1.5, 0, 1));
    ASSERT_GT(top, 0);
    ASSERT_GT(side, 0);
    SURF_ToolValues().gOffsetRadius = 0.5;
    EXPECT_EQ(SURFFEAT_Offset({pickOf(box, {top, side})}), 2);
    const std::vector<EntData*> made = surfaces(ASURF_OFFSET);
    ASSERT_EQ(made.size(), 2u);
    // Each result keeps its face id in R2 and the distance in R1, and the results follow the order
    // of the picked faces.
    EXPECT_EQ(SURF_Cast(made[0])->Block().R2, top);
    EXPECT_EQ(SURF_Cast(made[1])->Block().R2, side);
    for (EntData* s : made) {
        EXPECT_EQ(parents(s, LINK_SURFACE_OFFSET), (std::vector<EntData*>{box}));
        EXPECT_NEAR(SURF_Cast(s)->Block().R1, 0.5, 1e-12);
    }
    // The top's offset lies 0.5 above the top face.
    Pt3D onOffset;
    double u = 0, v = 0;
    long id = -1;
    // The top face lies at z = 2, so its offset must be met at 2 + 0.5 = 2.5 when approached from
    // above.
    ASSERT_TRUE(GEI_FindClosestPoint(made[0], Pt3D(0.2, 0.1, 5), &onOffset, &u, &v, &id));
    EXPECT_NEAR(onOffset.z, 2.5, 1e-6);
    EXPECT_EQ(commands(), 1);
    // Both results stay in this list, where a distance typed later finds them.
    EXPECT_EQ(SURF_ToolValues().SrfList.Count(), 2);
}

TEST_F(SurfaceEditTest, AnOffsetSurfaceLiesAtItsDistanceFromItsSurface)
{
    ASurfClass* s = patch(0, 0, 0, 4, 1.5);
    SURF_ToolValues().gOffsetRadius = 0.25;
    ASSERT_EQ(SURFFEAT_Offset({pickOf(s)}), 1);
    EntData* offset = surfaces(ASURF_OFFSET).front();
    // farthest() returns the largest distance, so no sampled point of the offset lies more than
    // 0.25 from the curved patch, and at least one lies at that distance.
    EXPECT_NEAR(farthest(offset, s), 0.25, 1e-6);
    EXPECT_EQ(commands(), 1);
}

// A typed distance places a plane copy at that distance from its source
// plane, as offset surfaces take theirs; after it the list is empty.
TEST_F(SurfaceEditTest, ATypedDistancePlacesAPlaneCopyThatFarFromItsPlaneOnce)
{
    SurfClass* plane = SURF_MakePlane(Pt3D(0, 0, 1), Pt3D(1, 2, 3));
    ASSERT_NE(plane, nullptr);
    SURF_ToolValues().gOffsetRadius = 0.25;
    ASSERT_EQ(SURFFEAT_Offset({pickOf(plane)}), 1);
    // The result is a second plane and not a surface of the offset sub-kind, so it is looked up
    // among the planes.
    ASSERT_EQ(planes().size(), 2u);
    EntData* copy = planes()[1];
    expectPoint(copy->GetPts(0), Pt3D(1, 2, 3.25), "the copy 0.25 along the normal");
    QBAR_Hilite(copy);
    // The new distance counts from the source plane and not from where the copy now stands: z goes
    // to 3 + 1 = 4, not to 3.25 + 1.
    typeReturn(surfoffset_QBCreate, {"1"}, 0);
    expectPoint(copy->GetPts(0), Pt3D(1, 2, 4), "1 from the picked plane");
    EXPECT_EQ(commands(), 2);
    // With the list empty the value only becomes the setting for the next offset: the copy stays
    // at z = 4 and no command is added.
    typeReturn(surfoffset_QBCreate, {"2"}, 0);
    expectPoint(copy->GetPts(0), Pt3D(1, 2, 4), "the list was emptied");
    EXPECT_EQ(commands(), 2);
    EXPECT_DOUBLE_EQ(SURF_ToolValues().gOffsetRadius, 2.0);
}

TEST_F(SurfaceEditTest, OneTypedDistanceChangesTheResultsOfTwoPicks)
{
    ASurfClass* a = patch(0, 0, 0);
    ASurfClass* b = patch(6, 0, 0);
    SURF_ToolValues().gOffsetRadius = 0.25;
    ASSERT_EQ(SURFFEAT_Offset({pickOf(a)}), 1);
    ASSERT_EQ(SURFFEAT_Offset({pickOf(b)}), 1);
    const std::vector<EntData*> made = surfaces(ASURF_OFFSET);
    ASSERT_EQ(made.size(), 2u);
    QBAR_Hilite(made[0]);
    // Only the first result is highlighted, yet both must change, because the results of the two
    // separate picks are both remembered. The change is one command, so the count goes from 2 to
    // 3.
    typeReturn(surfoffset_QBCreate, {"0.75"}, 0);
    EXPECT_NEAR(farthest(made[0], a), 0.75, 1e-6);
    EXPECT_NEAR(farthest(made[1], b), 0.75, 1e-6);
    EXPECT_EQ(commands(), 3);
    UNDO_UndoCmd(1);
    EXPECT_NEAR(SURF_Cast(made[0])->Block().R1, 0.25, 1e-12) << "one undo takes back both";
    EXPECT_NEAR(SURF_Cast(made[1])->Block().R1, 0.25, 1e-12);
}

// ================================================================ drafts

TEST_F(SurfaceEditTest, ADraftFromASurfaceEdgeKeepsTheEdgeIdAndFromACurveTheFaceId)
{
    ASurfClass* s = patch(0, 0, 0);
    const std::vector<long> edges = ids(s, 2);
    ASSERT_FALSE(edges.empty());
    SURF_ToolValues().gDraftAngle = 10;
    SURF_ToolValues().gDraftMag = 1;
    const long edge = edgeAlong(s, Pt3D(2, 0, 0));
    ASurfClass* onEdge = SURFFEAT_Draft(s, edge, nullptr);
    ASSERT_NE(onEdge, nullptr);
    // R5 takes an edge id and R6 a face id; the one that does not apply stays 0. The draft from a
    // curve further down shows the opposite case.
    EXPECT_EQ(onEdge->Block().R5, edge);
    EXPECT_EQ(onEdge->Block().R6, 0);
    EXPECT_EQ(onEdge->Block().R2, 0.005);
    EXPECT_EQ(parents(onEdge, LINK_TANGENT_SURF), (std::vector<EntData*>{s}));
    EXPECT_EQ(commands(), 1);

    SolidClass* box = block(Pt3D(10, 0, 0), 2);
    const long top = faceAt(box, Pt3D(10, 0, 2.5));
    // A curve on the top face, along its edge.
    LineClass* onTop = line(Pt3D(9, -1, 2), Pt3D(11, -1, 2));
    ASurfClass* onCurve = SURFFEAT_Draft(box, top, onTop);
    ASSERT_NE(onCurve, nullptr);
    EXPECT_EQ(onCurve->Block().R5, 0);
    EXPECT_EQ(onCurve->Block().R6, top);
    // The base comes first and the curve second. A draft made from an edge has no curve and so
    // only one parent.
    EXPECT_EQ(parents(onCurve, LINK_TANGENT_SURF), (std::vector<EntData*>{box, onTop}));
    EXPECT_EQ(commands(), 2);
}

TEST_F(SurfaceEditTest, AnInvalidDraftAngleLeavesTheDraftAsItWas)
{
    ASurfClass* s = patch(0, 0, 0);
    SURF_ToolValues().gDraftAngle = 10;
    SURF_ToolValues().gDraftMag = 1;
    ASurfClass* draft = SURFFEAT_Draft(s, edgeAlong(s, Pt3D(2, 0, 0)), nullptr);
    ASSERT_NE(draft, nullptr);
    QBAR_Hilite(draft);
    // The angle is not a number, so the whole entry is refused, and the valid length 3 beside it
    // is not taken either.
    typeReturn(QBDraftSurface, {"ten", "3"}, 0);
    EXPECT_EQ(draft->Block().R3, 10);
    EXPECT_EQ(draft->Block().R1, 1);
    EXPECT_EQ(commands(), 1);
    // The first value is the angle, kept in R3, and the second is the length, kept in R1.
    typeReturn(QBDraftSurface, {"20", "2"}, 0);
    EXPECT_EQ(draft->Block().R3, 20);
    EXPECT_EQ(draft->Block().R1, 2);
    EXPECT_EQ(commands(), 2);
    // A length the draft cannot take is undone at once.
    typeReturn(QBDraftSurface, {"30", "0"}, 0);
    // The angle 30 was valid, but it must fall back to 20 together with the length. The count of 2
    // shows that the failed change left no command behind.
    EXPECT_EQ(draft->Block().R3, 20);
    EXPECT_EQ(draft->Block().R1, 2);
    EXPECT_EQ(commands(), 2);
    EXPECT_NE(GEI_GetEntity(draft), nullptr);
}

TEST_F(SurfaceEditTest, LeavingTheDraftToolInItsSecondPickRemovesItsOptionHook)
{
    line(Pt3D(-3, 0, 0), Pt3D(3, 0, 0));
    clickOn(Pt3D(1, 0, 0));
    // Another tool is chosen while the base is asked for.
    then([] { NewOption = 1; });
    run(DraftSurfUIO);
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr);
    optionState(5);
    surftools_testing::promptLines().clear();
    // Should some hook still be set, it is called here to show that it does not print the draft's
    // line; with none set, no line is expected at all.
    if (globals->GetExecuteWhenOptionHit() != nullptr) globals->GetExecuteWhenOptionHit()(0);
    for (const auto& l : surftools_testing::promptLines()) EXPECT_NE(l.text, text(1497));
    // The option state is shared, so it is put back for the tests that follow.
    optionState(0);
}

// The tools' requests name several kinds, curves among them: each kind
// named is pickable, whichever comes first (the draft's first pick takes a
// surface edge or a curve, the blend's edges of surfaces, solids or curves).
TEST_F(SurfaceEditTest, ARequestOfSeveralKindsTakesEachKindItNames)
{
    ASurfClass* s = patch(0, 0, 0);
    LineClass* l = line(Pt3D(-3, 0, 0), Pt3D(3, 0, 0));
    SolidClass* box = block(Pt3D(10, 0, 0), 2);
    const auto request = [](std::initializer_list<short> kinds) {
        return surfcreate::typesRequest(kinds, PICK_PART_EDGES, 1, false);
    };
    // The last three columns say whether the surface, the line and the box may be picked. The rows
    // move the curve kind to the front, middle and end of the list, since a request must not
    // depend on that order.
    const struct {
        SelectStruct r;
        bool surface, curve, solid;
    } cases[] = {
        {request({ENT_FREEFORM_SURFACE, 1}), true, true, false},
        {request({ENT_FREEFORM_SURFACE, ENT_SOLID, 1}), true, true, true},
        {request({1, ENT_FREEFORM_SURFACE}), true, true, false},
        {request({ENT_SOLID, 1, ENT_FREEFORM_SURFACE}), true, true, true},
        {request({ENT_SOLID}), false, false, true},
    };
    for (const auto& c : cases) {
        // The distance from the start of the table is the row number, so a failure names its row.
        SCOPED_TRACE(&c - cases);
        const SelectStruct& r = c.r;
        EXPECT_EQ(ENTSEL_CheckMask(s, r, 0) != 0, c.surface);
        EXPECT_EQ(ENTSEL_CheckMask(l, r, 0) != 0, c.curve);
        EXPECT_EQ(ENTSEL_CheckMask(box, r, 0) != 0, c.solid);
    }
}

// ================================================================ blends

TEST_F(SurfaceEditTest, ABlendNeedsTwoPicksAndABulge)
{
    ASurfClass* a = patch(0, 0, 0);
    ASurfClass* b = patch(0, 6, 2);
    EXPECT_EQ(SURFFEAT_Blend({pickOf(a, {ids(a, 2)[0]})}, 0, 0), nullptr) << "one picked edge";
    SURF_ToolValues().gBulge = 0;
    // Two edges are given this time, so a bulge of 0 is the only reason left for the refusal.
    EXPECT_EQ(SURFFEAT_Blend({pickOf(a, {ids(a, 2)[0]}), pickOf(b, {ids(b, 2)[0]})}, 0, 0), nullptr);
    EXPECT_TRUE(surfaces(ASURF_BLEND).empty());
    EXPECT_EQ(commands(), 0);
}

TEST_F(SurfaceEditTest, ABlendBetweenASurfaceEdgeAndASolidStoresTheSolidsFace)
{
    ASurfClass* a = patch(-2, -2, 6);
    SolidClass* box = block(Pt3D(0, 0, 0), 2);
    const long top = faceAt(box, Pt3D(0, 0, 2.5));
    SURF_ToolValues().gBulge = 1;
    // The sheet is at z = 6 with its edge at y = -2, and the box has its top edge at y = -1, z =
    // 2, so the blend has to span both height and depth.
    ASurfClass* blend = SURFFEAT_Blend(
        {pickOf(a, {edgeAlong(a, Pt3D(0, -2, 6))}), pickOf(box, {edgeAlong(box, Pt3D(0, -1, 2))})}, 0, top);
    ASSERT_NE(blend, nullptr) << "the blend of a sheet edge and a box edge";
    // The face id is stored for the second pick, whose edge belongs to a solid; the sheet's place,
    // R5, stays 0.
    EXPECT_EQ(blend->Block().R6, top);
    EXPECT_EQ(blend->Block().R5, 0);
    EXPECT_EQ(blend->Block().R1, 1);
    EXPECT_EQ(blend->Block().R2, 1);
    EXPECT_EQ(parents(blend, LINK_BLEND_SURF), (std::vector<EntData*>{a, box}));
    EXPECT_EQ(commands(), 1);
}

TEST_F(SurfaceEditTest, TypingZeroIntoAnEditedBlendSetsBothMagnitudesAndRegenerates)
{
    ASurfClass* a = patch(0, 0, 0);
    ASurfClass* b = patch(0, 6, 2);
    SURF_ToolValues().gBulge = 1;
    ASurfClass* blend = SURFFEAT_Blend({pickOf(a, {ids(a, 2)[0]}), pickOf(b, {ids(b, 2)[0]})}, 0, 0);
    ASSERT_NE(blend, nullptr);
    QBAR_Hilite(blend);
    // Zero is refused when a blend is made, as the test before the last shows, but it is accepted
    // when a finished blend is edited, and it also becomes the setting.
    typeReturn(surfbulge_QBCreate, {"0"}, 0);
    EXPECT_EQ(blend->Block().R1, 0);
    EXPECT_EQ(blend->Block().R2, 0);
    EXPECT_NE(GEI_GetEntity(blend), nullptr) << "regenerated with the new magnitudes";
    EXPECT_EQ(SURF_ToolValues().gBulge, 0);
}

// ================================================================ fillets

TEST_F(SurfaceEditTest, ATrimmedFilletHidesBothParentsAndUndoBringsThemBack)
{
    ASurfClass* floor = patch(-3, -3, 0, 6);
    // A wall standing on the floor's edge x = -3.
    ASurfClass* wall = bilinear(Pt3D(-3, -3, 0), Pt3D(-3, 3, 0), Pt3D(-3, -3, 4), Pt3D(-3, 3, 4));
    ASSERT_NE(wall, nullptr);
    SURF_ToolValues().gFilletRadius = 0.5;
    SURF_ToolValues().gBlendTrim = 1;
    ASurfClass* fillet = SURFFEAT_Fillet(pickOf(floor, {}, Pt3D(1, 0, 0)), pickOf(wall, {}, Pt3D(-3, 0, 1)));
    ASSERT_NE(fillet, nullptr) << "the trimmed fillet of a floor and a wall";
    EXPECT_EQ(fillet->Block().S1, 1);
    EXPECT_EQ(parents(fillet, LINK_FILLET_SURF), (std::vector<EntData*>{floor, wall}));
    // An ownerKind of 1 marks a parent kept out of sight under the surface made from it. The
    // parents are not deleted, and undo only has to set the value back to 0.
    EXPECT_EQ(floor->m_flags.ownerKind, 1);
    EXPECT_EQ(wall->m_flags.ownerKind, 1);
    EXPECT_EQ(commands(), 1);
    UNDO_UndoCmd(1);
    EXPECT_EQ(floor->m_flags.ownerKind, 0);
    EXPECT_EQ(wall->m_flags.ownerKind, 0);
}

// Sheets that were moved (as sheets read from a document are placed) are
// filleted as where they lie: a floor and a slope rising from its edge at
// 45 degrees.
TEST_F(SurfaceEditTest, AFilletOfMovedSheetsRoundsTheirEdge)
{
    ASurfClass* floor = patch(-3, 0, 0, 3, 0, 1);
    ASurfClass* slope = bilinear(Pt3D(0, 0, 0), Pt3D(0, 3, 0), Pt3D(1.5, 0, 1.5), Pt3D(1.5, 3, 1.5));
    ASSERT_NE(slope, nullptr);
    // Both sheets move up by 1 after they are made, so the result is wrong if the fillet works
    // from where they were before. The pick points below are given at the moved height.
    for (ASurfClass* s : {floor, slope}) ASSERT_EQ(GEI_Translate(s, Pt3D(0, 0, 1)), 1);
    SURF_ToolValues().gFilletRadius = 0.5;
    ASurfClass* fillet = SURFFEAT_Fillet(pickOf(floor, {}, Pt3D(-1.5, 1.5, 1)), pickOf(slope, {}, Pt3D(0.8, 1.5, 1.8)));
    ASSERT_NE(fillet, nullptr);
    double area = 0;
    ASSERT_TRUE(GEI_SurfaceArea(fillet, &area));
    // The sheets turn by 45 degrees, so the arc is 0.5 * pi / 4 long, about 0.393; along the edge
    // of length 3 that makes about 1.178.
    EXPECT_NEAR(area, 3 * 0.5 * M_PI / 4, 1e-3) << "an eighth of a round of radius 0.5 along the edge";
    // The round touches the floor where it lies, at z = 1.
    Pt3D onFillet;
    double u = 0, v = 0;
    long id = -1;
    // The round leaves the floor about 0.21 before the edge, at x = -0.21, and rises from there.
    // The nearest point to a probe below x = -1 is therefore on the line of contact.
    ASSERT_TRUE(GEI_FindClosestPoint(fillet, Pt3D(-1, 1.5, 0), &onFillet, &u, &v, &id));
    EXPECT_NEAR(onFillet.z, 1, 1e-6) << onFillet.x << " " << onFillet.y;
    EXPECT_EQ(commands(), 1);
}

// ================================================================ tangent covers

TEST_F(SurfaceEditTest, ATangentCoverOfCurvesOnlyMakesNothing)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    // At least one pick has to be a surface edge. This refusal is silent, unlike the six-sided
    // case further on, which raises an alert.
    EXPECT_EQ(SURFFEAT_TangentCover({pickOf(a), pickOf(b)}), nullptr);
    EXPECT_TRUE(surfaces(ASURF_TANGENT_COONS).empty());
    EXPECT_EQ(commands(), 0);
    EXPECT_TRUE(editAlerts().empty());
}

TEST_F(SurfaceEditTest, ATangentCoverOfASurfaceEdgeAndThreeLinesClosesTheirSquare)
{
    // The square [1, 3] x [1, 3]: its bottom side the edge of a patch below
    // it, the other three lines.
    ASurfClass* below = patch(1, -1, 0, 2);
    // The patch covers x from 1 to 3 and y from -1 to 1, so the middle of its upper edge is (2, 1,
    // 0).
    const long edge = edgeAlong(below, Pt3D(2, 1, 0));
    ASSERT_GT(edge, 0);
    LineClass* right = line(Pt3D(3, 1, 0), Pt3D(3, 3, 0));
    LineClass* top = line(Pt3D(3, 3, 0), Pt3D(1, 3, 0));
    LineClass* left = line(Pt3D(1, 3, 0), Pt3D(1, 1, 0));
    // The picks follow one another around the square, each starting where the last one ends, and
    // the parents are linked in this same order.
    ASurfClass* cover = SURFFEAT_TangentCover({pickOf(below, {edge}), pickOf(right), pickOf(top), pickOf(left)});
    ASSERT_NE(cover, nullptr) << (editAlerts().empty() ? "no alert" : editAlerts()[0]);
    EXPECT_EQ(parents(cover, LINK_COONS_SURF), (std::vector<EntData*>{below, right, top, left}));
    // R1 belongs to the first pick and holds its edge id.
    EXPECT_EQ(cover->Block().R1, edge);
    double area = 0;
    ASSERT_TRUE(GEI_SurfaceArea(cover, &area));
    // All four sides lie in the plane z = 0, so the cover is the flat 2 x 2 square.
    EXPECT_NEAR(area, 4, 1e-3) << "the square's area";
    EXPECT_EQ(commands(), 1);
}

// Six sides: every pick is linked, the first five part ids are stored; the
// patch itself takes four sides, so the six-sided cover fails with its
// alert and leaves nothing.
TEST_F(SurfaceEditTest, ATangentCoverOverSixEdgesLinksSixAndStoresFiveIds)
{
    std::vector<long> hole;
    EntData* ring = ringPiece(&hole);
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(hole.size(), 6u);
    std::vector<SurfacePick> picks;
    for (long id : hole) picks.push_back(pickOf(ring, {id}));
    // This call only prepares the surface with its links and ids, which lets the test look at them
    // although the finished cover cannot be made.
    std::unique_ptr<ASurfClass> prepared(SURFFEAT_TangentCoverSurface(picks));
    ASSERT_TRUE(prepared);
    const KernelSurfaceBlock& b = prepared->Block();
    const double stored[5] = {b.R1, b.R2, b.R3, b.R4, b.R5};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stored[i], hole[static_cast<size_t>(i)]) << i;
    // R6 holds a value of its own, so there is no room there for the sixth id; the sixth edge is
    // known by its link alone.
    EXPECT_EQ(b.R6, 10.0);
    qozList links;
    LINK_GetLinks(links, prepared.get(), LINK_DIR_PARENT, LINK_COONS_SURF);
    EXPECT_EQ(links.Count(), 6);
    // The prepared surface is not in the document and is freed at the end of the test. Its links
    // have to go first, or the ring would stay linked to a surface that no longer exists.
    LINK_RemoveLinks(prepared.get(), 0, 0);
    EXPECT_EQ(SURFFEAT_TangentCover(picks), nullptr);
    ASSERT_EQ(editAlerts().size(), 1u);
    EXPECT_EQ(editAlerts()[0], text(1508));
    EXPECT_TRUE(surfaces(ASURF_TANGENT_COONS).empty());
    EXPECT_EQ(commands(), 0);
}

// ================================================================ local tools

TEST_F(SurfaceEditTest, ElevatingACubicSurfaceReplacesItByADegreeFourOneOnItsLayerAndPen)
{
    ASurfClass* s = patch(0, 0, 0, 4, 1.5);
    s->SetLayerId(layerlist->GetWork());
    s->m_flags.pen.SetRGB(RGB8{10, 200, 30});
    ASurfClass* raised = SURFLOCAL_Elevate(s);
    ASSERT_NE(raised, nullptr);
    const NURBSurfaceDataStruct r = recordOf(raised);
    // The patch has degree 3, and raising it adds one in u and in v alike.
    EXPECT_EQ(r.degreeU, 4);
    EXPECT_EQ(r.degreeV, 4);
    EXPECT_EQ(raised->m_flags.subType, ASURF_PLAIN);
    EXPECT_EQ(raised->LayerId(), s->LayerId());
    EXPECT_EQ(raised->m_flags.pen.GetRGB(), (RGB8{10, 200, 30}));
    // Raising the degree adds control points without changing the shape, hence the tight
    // tolerance. The old surface is only marked deleted and can still be measured.
    EXPECT_LT(farthest(raised, s), 1e-6);
    EXPECT_NE(s->m_flags.deleted, 0);
    EXPECT_EQ(commands(), 1);
    UNDO_UndoCmd(1);
    EXPECT_EQ(s->m_flags.deleted, 0);
    EXPECT_EQ(surfaces().size(), 1u) << "undo removes the new surface";
}

TEST_F(SurfaceEditTest, ElevationRefusesATrimmedSurfaceAndADegreeAboveTwentyTwo)
{
    ASurfClass* high = patch(10, 0, 0, 4, 1, 23);
    ASSERT_NE(high, nullptr);
    // The patch is made with degree 23, above the highest degree that can still be raised.
    EXPECT_EQ(SURFLOCAL_Elevate(high), nullptr);
    ASSERT_EQ(editAlerts().size(), 1u);
    EXPECT_EQ(editAlerts()[0], text(6371));
    EntData* ring = ringPiece();
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(GEI_IsTrimmed(ring, nullptr), 0);
    // The first alert is dropped so that the count of 1 below stands for the trimmed surface
    // alone.
    editAlerts().clear();
    const size_t count = surfaces().size();
    EXPECT_EQ(SURFLOCAL_Elevate(ring), nullptr);
    ASSERT_EQ(editAlerts().size(), 1u);
    EXPECT_EQ(editAlerts()[0], text(3388));
    EXPECT_EQ(commands(), 0);
    EXPECT_EQ(surfaces().size(), count);
}

TEST_F(SurfaceEditTest, SixSpreadKnotsAreInsertedAndATypedCountOnlySetsTheNext)
{
    ASurfClass* s = patch(0, 0, 0, 4, 1);
    const NURBSurfaceDataStruct before = recordOf(s);
    ASurfClass* knotted = SURFLOCAL_SpreadKnots(s, SURF_ToolValues().gNumKnots);
    ASSERT_NE(knotted, nullptr);
    const NURBSurfaceDataStruct after = recordOf(knotted);
    // The default of six knots goes into each direction, and inserting knots does not change the
    // shape, which the distance check confirms.
    EXPECT_EQ(after.knotCountU - before.knotCountU, 6);
    EXPECT_EQ(after.knotCountV - before.knotCountV, 6);
    EXPECT_LT(farthest(knotted, s), 1e-6);
    EXPECT_EQ(commands(), 1);
    typeReturn(QBKnots, {"3"}, 0);
    EXPECT_EQ(SURF_ToolValues().gNumKnots, 3);
    EXPECT_EQ(commands(), 1) << "the count is for the next pick";
    // The surface made before keeps its knots although it was the last one made.
    EXPECT_EQ(recordOf(knotted).knotCountU, after.knotCountU);
}

TEST_F(SurfaceEditTest, AKnotAtAPointOnTheLeastUBoundaryIsAVKnotOnly)
{
    ASurfClass* s = patch(0, 0, 0, 4, 1);
    const NURBSurfaceDataStruct before = recordOf(s);
    // u runs along x: x = 0 is the least u.
    ASurfClass* knotted = SURFLOCAL_KnotAt(s, Pt3D(0, 1.3, 0));
    ASSERT_NE(knotted, nullptr);
    const NURBSurfaceDataStruct after = recordOf(knotted);
    // The point lies at u = 0, the end of the range, where no knot is added. In v it lies at 1.3
    // of 4, inside the range, and there one knot goes in.
    EXPECT_EQ(after.knotCountU, before.knotCountU);
    EXPECT_EQ(after.knotCountV, before.knotCountV + 1);
    EXPECT_LT(farthest(knotted, s), 1e-6);
}

TEST_F(SurfaceEditTest, SwitchingTheKnotMethodWhileWaitingForAPickStaysInTheTool)
{
    SURF_ToolValues().gKnotOption = 1;
    int turns = 0;
    then([&] {
        ++turns;
        Prompt->Set(0, 2, nullptr);
        NewOption = 2;
    });
    // This step can only run if the tool is still waiting after the change of method; it then
    // makes the tool leave. A tool that ended at the first step would leave turns at 1.
    then([&] {
        ++turns;
        EXPECT_EQ(SURF_ToolValues().gKnotOption, 2) << "the second method runs in the same tool";
        NewOption = 1;
    });
    run(SURFLOCAL_AddKnotUIO);
    EXPECT_EQ(turns, 2);
}

TEST_F(SurfaceEditTest, UntrimmingGivesAPlainSurfaceOfTheWholeNetAndDeletesTheTrimmedOne)
{
    EntData* ring = ringPiece();
    ASSERT_NE(ring, nullptr);
    double ringArea = 0;
    ASSERT_TRUE(GEI_SurfaceArea(ring, &ringArea));
    ASurfClass* whole = SURFLOCAL_Untrim(ring);
    ASSERT_NE(whole, nullptr);
    double area = 0;
    ASSERT_TRUE(GEI_SurfaceArea(whole, &area));
    // The untrimmed patch is 4 x 4, so the hole is filled again. The ring before it had 16 less
    // the hexagon's 3 * sqrt 3 / 2, about 13.4.
    EXPECT_NEAR(area, 16, 1e-6) << "the face's whole control net";
    EXPECT_NEAR(ringArea, 16 - 3 * std::sqrt(3.0) / 2, 1e-3);
    EXPECT_EQ(GEI_IsTrimmed(whole, nullptr), 0);
    EXPECT_NE(ring->m_flags.deleted, 0);
    EXPECT_EQ(commands(), 1);
    UNDO_UndoCmd(1);
    EXPECT_EQ(ring->m_flags.deleted, 0);
}

TEST_F(SurfaceEditTest, MatchingATrimmedSurfaceIsRefusedAndTwoPatchesMeetTangentially)
{
    ASurfClass* a = patch(0, 0, 0, 4, 1.5);
    ASurfClass* b = patch(4, 0, 0, 4, -1);
    // The edge of b along x = 4.
    long edge = 0;
    for (long id : ids(b, 2)) {
        auto* curve = CURVE_EdgeToCurve(b, id);
        if (curve == nullptr) continue;
        Pt3D p0, p1;
        curve->CalcOnePoint(0, 0, &p0, nullptr);
        curve->CalcOnePoint(0, 1, &p1, nullptr);
        delete curve;
        // Both ends have to lie on x = 4. One end alone would also fit the two edges that run away
        // from that side.
        if (std::fabs(p0.x - 4) < 1e-9 && std::fabs(p1.x - 4) < 1e-9) edge = id;
    }
    ASSERT_GT(edge, 0);
    EntData* ring = ringPiece();
    ASSERT_NE(ring, nullptr);
    // The ring is trimmed, so the match is refused with an alert before anything is made; only the
    // second match counts as a command.
    EXPECT_EQ(SURFLOCAL_Match(a, ring, ids(ring, 2)[0], 0), nullptr);
    ASSERT_EQ(editAlerts().size(), 1u);
    EXPECT_EQ(editAlerts()[0], text(3385));
    ASurfClass* match = SURFLOCAL_Match(a, b, edge, 0);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->m_flags.subType, ASURF_MATCH);
    EXPECT_EQ(parents(match, LINK_SURFACE_MATCH), (std::vector<EntData*>{a, b}));
    EXPECT_EQ(match->Block().R1, edge);
    // The matched surface is hidden under the new one and not deleted, so both stay linked as
    // parents.
    EXPECT_EQ(b->m_flags.ownerKind, 1);
    EXPECT_EQ(commands(), 1);
    // Along the shared edge the normals agree within a degree.
    for (double y = 0.5; y < 4; y += 1) {
        Pt3D na, nb, pa, pb;
        Pt3D du, dv;
        GEI_SurfaceDerivatives(a, Pt3D(4, y, 0), &pa, &du, &dv);
        na = (du ^ dv).normal();
        GEI_SurfaceDerivatives(match, Pt3D(4, y, 0), &pb, &du, &dv);
        nb = (du ^ dv).normal();
        // The absolute value accepts normals that point to opposite sides, since the two sheets
        // need not be oriented alike. cos(1 degree) is about 0.99985.
        const double cosine = std::fabs(na.x * nb.x + na.y * nb.y + na.z * nb.z);
        EXPECT_GT(cosine, std::cos(M_PI / 180)) << "at y = " << y;
    }
}

// The match is one command: Undo takes the new surface away and shows the
// one it was made from, Redo brings the match back as it was made.
TEST_F(SurfaceEditTest, AMatchUndoneCanBeRedone)
{
    ASurfClass* a = patch(0, 0, 0, 4, 1.5);
    ASurfClass* b = patch(4, 0, 0, 4, -1);
    const long edge = edgeAlong(b, Pt3D(4, 2, 0));
    ASSERT_GT(edge, 0);
    const size_t before = surfaces().size();
    ASurfClass* match = SURFLOCAL_Match(a, b, edge, 0);
    ASSERT_NE(match, nullptr);
    double made = 0;
    ASSERT_TRUE(GEI_SurfaceArea(match, &made));
    // A flat 4 x 4 patch has area 16, so a bent one must have more.
    EXPECT_GT(made, 16) << "the patch of 4 x 4 bent to meet the other";
    EXPECT_EQ(surfaces().size(), before + 1);

    UNDO_UndoCmd(0);
    // Undo marks the surface deleted and keeps the object, so the same pointer can be checked
    // again after the redo.
    EXPECT_NE(match->m_flags.deleted, 0);
    EXPECT_EQ(b->m_flags.ownerKind, 0) << "the matched surface shown again";
    EXPECT_EQ(surfaces().size(), before);
    ASSERT_EQ(undoList.RedoCount(), 1) << "the match can be redone";

    UNDO_RedoCmd(0);
    EXPECT_EQ(match->m_flags.deleted, 0);
    EXPECT_EQ(b->m_flags.ownerKind, 1) << "hidden below the match again";
    EXPECT_EQ(surfaces().size(), before + 1);
    double redone = 0;
    ASSERT_TRUE(GEI_SurfaceArea(match, &redone));
    // The tolerance is relative to the area: the redone surface must be the one made before, not
    // one merely close to it.
    EXPECT_NEAR(redone, made, 1e-9 * made);
    EXPECT_EQ(parents(match, LINK_SURFACE_MATCH), (std::vector<EntData*>{a, b}));
    EXPECT_EQ(commands(), 1);
}

// ================================================================ cut

TEST_F(SurfaceEditTest, CuttingWithOptionHeldPutsEachPlanesSectionsOnItsOwnLayer)
{
    // The box spans -1 to 7 in x and y and 3 to 11 in z, so all three planes pass through it.
    SolidClass* box = block(Pt3D(3, 3, 3), 8);
    SurfClass* x2 = SURF_MakePlane(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    SurfClass* z5 = SURF_MakePlane(Pt3D(0, 0, 1), Pt3D(0, 0, 5));
    SurfClass* slanted = SURF_MakePlane(Pt3D(0.6, 0.8, 0), Pt3D(3, 3, 3));
    // A plane that is not square to an axis has no single coordinate to be named by, so its layer
    // takes the plane's own name.
    slanted->SetName("Slant");
    const uint16_t work = layerlist->GetWork();
    // The last argument asks for a layer per plane. The result counts one set of sections for each
    // of the three planes.
    EXPECT_EQ(SURFUTIL_Cut({x2, z5, slanted}, {box}, true), 3);
    EXPECT_EQ(layerlist->GetWork(), work) << "the work layer is restored";
    const uint16_t group = layerlist->FindByNameUser(text(4804).c_str(), 1, work);
    ASSERT_NE(group, LAYER_None);
    // The positions as the document's unit shows them, with its symbol.
    char symbol[64] = "", two[64] = "", five[64] = "";
    UNIT_GetSymbol(-1, 2, symbol, sizeof symbol, 0);
    STR_Format(UNIT_ConvertTo(2, -1), two, 63, 0, 0);
    STR_Format(UNIT_ConvertTo(5, -1), five, 63, 0, 0);
    // Pins the text that the names below are built from, so a change in unit or precision shows up
    // here and not as a missing layer.
    ASSERT_EQ(std::string(two) + symbol, "2.000in");
    const std::string names[3] = {text(1526) + two + symbol, text(1528) + five + symbol, text(1529) + "Slant"};
    for (const std::string& name : names) EXPECT_NE(layerlist->FindByNameUser(name.c_str(), 1, group), LAYER_None) << name;
    EXPECT_EQ(x2->LayerId(), group);
    EXPECT_EQ(z5->LayerId(), group);
    // The sections of x = 2 lie on its layer and on the plane.
    const std::vector<EntData*> holders = surfaces(ASURF_PLANE_ISECT);
    ASSERT_EQ(holders.size(), 3u);
    // The holders come in the order of the planes passed in, so the first one belongs to x = 2.
    const uint16_t xLayer = layerlist->FindByNameUser(names[0].c_str(), 1, group);
    const std::vector<EntData*> sections = children(holders[0], LINK_ISECT_PLNSURF);
    ASSERT_FALSE(sections.empty());
    for (EntData* c : sections) {
        EXPECT_EQ(c->LayerId(), xLayer);
        Pt3D p;
        ASSERT_TRUE(c->CalcOnePoint(0, 0.5, &p, nullptr));
        EXPECT_NEAR(p.x, 2, 1e-6);
        // The point test above covers only the middle of a section; this one checks nine points
        // along it against the box.
        EXPECT_LT(farthest(c, box), 1e-6);
    }
    EXPECT_EQ(commands(), 1);
}

// Option held while the objects are picked sends the sections to layers of
// their own; its release sends them back to the work layer.
TEST_F(SurfaceEditTest, TheCutsOptionHookTurnsOwnLayersOnWhileOptionIsHeld)
{
    SurfaceUtilityValues& v = SURFUTIL_Values();
    // The rows run in order and each starts from the state the last one left. The fourth repeats 9
    // while layers are already on and so expects no second message. The last row turns them off
    // again without a message.
    const struct {
        long state;
        short pickBodies;
        short autoLayers;
        unsigned message;
    } steps[] = {{7, 0, 1, 1530}, {0, 0, 0, 0}, {9, 1, 1, 1531}, {9, 1, 1, 0}, {-1, 1, 0, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.state);
        optionState(step.state);
        v.pickBodies = step.pickBodies;
        // The lines of the row before are dropped, or its message would count for this one.
        surftools_testing::promptLines().clear();
        EXPECT_EQ(AutoLayerOptions(0), 0);
        EXPECT_EQ(v.gAutoLayers, step.autoLayers);
        const auto& lines = surftools_testing::promptLines();
        const bool shown = std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.kind == 4; });
        EXPECT_EQ(shown, step.message != 0);
        if (step.message != 0 && shown) {
            EXPECT_EQ(lines.back().text, text(step.message));
        }
    }
    optionState(0);
}

TEST_F(SurfaceEditTest, ALineCutByAPlaneGivesOneHolderAndOnePointAndAParallelLineNothing)
{
    SurfClass* plane = SURF_MakePlane(Pt3D(0, 0, 1), Pt3D(0, 0, 1));
    LineClass* crossing = line(Pt3D(0, 0, 0), Pt3D(0, 0, 4));
    LineClass* parallel = line(Pt3D(0, 0, 3), Pt3D(4, 0, 3));
    // This line stays at z = 3 and the plane is at z = 1, so they do not meet.
    EXPECT_EQ(SURFUTIL_Cut({plane}, {parallel}, false), 0);
    EXPECT_EQ(commands(), 0) << "a cut that makes nothing leaves no command";
    EXPECT_EQ(SURFUTIL_Cut({plane}, {crossing}, false), 1);
    const std::vector<EntData*> points = live(ENT_POINT);
    // Two points are made: the first is a hidden holder linked to the line and the plane, the
    // second is the visible intersection and the holder's child.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->m_flags.subType, 20);
    EXPECT_EQ(points[0]->m_flags.ownerKind, 1);
    EXPECT_EQ(parents(points[0], LINK_PLNCURVE_ISECT), (std::vector<EntData*>{crossing, plane}));
    EXPECT_EQ(children(points[0], LINK_PLNCURVE_ISECT), (std::vector<EntData*>{points[1]}));
    expectPoint(points[1]->GetPts(0), Pt3D(0, 0, 1), "the intersection point");
    EXPECT_EQ(commands(), 1);
}

// ================================================================ intersections

TEST_F(SurfaceEditTest, TwoSurfacesIntersectInCurvesOnBoth)
{
    ASurfClass* a = patch(0, 0, 0, 4, 2);
    SolidClass* box = block(Pt3D(2, 2, 0), 2);
    ASurfClass* holder = SURFUTIL_SurfSurf(a, box);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Block().S1, 2);
    EXPECT_EQ(holder->m_flags.ownerKind, 1);
    EXPECT_EQ(parents(holder, LINK_ISECT_SURFSURF), (std::vector<EntData*>{a, box}));
    const std::vector<EntData*> curves = children(holder, LINK_ISECT_SURFSURF);
    ASSERT_FALSE(curves.empty());
    // Each curve has to lie on both operands; a curve that followed only one of them would pass
    // one check and fail the other.
    for (EntData* c : curves) {
        EXPECT_LT(farthest(c, a), 1e-6);
        EXPECT_LT(farthest(c, box), 1e-6);
    }
    EXPECT_EQ(commands(), 1);
    ASurfClass* far = patch(20, 20, 0);
    // This patch starts at (20, 20), far from the box, so neither a holder nor a command may
    // appear.
    EXPECT_EQ(SURFUTIL_SurfSurf(far, box), nullptr);
    EXPECT_EQ(commands(), 1);
}

TEST_F(SurfaceEditTest, ALineThroughASurfaceGivesOneHolderAndItsPoint)
{
    ASurfClass* s = patch(0, 0, 0, 4, 0);
    LineClass* through = line(Pt3D(1, 1, -1), Pt3D(1, 1, 1));
    EXPECT_EQ(SURFUTIL_CurveSurf({through}, {s}), 1);
    const std::vector<EntData*> holders = surfaces(ASURF_CRV_ISECT);
    ASSERT_EQ(holders.size(), 1u);
    // The curve is linked before the surface. The result points hang below the holder and not
    // below the sources.
    EXPECT_EQ(parents(holders[0], LINK_ISECT_CRVSURF), (std::vector<EntData*>{through, s}));
    const std::vector<EntData*> points = children(holders[0], LINK_ISECT_CRVSURF);
    ASSERT_EQ(points.size(), 1u);
    expectPoint(points[0]->GetPts(0), Pt3D(1, 1, 0), "the crossing");
    EXPECT_EQ(commands(), 1);
    // A line beside the surface meets it nowhere: no holder, no command.
    LineClass* beside = line(Pt3D(9, 9, -1), Pt3D(9, 9, 1));
    EXPECT_EQ(SURFUTIL_CurveSurf({beside}, {s}), 0);
    EXPECT_EQ(commands(), 1);
}

TEST_F(SurfaceEditTest, ACurveMeetingASurfaceMoreThanAHundredTimesYieldsAHundredPoints)
{
    ASurfClass* s = patch(0, 0, 0, 4, 0);
    // A spline waving through the surface's plane 300 times.
    std::vector<Pt3D> wave;
    // The 301 points alternate between 0.5 below and 0.5 above the patch, and each of the 300
    // steps between neighbours crosses it.
    for (int i = 0; i <= 300; ++i) wave.emplace_back(0.1 + 3.8 * i / 300, 2, i % 2 == 0 ? -0.5 : 0.5);
    CurveClass* l = nullptr;
    ASSERT_EQ(CURVE_MakeSplineCurve(wave.data(), static_cast<long>(wave.size()), 4, &l), 1);
    thelist->Insert(l);
    EXPECT_EQ(SURFUTIL_CurveSurf({l}, {s}), 1);
    const std::vector<EntData*> holders = surfaces(ASURF_CRV_ISECT);
    ASSERT_EQ(holders.size(), 1u);
    const std::vector<EntData*> points = children(holders[0], LINK_ISECT_CRVSURF);
    // The count stops at 100 of the 300 crossings, and the points kept must still be true
    // crossings.
    EXPECT_EQ(points.size(), 100u);
    for (EntData* p : points) EXPECT_NEAR(p->GetPts(0).z, 0, 1e-6);
}

TEST_F(SurfaceEditTest, TheCurveSurfaceToolPicksCurvesThenTheSurfacesTheyMeet)
{
    ASurfClass* s = patch(-2, -2, 0);
    LineClass* slanted = line(Pt3D(-3, -1, -1), Pt3D(3, 1, 1));
    // The line, then the surface by its edge y = 2.
    clickOn(Pt3D(-2.7, -0.9, 0));
    clickOn(Pt3D(1, 2, 0));
    run(CurveSurfIntersectionUIO);
    const std::vector<EntData*> holders = surfaces(ASURF_CRV_ISECT);
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(parents(holders[0], LINK_ISECT_CRVSURF), (std::vector<EntData*>{slanted, s}));
    const std::vector<EntData*> points = children(holders[0], LINK_ISECT_CRVSURF);
    ASSERT_EQ(points.size(), 1u);
    expectPoint(points[0]->GetPts(0), Pt3D(0, 0, 0), "where the line crosses the surface");
    EXPECT_EQ(commands(), 1);
    // The tool must not leave its picks selected for whatever runs next.
    EXPECT_EQ(gSelect->Count(), 0);
}

TEST_F(SurfaceEditTest, TwoCurvesProjectedOntoASurfaceMakeTwoHoldersOfCurvesOnIt)
{
    ASurfClass* s = patch(0, 0, 0, 4, 1.5);
    LineClass* a = line(Pt3D(0.5, 1, 5), Pt3D(3.5, 1, 5));
    LineClass* b = line(Pt3D(0.5, 3, 5), Pt3D(3.5, 3, 5));
    // The lines float at z = 5 above the patch and are projected along z. Each line gets a holder
    // of its own, although both belong to one command.
    EXPECT_EQ(SURFUTIL_Project({a, b}, s, 0, Pt3D(0, 0, 1), Pt3D(0, 0, 0), 1), 2);
    const std::vector<EntData*> holders = surfaces(ASURF_CRV_PROJECT);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(parents(holders[0], LINK_ISECT_CRVSURFPROJ), (std::vector<EntData*>{a, s}));
    EXPECT_EQ(parents(holders[1], LINK_ISECT_CRVSURFPROJ), (std::vector<EntData*>{b, s}));
    for (EntData* h : holders) {
        const std::vector<EntData*> curves = children(h, LINK_ISECT_CRVSURFPROJ);
        ASSERT_FALSE(curves.empty());
        for (EntData* c : curves) EXPECT_LT(farthest(c, s), 1e-6);
    }
    EXPECT_EQ(commands(), 1);
}

// Sketches have not landed: a sketch solid among the picked curves gives
// the curves its reader hands back, none while no reader is installed.
TEST_F(SurfaceEditTest, ASketchAmongTheProjectedCurvesGivesItsLiveCurves)
{
    ASurfClass* s = patch(0, 0, 0, 4, 1.5);
    auto* sketch = new SolidClass();
    sketch->m_flags.SetSubType(237);
    thelist->Insert(sketch);
    // The reader is shared by the whole program, so the one in place is saved before the test
    // changes it.
    const auto saved = KERNEL_CurveReaders().sketchCurves;
    KERNEL_CurveReaders().sketchCurves = nullptr;
    EXPECT_EQ(SURFUTIL_Project({sketch}, s, 0, Pt3D(0, 0, 1), Pt3D(0, 0, 0), 1), 0);
    // The reader below is a lambda without captures, so it can reach the line only through a
    // static variable.
    static LineClass* sketchLine = nullptr;
    sketchLine = line(Pt3D(0.5, 2, 5), Pt3D(3.5, 2, 5));
    KERNEL_CurveReaders().sketchCurves = [](EntData*, std::vector<EntData*>& out) { out.push_back(sketchLine); };
    EXPECT_EQ(SURFUTIL_Project({sketch}, s, 0, Pt3D(0, 0, 1), Pt3D(0, 0, 0), 1), 1);
    // Put back before the ASSERT that follows, because a failing ASSERT leaves the test at once
    // and would keep the test's reader installed.
    KERNEL_CurveReaders().sketchCurves = saved;
    const std::vector<EntData*> holders = surfaces(ASURF_CRV_PROJECT);
    ASSERT_EQ(holders.size(), 1u);
    // The parent is the line that was read and not the sketch it came from.
    EXPECT_EQ(parents(holders[0], LINK_ISECT_CRVSURFPROJ), (std::vector<EntData*>{sketchLine, s}));
}

TEST_F(SurfaceEditTest, AnImprintOnASolidFaceLeavesTheSolidDerivedUnderItsFeature)
{
    SolidClass* box = block(Pt3D(0, 0, 0), 4);
    const long top = faceAt(box, Pt3D(0, 0, 5));
    // The top face spans -2 to 2 at z = 4; the line lies above it and reaches past both sides, so
    // its imprint cuts the face all the way across.
    LineClass* l = line(Pt3D(-3, 0, 6), Pt3D(3, 0, 6));
    EntData* feature = SURFUTIL_Imprint({l}, box, top, Pt3D(0, 0, 1), Pt3D(0, 0, 0), 3);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->m_flags.type, ENT_SOLID);
    EXPECT_EQ(feature->m_flags.subType, 46);
    EXPECT_EQ(static_cast<SolidClass*>(feature)->data.firstRefId, top);
    EXPECT_EQ(static_cast<SolidClass*>(feature)->data.values[0], 3);
    EXPECT_EQ(box->m_flags.ownerKind, 1);
    const std::vector<EntData*> p = parents(feature, LINK_BODY_IMPRINT);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], box);
    // The line is not a direct parent of the feature: it is held by a profile, and the profile is
    // the feature's second parent, after the box.
    EXPECT_EQ(p[1]->m_flags.subType, ASURF_PROFILE);
    EXPECT_EQ(parents(p[1], LINK_PROFILE), (std::vector<EntData*>{l}));
    EXPECT_GT(ids(feature, 1).size(), ids(box, 1).size()) << "the faces are split by the imprinted line";
    EXPECT_EQ(commands(), 1);
}

// ================================================================ boolean, join, trim

TEST_F(SurfaceEditTest, ABooleanRetiresBothOperandsUntilUndo)
{
    ASurfClass* a = patch(0, 0, 0, 4, 0, 1);
    ASurfClass* b = patch(2, 2, 0, 4, 0, 1);
    ASurfClass* unite = SURFUTIL_Boolean(a, b, 0);
    ASSERT_NE(unite, nullptr);
    EXPECT_EQ(unite->m_flags.subType, ASURF_BOOL_UNITE);
    EXPECT_EQ(parents(unite, LINK_SURFACE_BOOLEAN), (std::vector<EntData*>{a, b}));
    double area = 0;
    ASSERT_TRUE(GEI_SurfaceArea(unite, &area));
    // The squares overlap in a 2 x 2 corner, so the union has 16 + 16 - 4 = 28.
    EXPECT_NEAR(area, 28, 1e-6);
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b)}) {
        EXPECT_EQ(e->m_flags.ownerKind, 1);
        EXPECT_EQ(e->CheckFlags(), 0) << "neither shown nor pickable";
    }
    EXPECT_EQ(commands(), 1);
    UNDO_UndoCmd(1);
    EXPECT_EQ(a->m_flags.ownerKind, 0);
    EXPECT_EQ(b->m_flags.ownerKind, 0);
    // A surface cannot be combined with itself.
    EXPECT_EQ(SURFUTIL_Boolean(a, a, 1), nullptr);
}

TEST_F(SurfaceEditTest, JoiningASurfaceWithItselfMakesNothing)
{
    ASurfClass* a = patch(0, 0, 0);
    EXPECT_EQ(SURFUTIL_Join({a, a}), nullptr);
    EXPECT_TRUE(surfaces(ASURF_JOIN).empty());
    EXPECT_EQ(commands(), 0);
}

TEST_F(SurfaceEditTest, TheSixFacesOfABoxJoinIntoOneClosedSurface)
{
    SolidClass* box = block(Pt3D(0, 0, 0), 2);
    ASSERT_EQ(GEI_ExplodeSolid(box, 0), 1);
    std::vector<EntData*> faces = surfaces(ASURF_PLAIN);
    ASSERT_EQ(faces.size(), 6u);
    // Taking the box apart is not part of what is counted, so the list starts empty for the join.
    undoList.Clear();
    ASurfClass* joined = SURFUTIL_Join(faces);
    ASSERT_NE(joined, nullptr);
    // The alert comes here although the join succeeds.
    ASSERT_EQ(editAlerts().size(), 1u);
    EXPECT_EQ(editAlerts()[0], text(1534));
    EXPECT_EQ(parents(joined, LINK_SURFACE_JOIN), faces);
    double area = 0;
    ASSERT_TRUE(GEI_SurfaceArea(joined, &area));
    // Six faces of 2 x 2 make 24, so no face was lost in the join.
    EXPECT_NEAR(area, 24, 1e-6);
    EXPECT_EQ(commands(), 1);
    UNDO_UndoCmd(1);
    for (EntData* f : faces) EXPECT_EQ(f->m_flags.ownerKind, 0);
}

TEST_F(SurfaceEditTest, TheJoinToolStartsFromAStitchGapOfATenth)
{
    // Both settings are given values unlike the expected ones, so the test can tell that starting
    // the tool sets them.
    SURF_ToolValues().gMaxStitchGapSize = 0.7;
    SURF_ToolValues().gUseTolerantEdges = 0;
    // Starting at -1 lets the checks fail if the queued step never runs. The values are read
    // inside that step, while the tool is waiting.
    double seen = -1;
    short tolerant = -1;
    then([&] {
        seen = SURF_ToolValues().gMaxStitchGapSize;
        tolerant = SURF_ToolValues().gUseTolerantEdges;
        NewOption = 1;
    });
    run(SurfJoinUIO);
    EXPECT_EQ(seen, 0.1);
    EXPECT_EQ(tolerant, 1);
}

TEST_F(SurfaceEditTest, TrimmingByCrossingLinesGivesOnePiecePerFaceThatFollowsTheLines)
{
    ASurfClass* s = patch(0, 0, 0, 4);
    LineClass* across = line(Pt3D(2, -1, 0), Pt3D(2, 5, 0));
    LineClass* along = line(Pt3D(-1, 2, 0), Pt3D(5, 2, 0));
    // Both lines reach 1 past the patch and cross at its middle, which leaves four pieces of 2 x
    // 2.
    ASurfClass* holder = SURFUTIL_Trim(s, {across, along});
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->m_flags.subType, ASURF_TRIM);
    EXPECT_EQ(parents(holder, LINK_TRIM_SURF), (std::vector<EntData*>{s, across, along}));
    const std::vector<EntData*> pieces = children(holder, LINK_TRIM_SURF);
    ASSERT_EQ(pieces.size(), 4u);
    for (EntData* p : pieces) {
        EXPECT_EQ(p->m_flags.subType, ASURF_PLAIN);
        double area = 0;
        ASSERT_TRUE(GEI_SurfaceArea(p, &area));
        EXPECT_NEAR(area, 4, 1e-6);
    }
    EXPECT_EQ(s->m_flags.ownerKind, 1);
    EXPECT_EQ(commands(), 1);
    // Moving the line across regenerates the pieces.
    across->SetPts(0, Pt3D(1, -1, 0));
    across->SetPts(1, Pt3D(1, 5, 0));
    across->Regen();
    // The pieces belong to the holder, so the holder has to be regenerated after the line. The
    // children are then read again, since the earlier list may no longer hold.
    ASSERT_NE(holder->Regen(), 0);
    std::vector<double> areas;
    for (EntData* p : children(holder, LINK_TRIM_SURF)) {
        double area = 0;
        GEI_SurfaceArea(p, &area);
        areas.push_back(area);
    }
    // Sorted because the order of the pieces is not fixed. With the line at x = 1 there are two
    // pieces of 1 x 2 and two of 3 x 2, so the smallest is 2 and the largest 6.
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_NEAR(areas[0], 2, 1e-6);
    EXPECT_NEAR(areas[3], 6, 1e-6);
}

TEST_F(SurfaceEditTest, TheTrimToolPicksTheSurfaceThenItsCutters)
{
    ASurfClass* s = patch(-2, -2, 0);
    LineClass* across = line(Pt3D(0.5, -3, 0), Pt3D(0.5, 3, 0));
    clickOn(Pt3D(1, 2, 0));
    // At y = 2.7 the click is beyond the patch, which ends at 2, so only the line lies under it.
    clickOn(Pt3D(0.5, 2.7, 0));
    // The item can be set after the clicks are queued, because nothing is consumed before run()
    // starts the tool.
    surfu_popup->SetCurOption(6, 0);
    run(SURF_UtilsUIO);
    const std::vector<EntData*> holders = surfaces(ASURF_TRIM);
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(parents(holders[0], LINK_TRIM_SURF), (std::vector<EntData*>{s, across}));
    EXPECT_EQ(children(holders[0], LINK_TRIM_SURF).size(), 2u);
    EXPECT_EQ(commands(), 1);
}

TEST_F(SurfaceEditTest, RebuildingASurfaceReplacesItInOneCommand)
{
    ASurfClass* s = patch(0, 0, 0, 4, 1);
    ASurfClass* rebuilt = SURFLOCAL_Rebuild(s);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->m_flags.subType, ASURF_PLAIN);
    EXPECT_NE(s->m_flags.deleted, 0);
    // The tolerance is looser than for raising the degree or adding knots, since a rebuilt surface
    // need only come close to the old shape.
    EXPECT_LT(farthest(rebuilt, s), 1e-3);
    EXPECT_EQ(commands(), 1);
}

// ================================================================ family tools

TEST_F(SurfaceEditTest, EachFamilyToolRunsItsPalettesCurrentItem)
{
    // Each row names a palette, the item to make current in it, the family tool that reads it and
    // the instruction expected from the tool it starts.
    const struct {
        PopUpClass* palette;
        short item;
        void (*family)();
        unsigned instruction;
    } cases[] = {
        {surfFeature_popup, 0, SURF_FeatureUIO, 1473}, {surfFeature_popup, 1, SURF_FeatureUIO, 1460},
        {surfFeature_popup, 2, SURF_FeatureUIO, 1498}, {surfFeature_popup, 3, SURF_FeatureUIO, 4008},
        {surfFeature_popup, 4, SURF_FeatureUIO, 4386}, {surfu_popup, 0, SURF_UtilsUIO, 1491},
        {surfu_popup, 1, SURF_UtilsUIO, 1481},         {surfu_popup, 2, SURF_UtilsUIO, 1484},
        {surfu_popup, 3, SURF_UtilsUIO, 1493},         {surfu_popup, 4, SURF_UtilsUIO, 1486},
        {surfu_popup, 5, SURF_UtilsUIO, 1496},         {surfu_popup, 6, SURF_UtilsUIO, 1475},
        {surfu_popup, 7, SURF_UtilsUIO, 4805},         {surfLocal_popup, 0, SURF_LocalUIO, 1500},
        {surfLocal_popup, 1, SURF_LocalUIO, 6368},     {surfLocal_popup, 2, SURF_LocalUIO, 2509},
        {surfLocal_popup, 3, SURF_LocalUIO, 2511},     {surfLocal_popup, 4, SURF_LocalUIO, 2513},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instruction);
        ASSERT_NE(c.palette, nullptr);
        c.palette->SetCurOption(c.item, 0);
        surftools_testing::promptLines().clear();
        // Queued before the tool starts, so that the tool leaves at its first request for input,
        // after it has printed its instruction.
        then([] { NewOption = 1; });
        run(c.family);
        const std::vector<std::string> said = instructions();
        // The instruction may stand anywhere among the lines printed, so a tool that prints others
        // beside it still passes.
        EXPECT_NE(std::find(said.begin(), said.end(), text(c.instruction)), said.end());
    }
}

} // namespace
