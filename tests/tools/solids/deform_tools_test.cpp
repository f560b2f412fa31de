// The deform, stretch and parting-line tools: the deformation's recorded
// fields on solids and free-form surfaces, the curve deformation without
// curves, the handle's least step, stretches that fail or succeed, and the
// parting line's direction kept from the moment it was made.
#include <cmath>
#include <string>
#include <vector>

#include "base/qoz_list.h"
#include "entities/surfaces/free_surface.h"
#include "face_tools_fixture.h"

namespace {

using facetools_testing::FaceToolsTest;

// Makes deformations, stretches and a parting line on a ten-unit cube or a flat sheet, then reads
// back their recorded fields, parent links and undo commands. Sizes come from the shared tool
// values, which a test sets before the make call where it needs a certain number. The cube stands
// on z = -10 with its top at z = 0 and its sides at -5 and 5, so picked points and expected
// volumes follow from a volume of 1000. Calls that must fail are checked by object and undo counts
// taken around them.
class DeformToolsTest : public FaceToolsTest {
protected:
    SolidClass* cube() { return block(Pt3D(0, 0, -10), 10, 10, 10); }
};

TEST_F(DeformToolsTest, AFaceDeformationRecordsTheMiddleOfTheFaceAndItsFixedFields)
{
    SolidClass* b = cube();
    const long top = faceAt(b, Pt3D(0, 0, 0));
    SOLIDTOOLS_Values().gDeformFace = 1;
    EntData* made = MakeDeformSurface(0, b, nullptr, top, nullptr);
    ASSERT_NE(made, nullptr);
    SolidClass* deform = SOLID_Cast(made);
    ASSERT_NE(deform, nullptr);
    EXPECT_EQ(deform->SubType(), 244);
    EXPECT_EQ(deform->data.options[0], 0);
    EXPECT_EQ(deform->data.options[1], 0);
    EXPECT_EQ(deform->data.options[2], 20);
    EXPECT_EQ(deform->data.firstRefId, top);
    // The first value is the magnitude from gDeformFace; the last two place the deformation at the
    // middle of the face.
    const double values[5] = {1, 2, 2, 0.5, 0.5};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(deform->data.values[i], values[i]) << i;
    EXPECT_EQ(parentsOf(deform, LINK_SOLID_DEFORM), std::vector<EntData*>{b});
    EXPECT_GT(volume(deform), 0) << "a closed body";
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(3070));
    EXPECT_EQ(QBAR_ModifyEnt(1), deform);
    // The magnitude typed: one edit, the feature rebuilt.
    typeInto(QBDeformFace, {"2"});
    EXPECT_DOUBLE_EQ(deform->data.values[0], 2);
    // Typing a new magnitude changes the same feature and adds its own command, after the one that
    // made it.
    EXPECT_EQ(undoList.UndoCount(), 2);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(3069));
}

