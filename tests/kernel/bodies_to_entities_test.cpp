/*
 * Checks how kernel bodies turn into the program's entities, by GEI_GetEntFromBody, which hands
 * the entity back, and by AddNewEntity, which puts it in the entity list. The fixture points
 * thelist at a list of its own and fills KERNEL_EntityMakers with functions that return a plain
 * TestEntity of the right type. A test then reads the outcome from types, the group members and
 * the count of alerts. The makers must be in place before a body is converted, and the last test
 * empties them on purpose.
 */
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <cstdio>
#include <fstream>
#include <string>

#include "base/file_system.h"
#include "base/msglog.h"
#include "entities/core/entity_list.h"
#include "kernel_test_support.h"

namespace {

// Kernel entities of kinds the bridge never makes itself, as a file may hold them.
struct LoneEntity : ENTITY {
    explicit LoneEntity(KernelKind kind) : ENTITY(kind) {}
    // A null owner is what makes the entity a lone one: it belongs to no body.
    BODY* Owner() override { return nullptr; }
};

// These two are global so that the lambdas in SetUp, which capture nothing, can reach them. The
// vector does not own the entities, so it is cleared whenever a fresh count is needed.
std::vector<EntData*> g_groupMembers;
int g_alerts = 0;

class BodiesToEntities : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        // The test's list takes the place of the global one until TearDown, so entities inserted
        // by AddNewEntity can be read from it and do not mix with those of other tests.
        m_savedList = thelist;
        thelist = &list;
        g_groupMembers.clear();
        g_alerts = 0;
        KernelEntityMakers& m = KERNEL_EntityMakers();
        m.newSolid = []() -> EntData* { return new TestEntity(ENT_SOLID); };
        m.newSurface = []() -> EntData* { return new TestEntity(ENT_FREEFORM_SURFACE); };
        m.newKernelCurve = []() -> EntData* { return new TestEntity(ENT_KERNEL_CURVE); };
        m.newGroup = []() -> EntData* { return new TestEntity(ENT_GROUP); };
        m.newPoint = [](const Pt3D&) -> EntData* { return new TestEntity(ENT_POINT); };
        m.groupAdd = [](EntData*, EntData* member) { g_groupMembers.push_back(member); };
        m.newLine = [](const Pt3D&, const Pt3D&) -> EntData* { return new TestEntity(ENT_LINE); };
        // The comma expression counts the alert and then answers 1.
        KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return ++g_alerts, 1; };
        // Begins a new reading of a file. The test of the log note counts on this, as it expects
        // one note for all the bodies added after it.
        GEI_StartEntityImport();
    }
    void TearDown() override
    {
        // The list is emptied while thelist still points to it. Then the old list comes back and
        // the makers are emptied, so none of this fixture's makers stays behind for a later test.
        list.FreeList(1);
        thelist = m_savedList;
        KERNEL_EntityMakers() = KernelEntityMakers{};
        KernelTest::TearDown();
    }
    std::vector<EntType> types() const
    {
        // The types come in list order, so comparing them also checks the order of insertion.
        std::vector<EntType> out;
        for (EntListElement* e = list.GetFirst(); e; e = e->Next())
            out.push_back(e->Data()->m_flags.type);
        return out;
    }
    EntListClass list;

private:
    EntListClass* m_savedList = nullptr;
};

// A sheet of the first n faces of a box.
BODY* openSheet(int n)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    int i = 0;
    // The explorer keeps its own reference to the shape, so the temporary box may go. The faces
    // are added without a shell or a solid, and an n above 6 simply gives all six.
    for (TopExp_Explorer it(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), TopAbs_FACE); it.More() && i < n; it.Next(), i++)
        builder.Add(compound, it.Current());
    return KERNEL_MakeBody(compound);
}

// The edges lie at y = 0 and y = 1 and share no vertex, so they form two separate wires.
BODY* twoEdges()
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
    builder.Add(compound, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 1, 0), gp_Pnt(1, 1, 0)).Edge());
    return KERNEL_MakeBody(compound);
}

}  // namespace

