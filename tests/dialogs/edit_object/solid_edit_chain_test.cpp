// A block face picked on a filleted block, drilled or not, and the block's
// height changed through the Edit Object dialog: the one regeneration
// rebuilds the block, then the hole in the same face and the fillet on the
// same edge, and one undo brings back the old bodies.
#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "dialogs/edit_object/primitive_pages.h"
#include "dialogs/edit_object/solid_page.h"
#include "dialogs/feature_commands.h"
#include "entities/core/link_regen.h"
#include "entities/solids/feature_history.h"
#include "entities/core/links.h"
#include "entities/curves/point.h"
#include "entities/solids/block_solid.h"
#include "entities/solids/feature_params.h"
#include "solid_pages_fixture.h"

using namespace edit_object_testing;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadius = 0.25;

class FilletedBlockTest : public SolidPagesTest {
protected:
    // A 2-unit block from the origin and a fillet of 0.25 on its top front
    // edge; the id of that edge.
    long build()
    {
        box = add(new BlockClass(Pt3D(0, 0, 0), 2, 2, 2));
        EXPECT_EQ(box->Regen(), 1);
        struct Ends {
            long id;
            Pt3D a, b;
        };
        std::vector<Ends> edges;
        double front = 1e300, high = -1e300;
        for (long id : box->data.edgeIds) {
            Ends e{id, {}, {}};
            Pt3D ta, tb;
            long type = 0;
            double length = 0;
            if (!GEI_EdgeProperties(box, id, &type, &e.a, &e.b, &ta, &tb, &length, nullptr))
                continue;
            edges.push_back(e);
            front = std::min({front, e.a.y, e.b.y});
            high = std::max({high, e.a.z, e.b.z});
        }
        long edge = -1;
        for (const Ends& e : edges)
            if (std::fabs(e.a.y - front) < 1e-9 && std::fabs(e.b.y - front) < 1e-9 && std::fabs(e.a.z - high) < 1e-9 &&
                std::fabs(e.b.z - high) < 1e-9)
                edge = e.id;
        EXPECT_NE(edge, -1);
        fillet = new BlendSolidClass();
        fillet->m_flags.SetSubType(235);
        fillet->SetEdgeProperties(edge, -1, -1, kRadius, 0);
        fillet->data.values[0] = kRadius;
        fillet->data.options[3] = 22; // a constant radius over the whole edge
        add(fillet);
        LINK_AddPCLink(box, fillet, LINK_SOLID_FILLET, 1, LINK_CLASS_HISTORY);
        EXPECT_EQ(fillet->Regen(), 1);
        fillet->SetEdgeFaceIds(0);
        return edge;
    }
    static double filleted(double height) { return 2 * 2 * height - (1 - kPi / 4) * kRadius * kRadius * 2; }
    // The fillet's extent along Z: the height of the filleted block.
    double top() const { return extent(fillet).z; }

    // A 4 by 4 by 1 block drilled through the middle of its top face by a
    // hole of diameter 1, and filleted on the front top edge of the drilled
    // body.
    void drill()
    {
        box = add(new BlockClass(Pt3D(0, 0, 0), 4, 4, 1));
        ASSERT_EQ(box->Regen(), 1);
        Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        GEI_GetExtents(box, 0, &lo, &hi);
        const Pt3D centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z);
        hole = new HoleClass(212, 1, 0);
        add(hole);
        hole->SetDiameter(1, 0);
        hole->SetDepth(5, 0);
        LINK_AddPCLink(box, hole, LINK_SOLID_HOLE, 0, LINK_CLASS_HISTORY);
        PointClass* at = point(centre);
        at->Regen();
        LINK_AddPCLink(at, hole, LINK_FEATURE_LOCATION, 0, LINK_CLASS_ORDINARY);
        ASSERT_EQ(hole->Regen(), 1);
        ASSERT_NEAR(volume(hole), kDrilled, 1e-6);
        holeFace = hole->data.firstRefId;
        // The front top edge of the drilled body.
        drilledEdge = -1;
        for (long id : hole->data.edgeIds) {
            Pt3D a, b, ta, tb;
            long type = 0;
            double length = 0;
            if (!GEI_EdgeProperties(hole, id, &type, &a, &b, &ta, &tb, &length, nullptr))
                continue;
            if (std::fabs(a.y - lo.y) < 1e-9 && std::fabs(b.y - lo.y) < 1e-9 && std::fabs(a.z - hi.z) < 1e-9 &&
                std::fabs(b.z - hi.z) < 1e-9)
                drilledEdge = id;
        }
        ASSERT_NE(drilledEdge, -1);
        fillet = new BlendSolidClass();
        fillet->m_flags.SetSubType(235);
        fillet->SetEdgeProperties(drilledEdge, -1, -1, kRadius, 0);
        fillet->data.values[0] = kRadius;
        fillet->data.options[3] = 22;
        add(fillet);
        LINK_AddPCLink(hole, fillet, LINK_SOLID_FILLET, 1, LINK_CLASS_HISTORY);
        ASSERT_EQ(fillet->Regen(), 1);
        fillet->SetEdgeFaceIds(0);
        ASSERT_NEAR(volume(fillet), kDrilled - kDrilledLoss, 1e-6);
    }
    static constexpr double kDrilled = 16 - kPi * 0.25;
    static constexpr double kDrilledLoss = (1 - kPi / 4) * kRadius * kRadius * 4;

    SolidClass* box = nullptr;
    BlendSolidClass* fillet = nullptr;
    HoleClass* hole = nullptr;
    long holeFace = -1;
    long drilledEdge = -1;
};

