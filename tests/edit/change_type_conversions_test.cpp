// The conversions of Change Type on small documents: what each makes, that
// a source giving nothing is kept, and that undo gives back the document as
// it was (with and without deleting the sources) and redo the result.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "annotation/symbol.h"
#include "base/ini_file.h"
#include "display/render_options.h"
#include "annotation/symbol_library.h"
#include "entities/curves/bspline.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/linear_dimension.h"
#include "entities/curves/display_lines.h"
#include "entities/solids/torus_solid.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"
#include "platform/fonts.h"
#include "change_type_fixture.h"

namespace {

using namespace convert_testing;

// Each test builds a small document, runs one conversion through runUndoable and then counts the
// live entities by type. The expected return value is the number of sources that gave something,
// not of entities made: a circle cut into n - 1 lines returns 1, three solids return 3, a source
// giving nothing returns 0. A closing UNDO_UndoCmd(0) brings the sources back, so one test can run
// several conversions on them.
class ChangeTypeConversionsTest : public ChangeTypeTest {
protected:
    static std::vector<Pt3D> pointsOf(const EntData* e)
    {
        // These are the defining points, which for a converted line are all its vertices and not
        // only its two ends.
        std::vector<Pt3D> out;
        for (long i = 0; i < e->GetNumDefPts(); ++i) out.push_back(e->GetPts(i));
        return out;
    }
    // A quadrilateral mesh of one facet whose fourth corner lies `off` out
    // of the plane of the other three, `size` across.
    MeshClass* quad(double size, double off)
    {
        // The first three corners lie in the plane z = 0, so `off` is exactly the fourth corner's
        // distance from it. The facet uses all four indices; a triangle has -1 in the last place.
        return mesh({Pt3D(0, 0, 0), Pt3D(size, 0, 0), Pt3D(size, size, 0), Pt3D(0, size, off)}, {{0, 1, 2, 3}});
    }
};

TEST_F(ChangeTypeConversionsTest, ACircleGivesALinePerPieceOrOneLineWithItsEndsOnTheCircle)
{
    CircleClass* c = circle(Pt3D(1, 2, 0), 3);
    // The display points run along the circle from its start to its end, so n of them bound n - 1
    // pieces. Taking the count from the circle keeps the test independent of the display
    // resolution.
    const long n = c->NumDisplayPts();
    ASSERT_GT(n, 3);
    EXPECT_EQ(runUndoable("pieces", CONVERT_Curves, 102, {c}, 0), 1);
    EXPECT_EQ(countOf(ENT_LINE), n - 1);
    // The pieces have to go before the second run, since the check after it expects exactly one
    // live line.
    UNDO_UndoCmd(0);
    EXPECT_EQ(runUndoable("one line", CONVERT_Curves, 103, {c}, 1), 1);
    const auto lines = liveOf(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_flags.subType, 8);
    const auto pts = pointsOf(lines[0]);
    ASSERT_EQ(static_cast<long>(pts.size()), n);
    // The first point is compared without a tolerance, the last within 1e-12 and those between
    // within 1e-6. The centre (1, 2) is subtracted first because the circle does not lie at the
    // origin.
    EXPECT_EQ(std::fabs((pts.front() - Pt3D(1, 2, 0)).length() - 3), 0) << "the first point lies exactly on the circle";
    EXPECT_NEAR((pts.back() - Pt3D(1, 2, 0)).length(), 3, 1e-12);
    for (const Pt3D& p : pts) EXPECT_NEAR((p - Pt3D(1, 2, 0)).length(), 3, 1e-6);
    EXPECT_EQ(countOf(ENT_CIRCLE), 0) << "deleted";
}

TEST_F(ChangeTypeConversionsTest, LinesGivePiecesByTheirKindAndAPlainLineIsKept)
{
    // The same four points give 3 lines under sub-kind 0 and 2 lines under sub-kind 2, so the
    // count follows from the sub-kind and not from the number of points alone.
    const std::vector<Pt3D> pts = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    struct Case {
        unsigned char subKind;
        long lines;
    } const cases[] = {{0, 3}, {2, 2}};
    for (const Case& c : cases) {
        LineClass* l = line(pts, c.subKind);
        EXPECT_EQ(runUndoable("chain", CONVERT_Curves, 102, {l}, 1), 1) << int(c.subKind);
        EXPECT_EQ(countOf(ENT_LINE), c.lines) << int(c.subKind);
        UNDO_UndoCmd(0);
        // Undo has made the source live again, and it is an ENT_LINE itself. Left in place it
        // would add one to the next case's count.
        l->SetDeleted(1);
    }
    // A plain two-point line gives nothing: with "delete sources" it stays.
    LineClass* plain = line({Pt3D(0, 0, 0), Pt3D(2, 0, 0)});
    // The delete flag is 1 here, yet a source is deleted only when something was made from it;
    // otherwise the user would lose the line for nothing.
    EXPECT_EQ(runUndoable("plain", CONVERT_Curves, 102, {plain}, 1), 0);
    EXPECT_EQ(plain->m_flags.deleted, 0);
}

TEST_F(ChangeTypeConversionsTest, ASplineTakesItsSourcesLinksAndUndoGivesThemBack)
{
    CircleClass* c = circle(Pt3D(0, 0, 0), 2);
    LineClass* child = line({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    // The circle is the parent of this link, so the link has to find a new parent when the circle
    // is deleted.
    LINK_AddPCLink(c, child, LINK_FILLET, 0, LINK_CLASS_ORDINARY);
    // Both choices run on the same circle. The undo at the end of each pass restores the circle
    // and its link, so the second pass starts from the same state as the first.
    for (unsigned radio : {104u, 105u}) {
        EXPECT_EQ(runUndoable("spline", CONVERT_Curves, radio, {c}, 1), 1) << radio;
        EXPECT_EQ(c->m_flags.deleted != 0, true) << radio;
        // The result is found by its place: it is the last of the live entities.
        EntData* made = live().back();
        EXPECT_NE(made->m_flags.type, ENT_CIRCLE) << radio;
        // Only choice 105 is held to a definite type; for 104 it is enough that the result is no
        // circle.
        if (radio == 105) {
            EXPECT_EQ(made->m_flags.type, ENT_KERNEL_CURVE);
        }
        EXPECT_EQ(LINK_CountLinks(made), 1) << "the link moved to the result";
        EXPECT_EQ(made->m_flags.selected, 1);
        UNDO_UndoCmd(0);
        EXPECT_EQ(LINK_CountLinks(c), 1) << "undo gives the circle its link back";
    }
    // Without deleting, the result stands beside its source, unselected.
    EXPECT_EQ(runUndoable("kept", CONVERT_Curves, 104, {c}, 0), 1);
    EXPECT_EQ(c->m_flags.deleted, 0);
}

TEST_F(ChangeTypeConversionsTest, ABezierSplineTakesEveryPointItsShapeNeeds)
{
    // A spline through 2,600 points: its Bezier form needs more than 2000.
    std::vector<Pt3D> through;
    // The points run from x = 0 to 25.99 along a sine that turns through about 130 radians, some
    // 20 full waves, so the curve bends all the way and a shortened result could not pass for the
    // whole.
    for (int i = 0; i < 2600; ++i) through.emplace_back(i * 0.01, std::sin(i * 0.05), 0);
    SplineClass* s = add(new SplineClass(through.data(), static_cast<long>(through.size()), 0));
    EXPECT_EQ(runUndoable("bezier", CONVERT_Curves, 106, {s}, 1), 1);
    const auto made = liveOf(ENT_BSPLINE);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_GT(made[0]->GetNumDefPts(), 2 * 2000) << "no cut at 2000 points";
    // The shape is the spline's: its end and its through points lie on it.
    auto* bezier = static_cast<CurveClass*>(made[0]);
    Pt3D end, tangent;
    // Parameter 1.0 is the end of the curve. A result cut short would end at an earlier through
    // point and miss the last one by far more than 1e-6.
    ASSERT_NE(bezier->CalcOnePoint(0, 1.0, &end, &tangent), 0);
    EXPECT_NEAR((end - through.back()).length(), 0, 1e-6) << "the shape reaches the spline's end";
    // Every 250th point is tried, 0 to 2500, which makes 11 samples spread over the length. A
    // point lies on the curve when its projection falls onto itself.
    for (size_t i = 0; i < through.size(); i += 250) {
        Pt3D foot;
        double t = 0;
        ASSERT_NE(bezier->ProjectPoint(0, through[i], &foot, &tangent, &t), 0);
        EXPECT_NEAR((foot - through[i]).length(), 0, 1e-6) << "through point " << i;
    }
    // Recorded once: one undo takes the result away and gives the spline back.
    UNDO_UndoCmd(0);
    // Both effects are checked after a single undo: had the result and the deletion been recorded
    // as two commands, one of these checks would fail.
    EXPECT_EQ(countOf(ENT_BSPLINE), 0);
    EXPECT_EQ(s->m_flags.deleted, 0);
}

TEST_F(ChangeTypeConversionsTest, AStickTextGivesALinePerStrokeAndKeepsItsFont)
{
    TextClass* t = stickText("HIT");
    EXPECT_EQ(runUndoable("strokes", CONVERT_Texts, 102, {t}, 0), 1);
    const auto lines = liveOf(ENT_LINE);
    ASSERT_FALSE(lines.empty());
    for (EntData* l : lines) EXPECT_EQ(l->GetNumDefPts(), 2) << "one line per stroke piece";
    // A text in a font without outlines is converted with the stick font,
    // on a copy: the text keeps its own font.
    UNDO_UndoCmd(0);
    // The number only has to be a font id without outlines. It also differs from the stick font's
    // id, so a conversion that changed the text itself would show in GetTextType.
    t->SetTextType(4321);
    t->Regen();
    EXPECT_EQ(runUndoable("other font", CONVERT_Texts, 104, {t}, 0), 1);
    EXPECT_EQ(t->GetTextType(), 4321);
    EXPECT_GT(countOf(ENT_POLYGON), 0);
}

TEST_F(ChangeTypeConversionsTest, ATrueTypeTextGivesOneLinePerContourAndKeepsItsFont)
{
    SYS_InitFonts();
    const short sans = TEXT_GetFontID("DejaVu Sans");
    // The test depends on this font being found on the machine. It stops here otherwise, as the
    // contour counts below hold for an outline font only.
    ASSERT_GT(sans, 0) << "the outline font";
    auto* t = new TextClass(Pt3D(0, 0, 0));
    t->SetTextType(sans);
    t->SetKind(TEXT_KindPlane);
    t->SetHeight(1, 1);
    t->SetText("HO");
    add(t);
    // H is one contour, O an outer and an inner one.
    long contours = 0;
    // Two counts of the same name are nested: the outer one counts the entries of the text, the
    // inner one the contours of an entry. For "HO" the sum is 1 + 2 = 3.
    for (int32_t c = 0; c < t->Info().contourCount; ++c) contours += t->Info().contours[c].contourCount;
    ASSERT_EQ(contours, 3);
    EXPECT_EQ(runUndoable("outline lines", CONVERT_Texts, 102, {t}, 0), 1);
    const auto lines = liveOf(ENT_LINE);
    ASSERT_EQ(static_cast<long>(lines.size()), contours) << "one line per contour";
    // A contour broken into pieces would give lines of two points each; the H alone has twelve
    // corners.
    for (EntData* l : lines) EXPECT_GT(l->GetNumDefPts(), 3) << "the whole contour in one line";
    EXPECT_EQ(t->GetTextType(), sans) << "the text keeps its font";
}

TEST_F(ChangeTypeConversionsTest, TheTextExplosionKeepsTheTextsLayerWhateverTheLastDialogChose)
{
    TextClass* t = stickText("L");
    t->SetLayerId(7);
    // The option is set against the expected result: were it followed, the pieces would not keep
    // layer 7.
    fUseConstLayer = 1;
    qozList out;
    // The pieces go into the list and not into the document, so the loop below deletes each one
    // after checking it.
    EXPECT_EQ(CONVERT_TextExplode(t, &out, 1), 1);
    ASSERT_GT(out.Count(), 0);
    for (long i = 0; i < out.Count(); ++i) {
        auto* e = static_cast<EntData*>(out.Data(i));
        EXPECT_EQ(e->m_flags.layerId, 7);
        delete e;
    }
}

TEST_F(ChangeTypeConversionsTest, ASymbolScaledByTwoGivesMembersTwiceAsLargeOnTheWorkLayer)
{
    SymbolClass* def = nullptr;
    ASSERT_EQ(SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), "part"), 1);
    auto* member = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    thelist->Insert(member);
    // The link makes the line a member of the definition. It is set before the extents are
    // calculated and before an instance is made, so both find the member.
    LINK_AddPCLink(member, def, LINK_SYMBOL, 0, 3);
    def->CalcExtents(17);
    Pt3D at(5, 5, 0);
    SymbolClass* s = SYMBOL_CreateInstance(def, 1, &at, 0, Pt3D(2, 2, 2), Pt3D(0, 0, 0));
    thelist->Insert(s);
    s->Regen();
    // The option is off and the copy is still expected on the work layer, so for symbols the layer
    // does not depend on it.
    fUseConstLayer = 0;
    EXPECT_EQ(runUndoable("members", CONVERT_Symbols, 102, {s}, 1), 1);
    std::vector<EntData*> copies;
    // The definition's own line is live in the document as well, so it is left out to find the
    // copy made by the conversion.
    for (EntData* e : liveOf(ENT_LINE))
        if (e != member) copies.push_back(e);
    ASSERT_EQ(copies.size(), 1u);
    // The member is 1 long and the instance scales by 2 in every direction, so the copy is 1 * 2 =
    // 2 long.
    EXPECT_NEAR((copies[0]->GetPts(1) - copies[0]->GetPts(0)).length(), 2, 1e-9);
    EXPECT_EQ(copies[0]->m_flags.layerId, layerlist->GetWork()) << "always the work layer";
    EXPECT_EQ(copies[0]->m_flags.ownerKind, 0);
    SYMBOL_ForgetDefinitions();
}

TEST_F(ChangeTypeConversionsTest, ASymbolScaledByTwoGivesTextsTwiceAsHighWhateverItsTurn)
{
    // `points` is the number of insertion points handed to SYMBOL_CreateInstance. The array below
    // holds two, the second straight above the first at (5, 9), and the one-point cases use only
    // (5, 5). The scale is 2 in all cases, so turn, mirror and second point must not change the
    // height.
    struct Case {
        const char* what;
        long points;
        unsigned char mirror;
        double angle;
        bool describedAsScaling;
    } cases[] = {
        {"one point, unturned", 1, 0, 0, false},
        {"one point, a quarter turn", 1, 0, 90, false},
        {"one point, mirrored", 1, 1, 0, false},
        {"two points", 2, 0, 0, false},
        // A transform that says it is a scaling, as one read from a file
        // may: the text's copy is scaled by the copy itself.
        {"a transform described as a scaling", 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SymbolClass* def = nullptr;
        ASSERT_EQ(SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), "label"), 1);
        TextClass* member = stickText("AB");
        member->SetHeight(0.5, 1);
        member->Regen();
        LINK_AddPCLink(member, def, LINK_SYMBOL, 0, 3);
        def->CalcExtents(17);
        const Pt3D at[2] = {Pt3D(5, 5, 0), Pt3D(5, 9, 0)};
        SymbolClass* s = SYMBOL_CreateInstance(def, c.points, at, c.mirror, Pt3D(2, 2, 2), Pt3D(0, 0, c.angle));
        ASSERT_NE(s, nullptr);
        thelist->Insert(s);
        s->Regen();
        // This comes after Regen and directly before the conversion, so that the conversion meets
        // the transform with this type and factor.
        if (c.describedAsScaling) {
            s->Info().transform.Type(MAT_TYPE_SCALING);
            s->Info().transform.Scale(2);
        }
        // The definition's text is live too, and so may be texts from earlier passes. Comparing
        // with the list taken before the run leaves only the new copy.
        const std::vector<EntData*> before = liveOf(ENT_TEXT);
        EXPECT_EQ(runUndoable("texts", CONVERT_Symbols, 102, {s}, 0), 1);
        std::vector<EntData*> copies;
        for (EntData* e : liveOf(ENT_TEXT))
            if (std::find(before.begin(), before.end(), e) == before.end()) copies.push_back(e);
        ASSERT_EQ(copies.size(), 1u);
        // The member is 0.5 high, so scaling once gives 1.0. A copy scaled twice would be 2.0 high
        // and one not scaled at all 0.5.
        EXPECT_NEAR(static_cast<TextClass*>(copies[0])->GetHeight(nullptr, 1), 1.0, 1e-6) << "twice as high";
        EXPECT_NEAR(member->GetHeight(nullptr, 1), 0.5, 1e-9) << "the member as it was";
        UNDO_UndoCmd(0);
        SYMBOL_ForgetDefinitions();
    }
}

