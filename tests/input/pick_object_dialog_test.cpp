// The pick-object dialog: its lines for objects, faces and edges and the
// group line, the highlight that follows the pointer, accepting a line by a
// click or cancelling, and its place beside the pointer on the side that
// keeps it on the screen. The dialog is modal: each test plays its script
// on it at the first event fetch.
#include "input/pick_object_dialog.h"

#include <functional>

#include "base/prefs.h"
#include "input/dlg_fixture.h"
#include "input/dlg_script.h"

namespace {

using dlg_testing::DlgTest;
using dlg_testing::DlgTestEntity;
using Pick = qozPickObjDlgC;

// A test first fills oneSelect through candidate(), then calls run(), which places the pointer,
// queues the script, builds the dialog and returns what Manage() gives: 1 for an accepted line, 0
// for a cancel.
class DlgPickTest : public DlgTest {
protected:
    using Script = std::function<void(Pick&)>;

    // A candidate of the click: the object, its pick kind and part id.
    void candidate(EntData* e, unsigned char kind = PICK_KIND_OBJECT, long part = -1)
    {
        // The count is raised as the slot is taken, so the order of calls gives the candidate
        // indexes that LineCandidates() later reports.
        SelectInfoStruct& rec = oneSelect[gSelect->candidateCount++];
        rec.ent = e;
        rec.kind = kind;
        // The default part of -1 stands for the whole object and gives a part count of 0. Any id
        // from 0 up counts as one part.
        rec.partCount = part >= 0 ? 1 : 0;
        // The id is stored only where the record has room for it, so a record without a part array
        // is left as it is.
        if (rec.partIds && rec.partCapacity > 0)
            rec.partIds[0] = part;
    }
    // Runs the dialog with the pointer at `pointer`; the script sees it up.
    short run(Script s, qozPoint pointer = {300, 300}, std::vector<EntData*>* group = nullptr,
              std::string label = "")
    {
        // The pointer has to be in place before the dialog is built, since the dialog opens beside
        // it. The script must be queued before Manage(), which does not return until the dialog is
        // closed.
        placePointer(pointer);
        dialog.play(std::move(s));
        SelectStruct request = gSelect->defaults;
        request.pickParts = parts;
        // A group goes through the constructor that takes its members and a label. Without one the
        // dialog lists the candidates alone.
        if (group) {
            Pick d(oneSelect, &request, *group, label);
            return d.Manage();
        }
        Pick d(oneSelect, &request, 0, 0xc000001);
        return d.Manage();
    }
    void placePointer(qozPoint p)
    {
        // Events left from before are dropped first, so the one pumped is the mouse-up that
        // carries the new pointer position.
        events().flush();
        events().post(event(host::kMouseUp, p.x, p.y));
        pumpOnce();
    }
    // The pointer moves over line k of the list.
    static void hover(Pick& d, unsigned line)
    {
        auto* l = static_cast<qozListControl*>(d.FindControl(Pick::kListId));
        qozRect r;
        ASSERT_TRUE(l->GetItemBounds(r, line));
        qozEventList moved(EVT_MOUSEMOVE, l);
        // The middle of the line's bounds is used, so rounding cannot land on a neighbour. The
        // event wants a screen position, hence the conversion, and it goes straight to the dialog
        // instead of through the queue.
        moved.position = onScreen(d.GetSysObj(), {short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)});
        d.SysDispatchEvent(&d, Pick::kListId, moved);
    }
    static void clickLine(Pick& d, unsigned line)
    {
        auto* l = static_cast<qozListControl*>(d.FindControl(Pick::kListId));
        // The current item is set before the event is sent, because the event itself carries no
        // line number.
        l->SetCurItem(line);
        qozEventList click(EVT_LIST_SELCHANGE, l);
        d.SysDispatchEvent(&d, Pick::kListId, click);
    }
    static unsigned char selected(const EntData* e) { return e->m_flags.selected; }
    // Looks through the part ids selected on the object, which is how the tests tell one
    // highlighted face of a solid from another.
    static bool holdsPart(const EntData* e, long id)
    {
        for (long i = 0; i < e->SelectPIdCount(); ++i)
            if (e->SelectPIds()[i].id == id)
                return true;
        return false;
    }

