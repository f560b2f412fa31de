// The assembly tools: the refusals of wrong picks with their notes, a mate
// placing its part as one undo step, a typed offset editing the mate as one
// undo step of its own, the copy mode moving an instance once, connections
// found or refused, and the palette with its window slot.
#include <cmath>
#include <cstdio>

#include "base/units.h"
#include "commands/palette.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/solids/assembly.h"
#include "skin_tools_fixture.h"

namespace {

using skin_tools_testing::SkinWarpToolsTest;

// Exercises the assembly checks, mates, offsets, copy mode and connections by calling them
// directly with solids, face ids and points instead of scripted clicks. Each test starts from two
// fresh blocks: `moving`, which is to be placed, and `fixed`, which it is placed against. A mate
// or connection returns a new solid holding the placed part, so positions are read from the result
// and `moving` is only checked for being hidden. Offsets go through the bar's callback, which
// works on the mate the bar holds, so a mate has to be made first. Notes and undo counts show
// whether a call was refused and how many steps it took.
class AssemblyToolsTest : public SkinWarpToolsTest {
protected:
    void SetUp() override
    {
        SkinWarpToolsTest::SetUp();
        // `moving` spans x 0 to 1 and `fixed` x 5 to 7. A flush mate therefore shifts `moving` by
        // 4, taking its centre from 0.5 to the 4.5 expected in the tests below.
        moving = block(Pt3D(0, 0, 0), 1, 1, 1);
        fixed = block(Pt3D(5, 0, 0), 2, 2, 2);
    }
    // The centre of the body: the blocks keep their sizes when placed.
    // Visible: shown and pickable (a history container is neither).
    static Pt3D centre(EntData* e) { return SOLID_Cast(e)->GetCG(); }
    long visibleSolids() const
    {
        long n = 0;
        for (EntData* e : live(ENT_SOLID)) n += e->CheckFlags() ? 1 : 0;
        return n;
    }
    // The moving block's right face against the fixed block's left face.
    AssemblyPlaces sides() const { return placesAt(moving, Pt3D(1, 0.5, 0.5), fixed, Pt3D(5, 1, 1)); }
    // Plays the bar's callback with text in the first field. With `storeOnly` set, the value
    // reaches only the tool state; with 0 it is applied to the mate. No mate is passed, so one
    // must already be in the bar.
    static void typeOffset(const char* offset, short storeOnly = 0)
    {
        char fields[kQBarFields][255] = {};
        std::snprintf(fields[0], 255, "%s", offset);
        AssemblyOffsetQB(fields, gQBar->fieldTypes, 0, storeOnly);
    }
    SolidClass* moving = nullptr;
    SolidClass* fixed = nullptr;
};

TEST_F(AssemblyToolsTest, WrongPicksAreRefusedWithTheirNotes)
{
    SolidClass* rod = cylinder(Pt3D(10, 0, 0), Pt3D(10, 0, 4), 0.5);
    double u = 0, v = 0;
    const long plane = faceAt(moving, Pt3D(0.5, 0.5, 1), &u, &v);
    const long wall = faceAt(rod, Pt3D(10.5, 0, 2), &u, &v);
    // A braced list is evaluated from left to right, so the four checks run in the order written
    // and note i belongs to case i.
    const struct {
        const char* what;
        short got, want;
        unsigned note;
    } cases[] = {
        {"one solid picked twice", SameSolidCheck(moving, moving), 1, 3331},
        {"a plane aligned with a cylinder", CheckValidAlignFaces(rod, wall, 1, 2), 0, 3342},
        {"an insert's plane on the fixed part", IsSameSolidCheck(moving, fixed), 1, 3344},
        {"a mate of a cylinder wall", CheckValidMateFaceInfo(rod, wall), 0, 3335},
    };
    // Asserted rather than expected, because the loop indexes the notes by case number.
    ASSERT_EQ(notes().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(cases[i].got, cases[i].want);
        EXPECT_EQ(notes()[i], text(cases[i].note));
    }
    notes().clear();
    // The two kinds of check report in opposite senses: the same-solid checks return 0 when the
    // pick is accepted, while the face checks return 0 when it is refused.
    EXPECT_EQ(SameSolidCheck(moving, fixed), 0);
    EXPECT_EQ(IsSameSolidCheck(moving, moving), 0);
    EXPECT_EQ(CheckValidAlignFaces(rod, wall, 0, 1), 2) << "a cylinder's wall is of kind 2";
    EXPECT_EQ(CheckValidMateFaceInfo(moving, plane), 1);
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(ASSEMBLY_MakeConstraint(1, moving, moving, sides(), 0, 3339), nullptr) << "nothing made";
}

TEST_F(AssemblyToolsTest, AMatePlacesThePartAsOneUndoStepAndATypedOffsetIsAnotherNamedForTheOffset)
{
    // The flush mate leaves `moving` in the document but hidden, and returns a separate solid of
    // subtype 45 in the new place.
    SolidClass* mate = ASSEMBLY_MakeConstraint(1, moving, fixed, sides(), 0, 3339);
    ASSERT_NE(mate, nullptr);
    EXPECT_EQ(mate->SubType(), 45);
    EXPECT_NEAR(centre(mate).x, 4.5, 1e-9) << "its right face against the fixed block";
    EXPECT_NEAR(volume(mate), 1, 1e-9);
    EXPECT_NE(moving->m_flags.ownerKind, 0) << "the moving part hidden";
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(gQBar->entity, mate) << "the bar edits the new mate";

    typeOffset("2", 1);
    EXPECT_EQ(ASSEMBLY_State().gAssemblyOffset, 2);
    EXPECT_EQ(mate->data.values[0], 0) << "typing alone changes nothing";
    typeOffset("2");
    EXPECT_EQ(mate->data.values[0], 2);
    // The offset is measured back from the fixed face: the right face stops at x 3, 2 short of 5,
    // so the centre is at 4.5 - 2 = 2.5.
    EXPECT_NEAR(centre(mate).x, 2.5, 1e-9) << "2 away from the fixed block";
    ASSERT_EQ(undoList.UndoCount(), 2);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(3338));
    // Only the top step is undone, so the mate itself is still there to be read.
    UNDO_UndoCmd(0);
    EXPECT_EQ(mate->data.values[0], 0) << "the old offset back";
}