TEST_F(ChangeTypeConversionsTest, MeshFacetsGiveOneOrTwoSurfacesByTheirFlatness)
{
    // The cases enclose the flatness limit: on a facet 10 across, 1e-9 out of plane still counts
    // as flat and gives one surface, while 1e-6 splits it into two.
    struct Case {
        const char* what;
        double size, off;
        long surfaces;
    } const cases[] = {{"flat", 10, 0, 1}, {"1e-9 off, 10 across", 10, 1e-9, 1}, {"1e-6 off", 10, 1e-6, 2},
                       {"bent", 1, 0.3, 2}};
    for (const Case& c : cases) {
        MeshClass* m = quad(c.size, c.off);
        EXPECT_EQ(runUndoable(c.what, CONVERT_Meshes, 103, {m}, 1), 1) << c.what;
        EXPECT_EQ(countOf(ENT_FREEFORM_SURFACE), c.surfaces) << c.what;
        UNDO_UndoCmd(0);
        m->SetDeleted(1);
    }
    // Four triangles meet at the apex (0.5, 0.5, 1) and the base has no facet. A triangle is flat
    // whatever its corners, so each gives exactly one surface: 4 in all.
    MeshClass* four = mesh({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(0.5, 0.5, 1)},
                           {{0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {3, 0, 4, -1}});
    EXPECT_EQ(runUndoable("four triangles", CONVERT_Meshes, 103, {four}, 0), 1);
    EXPECT_EQ(countOf(ENT_FREEFORM_SURFACE), 4);
}

TEST_F(ChangeTypeConversionsTest, AMeshGivesAMeshPerFacetButAOneFacetNodeMeshStays)
{
    std::vector<Pt3D> pts;
    std::vector<std::array<int, 4>> facets;
    for (int i = 0; i < 100; ++i) {
        pts.emplace_back(i, 0, 0);
        pts.emplace_back(i + 1, 0, 0);
        pts.emplace_back(i, 1, 0);
        // Each facet has three nodes of its own, for example 6, 7 and 8 for i = 2, although the
        // second node lies where the next facet's first one does.
        facets.push_back({3 * i, 3 * i + 1, 3 * i + 2, -1});
    }
    MeshClass* m = mesh(pts, facets);
    EXPECT_EQ(runUndoable("per facet", CONVERT_Meshes, 102, {m}, 1), 1);
    // The source is deleted by the run, so it is not among the 100; kept, it would make 101.
    EXPECT_EQ(countOf(ENT_MESH), 100);
    UNDO_UndoCmd(0);
    m->SetDeleted(1);
    const Pt3D nodes[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    auto* one = new MeshClass(nodes, 3);
    one->AssignPts(nodes, 3);
    thelist->Insert(one);
    // The function is called directly, without the command around it. A mesh of one facet could
    // only give itself again, so it reports that nothing was made.
    EXPECT_FALSE(mesh_to_mesh(one));
}

TEST_F(ChangeTypeConversionsTest, ABoxGivesItsEdgesAndIsoLinesAndNoSilhouetteOfAPlane)
{
    BlockClass* b = box();
    b->data.isoU = 2;
    b->data.isoV = 2;
    EXPECT_EQ(runUndoable("curves", CONVERT_Solids, 102, {b}, 0), 1);
    // The box is kept, so it is one of the live entities and is taken off the count.
    const long curves = static_cast<long>(live().size()) - 1;
    qozList iso;
    // The expected number of iso-lines is calculated from the same box with the same 2 and 2 as
    // set above, rather than written down. These curves never enter the document, so the test
    // deletes them.
    ASSERT_NE(GEI_CalcIsoCurves(b, 2, 2, &iso), 0);
    EXPECT_EQ(curves, 12 + iso.Count()) << "the 12 edges and the iso-lines, no silhouette";
    for (long i = 0; i < iso.Count(); ++i) delete static_cast<EntData*>(iso.Data(i));
}

TEST_F(ChangeTypeConversionsTest, TwoLumpsGiveTwoSolidsAndOneLumpTheNote)
{
    BlockClass* one = box();
    // Splitting a single lump would only repeat the solid: the run returns 0, shows the note and
    // keeps the source in spite of the delete flag.
    EXPECT_EQ(runUndoable("one lump", CONVERT_Solids, 105, {one}, 1), 0);
    ASSERT_EQ(boxes().texts.size(), 1u);
    EXPECT_EQ(boxes().texts[0], ISTR_Text(2943));
    EXPECT_EQ(one->m_flags.deleted, 0);
    // The second box stands 30 along X, clear of the first, so their union is one solid of two
    // separate lumps.
    BlockClass* other = box(Pt3D(30, 0, 0));
    auto* both = new SolidClass;
    qozList tools;
    tools.Add(other);
    ASSERT_NE(GEI_UnionSolid(one, &tools, both), 0);
    both->Regen();
    thelist->Insert(both);
    // The two boxes are deleted by hand so that the solids counted after the run are only the
    // lumps of the union, which the run itself deletes.
    one->SetDeleted(1);
    other->SetDeleted(1);
    EXPECT_EQ(runUndoable("two lumps", CONVERT_Solids, 105, {both}, 1), 1);
    const auto solids = liveOf(ENT_SOLID);
    ASSERT_EQ(solids.size(), 2u);
    for (EntData* s : solids) EXPECT_EQ(s->m_flags.subType, 16);
}

TEST_F(ChangeTypeConversionsTest, ThreeSolidsToMeshesAskTheValuesOnceThenUseThemForAll)
{
    BlockClass* a = box(Pt3D(0, 0, 0));
    BlockClass* b = box(Pt3D(20, 0, 0));
    BlockClass* c = box(Pt3D(40, 0, 0));
    FacetStruct* facets = nullptr;
    long nv = 0, own = 0, nf = 0;
    // The solid's own facet count is taken before the meshing. The values chosen in the dialog may
    // be finer or coarser, and after the run the count must be this one again.
    ASSERT_NE(SURFU_GetFacetPtr(a, &facets, &nv, &own, nullptr, nullptr, nullptr, 1), 0);
    // Only one OK is scripted for three solids, so the values confirmed for the first must serve
    // the other two.
    answerConvert({pressOK()});
    EXPECT_EQ(runUndoable("meshes", CONVERT_Solids, 104, {a, b, c}, 0), 3);
    EXPECT_EQ(dlgScript().dialogs, 1) << "the meshing values asked once";
    ASSERT_EQ(boxes().texts.size(), 1u);
    EXPECT_EQ(boxes().texts[0], ISTR_Text(2937));
    EXPECT_EQ(countOf(ENT_MESH), 3);
    ASSERT_NE(SURFU_GetFacetPtr(a, &facets, &nv, &nf, nullptr, nullptr, nullptr, 1), 0);
    EXPECT_EQ(nf, own) << "a kept solid still shows its own facets";
}

TEST_F(ChangeTypeConversionsTest, ALinearDimensionWithAPrefixGivesItsTextsAndLinesOnTheirLayers)
{
    // The dimension settings are global. They are saved here and put back at the end, so later
    // tests do not see the values set below.
    const DimenStruct saved = gDimenData;
    DIMEN_InitDimenStruct(&gDimenData, 3);
    auto* d = new HVPDim(&gDimenData);
    d->m_flags.SetSubType(77);
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0)};
    d->AssignPts(pts, 3);
    // The # marks the place of the value, so the dimension carries three texts: "R", "2.000" and
    // "mm".
    d->SetText("R#mm");
    d->SetTextStr(0, "2.000");
    d->SetLayerId(3);
    thelist->Insert(d);
    qozList exploded;
    d->Explode(exploded);
    // Exploding directly gives the number to compare with. Those pieces are not in the document
    // and are deleted at once. More than 3 must come out, as the three texts need at least one
    // line beside them.
    const long pieces = exploded.Count();
    for (long i = 0; i < pieces; ++i) delete static_cast<EntData*>(exploded.Data(i));
    ASSERT_GT(pieces, 3);
    for (short option : {0, 1}) {
        fUseConstLayer = option;
        EXPECT_EQ(runUndoable("dimension", CONVERT_Dimensions, 102, {d}, 1), 1);
        EXPECT_EQ(countOf(ENT_TEXT), 3) << "the value, prefix and suffix";
        // Texts and lines together make up the whole explosion, so nothing was lost and no other
        // type was made.
        EXPECT_EQ(countOf(ENT_TEXT) + countOf(ENT_LINE), pieces);
        for (EntData* e : live()) EXPECT_EQ(e->m_flags.layerId, 3) << "the explosion's layer, option " << option;
        UNDO_UndoCmd(0);
    }
    gDimenData = saved;
}

