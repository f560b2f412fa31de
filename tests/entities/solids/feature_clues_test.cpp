// Feature clues on box parents made through the bridge: ids kept, faces
// found again after renumbering, coplanar twins, moved faces, changed
// edges, and the clues' file form.
#include <cstdio>
#include <vector>

#include "entities/core/links.h"
#include "entities/solids/feature_params.h"
#include "solid_fixture.h"

namespace {

using solid_testing::SolidTest;

class FeatureCluesTest : public SolidTest {
protected:
    // The id of the face of the solid whose defining direction is `normal`
    // (the first one).
    static long faceFacing(SolidClass* s, const Pt3D& normal)
    {
        for (long id : s->data.faceIds) {
            Pt3D p, d;
            double r1 = 0, r2 = 0;
            if (GEI_GetFaceType(s, id, &p, &d, &r1, &r2, nullptr) == 1 && V3Dist2Pts(d, normal) < 1e-9) return id;
        }
        return 0;
    }
    static std::vector<long> facesFacing(SolidClass* s, const Pt3D& normal)
    {
        std::vector<long> found;
        for (long id : s->data.faceIds) {
            Pt3D p, d;
            double r1 = 0, r2 = 0;
            if (GEI_GetFaceType(s, id, &p, &d, &r1, &r2, nullptr) == 1 && V3Dist2Pts(d, normal) < 1e-9)
                found.push_back(id);
        }
        return found;
    }
    // Two unit blocks apart united into one solid: two coplanar tops.
    void makeTwins(SolidClass& twins, std::vector<long>& tops)
    {
        auto a = block(Pt3D(0, 0, 0), 1, 1, 1), b = block(Pt3D(3, 0, 0), 1, 1, 1);
        qozList tools;
        tools.Add(b.get());
        ASSERT_EQ(GEI_UnionSolid(a.get(), &tools, &twins), 1);
        twins.SetEdgeFaceIds(0);
        tops = facesFacing(&twins, Pt3D(0, 0, 1));
        ASSERT_EQ(tops.size(), 2u);
    }
    // The id of the edge of the solid that runs from `start` to `end`.
    static long edgeFromTo(SolidClass* s, const Pt3D& start, const Pt3D& end)
    {
        for (long id : s->data.edgeIds) {
            Pt3D a, b, ta, tb;
            long type = 0;
            double length = 0;
            if (!GEI_EdgeProperties(s, id, &type, &a, &b, &ta, &tb, &length, nullptr)) continue;
            if ((V3Dist2Pts(a, start) < 1e-9 && V3Dist2Pts(b, end) < 1e-9) ||
                (V3Dist2Pts(a, end) < 1e-9 && V3Dist2Pts(b, start) < 1e-9))
                return id;
        }
        return 0;
    }
    // A shell over the parent (link kind 79) whose records name the faces.
    static std::unique_ptr<ShellSolidClass> shellOver(SolidClass* parent, const std::vector<long>& faces)
    {
        auto s = std::make_unique<ShellSolidClass>();
        s->m_flags.SetSubType(230);
        for (long f : faces) s->SetFaceProperties(f, 0, 1);
        LINK_AddPCLink(parent, s.get(), LINK_SOLID_SHELL, 1, LINK_CLASS_ORDINARY);
        return s;
    }
};

TEST_F(FeatureCluesTest, AnUnchangedParentKeepsEveryId)
{
    auto box = block(Pt3D(0, 0, 0), 2, 2, 2);
    const long top = faceFacing(box.get(), Pt3D(0, 0, 1)), side = faceFacing(box.get(), Pt3D(1, 0, 0));
    auto shell = shellOver(box.get(), {top, side});
    ASSERT_EQ(FEATU_AttachFeatureClues(shell.get()), 1);
    ASSERT_EQ(shell->data.clues->size(), 2u);
    EXPECT_EQ(UpdateFaceId(box.get(), 0, shell.get()), top);
    ASSERT_EQ(FEATU_UpdateIds(shell.get()), 1);
    EXPECT_EQ((*shell->data.misc)[0].id, top);
    EXPECT_EQ((*shell->data.misc)[1].id, side);
    LINK_RemoveLinks(shell.get(), 0, 0);
}

TEST_F(FeatureCluesTest, ARenumberedPlanarFaceIsFoundByItsMiddle)
{
    auto box = block(Pt3D(0, 0, 0), 2, 2, 2);
    const long top = faceFacing(box.get(), Pt3D(0, 0, 1));
    auto shell = shellOver(box.get(), {top});
    ASSERT_EQ(shell->AttachFeatureClues(), 1);
    std::vector<long> renumbered = box->data.faceIds;
    for (long& id : renumbered)
        if (id == top) id = 9000;
    box->data.faceIds = renumbered;
    box->SetEdgeFaceIds(1);
    ASSERT_EQ(faceFacing(box.get(), Pt3D(0, 0, 1)), 9000);
    ASSERT_EQ(shell->UpdateFeatureIds(), 1);
    EXPECT_EQ((*shell->data.misc)[0].id, 9000);
    LINK_RemoveLinks(shell.get(), 0, 0);
}

TEST_F(FeatureCluesTest, CoplanarTwinsAreBothCandidatesAndTheOldIdWins)
{
    SolidClass twins;
    std::vector<long> tops;
    ASSERT_NO_FATAL_FAILURE(makeTwins(twins, tops));
    // A clue whose point lies on neither face (steps 1 to 3 find nothing),
    // in the plane of both.
    struct Case {
        long oldId;
        long expected;
    };
    const Case cases[] = {{tops[1], tops[1]}, {tops[0], tops[0]}, {123456, tops[0]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldId);
        SolidClass feature;
        FeatureClues clue;
        clue.clue.point1 = Pt3D(1.5, 0, 40);
        clue.clue.point3 = Pt3D(-7, 5, 0.5);
        clue.clue.point4 = Pt3D(0, 0, 1);
        clue.clue.type = 1;
        clue.clue.id = static_cast<int32_t>(c.oldId);
        clue.clue.count = -1;
        AddClues(&feature, clue);
        EXPECT_EQ(UpdateFaceId(&twins, 0, &feature), c.expected) << "old id " << c.oldId;
    }
    // A clue that no step finds is not found, also when its old id still
    // names a face of its type.
    SolidClass feature;
    FeatureClues clue;
    clue.clue.point1 = Pt3D(1.5, 0, 40);
    clue.clue.point3 = Pt3D(0, 0, 7);
    clue.clue.point4 = Pt3D(0, 0, 1);
    clue.clue.type = 1;
    clue.clue.id = static_cast<int32_t>(tops[0]);
    clue.clue.count = -1;
    AddClues(&feature, clue);
    EXPECT_EQ(UpdateFaceId(&twins, 0, &feature), 0);
}

TEST_F(FeatureCluesTest, ARenumberedFaceIsFoundUnderTheCluePointBeforeItsTwins)
{
    // Two coplanar tops; a clue at a point on one of them away from its
    // middle. With every id gone the face under the point is the answer, not
    // whichever twin the orientation step would take first.
    SolidClass twins;
    std::vector<long> tops;
    ASSERT_NO_FATAL_FAILURE(makeTwins(twins, tops));
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        Pt3D middle, normal;
        ASSERT_EQ(GEI_SolidPtNorm(&twins, tops[k], 1000.5, 1000.5, &middle, &normal), 1);
        SolidClass feature;
        FeatureClues clue;
        clue.clue.point1 = middle + Pt3D(0.2, 0.1, 0);
        clue.clue.point2 = Pt3D(0, 0, 1);
        clue.clue.point3 = middle;
        clue.clue.point4 = Pt3D(0, 0, 1);
        clue.clue.type = 1;
        clue.clue.id = 777777;
        clue.clue.count = -1;
        AddClues(&feature, clue);
        EXPECT_EQ(UpdateFaceId(&twins, 0, &feature), tops[k]);
    }
}