TEST_F(FilletedBlockTest, ABlockFacePickedOnTheFilletedResultEditsTheBlockAndTheFilletFollows)
{
    open();
    const long edge = build();
    ASSERT_NEAR(volume(fillet), filleted(2), 1e-6);
    // A face the block made, picked on the fillet (the part as shown).
    const std::vector<long> filletFaces = fillet->data.faceIds;
    long face = -1;
    for (long id : box->data.faceIds)
        if (std::find(filletFaces.begin(), filletFaces.end(), id) != filletFaces.end())
            face = id;
    ASSERT_NE(face, -1) << "the fillet keeps the block's faces";
    selection.DeSelect(0);
    pick(fillet, PICK_KIND_FACE, face);
    DLG_EntEditUpdate(0);
    auto* page = this->page<qozSolBlockEditPage>();
    ASSERT_TRUE(page->QryShowIt());
    ASSERT_EQ(page->Entities().size(), 1u);
    EXPECT_EQ(page->Entities()[0], box);
    EXPECT_DOUBLE_EQ(value(1050), 2);

    typeInto(1050, "3");
    const long before = undoList.UndoCount();
    apply();
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    EXPECT_EQ(box->data.values[2], 3.0);
    EXPECT_NEAR(volume(box), 12, 1e-6);
    EXPECT_NEAR(volume(fillet), filleted(3), 1e-6) << "the fillet rebuilt on the taller block";
    EXPECT_NEAR(top(), 3, 1e-6);
    long face1 = 0, face2 = 0;
    double radius = 0;
    short tangent = 0;
    ASSERT_EQ(fillet->GetEdgeProperties(edge, &face1, &face2, &radius, &tangent), 1) << "the fillet keeps its edge";
    EXPECT_NE(std::find(box->data.edgeIds.begin(), box->data.edgeIds.end(), edge), box->data.edgeIds.end())
        << "the edge's persistent id is still the block's";
    EXPECT_NE(std::find(fillet->data.faceIds.begin(), fillet->data.faceIds.end(), face), fillet->data.faceIds.end())
        << "the picked face keeps its id";

    UNDO_UndoCmd(0);
    EXPECT_EQ(box->data.values[2], 2.0);
    EXPECT_NEAR(volume(fillet), filleted(2), 1e-6) << "one undo brings the old body back";
    EXPECT_NEAR(top(), 2, 1e-6);
}