TEST_F(DeformToolsTest, ACurveDeformationWithoutACurveAndADeformationOfALineMakeNothing)
{
    SolidClass* b = cube();
    const long top = faceAt(b, Pt3D(0, 0, 0));
    auto* line = new LineClass(Pt3D(0, 0, 1), Pt3D(1, 0, 1));
    doc.entities->Insert(line);
    // Counted once the cube and the line are in the document, so an object left behind by a
    // refused call would raise it.
    const long before = liveCount();
    qozList none;
    // An empty list and no list at all must both be refused.
    EXPECT_EQ(MakeDeformSurface(2, b, &none, top, nullptr), nullptr);
    EXPECT_EQ(MakeDeformSurface(2, b, nullptr, top, nullptr), nullptr);
    EXPECT_EQ(MakeDeformSurface(0, line, nullptr, 1, nullptr), nullptr);
    EXPECT_EQ(MakeDeformSurface(1, b, nullptr, top, nullptr), nullptr) << "a point deformation needs its points";
    EXPECT_EQ(liveCount(), before);
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(DeformToolsTest, APointDeformationOwnsItsHandleAndTheHandleIgnoresStepsBelowATenThousandth)
{
    SolidClass* b = cube();
    const long top = faceAt(b, Pt3D(0, 0, 0));
    // The first point lies on the top face; the second, one unit above it, is where the handle
    // goes.
    Pt3D picked[2] = {Pt3D(1, 1, 0), Pt3D(1, 1, 1)};
    EntData* made = MakeDeformSurface(1, b, nullptr, top, picked);
    ASSERT_NE(made, nullptr);
    EntData* handle = DEFORMTOOLS_HandleOf(made);
    ASSERT_NE(handle, nullptr);
    expectPoint(handle->GetPts(0), picked[1], "the handle at the second point");
    // The order matters in this comparison: the deformed body first, then the handle.
    EXPECT_EQ(parentsOf(made, LINK_SOLID_DEFORM), (std::vector<EntData*>{b, handle}));
    // The handle and the feature share one command, which is why a single undo can remove both.
    EXPECT_EQ(undoList.UndoCount(), 1);
    const double shaped = volume(SOLID_Cast(made));
    EXPECT_GT(shaped, 1000) << "pulled out towards the handle";
    const struct {
        Pt3D step;
        // The first step is about 1.22e-4 long, though no component exceeds 1e-4. A limit of 1e-4
        // on the length would let it through, so this case holds the limit to the separate
        // components.
        short moved;
    } cases[] = {{Pt3D(5e-5, -5e-5, 1e-4), 0}, {Pt3D(0, 0, 0), 0}, {Pt3D(0, 0, 1), 1}};
    long commands = undoList.UndoCount();
    for (const auto& c : cases) {
        const Pt3D from = handle->GetPts(0);
        EXPECT_EQ(DEFORMTOOLS_MoveHandle(handle, from + c.step), c.moved);
        expectPoint(handle->GetPts(0), c.moved != 0 ? from + c.step : from, "the handle");
        // The flag doubles as the number of new commands: the two refused steps leave the count at
        // 1 and the real move makes it 2.
        commands += c.moved;
        EXPECT_EQ(undoList.UndoCount(), commands);
    }
    EXPECT_GT(volume(SOLID_Cast(made)), shaped) << "the deformation followed its handle";
    // Takes back the one accepted move, so the handle returns to where the deformation first put
    // it.
    undoList.PerformUndo(0);
    expectPoint(handle->GetPts(0), picked[1], "the handle moved back");
    // Undoing the deformation takes the handle with it.
    undoList.PerformUndo(0);
    EXPECT_TRUE(ofKind(244).empty());
    EXPECT_TRUE(points().empty());
}

TEST_F(DeformToolsTest, ADeformationOfAFreeFormSurfaceIsADeformableSurfaceLinkedFromIt)
{
    ASurfClass* s = sheet(Pt3D(0, 0, 0), Pt3D(4, 4, 0));
    const long face = faceAt(s, Pt3D(2, 2, 0));
    EntData* made = MakeDeformSurface(0, s, nullptr, face, nullptr);
    ASSERT_NE(made, nullptr);
    ASurfClass* deform = SURF_Cast(made);
    ASSERT_NE(deform, nullptr);
    EXPECT_EQ(deform->m_flags.subType, ASURF_DEFORM);
    // A surface keeps its settings in the kernel block instead of the solid's data: the magnitude
    // in R1, the middle of the face in R4 and R5, and in R6 the 20 that a solid has in options[2].
    const KernelSurfaceBlock& blk = deform->Block();
    EXPECT_EQ(blk.I2, face);
    EXPECT_EQ(blk.S1, 0);
    // Compared with the current setting, as this test sets no magnitude of its own.
    EXPECT_DOUBLE_EQ(blk.R1, SOLIDTOOLS_Values().gDeformFace);
    EXPECT_DOUBLE_EQ(blk.R4, 0.5);
    EXPECT_DOUBLE_EQ(blk.R5, 0.5);
    EXPECT_DOUBLE_EQ(blk.R6, 20);
    EXPECT_EQ(parentsOf(deform, LINK_SOLID_DEFORM), std::vector<EntData*>{s});
    EXPECT_NE(GEI_GetEntity(deform), nullptr);
    EXPECT_EQ(undoList.UndoCount(), 1);
}

TEST_F(DeformToolsTest, AStretchThatFailsLeavesNoObjectAndOneThatWorksIsOneCommand)
{
    SolidClass* b = cube();
    const long before = liveCount();
    // No axis: nothing to stretch along.
    EXPECT_EQ(DEFORMTOOLS_MakeStretch(b, Pt3D(0, 0, -5), Pt3D(0, 0, -5), 1), nullptr);
    EXPECT_EQ(liveCount(), before);
    // This count takes in deleted objects too, so a stretch inserted and then deleted again would
    // show here though the live count had come back to its old value.
    EXPECT_EQ(allCount(), before) << "not even a deleted object is left";
    EXPECT_EQ(undoList.UndoCount(), 0);
    SOLIDTOOLS_Values().gStretchDist = 2;
    // The axis is 4 long but gives the direction; the amount comes from gStretchDist.
    SolidClass* stretch = DEFORMTOOLS_MakeStretch(b, Pt3D(-2, 0, -5), Pt3D(2, 0, -5), 1);
    ASSERT_NE(stretch, nullptr);
    EXPECT_EQ(stretch->SubType(), 52);
    EXPECT_DOUBLE_EQ(stretch->data.values[1], 2);
    EXPECT_DOUBLE_EQ(stretch->data.values[2], 1);
    EXPECT_EQ(parentsOf(stretch, LINK_SOLID_STRETCH), std::vector<EntData*>{b});
    // Ten units along x become twelve over a 10 by 10 section, which gives 1200.
    expectRelative(volume(stretch), 1200, "two units longer");
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(5738));
}

