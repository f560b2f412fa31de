// The resolution, simplify and direction commands of the Edit menu on the
// selection: what each changes, their undo commands, and their reports.
#include <string>
#include <vector>

#include "dialogs/entity_display_commands.h"
#include "dialogs/object_resolution_dialog.h"
#include "entities/core/links.h"
#include "entities/curves/polygon.h"
#include "entities/surfaces/free_surface.h"
#include "verify_fixture.h"

namespace {

using verify_testing::VerifyTest;

// A render decal that counts its regenerations.
class CountingDecal : public EntData {
public:
    // The type must be set here, because code that looks at m_flags.type would not otherwise take
    // this object for a decal.
    CountingDecal() { m_flags.type = ENT_RENDER_DECAL; }
    short Regen() override
    {
        ++regens;
        return 1;
    }
    int regens = 0;
};

class EntityDisplayCommandsTest : public VerifyTest {
protected:
    // An empty undo list gives "(none)", so a failed comparison prints a readable name instead of
    // dereferencing null.
    std::string topUndoName() const
    {
        return undoList.TopUndoCmd() != nullptr ? undoList.TopUndoCmd()->Name() : std::string("(none)");
    }
    // A unit square with resolution 3, the value the resolution test compares with afterwards.
    PolyClass* polygon()
    {
        auto* p = new PolyClass();
        const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
        p->AssignPts(corners, 4);
        p->m_flags.resolution = 3;
        return add(p);
    }
    // Collects entities of one type that are neither deleted nor owned. An entity that has been
    // replaced but kept under an owner is therefore left out, which the simplify test relies on.
    std::vector<EntData*> live(EntType type) const
    {
        std::vector<EntData*> out;
        doc.ForEachData([&](EntData* e) {
            if (e->m_flags.deleted == 0 && e->m_flags.ownerKind == 0 && e->m_flags.type == type) out.push_back(e);
        });
        return out;
    }
};

TEST_F(EntityDisplayCommandsTest, ChangingOnlyUSetsThePolygonsResolutionKeepsTheSolidsAndIsOneNamedCommand)
{
    PolyClass* p = polygon();
    SolidClass* s = block(Pt3D(0, 0, 0), 1, 1, 1);
    s->m_flags.resolution = 4;
    s->data.isoU = 2;
    pick(p);
    pick(s);
    const long before = undoList.UndoCount();
    // The first step types into the U field and the second presses OK; the other fields stay as
    // the dialog filled them.
    answer({typeInto(qozObjectResDlgC::kUId, "6"), [](qozDialog& d) { push(d, SYS_OID_OK); }});
    ENTLIST_ChangeResolution();
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    EXPECT_EQ(topUndoName(), text(899));
    // The typed 6 reaches the solid's isoU, which was 2, while its separate resolution level of 4
    // is untouched.
    EXPECT_EQ(s->data.isoU, 6);
    EXPECT_EQ(s->m_flags.resolution, 4) << "the solid's resolution level stays";
    EXPECT_EQ(p->m_flags.resolution, 3);

    // The same steps ending in Cancel: the typed 9 is dropped and isoU keeps the 6 from the first
    // run.
    answer({typeInto(qozObjectResDlgC::kUId, "9"), [](qozDialog& d) { push(d, SYS_OID_CANCEL); }});
    ENTLIST_ChangeResolution();
    EXPECT_EQ(undoList.UndoCount(), before + 1) << "a cancelled dialog records nothing";
    EXPECT_EQ(s->data.isoU, 6);
}

TEST_F(EntityDisplayCommandsTest, SimplifyTurnsAVanishingLineIntoAPointAndKeepsABodyWithoutFreeFormFaces)
{
    // The two lengths lie on either side of the limit: 1e-7 collapses to a point, 2e-7 remains a
    // line.
    LineClass* tiny = line(Pt3D(0, 1, 1), Pt3D(1e-7, 1, 1));
    LineClass* shortLine = line(Pt3D(2, 2, 2), Pt3D(2 + 2e-7, 2, 2));
    SolidClass* s = block(Pt3D(0, 0, 0), 1, 1, 1);
    pick(tiny);
    pick(shortLine);
    pick(s);
    std::vector<std::string> report;
    answer({readBox(report)});
    ENTLIST__SimplifyEntity();

    const auto points = live(ENT_POINT);
    ASSERT_EQ(points.size(), 1u);
    // The new point lies where the line was, at y = 1.
    EXPECT_NEAR(points[0]->GetPts(0).y, 1.0, 1e-12);
    EXPECT_NE(tiny->m_flags.ownerKind, 0) << "the line stays as an owned entity";
    EXPECT_EQ(tiny->m_flags.deleted, 0);
    EXPECT_EQ(shortLine->m_flags.ownerKind, 0) << "a line is already its simplest curve";
    EXPECT_EQ(s->m_flags.deleted, 0) << "the body is kept";
    EXPECT_EQ(live(ENT_SOLID).size(), 1u);
    EXPECT_EQ(topUndoName(), text(4980));
    ASSERT_EQ(report.size(), 1u);
    // The counts fit the selection: the block has six faces, two lines were picked, and one of
    // them became a point.
    EXPECT_EQ(report[0], text(4981) + " 6 " + text(4985) + ". " + text(4983) + " 0 " + text(4986) + " 0 " +
                             text(4987) + ". " + text(4981) + " 2 " + text(4982) + " " + text(4983) + " 1 " +
                             text(4984) + ".");
}

TEST_F(EntityDisplayCommandsTest, DirectionWithNothingSelectedOnlyPromptsAndReversesALineAndASurfaceInOneCommand)
{
    const long before = undoList.UndoCount();
    ENTLIST_ChangeDirection();
    EXPECT_EQ(prompt(), text(696));
    EXPECT_EQ(undoList.UndoCount(), before);

    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    auto* surface = add(new ASurfClass());
    auto* decal = add(new CountingDecal());
    // The surface is the parent and the decal its child, so reversing the surface has to
    // regenerate the decal although the decal is not picked.
    ASSERT_EQ(LINK_AddPCLink(surface, decal, LINK_RENDER_DECAL, 0, 3), 1);
    pick(l);
    pick(surface);
    ENTLIST_ChangeDirection();
    // A line is reversed by swapping its ends, a surface by setting its reversed flag.
    EXPECT_EQ(l->GetPts(0).x, 3.0);
    EXPECT_EQ(l->GetPts(1).x, 0.0);
    EXPECT_EQ(surface->Block().reversed, 1);
    // At least one regeneration is required; the exact number is left open.
    EXPECT_GE(decal->regens, 1);
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    EXPECT_EQ(topUndoName(), text(900));
    // Both reversals were recorded in one command, so a single undo must restore the line and the
    // surface together.
    UNDO_UndoCmd(0);
    EXPECT_EQ(l->GetPts(0).x, 0.0) << "undo turns the line back";
    EXPECT_EQ(surface->Block().reversed, 0);
}

}  // namespace