// A block drilled through its top face and filleted on a top edge of the
// drilled body.
TEST_F(FilletedBlockTest, AHoleInTheTopFaceAndTheFilletFollowTheBlocksNewHeight)
{
    open();
    ASSERT_NO_FATAL_FAILURE(drill());
    const long edge = drilledEdge;
    const double drilled = kDrilled, loss = kDrilledLoss;

    // A side face of the block, picked on the finished part.
    long face = -1;
    for (long id : box->data.faceIds)
        if (std::find(fillet->data.faceIds.begin(), fillet->data.faceIds.end(), id) != fillet->data.faceIds.end())
            face = id;
    ASSERT_NE(face, -1);
    // The hole's location point stays where it was drilled, at the old
    // top: at a height of 2 it is as near to the bottom, at 3 nearer. The
    // hole stays in the face it was drilled into whatever the height.
    for (const double height : {1.5, 2.0, 3.0}) {
        SCOPED_TRACE(height);
        selection.DeSelect(0);
        pick(fillet, PICK_KIND_FACE, face);
        DLG_EntEditUpdate(0);
        ASSERT_TRUE(page<qozSolBlockEditPage>()->QryShowIt());
        typeInto(1050, std::to_string(height).c_str());
        apply();
        ASSERT_EQ(box->data.values[2], height);
        EXPECT_EQ(hole->data.firstRefId, holeFace) << "the hole stays in the same face";
        EXPECT_NEAR(hole->GetPts(0).z, height, 1e-9) << "placed on the new top";
        EXPECT_NEAR(volume(hole), 16 * height - kPi * 0.25 * height, 1e-6) << "drilled through the taller block";
        EXPECT_NE(fillet->GetEdgeProperties(edge, nullptr, nullptr, nullptr, nullptr), 0) << "the fillet keeps its edge";
        EXPECT_NEAR(volume(fillet), 16 * height - kPi * 0.25 * height - loss, 1e-6) << "the fillet on the same 4-long edge";
        Pt3D flo(1e300, 1e300, 1e300), fhi(-1e300, -1e300, -1e300);
        GEI_GetExtents(fillet, 0, &flo, &fhi);
        EXPECT_NEAR(fhi.z - flo.z, height, 1e-6);

        UNDO_UndoCmd(0);
        EXPECT_EQ(box->data.values[2], 1.0);
        EXPECT_NEAR(volume(fillet), drilled - loss, 1e-6) << "one undo brings the old body back";
    }
}

TEST_F(FilletedBlockTest, AChamferOnTheRimOfAHoleAsDeepAsTheBlockFollowsEachNewHeight)
{
    open();
    box = add(new BlockClass(Pt3D(0, 0, 0), 4, 4, 3));
    ASSERT_EQ(box->Regen(), 1);
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    GEI_GetExtents(box, 0, &lo, &hi);
    const Pt3D centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z);
    auto* hole = new HoleClass(212, 1, 0);
    add(hole);
    hole->SetDiameter(2, 0);
    hole->SetDepth(3, 0);
    hole->data.options[3] = 0; // blind
    LINK_AddPCLink(box, hole, LINK_SOLID_HOLE, 0, LINK_CLASS_HISTORY);
    PointClass* at = point(centre);
    at->Regen();
    LINK_AddPCLink(at, hole, LINK_FEATURE_LOCATION, 0, LINK_CLASS_ORDINARY);
    ASSERT_EQ(hole->Regen(), 1);
    long rim = -1;
    for (long id : hole->data.edgeIds) {
        Pt3D a, b, ta, tb;
        long type = 0;
        double length = 0;
        if (GEI_EdgeProperties(hole, id, &type, &a, &b, &ta, &tb, &length, nullptr) && std::fabs(a.z - hi.z) < 1e-9 &&
            std::fabs(std::hypot(a.x - centre.x, a.y - centre.y) - 1) < 1e-9)
            rim = id;
    }
    ASSERT_NE(rim, -1);
    constexpr double kC = 0.25;
    auto* chamfer = new BlendSolidClass();
    chamfer->m_flags.SetSubType(211);
    chamfer->SetEdgeProperties(rim, -1, -1, kC, 0);
    chamfer->data.values[0] = kC;
    add(chamfer);
    LINK_AddPCLink(hole, chamfer, LINK_SOLID_FILLET, 1, LINK_CLASS_HISTORY);
    ASSERT_EQ(chamfer->Regen(), 1);
    chamfer->SetEdgeFaceIds(0);
    const double ring = kPi * kC * kC * (1 + kC / 3);
    auto expected = [&](double height) { return 16 * height - kPi * std::min(3.0, height) - ring; };
    ASSERT_NEAR(volume(chamfer), expected(3), 1e-6);
    long face = -1;
    for (long id : box->data.faceIds)
        if (std::find(chamfer->data.faceIds.begin(), chamfer->data.faceIds.end(), id) != chamfer->data.faceIds.end())
            face = id;
    ASSERT_NE(face, -1);
    for (const double height : {2.0, 4.0, 3.0}) {
        SCOPED_TRACE(height);
        selection.DeSelect(0);
        pick(chamfer, PICK_KIND_FACE, face);
        DLG_EntEditUpdate(0);
        ASSERT_TRUE(page<qozSolBlockEditPage>()->QryShowIt());
        typeInto(1050, std::to_string(height).c_str());
        apply();
        ASSERT_EQ(box->data.values[2], height);
        EXPECT_NEAR(volume(chamfer), expected(height), 1e-6);
        UNDO_UndoCmd(0);
        EXPECT_EQ(box->data.values[2], 3.0);
        EXPECT_NEAR(volume(chamfer), expected(3), 1e-6) << "undone";
    }
}