    // This is read when run() is called, so a test that picks faces or edges sets it beforehand.
    uint32_t parts = PICK_PART_OBJECTS;
    dlg_testing::DlgScript<Pick> dialog{[this] { clock.advanceTicks(1); }};
};

TEST_F(DlgPickTest, LinesNameObjectsFacesAndEdges)
{
    auto* line = add(ENT_LINE, 0, {}, "Rail");
    auto* block = add(ENT_SOLID, 0, {}, "Block");
    auto* skin = add(ENT_FREEFORM_SURFACE, 0, {}, "Skin");
    const long face = 12;
    block->SetSelectPIds(1, &face, PICK_KIND_FACE);
    const long edge = 3;
    skin->SetSelectPIds(1, &edge, PICK_KIND_EDGE);
    candidate(line);
    candidate(block, PICK_KIND_FACE, face);
    candidate(skin, PICK_KIND_EDGE, edge);
    parts = PICK_PART_FACES | PICK_PART_EDGES;
    std::vector<std::string> lines;
    std::vector<int> candidates;
    const short result = run([&](Pick& d) {
        lines = d.Lines();
        candidates = d.LineCandidates();
        // The cancel lets the modal loop end. Without it or an accepted line, Manage() would keep
        // waiting.
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(result, 0);
    // An object line is its name alone. A part line adds the kind and the id, so face 12 of Block
    // reads "Block: Face 12".
    EXPECT_EQ(lines, (std::vector<std::string>{"Rail", "Block: " + ISTR_Text(2270) + " 12",
                                                "Skin: " + ISTR_Text(2487) + " 3"}));
    EXPECT_EQ(candidates, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ISTR_Text(2270), "Face");
    EXPECT_EQ(ISTR_Text(2487), "Edge");
}

TEST_F(DlgPickTest, HoveringALineHighlightsItsCandidateAndItsFace)
{
    auto* a = add(ENT_LINE, 0, {}, "A");
    auto* block = add(ENT_SOLID, 0, {}, "Block");
    const long faces[] = {4, 9};
    // Both faces are selected before the dialog opens, so the checks below show that hovering
    // narrows the solid to the one face of the hovered line.
    block->SetSelectPIds(2, faces, PICK_KIND_FACE);
    // Level 2 is used so that the restored value can be told from the 1 that a highlight sets.
    a->m_flags.SetSelected(2); // selected before the click
    candidate(a);
    candidate(block, PICK_KIND_FACE, 4);
    candidate(block, PICK_KIND_FACE, 9);
    parts = PICK_PART_FACES;
    run([&](Pick& d) {
        EXPECT_EQ(selected(a), 0) << "shown plain while the dialog is up";
        hover(d, 1);
        EXPECT_EQ(selected(block), 1);
        EXPECT_EQ(selected(a), 0);
        EXPECT_TRUE(holdsPart(block, 4));
        EXPECT_FALSE(holdsPart(block, 9));
        hover(d, 2);
        EXPECT_EQ(selected(block), 1) << "two faces of one solid keep it highlighted";
        EXPECT_TRUE(holdsPart(block, 9));
        EXPECT_FALSE(holdsPart(block, 4));
        hover(d, 0);
        EXPECT_EQ(selected(a), 1);
        EXPECT_EQ(selected(block), 0);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(selected(a), 2) << "cancel restores the state before the dialog";
}

TEST_F(DlgPickTest, ClickingALineAcceptsItAtOnce)
{
    auto* a = add(ENT_LINE, 0, {}, "A");
    auto* b = add(ENT_CIRCLE, 0, {}, "B");
    candidate(a);
    candidate(b);
    // No cancel or OK is pushed, so the returned 1 can only come from the click on the line.
    const short result = run([&](Pick& d) { clickLine(d, 1); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(selected(b), 1);
    EXPECT_EQ(selected(a), 0);
}

TEST_F(DlgPickTest, AcceptingAFaceLeavesOnlyThatFaceSelectedWhereverThePointerWent)
{
    auto* block = add(ENT_SOLID, 0, {}, "Block");
    const long faces[] = {4, 9};
    block->SetSelectPIds(2, faces, PICK_KIND_FACE);
    candidate(block, PICK_KIND_FACE, 4);
    candidate(block, PICK_KIND_FACE, 9);
    parts = PICK_PART_FACES;
    const short result = run([&](Pick& d) {
        // The pointer highlights face 9 first and the click then goes to the line of face 4. The
        // result has to follow the accepted line, not the last one hovered.
        hover(d, 1);
        clickLine(d, 0);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(selected(block), 1);
    EXPECT_TRUE(holdsPart(block, 4));
    EXPECT_FALSE(holdsPart(block, 9));
}

TEST_F(DlgPickTest, GroupLineComesFirstAndStandsForTheWholeGroup)
{
    auto* a = add(ENT_LINE, 0, {}, "A");
    auto* b = add(ENT_LINE, 0, {}, "B");
    // The members are not added as candidates. They reach the dialog only through the group
    // vector.
    auto* member1 = add(ENT_CIRCLE, 0, {}, "M1");
    auto* member2 = add(ENT_CIRCLE, 0, {}, "M2");
    candidate(a);
    candidate(b);
    std::vector<EntData*> group{member1, member2};
    const short result = run(
        [&](Pick& d) {
            const auto lines = d.Lines();
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[0], "Whole group");
            EXPECT_EQ(d.LineCandidates()[0], -1);
            hover(d, 0);
            EXPECT_EQ(selected(member1), 1);
            EXPECT_EQ(selected(member2), 1);
            EXPECT_EQ(selected(a), 0);
            // Leaving the group line has to clear every member, not just one, before a is
            // highlighted.
            hover(d, 1);
            EXPECT_EQ(selected(member1), 0);
            EXPECT_EQ(selected(a), 1);
            clickLine(d, 0);
        },
        {300, 300}, &group, "Whole group");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(selected(member1), 1);
    EXPECT_EQ(selected(member2), 1);
    EXPECT_EQ(selected(a), 0);
    EXPECT_EQ(selected(b), 0);
    EXPECT_EQ(gSelect->candidateCount, 0) << "no candidate left";
}

TEST_F(DlgPickTest, OpensBesideThePointerOnTheSideThatKeepsItOnTheScreen)
{
    auto* a = add(ENT_LINE, 0, {}, "A");
    candidate(a);
    candidate(add(ENT_LINE, 0, {}, "B"));
    // The checks take the screen as 1024 wide. At x = 300 there is room on the right; at x = 1000
    // only 24 pixels are left, so the dialog has to go to the left.
    const struct {
        qozPoint pointer;
        bool leftOfPointer;
    } cases[] = {{{300, 300}, false}, {{1000, 300}, true}};
    for (const auto& c : cases) {
        qozRect placed;
        run(
            [&](Pick& d) {
                // The bounds are read while the dialog is up, since it is gone once run() returns.
                d.GetBounds(placed, 1);
                push(d, SYS_OID_CANCEL);
            },
            c.pointer);
        if (c.leftOfPointer) {
            EXPECT_LT(placed.right, c.pointer.x) << "near the right edge";
            EXPECT_GE(placed.left, 0);
        } else {
            // On the right side the dialog keeps more than two pick box sizes away from the
            // pointer, so it does not cover the spot that was clicked.
            EXPECT_GT(placed.left, c.pointer.x + 2 * PREFS_PickBoxSize());
        }
        EXPECT_LT(placed.right, 1024);
        EXPECT_LE(placed.Height(), 60) << "sized to its two lines";
    }
}

TEST_F(DlgPickTest, WithoutCandidatesTheDialogEndsAtOnce)
{
    SelectStruct request;
    // No script is queued here, so Manage() has to return 0 by itself. The first dialog has no
    // candidate array at all, the second has the array but a candidate count of zero.
    Pick none(nullptr, &request, 0, 0xc000001);
    EXPECT_EQ(none.Manage(), 0);
    Pick empty(oneSelect, &request, 0, 0xc000001);
    EXPECT_EQ(empty.Manage(), 0) << "no lines";
}

} // namespace