TEST_F(FeatureCluesTest, TheOrientationTestTakesTheDistanceOnEitherSide)
{
    auto original = block(Pt3D(0, 0, 1), 2, 2, 2);
    const long top = faceFacing(original.get(), Pt3D(0, 0, 1));
    SolidClass feature;
    ASSERT_EQ(AttachFaceClues(original.get(), top, &feature), 1);
    FeatureClues clue;
    clue.clue = feature.data.clues->front();
    struct Case {
        double moved;
        bool passes;
    };
    for (const Case& c : {Case{0, true}, Case{0.0005, true}, Case{-0.0005, true}, Case{0.002, false},
                          Case{-0.002, false}}) {
        // The same box with its top moved along the normal.
        auto moved = block(Pt3D(0, 0, 1 + c.moved / 2), 2, 2, 2 + c.moved);
        const long id = faceFacing(moved.get(), Pt3D(0, 0, 1));
        EXPECT_EQ(_CheckOrientation(moved.get(), clue, id), c.passes) << "moved " << c.moved;
    }
}

TEST_F(FeatureCluesTest, AnEdgeIsFoundByItsPropertiesWithinTolerance)
{
    auto original = block(Pt3D(1, 1, 1), 2, 2, 2);
    const long edge = edgeFromTo(original.get(), Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    ASSERT_NE(edge, 0);
    BlendSolidClass fillet;
    fillet.m_flags.SetSubType(235);
    fillet.SetEdgeProperties(edge, -1, -1, 0.25, 0);
    LINK_AddPCLink(original.get(), &fillet, LINK_SOLID_FILLET, 1, LINK_CLASS_ORDINARY);
    ASSERT_EQ(FEATU_AttachFeatureClues(&fillet), 1);
    ASSERT_EQ(fillet.data.clues->size(), 1u);
    FeatureClues clue;
    clue.clue = fillet.data.clues->front();
    LINK_RemoveLinks(&fillet, 0, 0);
    struct Case {
        double grown;
        bool found;
    };
    for (const Case& c : {Case{0.004, true}, Case{0.006, false}}) {
        // The far end moves by `grown` and the length with it; the new
        // body's ids are all new, so the old id is gone.
        auto grown = block(Pt3D(1 + c.grown / 2, 1, 1), 2 + c.grown, 2, 2);
        const long id = FindNewEdgeId(grown.get(), clue);
        const long expected = c.found ? edgeFromTo(grown.get(), Pt3D(0, 0, 0), Pt3D(2 + c.grown, 0, 0)) : 0;
        EXPECT_EQ(id, expected) << c.grown;
    }
}

TEST_F(FeatureCluesTest, ABlendAShellAndASketchKeepTheirCluesThroughTheFileForm)
{
    auto box = block(Pt3D(0, 0, 0), 2, 2, 2);
    BlendSolidClass fillet;
    fillet.m_flags.SetSubType(235);
    fillet.SetEdgeProperties(box->data.edgeIds[0], -1, -1, 0.25, 0);
    LINK_AddPCLink(box.get(), &fillet, LINK_SOLID_FILLET, 1, LINK_CLASS_ORDINARY);
    auto shell = shellOver(box.get(), {box->data.faceIds[0], box->data.faceIds[1]});
    SolidClass plane, sketch;
    sketch.m_flags.SetSubType(237);
    sketch.data.longs[0] = static_cast<int32_t>(faceFacing(box.get(), Pt3D(0, 0, 1)));
    sketch.data.values[1] = 1000.25, sketch.data.values[2] = 1000.75;
    LINK_AddPCLink(box.get(), &plane, LINK_SKETCH, 1, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(&plane, &sketch, LINK_SKETCH, 1, LINK_CLASS_ORDINARY);
    struct Case {
        SolidClass* feature;
        size_t clues;
    };
    for (const Case& c : {Case{&fillet, 1}, Case{shell.get(), 2}, Case{&sketch, 1}}) {
        ASSERT_EQ(FEATU_AttachFeatureClues(c.feature), 1);
        ASSERT_EQ(c.feature->data.clues ? c.feature->data.clues->size() : 0u, c.clues) << int(c.feature->SubType());
        for (char kind : {char(1), char(2)}) {
            FILE* f = std::tmpfile();
            FEATU_WriteClues(c.feature, f, kind, 10);
            std::fseek(f, 0, SEEK_SET);
            SolidClass back;
            ASSERT_EQ(FEATU_ReadClues(&back, f, kind), 1);
            std::fclose(f);
            ASSERT_EQ(back.data.clues->size(), c.clues);
            for (size_t i = 0; i < c.clues; ++i) {
                const FeatureStruct& a = (*c.feature->data.clues)[i];
                const FeatureStruct& b = (*back.data.clues)[i];
                EXPECT_EQ(a.point1, b.point1);
                EXPECT_EQ(a.point4, b.point4);
                EXPECT_EQ(a.neighbour2, b.neighbour2);
                EXPECT_EQ(a.value, b.value);
                EXPECT_EQ(a.type, b.type);
                EXPECT_EQ(a.id, b.id);
                EXPECT_EQ(a.count, b.count);
            }
        }
    }
    // The sketch's clue was taken at its own face parameters.
    EXPECT_NEAR(sketch.data.clues->front().point1.z, 1, 1e-9);
    EXPECT_EQ(FEATU_UpdateIds(&sketch), 1);
    for (EntData* e : {static_cast<EntData*>(&fillet), static_cast<EntData*>(shell.get()),
                       static_cast<EntData*>(&sketch), static_cast<EntData*>(&plane)})
        LINK_RemoveLinks(e, 0, 0);
}

TEST_F(FeatureCluesTest, ClueCountsBeyondTheLimitOrTheRecordFail)
{
    for (long count : {1000001L, 50L, -1L}) {
        FILE* f = std::tmpfile();
        FILEIO_write_long(f, 2, count);
        std::fseek(f, 0, SEEK_SET);
        SolidClass back;
        EXPECT_EQ(FEATU_ReadClues(&back, f, 2), 0) << count;
        EXPECT_EQ(back.data.clues, nullptr);
        std::fclose(f);
    }
}

}  // namespace