TEST_F(DeformToolsTest, APartingLineKeepsTheWorkPlaneNormalOfTheMomentItWasMade)
{
    SolidClass* b = cube();
    // A loop round the block's sides half way up.
    const Pt3D c[4] = {Pt3D(-5, -5, -5), Pt3D(5, -5, -5), Pt3D(5, 5, -5), Pt3D(-5, 5, -5)};
    std::vector<EntData*> curves;
    for (int i = 0; i < 4; ++i) {
        // The remainder brings the last line back to the first corner, so the loop is closed.
        auto* l = new LineClass(c[i], c[(i + 1) % 4]);
        doc.entities->Insert(l);
        l->Regen();
        curves.push_back(l);
    }
    SOLIDTOOLS_Values().gTaper1 = 3;
    SOLIDTOOLS_Values().gTaper2 = 3;
    // Read before the feature is made, as the work plane is turned further down.
    const Pt3D normal = cp->CurNormal();
    SolidClass* parting = DEFORMTOOLS_MakePartingLine(b, curves);
    ASSERT_NE(parting, nullptr);
    EXPECT_EQ(parting->SubType(), 232);
    // The body comes first, then the curves in the order they were handed over.
    std::vector<EntData*> parents = {b};
    parents.insert(parents.end(), curves.begin(), curves.end());
    EXPECT_EQ(parentsOf(parting, LINK_SOLID_PARTINGLINE), parents);
    expectPoint(parting->data.xAxis, normal, "the work plane's normal");
    EXPECT_DOUBLE_EQ(parting->data.values[0], 3);
    EXPECT_DOUBLE_EQ(parting->data.values[1], 3);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1175));
    // The work plane turned afterwards: the feature keeps its direction.
    struct {
        CPClass::CPStruct rec;
        unsigned char display;
    } turned{cp->Record(), cp->DisplayCP()};
    turned.rec.curNormal = Pt3D(1, 0, 0);
    // The record and the display flag are passed as one block through a plain pointer, so the
    // order and types of the struct's members matter. Both are copied from the present state, so
    // the normal is all that changes.
    cp->CopyData(reinterpret_cast<const long*>(&turned));
    // The rebuild has to succeed before the next check means anything, since a feature that was
    // not rebuilt would keep its old direction anyway.
    ASSERT_GT(parting->Regen(), 0);
    expectPoint(parting->data.xAxis, normal, "kept");
    // Two different tapers, after the equal 3 and 3, show that each entry reaches its own value.
    typeInto(QBModifyPartingLine, {"2", "1"});
    EXPECT_DOUBLE_EQ(parting->data.values[0], 2);
    EXPECT_DOUBLE_EQ(parting->data.values[1], 1);
    expectPoint(parting->data.xAxis, normal, "kept through the edit");
}

} // namespace