TEST_F(AssemblyToolsTest, AnOffsetTypedInMillimetresInAnInchDocumentIsStoredConverted)
{
    // The bar hands the callback the typed distance in document units.
    const double typed = UNIT_ConvertFrom(5, UNIT_Millimeter);
    char value[64];
    // Seventeen significant digits bring a double back unchanged, so the tight tolerance below
    // tests the conversion and not the rounding of the text.
    std::snprintf(value, sizeof value, "%.17g", typed);
    SolidClass* mate = ASSEMBLY_MakeConstraint(1, moving, fixed, sides(), 0, 3339);
    ASSERT_NE(mate, nullptr);
    typeOffset(value);
    EXPECT_NEAR(mate->data.values[0], 5 / 25.4, 1e-12);
    EXPECT_NEAR(UNIT_ConvertTo(mate->data.values[0], UNIT_Millimeter), 5, 1e-9) << "reads back as 5 mm";
    EXPECT_EQ(gQBar->fieldTypes[0], 11) << "the bar shows a distance";
}

TEST_F(AssemblyToolsTest, TheCopyModeMovesAnInstanceOnceHidesThePartAndMakesNoConstraint)
{
    // Counted before the move, with both blocks shown, so that the count after the undo proves the
    // part came back and the instance went.
    const long solids = visibleSolids();
    ASSERT_EQ(ASSEMBLY_MoveCopy(1, moving, fixed, sides(), 0, 3339), 1);
    EXPECT_TRUE(live(ENT_SOLID, 45).empty()) << "no constraint";
    std::vector<EntData*> instances = live(ENT_SOLID, 220);
    ASSERT_EQ(instances.size(), 1u);
    EXPECT_NEAR(centre(instances[0]).x, 4.5, 1e-9) << "moved as the mate would move it";
    EXPECT_NE(moving->m_flags.ownerKind, 0) << "the picked part hidden";
    EXPECT_EQ(undoList.UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(live(ENT_SOLID, 220).empty());
    EXPECT_EQ(moving->m_flags.ownerKind, 0);
    EXPECT_EQ(visibleSolids(), solids) << "the part shown again in its place";
}

TEST_F(AssemblyToolsTest, HoldingOptionTurnsTheCopyModeOnOncePerPressAndTheReleaseOff)
{
    AssemblyToolState& s = ASSEMBLY_State();
    globals->keyState[GlobalClass::optionKeyState] = 120;
    AssemblyOptions(0);
    EXPECT_EQ(s.assemblyOpt, 1);
    // Cleared by hand while the key state stays at 120: if the same press were taken twice, the
    // next call would set it to 1 again.
    s.assemblyOpt = 0;
    AssemblyOptions(0);
    EXPECT_EQ(s.assemblyOpt, 0) << "a press already seen changes nothing";
    optionReleased();
    AssemblyOptions(0);
    EXPECT_EQ(s.assemblyOpt, 0);
    globals->keyState[GlobalClass::optionKeyState] = 240;
    AssemblyOptions(0);
    EXPECT_EQ(s.assemblyOpt, 1) << "a new press";
}

TEST_F(AssemblyToolsTest, AConnectionPointOnNoCurveCircleOrSphereCentreIsRefused)
{
    // A corner of each block is on their edges: connected.
    SolidClass* made = ASSEMBLY_Connect(moving, Pt3D(1, 1, 1), 0, fixed, Pt3D(5, 0, 0), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(notes().empty());
    EXPECT_NEAR(centre(made).x, 4.5, 1e-9) << "corner on corner";
    // The corner (1, 1, 1) lands on (5, 0, 0), a shift of (4, -1, -1), so the centre's z goes from
    // 0.5 to -0.5.
    EXPECT_NEAR(centre(made).z, -0.5, 1e-9);
    // The middle of a face is on none of them.
    const size_t before = live(ENT_SOLID, 45).size();
    EXPECT_EQ(ASSEMBLY_Connect(moving, Pt3D(0.5, 0.5, 1), 0, fixed, Pt3D(5, 0, 0), 0), nullptr);
    EXPECT_EQ(notes(), std::vector<std::string>{text(3333)});
    // The first connection is still in the document, so the refusal is shown by an unchanged count
    // and not by an empty list.
    EXPECT_EQ(live(ENT_SOLID, 45).size(), before);
}

TEST_F(AssemblyToolsTest, ThePaletteHasFourToolsAndItsWindowInSlotNine)
{
    ASSERT_NE(ASpopup, nullptr) << "built at start-up";
    EXPECT_EQ(ASpopup->GetNumItems(), 4);
    EXPECT_EQ(ASpopup->MenuId, kAssemblyPaletteId);
    // The slot number counts from one and the array from zero, hence the minus one.
    EXPECT_EQ(globals->inputWinSysId[kAssemblyWindowSlot - 1], ASpopup->WinId);
}

} // namespace