TEST_F(ChangeTypeConversionsTest, ATorusGivesItsSurfacesFaceByFaceSelected)
{
    auto* torus = new TorusClass(Pt3D(0, 0, 0), 5, 1);
    ASSERT_NE(torus->Regen(), 0);
    thelist->Insert(torus);
    ASSERT_GE(torus->m_flags.subType, 150);
    ASSERT_LE(torus->m_flags.subType, 152);
    EXPECT_EQ(runUndoable("torus faces", CONVERT_Solids, 103, {torus}, 1), 1);
    const auto surfaces = liveOf(ENT_FREEFORM_SURFACE);
    ASSERT_FALSE(surfaces.empty());
    for (EntData* s : surfaces) {
        // The faces take the place of the deleted torus in the selection, so a following command
        // can work on them directly.
        EXPECT_EQ(s->m_flags.selected, 1);
        EXPECT_EQ(s->m_flags.subType, ASURF_PLAIN);
    }
}

TEST_F(ChangeTypeConversionsTest, TheFacetPreviewShowsOnlyItsSolidAndThenEveryEntityAsBefore)
{
    BlockClass* b = box();
    LineClass* shown = line({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    LineClass* hidden = line({Pt3D(0, 1, 0), Pt3D(1, 1, 0)});
    // One line is hidden before the preview starts. Without it, a preview that simply showed
    // everything at its end would pass.
    hidden->m_flags.shown = 0;
    // Mode 0 starts the preview and mode 1 ends it; both calls name the same solid. Between them
    // only that solid is shown.
    SetDrawFacetsMode(0, b);
    EXPECT_EQ(b->m_flags.shown, 1);
    EXPECT_EQ(shown->m_flags.shown, 0);
    EXPECT_EQ(hidden->m_flags.shown, 0);
    SetDrawFacetsMode(1, b);
    EXPECT_EQ(b->m_flags.shown, 1);
    EXPECT_EQ(shown->m_flags.shown, 1);
    EXPECT_EQ(hidden->m_flags.shown, 0) << "a hidden entity stays hidden";
}

// The facet preview gives back the user's render-now mode, not the static
// one: the settings written at the end of the run read it again.
TEST_F(ChangeTypeConversionsTest, TheFacetPreviewGivesBackTheRenderNowModeWhichTheNextRunReadsAgain)
{
    RenderClass options(false);
    RenderClass* const saved = RenderOptions;
    // The global pointer refers to a local object during the test and must be put back before the
    // function returns, or it would dangle.
    RenderOptions = &options;
    // The two modes get different values, so giving back the static one would show as 1 instead of
    // 5.
    options.staticMode = 1;
    options.nowMode = 5;
    BlockClass* b = box();
    SetDrawFacetsMode(0, b);
    EXPECT_EQ(options.nowMode, 15) << "the preview draws the facets";
    SetDrawFacetsMode(1, b);
    EXPECT_EQ(options.nowMode, 5);
    // The process id in the name keeps test processes running at the same time from writing to one
    // file.
    const std::string path = testing::TempDir() + "/facet-preview-render-" + std::to_string(::getpid()) + ".ini";
    {
        IniFile ini(path, true);
        options.SaveRenderModes(ini);
        ASSERT_TRUE(ini.Write());
    }
    // A new object stands for the next run: it knows the mode only through the file.
    RenderClass next(false);
    next.RestoreRenderModes(IniFile(path, false));
    EXPECT_EQ(next.nowMode, 5) << "the next run's render-now mode";
    std::remove(path.c_str());
    RenderOptions = saved;
}

TEST_F(ChangeTypeConversionsTest, ADeletedSourceLosesItsLinksAndUndoGivesThemBack)
{
    CircleClass* c = circle(Pt3D(0, 0, 0), 2);
    LineClass* child = line({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    LINK_AddPCLink(c, child, LINK_FILLET, 0, LINK_CLASS_ORDINARY);
    EXPECT_EQ(runUndoable("linked pieces", CONVERT_Curves, 102, {c}, 1), 1);
    EXPECT_NE(c->m_flags.deleted, 0);
    // A circle cut into many lines has no single heir for its link, so the link goes, unlike with
    // a spline, where it moves to the one result.
    EXPECT_EQ(LINK_CountLinks(c), 0);
    UNDO_UndoCmd(0);
    EXPECT_EQ(LINK_CountLinks(c), 1);
}

TEST_F(ChangeTypeConversionsTest, OlderFileLevelsGetAPolygonsLinesInDoublePrecision)
{
    // Far from the origin single precision loses the third decimal.
    const Pt3D at(100000.123, 200000.456, 0);
    const Pt3D pts[4] = {at, at + Pt3D(1.001, 0, 0), at + Pt3D(1.001, 1.003, 0), at + Pt3D(0, 1.003, 0)};
    PolyClass* p = POLY_CreateArb(pts, 4, 0);
    thelist->Insert(p);
    EntListClass out;
    EXPECT_EQ(CONVERT_Explode_dlist_to_lineList(p, &out), 1);
    std::vector<EntData*> lines;
    for (EntListElement* el = out.GetFirst(); el != nullptr; el = el->Next()) lines.push_back(el->Data());
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Near 200000 neighbouring single precision values are 1/64 apart, so rounding could shift
        // a corner by up to 0.0078. The limit of 1e-9 is met only if the coordinates stay double
        // throughout.
        EXPECT_NEAR((lines[i]->GetPts(0) - pts[i]).length(), 0, 1e-9) << i;
        // The last line closes the polygon: for i = 3 the index (3 + 1) % 4 is 0, the first
        // corner.
        EXPECT_NEAR((lines[i]->GetPts(1) - pts[(i + 1) % 4]).length(), 0, 1e-9) << i;
    }
    out.FreeList(1);
}

} // namespace