TEST_F(BodiesToEntities, AWholeBodyBecomesOneSolidSurfaceOrCurveOfTheRightSubKind)
{
    struct Case {
        const char* what;
        BODY* (*make)();
        int which;  // 0 solid, 1 surface, 2 curve
        unsigned char subKind;
    } cases[] = {
        {"closed body", [] { return makeBoxBody(); }, 0, 16},
        {"open sheet", [] { return openSheet(3); }, 1, 225},
        {"edges only", [] { return twoEdges(); }, 2, 0},
    };
    for (const Case& c : cases) {
        EntData* made[3] = {nullptr, nullptr, nullptr};
        BODY* body = c.make();
        // Each body must fill exactly one of the three slots, the one given by which, and leave
        // the other two null.
        ASSERT_EQ(GEI_GetEntFromBody(body, &made[0], &made[1], &made[2]), 1) << c.what;
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(made[i] != nullptr, i == c.which) << c.what;
        EXPECT_EQ(made[c.which]->m_flags.subType, c.subKind) << c.what;
        EXPECT_EQ(GEI_GetEntity(made[c.which]), body) << c.what;
        // The entity holds the body by now, as the check above shows, so the test deletes the
        // entity and not the body.
        delete made[c.which];
    }
    EXPECT_TRUE(list.GetFirst() == nullptr) << "nothing inserted";
    // A body of a single vertex and a bare point fit none of the three slots, so both calls return
    // 0.
    std::unique_ptr<BODY> vertex(KERNEL_MakeBody(BRepBuilderAPI_MakeVertex(gp_Pnt()).Shape()));
    EntData* made[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(GEI_GetEntFromBody(vertex.get(), &made[0], &made[1], &made[2]), 0);
    APOINT point(Pt3D(1, 2, 3));
    EXPECT_EQ(GEI_GetEntFromBody(&point, &made[0], &made[1], &made[2]), 0);
}

TEST_F(BodiesToEntities, AFilesOpenBodiesBecomeGroupedSurfacesWithOneLogNotePerReading)
{
    std::string log = std::string(SYS_GetTempDirectory()) + "kernel_import_test.txt";
    LOGGER_StartLog(log);
    // The sheets stay with the test after they are added, unlike a closed body, because the
    // surfaces hold copies of the faces.
    std::unique_ptr<BODY> three(openSheet(3)), again(openSheet(2)), one(openSheet(1));
    EXPECT_EQ(AddNewEntity(three.get(), 0), 1);
    // Three faces give three surfaces with their group after them.
    EXPECT_EQ(types(), (std::vector<EntType>{ENT_FREEFORM_SURFACE, ENT_FREEFORM_SURFACE, ENT_FREEFORM_SURFACE,
                                             ENT_GROUP}));
    EXPECT_EQ(g_groupMembers.size(), 3u);
    EXPECT_EQ(AddNewEntity(again.get(), 0), 1);
    // The list and the members are cleared so that the sheet of one face is seen alone: it becomes
    // a single surface, without a group.
    list.FreeList(1);
    g_groupMembers.clear();
    EXPECT_EQ(AddNewEntity(one.get(), 0), 1);
    EXPECT_EQ(types(), (std::vector<EntType>{ENT_FREEFORM_SURFACE}));
    EXPECT_TRUE(g_groupMembers.empty());
    // The log is closed before it is read, so that all its lines are in the file.
    LOGGER_EndLog();
    std::ifstream in(log);
    int notes = 0;
    for (std::string line; std::getline(in, line);)
        notes += !line.empty();
    // Three sheets were added, but they belong to one reading and share one note.
    EXPECT_EQ(notes, 1);
    std::remove(log.c_str());
    // Each surface holds a two-sided copy of its face, with the face's id.
    EXPECT_TRUE(GEI_IsDoubleSided(GEI_GetEntity(list.GetFirstData())));
}

TEST_F(BodiesToEntities, AClosedBodyIsInsertedAsOneSolidThatTakesTheBody)
{
    // A plain pointer, because the solid in the list takes the body. A unique_ptr here would
    // delete it a second time.
    BODY* box = makeBoxBody();
    EXPECT_EQ(AddNewEntity(box, 0), 1);
    ASSERT_EQ(types(), (std::vector<EntType>{ENT_SOLID}));
    EXPECT_EQ(GEI_GetEntity(list.GetFirstData()), box);
    EXPECT_EQ(list.GetFirstData()->m_flags.subType, 16);
}

TEST_F(BodiesToEntities, EdgesAndPointsBecomeCurvesAndPointEntities)
{
    std::unique_ptr<BODY> edges(twoEdges());
    EXPECT_EQ(AddNewEntity(edges.get(), 0), 1);
    // Two straight edges become two lines, and no group is made for them.
    EXPECT_EQ(types(), (std::vector<EntType>{ENT_LINE, ENT_LINE}));
    list.FreeList(1);
    APOINT point(Pt3D(1, 2, 3));
    EXPECT_EQ(AddNewEntity(&point, 0), 1);
    std::unique_ptr<BODY> vertex(KERNEL_MakeBody(BRepBuilderAPI_MakeVertex(gp_Pnt()).Shape()));
    EXPECT_EQ(AddNewEntity(vertex.get(), 0), 1);
    EXPECT_EQ(types(), (std::vector<EntType>{ENT_POINT, ENT_POINT}));
}

TEST_F(BodiesToEntities, LoneWiresLumpsShellsLoopsAndCoedgesAreRefusedWithANote)
{
    for (KernelKind kind : {KernelKind::Wire, KernelKind::Lump, KernelKind::Shell, KernelKind::Loop,
                            KernelKind::Coedge}) {
        // The entity lives on the stack, which works because a refused entity is not kept.
        LoneEntity lone(kind);
        EXPECT_EQ(AddNewEntity(&lone, 0), 0);
    }
    // One alert for each of the five kinds.
    EXPECT_EQ(g_alerts, 5);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(AddNewEntity(nullptr, 0), 0);
}

TEST_F(BodiesToEntities, KindsThatCannotBeMadeYetConvertNothing)
{
    // Undoes the makers SetUp installed, so no kind can be made. Nothing takes the closed body
    // now, so a unique_ptr may hold it here.
    KERNEL_EntityMakers() = KernelEntityMakers{};
    std::unique_ptr<BODY> box(makeBoxBody()), sheet(openSheet(2));
    EXPECT_EQ(AddNewEntity(box.get(), 0), 0);
    EXPECT_EQ(AddNewEntity(sheet.get(), 0), 0);
    EntData* made[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(GEI_GetEntFromBody(box.get(), &made[0], &made[1], &made[2]), 0);
    EXPECT_EQ(list.GetFirst(), nullptr);
}