// The refresh's face index against the search of whole face lists along
// the chain, for every face of every solid of the chain, through the
// changes a part goes through: its faces renumbered and the chain rebuilt,
// a new height applied, undone and redone, and a feature taken out.
TEST_F(FilletedBlockTest, TheFaceIndexNamesTheCreatorsTheWholeListsNameThroughEveryChange)
{
    open();
    struct Model {
        const char* name;
        bool drilled;
    };
    const Model models[] = {{"a filleted block", false}, {"a drilled and filleted block", true}};
    auto expectSameCreators = [](const std::vector<SolidClass*>& chain, const char* step) {
        SCOPED_TRACE(step);
        std::vector<long> ids{987654321};
        for (SolidClass* s : chain)
            ids.insert(ids.end(), s->data.faceIds.begin(), s->data.faceIds.end());
        FeatureFaceIndex index;
        std::set<SolidClass*> creators;
        for (SolidClass* asked : {chain.front(), chain.back()})
            for (long id : ids) {
                SolidClass* whole = nullptr;
                SOLIDU_GetFeatureParent(asked, id, &whole, 1, 0);
                EXPECT_EQ(index.find(asked, id), whole) << "face " << id;
                creators.insert(whole);
            }
        EXPECT_EQ(creators.size(), chain.size() + 1) << "each solid made faces; the unknown id has none";
    };
    for (const Model& m : models) {
        SCOPED_TRACE(m.name);
        std::vector<SolidClass*> chain;
        if (m.drilled) {
            ASSERT_NO_FATAL_FAILURE(drill());
            chain = {box, hole, fillet};
        } else {
            build();
            chain = {box, fillet};
        }
        expectSameCreators(chain, "as built");

        // Every face of the block renumbered and the features after it
        // rebuilt on the new ids.
        std::vector<long> renumbered = box->data.faceIds;
        for (long& id : renumbered)
            id += 100000;
        box->data.faceIds = renumbered;
        box->SetEdgeFaceIds(1);
        LINK_SetRegenDue(0, box);
        ASSERT_EQ(LINKUIO_RegenAll(0), 1);
        ASSERT_NE(std::find(chain.back()->data.faceIds.begin(), chain.back()->data.faceIds.end(), renumbered[0]),
                  chain.back()->data.faceIds.end())
            << "the last feature holds the renumbered faces";
        expectSameCreators(chain, "renumbered and rebuilt");

        // A new height through the block page, undone and redone.
        selection.DeSelect(0);
        pick(chain.back(), PICK_KIND_FACE, renumbered[0]);
        DLG_EntEditUpdate(0);
        ASSERT_TRUE(page<qozSolBlockEditPage>()->QryShowIt());
        typeInto(1050, "3");
        apply();
        ASSERT_EQ(box->data.values[2], 3.0);
        expectSameCreators(chain, "a new height");
        UNDO_UndoCmd(0);
        ASSERT_NE(box->data.values[2], 3.0);
        expectSameCreators(chain, "undone");
        UNDO_RedoCmd(0);
        ASSERT_EQ(box->data.values[2], 3.0);
        expectSameCreators(chain, "redone");

        // The feature before the last removed from the history, as the
        // design explorer removes it: the last is rebuilt on the one before.
        // Then the removal undone.
        if (chain.size() > 2) {
            const std::vector<SolidClass*> whole = chain;
            ASSERT_EQ(RemoveDELink(chain[chain.size() - 2]), 1);
            chain.erase(chain.end() - 2);
            expectSameCreators(chain, "a feature removed");
            UNDO_UndoCmd(0);
            chain = whole;
            expectSameCreators(chain, "the removal undone");
        }
        selection.DeSelect(0);
    }
}

} // namespace
